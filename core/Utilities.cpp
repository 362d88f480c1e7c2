/*
 * Text and path helpers: integer parsing from decimal or hex text, conversion of paths to and from
 * a form relative to a base, padding and number formatting, and a bounded replacement. Each parser
 * has a 32- and a 64-bit form built on one template; the throwing ones raise tw::Error, the Try
 * ones return none, and the hex-based ones return -1 on bad text. Paths accept backslash and slash
 * alike, and the relative paths produced use backslashes.
 */
#include "core/Utilities.h"

#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kSeparators = "\\/";
// The largest length of a StrReplace result, counted in UTF-8 characters rather than bytes.
constexpr std::size_t kStrReplaceLimit = 254;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// One leading '+' is dropped because from_chars rejects it, but "+-5" keeps it and fails; the
// whole text must be digits, so "+42" gives 42 while " 42", "42x" and out-of-range numbers give
// none.
template <typename Int>
std::optional<Int> TryStrToIntOf(std::string_view text)
{
    Int value = 0;
    std::string_view digits = text;
    if (digits.starts_with('+') && !digits.starts_with("+-"))
        digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

template <typename Int>
Int StrToIntOf(std::string_view text)
{
    if (const auto value = TryStrToIntOf<Int>(text))
        return *value;
    throw tw::Error("'" + std::string(text) + "' is not a valid integer value");
}

// Accumulates unsigned, so surplus digits wrap instead of overflowing.
template <typename Int>
Int HexToIntOf(std::string_view text)
{
    // Empty text gives -1, the same as a bad digit, and the same as "ffffffff" for a 32-bit
    // result.
    if (text.empty())
        return -1;
    std::string lower = LowerAscii(text);
    std::string_view digits = lower;
    if (digits.starts_with("0x"))
        digits.remove_prefix(2);
    std::make_unsigned_t<Int> value = 0;
    for (char c : digits) {
        const auto digit = kHexDigits.find(c);
        if (digit == std::string_view::npos)
            return -1;
        // Digits shift out at the top, so "1ffffffff" for 32 bits keeps only the low 32 bits and
        // gives -1.
        value = static_cast<decltype(value)>((value << 4) | digit);
    }
    return static_cast<Int>(value);
}

// The digits of a hex number marked by a "0x" prefix or an "h" suffix; none for any other text.
std::optional<std::string_view> MarkedHexDigits(std::string_view text)
{
    std::string_view digits = text;
    // The prefix is tried before the suffix: "1Fh" gives "1F", while "0x1h" leaves "1h", which is
    // not hex and gives none; "0x" alone leaves nothing and also gives none.
    if (digits.size() >= 2 && digits[0] == '0' && LowerAscii(digits[1]) == 'x')
        digits.remove_prefix(2);
    else if (!digits.empty() && LowerAscii(digits.back()) == 'h')
        digits.remove_suffix(1);
    else
        return std::nullopt;
    if (!IsHexText(digits))
        return std::nullopt;
    return digits;
}

template <typename Int>
std::optional<Int> TryParseHexNumberOf(std::string_view text)
{
    const auto digits = MarkedHexDigits(text);
    if (!digits)
        return std::nullopt;
    return HexToIntOf<Int>(*digits);
}

template <typename Int>
std::optional<Int> TryParseNumberOf(std::string_view text)
{
    // The order decides the base: all-decimal text is decimal ("10" is ten), bare hex digits are
    // hex ("1f" is 31), and only then are the marked forms tried ("10h" is 16, "0x1f" is 31).
    if (IsDecimalText(text))
        return TryStrToIntOf<Int>(text);
    if (IsHexText(text))
        return HexToIntOf<Int>(text);
    return TryParseHexNumberOf<Int>(text);
}

template <typename Int>
Int ParseNumberOf(std::string_view text)
{
    // Decimal text that is out of range raises tw::Error here, while any other bad text gives -1.
    if (IsDecimalText(text))
        return StrToIntOf<Int>(text);
    return TryParseNumberOf<Int>(text).value_or(-1);
}

bool IsAbsolutePath(std::string_view path)
{
    // A drive letter with a colon, such as "C:", or a leading separator, as in "\\share", counts
    // as absolute.
    const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    return drive || (!path.empty() && IsSeparator(path[0]));
}

// The folder part of a path, its last separator included; empty when it has none.
std::string_view FolderOf(std::string_view path)
{
    const auto last = path.find_last_of(kSeparators);
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

bool SameLetterIgnoringCase(char a, char b)
{
    return LowerAscii(a) == LowerAscii(b);
}

} // namespace

bool IsDecimalText(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsFloatText(std::string_view text)
{
    const bool digitsAndDots = std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    return !text.empty() && digitsAndDots && std::count(text.begin(), text.end(), '.') <= 1;
}

bool IsHexText(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return kHexDigits.find(LowerAscii(c)) != std::string_view::npos; });
}

