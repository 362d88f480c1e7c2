// The value-tree reader on any bytes: a "TPF0" file loads or raises tw::Error, and a tree that
// loads is written back and read again to the same bytes.
#include "tests/fuzz/FuzzInput.h"

#include "core/ByteReader.h"
#include "core/Treestream.h"
#include "platform/Error.h"

namespace {

std::string Written(const TTreeStream& tree)
{
    std::string bytes;
    tree.WriteTo(bytes);
    return bytes;
}

void CheckRoundTrip(const TTreeStream& tree)
{
    const std::string written = Written(tree);
    TTreeStream again;
    ByteReader in(written);
    if (!again.ReadFrom(in) || !in.AtEnd() || Written(again) != written)
        twfuzz::Finding("a loaded tree does not read back as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("tree.tpf", twfuzz::Bytes(data, size));
    TTreeStream tree;
    bool loaded = false;
    try {
        loaded = tree.LoadFromFile(path);
    } catch (const tw::Error&) {
    }
    // A tree left half-read must still be whole.
    Written(tree);
    if (loaded)
        CheckRoundTrip(tree);
    return 0;
}
