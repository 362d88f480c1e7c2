/*
 * Names the record's format tag for display, falling back to its hexadecimal value.
 */
#include "platform/WaveFormatRecord.h"

#include <cstdio>

std::string TWaveFormatRecord::FormatName() const
{
    switch (FormatTag()) {
    case 1: return "PCM";
    case 3: return "IEEE floating";
    case 0x101: return "u-Law";
    case 0x102: return "a-Law";
    case 0x103: return "ADPCM";
    default: break;
    }
    char text[8];
    // Eight bytes hold "0x", four hex digits and the terminator.
    std::snprintf(text, sizeof text, "0x%04X", FormatTag());
    return text;
}
