/*
 * Tests the UTF-8 decoder and encoder. DecodeUtf8 gives a code point, the number of bytes taken
 * and a status, and each well-formed sequence re-encodes to its own bytes. Overlong forms,
 * surrogates, values above U+10FFFF and broken sequences decode to the replacement character. The
 * counting helpers take each rejected unit as one character.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

using platform::Utf8Status;

TEST(Utf8, DecodesWellFormedSequencesAndRejectsTheRest)
{
    struct Case {
        std::string bytes;
        char32_t code;
        std::size_t length;
        Utf8Status status;
    };
    // Rejected input always decodes to the replacement character, so only the length and the
    // status differ between bad cases.
    const auto bad = [](std::string bytes, std::size_t length, Utf8Status status) {
        return Case{std::move(bytes), platform::kReplacementCharacter, length, status};
    };
    // A bad lead byte, or a sequence whose second byte is out of range, takes one byte. A sequence
    // that breaks later takes the bytes before the break, leaving the A for the next call. Text
    // that ends mid-sequence gives Incomplete rather than Invalid.
    const Case cases[] = {
        {"A", U'A', 1, Utf8Status::Valid},
        {"\x7F", 0x7F, 1, Utf8Status::Valid},
        {"\xC2\x80", 0x80, 2, Utf8Status::Valid},
        {"\xDF\xBF", 0x7FF, 2, Utf8Status::Valid},
        {"\xE0\xA0\x80", 0x800, 3, Utf8Status::Valid},
        {"\xE4\xB8\xAD", U'中', 3, Utf8Status::Valid},
        {"\xED\x9F\xBF", 0xD7FF, 3, Utf8Status::Valid},
        {"\xEE\x80\x80", 0xE000, 3, Utf8Status::Valid},
        {"\xEF\xBF\xBD", 0xFFFD, 3, Utf8Status::Valid},
        {"\xF0\x90\x80\x80", 0x10000, 4, Utf8Status::Valid},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, Utf8Status::Valid},
        // Overlong forms.
        bad("\xC0\x80", 1, Utf8Status::Invalid),
        bad("\xC1\x81", 1, Utf8Status::Invalid),
        bad("\xE0\x80\x80", 1, Utf8Status::Invalid),
        bad("\xE0\x9F\xBF", 1, Utf8Status::Invalid),
        bad("\xF0\x8F\xBF\xBF", 1, Utf8Status::Invalid),
        // Surrogates and values above U+10FFFF.
        bad("\xED\xA0\x80", 1, Utf8Status::Invalid),
        bad("\xED\xBF\xBF", 1, Utf8Status::Invalid),
        bad("\xF4\x90\x80\x80", 1, Utf8Status::Invalid),
        bad("\xF5\x80\x80\x80", 1, Utf8Status::Invalid),
        bad("\xFF", 1, Utf8Status::Invalid),
        // Stray continuation bytes, sequences broken or cut short.
        bad("\x80", 1, Utf8Status::Invalid),
        bad("\xE4\xB8" "A", 2, Utf8Status::Invalid),
        bad("\xF0\x9F\x98" "A", 3, Utf8Status::Invalid),
        bad("\xE4\xB8", 2, Utf8Status::Incomplete),
        bad("\xC3", 1, Utf8Status::Incomplete),
    };
    for (const auto& c : cases) {
        const platform::Utf8Char decoded = platform::DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(decoded.code, c.code) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.status, c.status) << testing::PrintToString(c.bytes);
        // Only valid decodes can round-trip, since a rejected one would re-encode as EF BF BD.
        if (decoded.IsValid()) {
            std::string encoded;
            platform::AppendUtf8(encoded, decoded.code);
            EXPECT_EQ(encoded, c.bytes);
        }
    }
}

TEST(Utf8, EncodesOnlyScalarValues)
{
    // Surrogates, values past U+10FFFF and the largest char32_t each encode as the replacement
    // character.
    for (const char32_t code : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        std::string encoded;
        platform::AppendUtf8(encoded, code);
        EXPECT_EQ(encoded, "\xEF\xBF\xBD") << std::hex << static_cast<std::uint32_t>(code);
    }
}

TEST(Utf8, CountsAndCutsWholeCharacters)
{
    const std::string text = "a中\xC1\x81\xE4\xB8" "b";
    EXPECT_EQ(platform::Utf8Length(text), 6u); // a, 中, C1, 81, E4 B8, b
    // The first two characters, a and 中, take four bytes. Asking for more characters than the text
    // has gives its whole size.
    EXPECT_EQ(platform::Utf8PrefixBytes(text, 2), 4u);
    EXPECT_EQ(platform::Utf8PrefixBytes(text, 9), text.size());
    // Dropping b and the cut-short E4 B8 leaves the overlong pair, which counts as two one-byte
    // characters.
    EXPECT_EQ(platform::Utf8WithoutLast(text, 2), "a中\xC1\x81");
    EXPECT_EQ(platform::Utf8WithoutLast("中文", 2), "");
    // Removing more characters than exist gives an empty string, not an error.
    EXPECT_EQ(platform::Utf8WithoutLast("", 1), "");
}
