#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Small helpers shared by the audio classes: printf-style message texts and little-endian fields.
namespace audioformat {

// The pattern formatted into a 256-byte buffer, cut there.
template <typename... Args>
std::string Text(const char* pattern, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

inline void PutLE(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace audioformat
