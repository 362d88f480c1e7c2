// N6SBC's decoder on any coded file: the frames are decoded into a check file or the file is
// refused, never a crash; a coded file shorter than its header says leaves no check file.
#include "tests/fuzz/FuzzInput.h"

#include "sbcenc/program/SubBandEncoder.h"
#include "tests/support/TempDir.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program folder and the registry stay private to this process.
    static const twtest::SandboxEnv sandbox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("coded.sbc", twfuzz::Bytes(data, size));
    n6sbc::TSubBandEncoder decoder;
    if (!decoder.OpenCoded(path) || decoder.WriteDecodedWave())
        return 0;
    const auto folder = std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path() != path)
            twfuzz::Finding("a failed decode left a check file");
    return 0;
}
