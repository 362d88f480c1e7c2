#pragma once

#include "tools/mfrecode/DecodedSound.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mfrecode {

// The most sample bytes a WAVE can hold: its RIFF size is 32 bits and counts the 36 header bytes.
inline constexpr std::uint64_t MaxWaveDataBytes = 0xFFFFFFFFull - 36;

// The sound as a WAVE with the plain 44-byte header (format tag 1, 16 bits); none when its
// samples do not fit in a WAVE.
std::optional<std::string> CanonicalWaveBytes(const DecodedSound& sound);

} // namespace mfrecode
