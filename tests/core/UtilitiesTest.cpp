/*
 * Tests the text and number helpers: decimal and hex parsing with their -1, nullopt and throwing
 * failure modes, the project-relative path helpers, padding, thousands grouping and StrReplace
 * with its length limit. The path cases cover both Windows and Linux project locations, and one
 * test rounds a path through both helpers with a real project file.
 */
#include "core/Utilities.h"

#include "platform/Error.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(Utilities, NumberTexts)
{
    EXPECT_TRUE(IsDecimalText("0123456789"));
    EXPECT_FALSE(IsDecimalText(""));
    EXPECT_FALSE(IsDecimalText("-5"));
    EXPECT_TRUE(IsHexText("09aFcD"));
    EXPECT_FALSE(IsHexText("0x1"));
    EXPECT_FALSE(IsHexText(""));

    struct Case {
        const char* text;
        bool expected;
    };
    // Only one point is allowed, a lone "." passes, integers count as floats, and no sign is
    // accepted.
    for (const Case& c : {Case{"1.5", true}, Case{"1.2.3", false}, Case{".", true}, Case{"", false}, Case{"-1.5", false}, Case{"12", true}})
        EXPECT_EQ(IsFloatText(c.text), c.expected) << c.text;
}

TEST(Utilities, ParseNumber)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Text that is all decimal digits reads as decimal. Otherwise it reads as hex, with a 0x
    // prefix, an h suffix or neither, so "1e" is 30 and not an exponent, and "12h" is 18. Both
    // prefix and suffix, a sign or a blank gives -1.
    const Case cases[] = {
        {"12", 12},     {"1a", 26},       {"1e", 30},        {"0x1A", 26}, {"1Ah", 26},       {"12h", 18},
        {"", -1},       {" 12", -1},      {"0x", -1},        {"-5", -1},   {"0x1fh", -1},
        {"h", -1},      {"2147483647", 2147483647},           {"0", 0},     {"7fffffff", 0x7fffffff},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(c.text), c.expected) << c.text;
        EXPECT_EQ(ParseNumber64(c.text), c.expected) << c.text;
    }
    // The 32-bit form returns the bit pattern, so all ones reads as -1. Decimal overflow throws
    // instead.
    EXPECT_EQ(ParseNumber("ffffffff"), -1);
    EXPECT_EQ(ParseNumber64("ffffffff"), 0xffffffffLL);
    EXPECT_EQ(ParseNumber64("99999999999"), 99999999999LL);
    EXPECT_THROW(ParseNumber("99999999999"), tw::Error);
    EXPECT_THROW(ParseNumber("2147483648"), tw::Error);
    EXPECT_THROW(ParseNumber64("99999999999999999999"), tw::Error);
}

TEST(Utilities, TryParseTellsNoNumberFromMinusOne)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> number;
        std::optional<std::int32_t> strict;
    };
    // TryParseNumber keeps the hex rules but reports failure as nullopt, so "ffffffff" can still
    // be -1. TryStrToInt accepts only signed decimal.
    const Case cases[] = {
        {"12", 12, 12},
        {"+5", std::nullopt, 5},
        {"-34", std::nullopt, -34},
        {"1Ah", 26, std::nullopt},
        {"ffffffff", -1, std::nullopt},
        {"0xFFFFFFFF", -1, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"zz", std::nullopt, std::nullopt},
        {"0x", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryParseNumber(c.text), c.number) << c.text;
        EXPECT_EQ(TryStrToInt(c.text), c.strict) << c.text;
    }
    EXPECT_EQ(TryParseNumber64("2147483648"), 2147483648LL);
    EXPECT_EQ(TryStrToInt64("-2147483649"), -2147483649LL);
    EXPECT_EQ(TryParseNumber64("99999999999999999999"), std::nullopt);
    EXPECT_EQ(TryStrToInt64("99999999999999999999"), std::nullopt);
}

