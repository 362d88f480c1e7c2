// The sample rate of a sound file's header, for any file: never negative, and a WAVE header
// written around the input's first bytes gives exactly the rate it names.
#include "tests/fuzz/FuzzInput.h"

#include "audio/SoundFileRate.h"

#include <cstring>

namespace {

std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

// A 16-bit mono WAVE file at the rate with the samples given.
std::string Wave(std::uint32_t rate, std::string_view samples)
{
    const std::string data(samples.substr(0, samples.size() & ~std::size_t{1}));
    const auto dataBytes = static_cast<std::uint32_t>(data.size());
    return "RIFF" + LittleEndian(36 + dataBytes, 4) + "WAVEfmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
           LittleEndian(1, 2) + LittleEndian(rate, 4) + LittleEndian(rate * 2, 4) + LittleEndian(2, 2) +
           LittleEndian(16, 2) + "data" + LittleEndian(dataBytes, 4) + data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = twfuzz::Bytes(data, size);
    if (SoundFileRate(twfuzz::WriteScratchFile("any.wav", bytes)) < 0)
        twfuzz::Finding("a negative rate");
    if (size < 2)
        return 0;
    // Rates from 1000 to 66535 Hz, named by the first two bytes.
    std::uint16_t code = 0;
    std::memcpy(&code, data, sizeof code);
    const std::uint32_t rate = 1000U + code;
    if (SoundFileRate(twfuzz::WriteScratchFile("tone.wav", Wave(rate, bytes.substr(2)))) != static_cast<std::int32_t>(rate))
        twfuzz::Finding("a WAVE header whose rate is not read back");
    return 0;
}
