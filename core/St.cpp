/*
 * Implements dv::sstr, a string token whose text is compared ignoring ASCII case and indexed from
 * 1, plus the free concatenation operators. Joining with += reads the line and columns of both
 * tokens to put back the blanks between them. The other members work on the text alone and report
 * bad positions with exceptions.
 */
#include "core/St.h"

#include "core/Utilities.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace dv {
namespace {

constexpr std::size_t kFormatLimit = 255;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares lengths, so "ab" and "abc" differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace

sstr::sstr(const char* text)
    : text_(text ? text : "")
{
}

sstr::sstr(std::string_view text)
    : text_(text)
{
}

sstr& sstr::operator+=(const sstr& other)
{
    // A token from another line, or this one with start column 0, is appended without padding and
    // keeps its own end column.
    if (line_ != other.line_ || startColumn_ == 0) {
        text_ += other.text_;
        return *this;
    }
    // Example: this ends at column 5 and other starts at 8, so two blanks go between them;
    // overlapping columns give no blanks.
    const int gap = std::max(other.startColumn_ - endColumn_ - 1, 0);
    text_.append(static_cast<std::size_t>(gap), ' ');
    text_ += other.text_;
    endColumn_ = other.endColumn_;
    return *this;
}

bool sstr::operator==(const char* other) const
{
    return SameIgnoringAsciiCase(text_, other ? other : "");
}

bool sstr::EqualsIgnoreCase(const sstr& other) const
{
    return SameIgnoringAsciiCase(text_, other.text_);
}

char sstr::operator[](int index) const
{
    if (index < 1 || index > Length())
        throw std::invalid_argument("sstr[] out of range ");
    return text_[static_cast<std::size_t>(index - 1)];
}

char sstr::LastChar() const
{
    return text_.empty() ? '\0' : text_.back();
}

int sstr::Pos(const sstr& other) const
{
    const auto found = text_.find(other.text_);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

void sstr::CheckPosition(int pos) const
{
    if (pos < 1 || pos > Length() + 1)
        throw std::out_of_range("sstr: position " + std::to_string(pos) + " out of range");
}

sstr sstr::Mid(int pos, int count) const
{
    CheckPosition(pos);
    // A negative count reads as 0 and pos length+1 gives an empty token; the result has no line or
    // column.
    return sstr(std::string_view(text_).substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(std::max(count, 0))));
}

void sstr::Delete(int pos, int count)
{
    CheckPosition(pos);
    text_.erase(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(std::max(count, 0)));
}

sstr sstr::LowerCase() const
{
    std::string lower(text_);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return sstr(std::string_view(lower));
}

sstr sstr::StringOfChar(char c, int count)
{
    return sstr(std::string_view(StrOfChar(c, count)));
}

void sstr::Format(const char* format, ...)
{
    char buffer[kFormatLimit + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative vsnprintf result leaves the text empty; longer output is cut to kFormatLimit.
    text_.assign(buffer, length < 0 ? 0 : std::min(static_cast<std::size_t>(length), kFormatLimit));
}

bool sstr::IsDelimiter(const sstr& text, const sstr& set, int index)
{
    // Goes through operator[], so an index outside 1..length raises std::invalid_argument.
    return set.text_.find(text[index]) != std::string::npos;
}

sstr operator+(const sstr& left, const sstr& right)
{
    // The result keeps the left token's line and columns.
    sstr result(left);
    result += right;
    return result;
}

sstr operator+(const char* left, const sstr& right)
{
    return sstr(left) + right;
}

} // namespace dv

std::string IntToStrZeroPad(int width, int value)
{
    return width > 0 ? IntToStrPad(value, width) : std::to_string(value);
}