TEST(Utilities, HexReaders)
{
    // A bare "0x" is 0 here but -1 for ParseHexNumber. Empty text or a non-hex digit gives -1.
    EXPECT_EQ(HexToInt("0x"), 0);
    EXPECT_EQ(HexToInt(""), -1);
    EXPECT_EQ(HexToInt("0X1f"), 31);
    EXPECT_EQ(HexToInt("1g"), -1);
    EXPECT_EQ(HexToInt("123456789"), 0x23456789);  // high bits are lost
    EXPECT_EQ(HexToInt64("123456789"), 0x123456789LL);
    EXPECT_EQ(ParseHexNumber("0x"), -1);
    // ParseHexNumber needs either a 0x prefix or an h suffix, so a bare "1f" fails.
    for (const char* text : {"0x1F", "1fh", "1FH"})
        EXPECT_EQ(ParseHexNumber(text), 31) << text;
    for (const char* text : {"0x1fh", "h", "", "1f"})
        EXPECT_EQ(ParseHexNumber(text), -1) << text;
    EXPECT_EQ(ParseHexNumber64("0xffffffff"), 0xffffffffLL);
}

TEST(Utilities, StrToIntIsStrict)
{
    EXPECT_EQ(StrToInt("12"), 12);
    EXPECT_EQ(StrToInt("-34"), -34);
    EXPECT_EQ(StrToInt("+5"), 5);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    // Blanks, a double sign, a lone sign and values past INT32_MAX all throw.
    for (const char* text : {"", "abc", "1x", " 1", "+-1", "-", "2147483648"})
        EXPECT_THROW(StrToInt(text), tw::Error) << text;
    EXPECT_EQ(twtest::ExceptionText([] { StrToInt("abc"); }), "'abc' is not a valid integer value");
}

