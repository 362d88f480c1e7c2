/*
 * Makes the plain 44-byte PCM WAVE header and shows 16-bit samples as raw data bytes.
 * CanonicalWaveBytes joins the two into one in-memory file, but only after checking that the
 * sample bytes fit the 32-bit RIFF size.
 */
#include "tools/mfrecode/CanonicalWave.h"

#include <bit>

namespace mfrecode {
namespace {

void PutLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string CanonicalWaveHeader(long rate, int channels, std::uint64_t dataBytes)
{
    const auto channelCount = static_cast<std::uint32_t>(channels);
    const auto frameRate = static_cast<std::uint32_t>(rate);
    std::string bytes;
    bytes += "RIFF";
    // The RIFF size counts everything after its own field: 4 for "WAVE", 24 for the fmt chunk and
    // 8 for the data chunk header make 36, plus the samples.
    PutLe(bytes, static_cast<std::uint32_t>(36 + dataBytes), 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, channelCount, 2);
    PutLe(bytes, frameRate, 4);
    // Byte rate, then block align: 44100 Hz stereo gives 44100·2·2 = 176400 bytes a second and 4
    // bytes a frame.
    PutLe(bytes, frameRate * channelCount * 2, 4);
    PutLe(bytes, channelCount * 2, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, static_cast<std::uint32_t>(dataBytes), 4);
    return bytes;
}

std::string_view SampleBytes(std::span<const std::int16_t> samples)
{
    static_assert(std::endian::native == std::endian::little, "WAVE samples are written as they lie in memory");
    return {reinterpret_cast<const char*>(samples.data()), samples.size_bytes()};
}

std::optional<std::string> CanonicalWaveBytes(const DecodedSound& sound)
{
    const std::uint64_t dataBytes = sound.samples.size() * sizeof(std::int16_t);
    if (dataBytes > MaxWaveDataBytes)
        return std::nullopt;
    return CanonicalWaveHeader(sound.rate, sound.channels, dataBytes).append(SampleBytes(sound.samples));
}

} // namespace mfrecode
