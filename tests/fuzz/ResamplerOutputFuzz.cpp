// The resampler's output as the sound file entry reads it: a file shorter than its lead block is
// refused; any other gives the bytes after the lead block, and scrambling them again with the
// same lead block gives the file back.
#include "tests/fuzz/FuzzInput.h"

#include "audio/ResamplerOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file = twfuzz::Bytes(data, size);
    const auto wave = UnscrambleResamplerBytes(file);
    if (size < ResamplerLeadBlockSize) {
        if (wave)
            twfuzz::Finding("a file shorter than its lead block was read");
        return 0;
    }
    if (!wave || wave->size() != size - ResamplerLeadBlockSize)
        twfuzz::Finding("the wave is not the bytes after the lead block");
    std::string lead(file.substr(0, ResamplerLeadBlockSize));
    const auto again = UnscrambleResamplerBytes(lead + *wave);
    if (lead + *again != file)
        twfuzz::Finding("scrambling the wave again does not give the file back");
    return 0;
}