TEST(Utilities, ExpandRelativePath)
{
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\proj\\song.twp", ".\\snd\\a.wav", "C:\\proj\\snd\\a.wav"},
        {"C:\\proj\\song.twp", "snd\\a.wav", "C:\\proj\\snd\\a.wav"},
        {"C:\\proj\\song.twp", "a.wav", "C:\\proj\\a.wav"},
        {"C:\\proj\\song.twp", "..\\snd\\a.wav", "C:\\snd\\a.wav"},
        {"C:\\proj\\song.twp", "..\\..\\..\\a.wav", ""},
        {"C:\\proj\\song.twp", "D:\\x\\a.wav", "D:\\x\\a.wav"},
        // Only leading "..\" climb, and absolute paths are never rebased.
        {"C:\\proj\\song.twp", "D:\\x\\..\\a.wav", "D:\\x\\..\\a.wav"},
        {"C:\\proj\\song.twp", ".\\snd\\..\\a.wav", "C:\\proj\\snd\\..\\a.wav"},
        {"C:\\proj\\song.twp", "\\snd\\a.wav", "\\snd\\a.wav"},
        // Linux project paths.
        {"/home/u/proj/song.twp", ".\\snd\\a.wav", "/home/u/proj/snd\\a.wav"},
        {"/home/u/proj/song.twp", "..\\snd\\a.wav", "/home/u\\snd\\a.wav"},
        {"/home/u/proj/song.twp", "/data/a.wav", "/data/a.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandRelativePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

TEST(Utilities, MakeRelativePath)
{
    struct Case {
        const char* base;
        const char* target;
        const char* expected;
    };
    // Folders are compared without regard to case and only on a separator boundary, so C:\project
    // is not inside C:\proj. One level up is written as "..\"; anything further stays absolute.
    // The result uses backslashes and starts with ".\" when inside the base.
    const Case cases[] = {
        {"C:\\proj\\", "C:\\proj\\snd\\a.wav", ".\\snd\\a.wav"},
        {"C:\\proj\\", "c:\\PROJ\\a.wav", ".\\a.wav"},
        {"C:\\proj\\", "C:\\proj", "..\\proj"},
        {"C:\\proj\\", "C:\\project\\a.wav", "..\\project\\a.wav"},
        {"C:\\proj\\", "C:\\other\\a.wav", "C:\\other\\a.wav"},
        {"C:\\proj\\", "", ""},
        {"", "C:\\a.wav", "C:\\a.wav"},
        {"/home/u/proj/", "/home/u/proj/snd/a.wav", ".\\snd\\a.wav"},
        // Relative targets are read against the base first.
        {"/home/u/proj/", "snd/a.wav", ".\\snd\\a.wav"},
        {"C:\\proj\\", "snd\\a.wav", ".\\snd\\a.wav"},
        {"C:\\proj\\", ".\\a.wav", ".\\a.wav"},
        {"C:\\proj\\", "..\\a.wav", "C:\\a.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeRelativePath(c.base, c.target), c.expected) << c.base << " / " << c.target;
}

TEST(Utilities, RelativePathsRoundTripAgainstAProjectFile)
{
    twtest::TempDir dir;
    const std::string project = (dir / "song.twp").string();
    twtest::WriteFileBytes(project, "x");
    const std::string sound = (dir / "snd" / "a.wav").string();

    const std::string relative = MakeRelativePath(project, sound);
    EXPECT_EQ(relative, ".\\snd\\a.wav");
    // Expanding keeps the relative part's backslashes after the folder, joined with "/".
    EXPECT_EQ(ExpandRelativePath(project, relative), dir.Path().string() + "/snd\\a.wav");
}

TEST(Utilities, Padding)
{
    // A positive width pads with zeros and a negative one with spaces; longer numbers are never
    // cut.
    EXPECT_EQ(IntToStrPad(7, 3), "007");
    EXPECT_EQ(IntToStrPad(7, -3), "  7");
    EXPECT_EQ(IntToStrPad(1234, 2), "1234");

    struct Case {
        int width;
        bool truncate;
        const char* expected;
    };
    // A positive width pads on the right and a negative one on the left. Truncation cuts to the
    // absolute width, and the argument is changed in place as well as returned.
    const Case cases[] = {
        {5, false, "abc  "}, {-5, false, "  abc"}, {2, true, "ab"}, {-2, true, "ab"}, {2, false, "abc"}, {0, false, "abc"},
    };
    for (const Case& c : cases) {
        std::string text = "abc";
        EXPECT_EQ(PadText(text, c.width, c.truncate), c.expected) << c.width;
        EXPECT_EQ(text, c.expected);
    }
    std::string wide = "中文字";
    // Widths count characters, not bytes. The next call pads the already cut "中文" to four
    // characters.
    EXPECT_EQ(PadText(wide, 2, true), "中文");
    EXPECT_EQ(PadText(wide, 4, false), "中文  ");
}

TEST(Utilities, FormatThousands)
{
    struct Case {
        std::int32_t value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-100000, "-100,000"},
        {-123, "-123"}, {-1234, "-1,234"}, {INT32_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatThousands(c.value), c.expected) << c.value;
}

TEST(Utilities, StrReplace)
{
    // The last argument makes matching case-sensitive, and false folds only A to Z.
    EXPECT_EQ(StrReplace("aXbx", "x", "yy", false), "ayybyy");
    EXPECT_EQ(StrReplace("aXbx", "x", "yy", true), "aXbyy");
    EXPECT_EQ(StrReplace("abc", "", "z", true), "abc");
    // Matches are found left to right without overlap; an empty search text changes nothing.
    EXPECT_EQ(StrReplace("abab", "bab", "", true), "a");
    EXPECT_EQ(StrReplace("ab", "abc", "z", true), "ab");
    EXPECT_EQ(StrReplace("Ä", "ä", "z", false), "Ä");  // only A-Z fold
    // A 254-byte input passes and a 300-byte one throws, and a result that would grow to 300 bytes
    // throws as well.
    EXPECT_EQ(StrReplace(std::string(254, 'a'), "b", "c", true), std::string(254, 'a'));
    EXPECT_EQ(twtest::ExceptionText([] { StrReplace(std::string(300, 'a'), "b", "c", true); }), "StrReplace() out of range !");
    EXPECT_THROW(StrReplace("aaa", "a", std::string(100, 'b'), true), tw::Error);
}

TEST(Utilities, SmallTextFunctions)
{
    EXPECT_EQ(ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
    EXPECT_EQ(StrOfChar('-', 3), "---");
    EXPECT_EQ(StrOfChar('-', 0), "");
    // A zero or negative count gives an empty string.
    EXPECT_EQ(StrOfChar('-', -2), "");
    int a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
