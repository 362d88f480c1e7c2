#include "tools/datapack/Utf16Text.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

void PutUnit(std::string& out, char32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// The code point at text[i], advancing i past it.
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead < 0x80 ? 0 : lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
    if (extra < 0)
        return Replacement;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return Replacement;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c <= 0x10FFFF ? c : Replacement;
}

} // namespace

std::string EncodeUtf16Le(std::string_view utf8, bool byteOrderMark)
{
    std::string out;
    if (byteOrderMark)
        PutUnit(out, 0xFEFF);
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c < 0x10000) {
            PutUnit(out, c);
            continue;
        }
        PutUnit(out, 0xD800 + ((c - 0x10000) >> 10));
        PutUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return out;
}
