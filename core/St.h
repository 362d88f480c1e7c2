#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dv {

// An 8-bit token that remembers where it stood in its source text (1-based; -1 = none),
// so that tokens joined again keep the spacing between them. Comparisons ignore ASCII case.
class sstr {
public:
    sstr() = default;
    sstr(const char* text);
    explicit sstr(std::string_view text);

    // Appends the other's text; when both come from one line, the blanks that separated them come first.
    sstr& operator+=(const sstr& other);

    bool operator==(const sstr& other) const { return EqualsIgnoreCase(other); }
    bool operator==(const char* other) const;
    bool EqualsIgnoreCase(const sstr& other) const;

    // The index-th character (1-based); raises std::invalid_argument "sstr[] out of range ".
    char operator[](int index) const;
    // The last character; 0 for an empty text.
    char LastChar() const;
    // 1-based position of the other's text; 0 when absent, 1 for an empty search text.
    int Pos(const sstr& other) const;
    // Up to count characters from pos; a pos outside 1..length+1 raises std::out_of_range.
    sstr Mid(int pos, int count) const;
    void Delete(int pos, int count);
    sstr LowerCase() const;
    static sstr StringOfChar(char c, int count);
    // Replaces the text by the printf result, cut to 255 characters; positions stay.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Whether the index-th (1-based) character of text is one of the characters of set.
    static bool IsDelimiter(const sstr& text, const sstr& set, int index);

    const char* c_str() const { return text_.c_str(); }
    const std::string& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }

    std::int32_t Line() const { return line_; }
    std::int32_t StartColumn() const { return startColumn_; }
    std::int32_t EndColumn() const { return endColumn_; }
    void SetLine(std::int32_t line) { line_ = line; }
    void SetStartColumn(std::int32_t column) { startColumn_ = column; }
    void SetEndColumn(std::int32_t column) { endColumn_ = column; }
    // Two values of the token's user, carried along by copies.
    std::int32_t Tag1() const { return tag1_; }
    std::int32_t Tag2() const { return tag2_; }
    void SetTag1(std::int32_t value) { tag1_ = value; }
    void SetTag2(std::int32_t value) { tag2_ = value; }

private:
    void CheckPosition(int pos) const;

    std::string text_;
    std::int32_t line_ = -1;
    std::int32_t startColumn_ = -1;
    std::int32_t endColumn_ = -1;
    std::int32_t tag1_ = 0;
    std::int32_t tag2_ = 0;
};

sstr operator+(const sstr& left, const sstr& right);
sstr operator+(const char* left, const sstr& right);

} // namespace dv

// The value in decimal, filled with "0" in front (in front of a minus sign too) up to the width.
std::string IntToStrZeroPad(int width, int value);
