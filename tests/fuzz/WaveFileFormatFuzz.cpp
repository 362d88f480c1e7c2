// N6SBC's WAVE reader on any file: it loads or refuses it, and the samples it produces are
// never more than the file can hold.
#include "tests/fuzz/FuzzInput.h"

#include "platform/Error.h"
#include "sbcenc/program/WaveFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    n6sbc::TWaveFileFormat wave;
    // 16-bit signed is the kind the program asks for; the others are refused.
    const int kind = static_cast<int>(size % 4);
    bool loaded = false;
    try {
        loaded = wave.LoadFromFile(path, kind);
    } catch (const tw::Error&) {
        return 0;
    }
    if (!loaded)
        return 0;
    wave.GetFormatName();
    wave.GetBitsPerSample();
    // 8-bit mono doubles in size; every other layout shrinks or stays.
    if (wave.PcmS16Data().GetSize() > 2 * static_cast<std::int64_t>(size))
        twfuzz::Finding("more samples than the file holds");
    return 0;
}
