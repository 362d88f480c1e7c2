// The project file reader on any file: whatever it loads of it, the project it makes (when it
// has a chip) is saved, loaded into a new project and saved again to the same tree.
#include "tests/fuzz/FuzzInput.h"

#include "core/ByteReader.h"
#include "core/Treestream.h"
#include "tests/project/ProjectWorld.h"

namespace {

std::string Saved(twtest::ProjectWorld& world)
{
    TTreeStream tree;
    if (!world.file.SaveToTree(tree))
        twfuzz::Finding("a loaded project does not save");
    std::string bytes;
    tree.WriteTo(bytes);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("project.twp", twfuzz::Bytes(data, size));
    twtest::ProjectWorld first;
    first.file.LoadFromFile(path);
    if (first.project.Loading)
        twfuzz::Finding("the chip is left being loaded");
    if (first.project.ChipId() == 0)
        return 0;
    const std::string saved = Saved(first);

    TTreeStream tree;
    ByteReader in(saved);
    tree.ReadFrom(in);
    twtest::ProjectWorld second;
    second.project.SetFileName(path);
    second.file.FileName = path;
    if (!second.file.LoadFromTree(tree) && second.file.LastError.empty())
        twfuzz::Finding("a failed load leaves no reason");
    if (Saved(second) != saved)
        twfuzz::Finding("a saved project does not load back to the same tree");
    return 0;
}
