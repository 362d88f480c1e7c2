#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Encoder type of a sound file entry.
using EncType = std::int32_t;
namespace enc {
inline constexpr EncType None = -1;
inline constexpr EncType AD4 = 0;
inline constexpr EncType PCM16 = 2;
inline constexpr EncType SBC = 3;
inline constexpr EncType MP3 = 4;
} // namespace enc

// AD4, PCM16 and SBC code a wave of the sound; MP3 codes an MP3 file as it is or a wave.
constexpr bool CodesWave(EncType type)
{
    return type == enc::AD4 || type == enc::PCM16 || type == enc::SBC;
}

// State of a sound file entry in the background encoding.
using SectionState = std::int32_t;
namespace sectionstate {
inline constexpr SectionState Pending = 0;
inline constexpr SectionState Failed = 1;
inline constexpr SectionState Encoded = 3;
} // namespace sectionstate

// The project file's texts: "sbc", "ad4", "mp3", "wave", "none" in any case; any other text
// raises tw::Error "StrToEncType(" + text + ")".
EncType StrToEncType(std::string_view text);
// "ad4", "wave", "sbc", "mp3", and "none" for any other value.
std::string EncTypeToStr(EncType type);
