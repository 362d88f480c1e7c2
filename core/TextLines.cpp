/*
 * Turns file bytes into lines of UTF-8 text. ReadTextLines loads the bytes, and DecodeText picks
 * UTF-8 or UTF-16 by byte-order mark or by the caller's encoding. SplitTextLines then cuts the
 * result at line breaks, and TrimText is the shared blank trimmer.
 */
#include "core/TextLines.h"

#include "core/detail/FileBytes.h"
#include "core/FileUtilities.h"
#include "platform/PathResolver.h"
#include "platform/Utf8.h"

#include <cstdint>

namespace {

// A trailing odd byte is dropped.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](size_t i) -> char16_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Builds one 16-bit unit from two bytes in the stream's byte order.
        return static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    };
    const size_t count = bytes.size() / 2;
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = unit(i);
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            platform::AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            platform::AppendUtf8(out, c); // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

} // namespace

std::string_view TrimText(std::string_view text)
{
    // Every byte up to 0x20 counts, control characters included; the bytes of multi-byte UTF-8
    // sequences are all above 0x7F and are never cut.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Example: "a\r\n\nb" gives "a", "" and "b"; CR LF is one break and the LF after it
        // another.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding)
{
    // A UTF-16 mark overrides the given encoding, so a Utf8 request still decodes UTF-16 text.
    if (bytes.starts_with(platform::kUtf8ByteOrderMark))
        return std::string(bytes.substr(platform::kUtf8ByteOrderMark.size()));
    if (bytes.starts_with("\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    return encoding == TextEncoding::Utf16Le ? DecodeUtf16(bytes, false) : std::string(bytes);
}

bool ReadTextLines(std::string_view path, TextEncoding encoding, std::vector<std::string>& lines, std::string& error)
{
    const auto bytes = ReadFileBytes(platform::ResolvePath(path));
    if (!bytes) {
        error = FileOpenError(path).what();
        return false;
    }
    lines = SplitTextLines(DecodeText(*bytes, encoding));
    return true;
}
