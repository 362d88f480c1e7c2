// The object-file reader on any bytes: it loads every file, keeps the bytes it read, reports
// one error line per open item, and a scrambled file reads exactly as its unscrambled twin does.
#include "tests/fuzz/FuzzInput.h"

#include "project/Objfile.h"

namespace {

bool SameRecords(const TObjFile& a, const TObjFile& b)
{
    return a.HeaderId() == b.HeaderId() && a.FileVersion() == b.FileVersion() && a.Sections() == b.Sections()
           && a.Publics() == b.Publics() && a.Externals() == b.Externals() && a.Symbols() == b.Symbols()
           && a.Fixups() == b.Fixups() && a.LastError() == b.LastError()
           && a.ErrorLog().Lines() == b.ErrorLog().Lines() && a.ListingLog().Lines() == b.ListingLog().Lines();
}

// One line for a damaged file, for no public name, and for the fix-ups and the external names
// left, each followed by one line per item.
int ExpectedErrorLines(const TObjFile& file)
{
    const auto block = [](std::size_t count) { return count == 0 ? 0 : 1 + static_cast<int>(count); };
    return (file.LastError().empty() ? 0 : 1) + (file.Publics().empty() ? 1 : 0) + block(file.Fixups().size())
           + block(file.Externals().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(twfuzz::Bytes(data, size));
    TObjFile file;
    if (!file.Load(twfuzz::WriteScratchFile("a.obj", bytes)))
        twfuzz::Finding("an existing file did not load");
    if (file.Content().size() != size)
        twfuzz::Finding("the content differs in size from the file");
    if (!file.Scrambled() && file.Content() != bytes)
        twfuzz::Finding("a plain file's content changed");
    if (file.ErrorLog().Count() != ExpectedErrorLines(file))
        twfuzz::Finding("the error log does not match what the file left open");
    if (!file.Scrambled())
        return 0;
    TObjFile twin;
    twin.Load(twfuzz::WriteScratchFile("twin.obj", file.Content()));
    if (twin.Scrambled() || !SameRecords(file, twin))
        twfuzz::Finding("the scrambled file reads differently from its plain twin");
    return 0;
}
