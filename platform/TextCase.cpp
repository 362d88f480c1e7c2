#include "platform/TextCase.h"

#include <algorithm>
#include <cwctype>
#include <locale.h>

namespace platform {
namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

locale_t Utf8Locale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

// Decodes one code point; an invalid sequence yields its first byte unchanged (length 1, code -1).
char32_t DecodeOne(std::string_view text, size_t pos, size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t count = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (count == 0 || pos + count > text.size()) {
        length = 1;
        return static_cast<char32_t>(-1);
    }
    char32_t code = count == 1 ? lead : lead & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return static_cast<char32_t>(-1);
        }
        code = (code << 6) | (next & 0x3F);
    }
    length = count;
    return code;
}

void EncodeOne(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char32_t FoldCodePoint(char32_t code)
{
    const locale_t locale = Utf8Locale();
    if (locale == static_cast<locale_t>(nullptr))
        return code;
    // Upper then lower maps the variants of one letter (final sigma, kelvin sign) to one form.
    const auto upper = towupper_l(static_cast<wint_t>(code), locale);
    return static_cast<char32_t>(towlower_l(upper, locale));
}

} // namespace

std::string FoldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    if (IsAscii(text)) {
        std::transform(text.begin(), text.end(), std::back_inserter(out), FoldAscii);
        return out;
    }
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 0;
        const char32_t code = DecodeOne(text, pos, length);
        if (code == static_cast<char32_t>(-1))
            out += text[pos];
        else
            EncodeOne(FoldCodePoint(code), out);
        pos += length;
    }
    return out;
}

int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    if (IsAscii(a) && IsAscii(b)) {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i) {
            const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
            const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    const int result = FoldCase(a).compare(FoldCase(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b)
{
    return CompareIgnoreCase(a, b) == 0;
}

} // namespace platform