std::int32_t ParseNumber(std::string_view text) { return ParseNumberOf<std::int32_t>(text); }
std::int64_t ParseNumber64(std::string_view text) { return ParseNumberOf<std::int64_t>(text); }
std::int32_t HexToInt(std::string_view text) { return HexToIntOf<std::int32_t>(text); }
std::int64_t HexToInt64(std::string_view text) { return HexToIntOf<std::int64_t>(text); }
std::int32_t ParseHexNumber(std::string_view text) { return TryParseHexNumberOf<std::int32_t>(text).value_or(-1); }
std::int64_t ParseHexNumber64(std::string_view text) { return TryParseHexNumberOf<std::int64_t>(text).value_or(-1); }
std::int32_t StrToInt(std::string_view text) { return StrToIntOf<std::int32_t>(text); }
std::int64_t StrToInt64(std::string_view text) { return StrToIntOf<std::int64_t>(text); }
std::optional<std::int32_t> TryParseNumber(std::string_view text) { return TryParseNumberOf<std::int32_t>(text); }
std::optional<std::int64_t> TryParseNumber64(std::string_view text) { return TryParseNumberOf<std::int64_t>(text); }
std::optional<std::int32_t> TryStrToInt(std::string_view text) { return TryStrToIntOf<std::int32_t>(text); }
std::optional<std::int64_t> TryStrToInt64(std::string_view text) { return TryStrToIntOf<std::int64_t>(text); }

std::string ExpandRelativePath(std::string_view baseFile, std::string_view path)
{
    if (IsAbsolutePath(path))
        return std::string(path);
    // A path not starting with '.' gets ".\\", and one that still has no separator, such as
    // ".cfg", gets another, so every relative path has a separator.
    std::string work = path.starts_with('.') ? std::string(path) : ".\\" + std::string(path);
    if (work.find_first_of(kSeparators) == std::string::npos)
        work = ".\\" + work;

    int climbs = 0;
    while (work.starts_with("..") && work.size() > 2 && IsSeparator(work[2])) {
        work.erase(0, 3);
        ++climbs;
    }
    if (climbs > 0) {
        std::string_view folder = baseFile;
        // The loop cuts one element more than the climbs, because the first cut drops the base's
        // file name: base "C:\\a\\b\\f.txt" with "..\\x.txt" cuts to "C:\\a" and gives
        // "C:\\a\\x.txt"; too few elements give an empty string.
        for (int cut = 0; cut <= climbs; ++cut) {
            const auto last = folder.find_last_of(kSeparators);
            if (last == std::string_view::npos)
                return {};
            folder = folder.substr(0, last);
        }
        return std::string(folder) + "\\" + work;
    }
    // The first two characters are taken to be the "./" or ".\\" prefix: "x.txt" became ".\\x.txt"
    // and now gives the base's folder plus "x.txt", or "x.txt" alone when the base has no folder.
    if (work.find(".\\") != std::string::npos || work.find("./") != std::string::npos)
        return std::string(FolderOf(baseFile)) + work.substr(2);
    return work;
}

