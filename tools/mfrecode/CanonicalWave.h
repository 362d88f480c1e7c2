#pragma once

#include "tools/mfrecode/DecodedSound.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mfrecode {

// The most sample bytes a WAVE can hold: its RIFF size is 32 bits and counts the 36 header bytes.
inline constexpr std::uint64_t MaxWaveDataBytes = 0xFFFFFFFFull - 36;
inline constexpr std::size_t CanonicalWaveHeaderSize = 44;

// The plain 44-byte header (format tag 1, 16 bits) of a WAVE holding dataBytes of samples,
// at most MaxWaveDataBytes.
std::string CanonicalWaveHeader(long rate, int channels, std::uint64_t dataBytes);
// The samples as the WAVE's data bytes, little-endian, without a copy.
std::string_view SampleBytes(std::span<const std::int16_t> samples);
// Header and samples together; none when the samples do not fit in a WAVE.
std::optional<std::string> CanonicalWaveBytes(const DecodedSound& sound);

} // namespace mfrecode
