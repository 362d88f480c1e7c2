/*
 * Folds and compares UTF-8 text ignoring case: pure-ASCII input takes a byte-wise A-Z to a-z path,
 * and anything else is decoded character by character and folded through the C.UTF-8 locale's
 * wide-character case maps.
 */
#include "platform/TextCase.h"

#include "platform/Utf8.h"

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
    // The locale is created once and reused; when C.UTF-8 cannot be made it is null and non-ASCII
    // characters stay unfolded.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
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
        const Utf8Char character = DecodeUtf8(text, pos);
        if (character.IsValid())
            AppendUtf8(out, FoldCodePoint(character.code));
        else
            out.append(text.substr(pos, character.length));
        // Each step advances by the decoded length, which is at least one byte, so the loop always
        // ends.
        pos += character.length;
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
        // With equal folded prefixes the shorter text sorts first: "ab" before "ABC".
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // The folded texts compare as unsigned bytes, which for UTF-8 is code-point order.
    const int result = FoldCase(a).compare(FoldCase(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Where both texts start in ASCII, they fold byte for byte, so a differing pair there decides; a
// non-ASCII byte, or texts of different lengths, leave it to the full comparison.
bool SameTextIgnoreCase(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // The OR reaches 0x80 when either byte is non-ASCII.
        if ((ca | cb) >= 0x80)
            return CompareIgnoreCase(a, b) == 0;
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    // With different lengths the longer text's tail goes to CompareIgnoreCase, since folding
    // non-ASCII characters can change their byte length.
    return a.size() == b.size() || CompareIgnoreCase(a, b) == 0;
}

} // namespace platform