std::string MakeRelativePath(std::string_view base, std::string_view target)
{
    if (target.empty())
        return {};
    std::error_code error;
    // An existing regular file as base stands for its folder; anything else is taken as the folder
    // itself.
    const bool baseIsFile = std::filesystem::is_regular_file(platform::ResolvePath(base), error);
    const std::string_view folder = baseIsFile ? FolderOf(base) : base;
    if (folder.empty())
        return std::string(target);
    // A relative target is read against the base, so it is written the same way every time.
    const std::string folderAsBase = std::string(folder) + (IsSeparator(folder.back()) ? "" : "/");
    // The added separator makes the base's FolderOf keep the whole folder.
    const std::string full = IsAbsolutePath(target) ? std::string() : ExpandRelativePath(folderAsBase, target);
    if (!full.empty())
        target = full;

    std::size_t i = 0;
    std::size_t lastSeparator = std::string_view::npos;
    // Case-insensitive comparison that remembers the last separator both paths share.
    for (; i < folder.size() && i < target.size() && SameLetterIgnoringCase(folder[i], target[i]); ++i) {
        if (IsSeparator(folder[i]))
            lastSeparator = i;
    }
    // The target is returned unchanged unless the shared part reaches at least the folder's last
    // character but one: folder "C:\\a\\b\\" and target "C:\\a\\b\\x" share everything and give
    // ".\\x", while "C:\\a\\c" stops early and is returned as it is.
    if (lastSeparator == std::string_view::npos || i + 1 < folder.size())
        return std::string(target);

    const auto climbs = std::count_if(folder.begin() + static_cast<std::ptrdiff_t>(lastSeparator) + 1, folder.end(), IsSeparator);
    std::string result;
    for (auto n = 0; n < climbs; ++n)
        result += "..\\";
    if (climbs == 0)
        result = ".\\";
    std::string rest(target.substr(lastSeparator + 1));
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return result + rest;
}

std::string IntToStrPad(int value, int width)
{
    std::string text = std::to_string(value);
    // A positive width pads with zeros and a negative one with spaces, both on the left: (7, 3)
    // gives "007" and (7, -3) gives "  7".
    const auto wanted = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    if (text.size() < wanted)
        text.insert(0, wanted - text.size(), width > 0 ? '0' : ' ');
    return text;
}

// Lengths count UTF-8 characters; a positive width pads on the right, a negative one on the left,
// and truncation cuts at a character boundary. The text is changed in place and returned.
std::string& PadText(std::string& text, int width, bool truncate)
{
    const auto wanted = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    const std::size_t chars = platform::Utf8Length(text);
    if (chars < wanted) {
        if (width > 0)
            text.append(wanted - chars, ' ');
        else
            text.insert(0, wanted - chars, ' ');
    } else if (chars > wanted && truncate) {
        text.resize(platform::Utf8PrefixBytes(text, wanted));
    }
    return text;
}

std::string FormatThousands(std::int32_t value)
{
    std::string text = std::to_string(value);
    // Commas go in from the right, so earlier insertions do not move the positions still to come;
    // a 4-character text starting with '-' gets none: 1234567 gives "1,234,567", -1234 gives
    // "-1,234" and -123 stays "-123".
    for (std::size_t n = text.size(); n >= 4; n -= 3) {
        if (!(n == 4 && text[0] == '-'))
            text.insert(n - 3, 1, ',');
    }
    return text;
}

std::string ReplaceChar(std::string_view text, char from, char to)
{
    std::string result(text);
    std::replace(result.begin(), result.end(), from, to);
    return result;
}

// Matches are replaced left to right without overlap; an empty find returns the text unchanged,
// and a tw::Error is raised as soon as the result passes kStrReplaceLimit characters.
std::string StrReplace(std::string_view text, std::string_view find, std::string_view replace, bool caseSensitive)
{
    if (find.empty())
        return std::string(text);
    const auto matchesAt = [&](std::size_t pos) {
        // Since pos is inside the text, the subtraction cannot wrap; a match running past the end
        // fails.
        if (find.size() > text.size() - pos)
            return false;
        for (std::size_t k = 0; k < find.size(); ++k) {
            const bool same = caseSensitive ? text[pos + k] == find[k] : SameLetterIgnoringCase(text[pos + k], find[k]);
            if (!same)
                return false;
        }
        return true;
    };
    const auto append = [](std::string& result, std::string_view piece) {
        result += piece;
        if (platform::Utf8Length(result) > kStrReplaceLimit)
            throw tw::Error("StrReplace() out of range !");
    };

    std::string result;
    for (std::size_t pos = 0; pos < text.size();) {
        if (matchesAt(pos)) {
            append(result, replace);
            pos += find.size();
        } else {
            append(result, text.substr(pos, 1));
            ++pos;
        }
    }
    return result;
}

void SwapInt(int& a, int& b)
{
    std::swap(a, b);
}

// Zero or a negative count gives an empty string.
std::string StrOfChar(char c, int count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}
