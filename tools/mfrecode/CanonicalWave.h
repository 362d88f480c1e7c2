#pragma once

#include "tools/mfrecode/DecodedSound.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mfrecode {

// The most sample bytes a WAVE can hold: its RIFF size is 32 bits and counts the 36 header bytes.
inline constexpr std::uint64_t MaxWaveDataBytes = 0xFFFFFFFFull - 36;

// The plain 44-byte header (format tag 1, 16 bits) of a WAVE holding the sound; none when its
// samples do not fit in a WAVE.
std::optional<std::string> CanonicalWaveHeader(const DecodedSound& sound);
// The samples as the WAVE's data bytes, little-endian, without a copy.
std::string_view SampleBytes(const DecodedSound& sound);
// Header and samples together.
std::optional<std::string> CanonicalWaveBytes(const DecodedSound& sound);

} // namespace mfrecode
