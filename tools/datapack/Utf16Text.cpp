/*
 * Converts UTF-8 to UTF-16 little-endian bytes, with an optional FF FE byte order mark. Code
 * points above 0xFFFF become surrogate pairs.
 */
#include "tools/datapack/Utf16Text.h"

#include "platform/Utf8.h"

namespace {

void PutUnit(std::string& out, char32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

} // namespace

std::string EncodeUtf16Le(std::string_view utf8, bool byteOrderMark)
{
    std::string out;
    if (byteOrderMark)
        PutUnit(out, 0xFEFF);
    for (size_t i = 0; i < utf8.size();) {
        const platform::Utf8Char character = platform::DecodeUtf8(utf8, i);
        i += character.length;
        const char32_t c = character.code;
        if (c < 0x10000) {
            PutUnit(out, c);
            continue;
        }
        // U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
        PutUnit(out, 0xD800 + ((c - 0x10000) >> 10));
        PutUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return out;
}
