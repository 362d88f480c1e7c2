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

std::optional<std::string> CanonicalWaveHeader(const DecodedSound& sound)
{
    const std::uint64_t dataBytes = sound.samples.size() * sizeof(std::int16_t);
    if (dataBytes > MaxWaveDataBytes)
        return std::nullopt;
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.rate);
    std::string bytes;
    bytes += "RIFF";
    PutLe(bytes, static_cast<std::uint32_t>(36 + dataBytes), 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, channels, 2);
    PutLe(bytes, rate, 4);
    PutLe(bytes, rate * channels * 2, 4);
    PutLe(bytes, channels * 2, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, static_cast<std::uint32_t>(dataBytes), 4);
    return bytes;
}

std::string_view SampleBytes(const DecodedSound& sound)
{
    static_assert(std::endian::native == std::endian::little, "WAVE samples are written as they lie in memory");
    return {reinterpret_cast<const char*>(sound.samples.data()), sound.samples.size() * sizeof(std::int16_t)};
}

std::optional<std::string> CanonicalWaveBytes(const DecodedSound& sound)
{
    auto bytes = CanonicalWaveHeader(sound);
    if (bytes)
        bytes->append(SampleBytes(sound));
    return bytes;
}

} // namespace mfrecode
