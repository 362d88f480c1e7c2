/*
 * Tests the text helpers: SplitTextLines on every line-break form, DecodeText turning UTF-16LE or
 * UTF-8 bytes into UTF-8 with or without a byte order mark, TrimText, and ReadTextLines reading a
 * file through the path resolver. EncodeUtf16Le builds the UTF-16 input, so each decode case
 * starts from known bytes.
 */
#include "core/TextLines.h"

#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsAtEveryKindOfLineBreak)
{
    struct Case {
        const char* text;
        Lines expected;
    };
    // A trailing break adds no empty last line, so "a\n" gives one line. "\n\r\n" counts as LF and
    // then CRLF, which leaves one empty line between a and b.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.expected) << c.text;
}

TEST(TextLines, DecodesUtf16WithAndWithoutByteOrderMark)
{
    const std::string text = "key\t中文\t𝄞";
    EXPECT_EQ(DecodeText(EncodeUtf16Le(text, true), TextEncoding::Utf16Le), text);
    EXPECT_EQ(DecodeText(EncodeUtf16Le(text, false), TextEncoding::Utf16Le), text);
    // A byte order mark overrides the requested encoding: marked UTF-16 decodes even when Utf8 is
    // asked, and the UTF-8 mark on the next line wins over Utf16Le.
    EXPECT_EQ(DecodeText(EncodeUtf16Le(text, true), TextEncoding::Utf8), text);
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + text, TextEncoding::Utf16Le), text);
    EXPECT_EQ(DecodeText(text, TextEncoding::Utf8), text);
    EXPECT_EQ(DecodeText(std::string("\xFE\xFF\x00\x41\x4E\x2D", 6), TextEncoding::Utf8), "A中");
}

TEST(TextLines, ReplacesBrokenUtf16)
{
    // A lone high surrogate becomes U+FFFD, and an odd trailing byte is dropped.
    EXPECT_EQ(DecodeText(std::string("\x00\xD8\x41\x00", 4), TextEncoding::Utf16Le), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(DecodeText(std::string("\x41\x00\x42", 3), TextEncoding::Utf16Le), "A");
}

TEST(TextLines, TrimsControlCharactersAndBlanks)
{
    EXPECT_EQ(TrimText(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimText("   "), "");
    EXPECT_EQ(TrimText("中 "), "中");
}

TEST(TextLines, ReadsFilesThroughTheResolver)
{
    twtest::TempDir dir;
    std::filesystem::create_directories(dir / "SYS");
    twtest::WriteFileBytes(dir / "SYS" / "t.msg", EncodeUtf16Le("h\r\nx\r\n", true));
    Lines lines;
    std::string error;
    // The file on disk is SYS/t.msg but is asked for as sys\T.msg, so the resolver must ignore
    // case and accept backslashes.
    ASSERT_TRUE(ReadTextLines((dir.Path() / "sys\\T.msg").string(), TextEncoding::Utf16Le, lines, error));
    EXPECT_EQ(lines, (Lines{"h", "x"}));
    EXPECT_FALSE(ReadTextLines((dir.Path() / "SYS").string(), TextEncoding::Utf16Le, lines, error));
    EXPECT_FALSE(error.empty());
}
