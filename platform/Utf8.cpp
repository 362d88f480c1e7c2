#include "platform/Utf8.h"

#include <utility>

namespace platform {
namespace {

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;
// The lead byte's marker bits by the number of continuation bytes.
constexpr unsigned char kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};

unsigned char ByteAt(std::string_view text, std::size_t pos)
{
    return static_cast<unsigned char>(text[pos]);
}

// Continuation bytes after a lead byte; 0 for a byte that cannot lead (C0 and C1 only lead
// overlong forms, F5 and above only values past U+10FFFF).
std::size_t ContinuationCount(unsigned char lead)
{
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    return lead < 0xF5 ? 3 : 0;
}

// The range of the byte after the lead: narrower after E0 and F0 (no overlong forms),
// ED (no surrogates) and F4 (nothing above U+10FFFF).
std::pair<unsigned char, unsigned char> SecondByteRange(unsigned char lead)
{
    switch (lead) {
    case 0xE0:
        return {0xA0, kContinuationHigh};
    case 0xED:
        return {kContinuationLow, 0x9F};
    case 0xF0:
        return {0x90, kContinuationHigh};
    case 0xF4:
        return {kContinuationLow, 0x8F};
    default:
        return {kContinuationLow, kContinuationHigh};
    }
}

bool IsSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

} // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t pos)
{
    const unsigned char lead = ByteAt(text, pos);
    if (lead < 0x80)
        return {lead, 1, Utf8Status::Valid};
    const std::size_t count = ContinuationCount(lead);
    if (count == 0)
        return {};
    auto [low, high] = SecondByteRange(lead);
    char32_t code = lead & (0x3F >> count);
    for (std::size_t k = 1; k <= count; ++k) {
        if (pos + k >= text.size())
            return {kReplacementCharacter, k, Utf8Status::Incomplete};
        const unsigned char next = ByteAt(text, pos + k);
        if (next < low || next > high)
            return {kReplacementCharacter, k, Utf8Status::Invalid};
        code = (code << 6) | (next & 0x3F);
        low = kContinuationLow;
        high = kContinuationHigh;
    }
    return {code, count + 1, Utf8Status::Valid};
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (IsSurrogate(code) || code > 0x10FFFF)
        code = kReplacementCharacter;
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    const std::size_t count = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLeadMarks[count] | (code >> (6 * count)));
    for (std::size_t k = count; k-- > 0;)
        out += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += DecodeUtf8(text, pos).length)
        ++count;
    return count;
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (; pos < text.size() && count > 0; --count)
        pos += DecodeUtf8(text, pos).length;
    return pos;
}

std::string_view Utf8WithoutLast(std::string_view text, std::size_t count)
{
    const std::size_t length = Utf8Length(text);
    return length <= count ? std::string_view() : text.substr(0, Utf8PrefixBytes(text, length - count));
}

} // namespace platform
