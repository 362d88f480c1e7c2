#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8: overlong forms, surrogates and values above U+10FFFF are ill-formed.
namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

enum class Utf8Status {
    Valid,
    Invalid,    // a byte that cannot stand there ends the sequence
    Incomplete, // the text ends before the sequence does
};

// One character of a UTF-8 text. A bad sequence is the longest start of a well-formed
// sequence found there, at least one byte (the unit the Unicode standard replaces by one
// U+FFFD); its code is U+FFFD.
struct Utf8Char {
    char32_t code = kReplacementCharacter;
    std::size_t length = 1;
    Utf8Status status = Utf8Status::Invalid;

    bool IsValid() const { return status == Utf8Status::Valid; }
};

// The character that starts at text[pos]; pos must be inside the text.
Utf8Char DecodeUtf8(std::string_view text, std::size_t pos);

// Appends the code point as UTF-8; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// Characters of the text, each bad sequence counting as one.
std::size_t Utf8Length(std::string_view text);

// Bytes taken by the first count characters; the whole text when it has fewer.
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t count);

// The text without its last count characters; empty when it has no more.
std::string_view Utf8WithoutLast(std::string_view text, std::size_t count);

} // namespace platform
