/*
 * Maps a sub-band encoder status code to its display text, searching a fixed table first and
 * formatting the raw code when it is not listed.
 */
#include "audio/EncoderErrorText.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

// Code 0 maps to an empty text, meaning no error.
constexpr std::array<std::pair<int, const char*>, 16> kTexts = {{
    {0, ""},
    {0x1000, "system error (1) !"},
    {0x1001, "system error (2) !"},
    {0x1002, "not supported file format"},
    {0x2100, "cannot open file"},
    {0x2101, "invalid path length"},
    {0x2102, "invalid sample rate"},
    {0x2103, "invalid compression rate"},
    {0x2110, "cannot save coded file"},
    {0x2201, "null wave file"},
    {0x2202, "RIFF tag not found"},
    {0x2203, "WAVE tag not found"},
    {0x2204, "FMT  tag not found"},
    {0x2205, "only format 1 is supported !"},
    {0x2206, "only mono format is supported !"},
    {0x2207, "DATA tag not found"},
}};

} // namespace

std::string EncoderErrorText(int code)
{
    for (const auto& [known, text] : kTexts) {
        if (known == code)
            return text;
    }
    // 40 bytes hold the fixed text plus eight hex digits.
    char text[40];
    // The cast shows negative codes as their 32-bit pattern: -1 gives "system error {FFFFFFFF} !"
    // and 0x3000 gives "system error {00003000} !".
    std::snprintf(text, sizeof text, "system error {%08X} !", static_cast<unsigned>(code));
    return text;
}
