/*
 * Checks the string scanning helpers: comment stripping, splitting on sets of delimiter
 * characters, head and tail cuts, joins, and parsing of decimal and hex number texts.
 * TokenizeToList fills a plain string vector, while Tokenize and TokenizeExpr fill a StrList of
 * sstr tokens. Only TokenizeExpr records each token's one-based start column; Tokenize leaves -1.
 * The number helpers signal bad input with -1 or a false result, and 32-bit values wrap.
 */
#include "core/Simplescanner.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Reads the texts of a StrList into a vector so whole lists can be compared.
std::vector<std::string> Texts(const StrList& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i)
        texts.push_back(list.At(i).Text());
    return texts;
}

std::vector<int> StartColumns(const StrList& list)
{
    std::vector<int> columns;
    for (int i = 0; i < list.Count(); ++i)
        columns.push_back(list.At(i).StartColumn());
    return columns;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(Simplescanner, StripsComments)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // StripComments cuts at the first ';' or '//', whichever comes first; a single '/' is kept.
    for (const Case& c : {Case{"a=1 ; note", "a=1 "}, Case{"a=1 // x ; y", "a=1 "}, Case{"a/b", "a/b"}, Case{";", ""},
                          Case{"k=v;x//y", "k=v"}}) {
        std::string text = c.text;
        StripComments(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    // StripSlashComment cuts only at '//', and StripSemicolonComment only at ';'.
    std::string slash = "a;b//c";
    StripSlashComment(slash);
    EXPECT_EQ(slash, "a;b");
    StripSemicolonComment(slash);
    EXPECT_EQ(slash, "a");
}

TEST(Simplescanner, TokenizeToList)
{
    struct Case {
        const char* text;
        const char* delimiters;
        const char* kept;
        Strings expected;
    };
    // Each delimiter ends a token, those also listed as kept become tokens of their own, empty
    // tokens vanish, and spaces stay unless they are delimiters.
    const Case cases[] = {
        {"a = b", "= ", "=", {"a", "=", "b"}},
        {"==", "=", "=", {"=", "="}},
        {"", "=", "=", {}},
        {"a,,b,", ",", "", {"a", "b"}},
        {"  key = some value", "=", "=", {"  key ", "=", " some value"}},
        {"x+y", ",", "+", {"x+y"}},
    };
    for (const Case& c : cases) {
        // The list starts with 'old' to show that the call replaces its contents.
        Strings list = {"old"};
        EXPECT_EQ(TokenizeToList(c.text, list, c.delimiters, c.kept), static_cast<int>(c.expected.size())) << c.text;
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

TEST(Simplescanner, CutsAndJoins)
{
    std::string text = "ab / cd";
    EXPECT_EQ(CutHeadToken(text, "/"), "ab");
    EXPECT_EQ(text, " cd");
    std::string twoChar = "a//b";
    // The second argument is a set of characters, so only the first '/' is removed; the head is
    // trimmed but the rest is not.
    EXPECT_EQ(CutHeadToken(twoChar, "//"), "a");
    EXPECT_EQ(twoChar, "/b");
    std::string none = "abc";
    EXPECT_EQ(CutHeadToken(none, "/"), "");
    EXPECT_EQ(none, "abc");

    std::string call = "f(x)";
    // CutTailToken cuts at the last character of the set and returns the trimmed tail; with no
    // match it returns '' and leaves the text unchanged.
    EXPECT_EQ(CutTailToken(call, "("), "x)");
    EXPECT_EQ(call, "f");
    std::string path = "a\\b/ c ";
    EXPECT_EQ(CutTailToken(path, "\\/"), "c");
    EXPECT_EQ(path, "a\\b");
    std::string plain = "abc";
    EXPECT_EQ(CutTailToken(plain, "("), "");
    EXPECT_EQ(plain, "abc");

    EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(JoinStrings({"a", "b"}, ""), "ab");
    EXPECT_EQ(JoinStrings({}, ","), "");

    const Strings source = {"x", "y"};
    Strings destination = {"old"};
    EXPECT_EQ(CopyStrings(&source, destination), 2);
    EXPECT_EQ(destination, source);
    // A null source still clears the destination.
    EXPECT_EQ(CopyStrings(nullptr, destination), 0);
    EXPECT_TRUE(destination.empty());
}

TEST(Simplescanner, Tokenize)
{
    StrList list;
    EXPECT_EQ(Tokenize("a+b", list, " +", "+"), 3);
    EXPECT_EQ(Texts(list), (Strings{"a", "+", "b"}));
    EXPECT_EQ(StartColumns(list), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(Tokenize("a+b", list, " +", ""), 2);
    EXPECT_EQ(Texts(list), (Strings{"a", "b"}));
    EXPECT_EQ(Tokenize("   ", list, " +", "+"), 0);
    // A kept character that is no delimiter does not split, so 'a|b' stays whole.
    EXPECT_EQ(Tokenize("a|b c", list, " ", "|"), 2);
    EXPECT_EQ(Texts(list), (Strings{"a|b", "c"}));
}

TEST(Simplescanner, TokenizeExpr)
{
    struct Case {
        const char* text;
        Strings tokens;
        std::vector<int> columns;
    };
    // Operators take the longest match ('<<=' stays whole, '=>' splits), a dot stays inside a
    // name, and a tab counts as one column.
    const Case cases[] = {
        {"a<<=b", {"a", "<<=", "b"}, {1, 2, 5}},
        {"x>=1", {"x", ">=", "1"}, {1, 2, 4}},
        {"a=>b", {"a", "=", ">", "b"}, {1, 2, 3, 4}},
        {"!==", {"!=", "="}, {1, 3}},
        {"$1", {"$", "1"}, {1, 2}},
        {"[a,b]", {"[", "a", ",", "b", "]"}, {1, 2, 3, 4, 5}},
        {"opt.flag==1", {"opt.flag", "==", "1"}, {1, 9, 11}},
        {" a \t&& b>>2 ", {"a", "&&", "b", ">>", "2"}, {2, 5, 8, 9, 11}},
        {"i++ -- x|=y||z", {"i", "++", "--", "x", "|=", "y", "||", "z"}, {1, 2, 5, 8, 9, 11, 12, 14}},
        {"a%=b^c~d:e", {"a", "%=", "b", "^", "c", "~", "d", ":", "e"}, {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"<<", {"<<"}, {1}},
        {"", {}, {}},
    };
    StrList list;
    for (const Case& c : cases) {
        EXPECT_EQ(TokenizeExpr(c.text, list), static_cast<int>(c.tokens.size())) << c.text;
        EXPECT_EQ(Texts(list), c.tokens) << c.text;
        EXPECT_EQ(StartColumns(list), c.columns) << c.text;
    }
}

TEST(Simplescanner, NumberTexts)
{
    EXPECT_TRUE(IsDecimal("0123"));
    EXPECT_FALSE(IsDecimal(""));
    EXPECT_FALSE(IsDecimal("-5"));
    for (const char* text : {"-5", "+12", "7"})
        EXPECT_TRUE(IsSignedDecimal(text)) << text;
    for (const char* text : {"-", "1-2", "", "+-1"})
        EXPECT_FALSE(IsSignedDecimal(text)) << text;

    EXPECT_EQ(DecimalOf("123"), 123);
    // DecimalOf gives 0 for empty text and -1 for non-digits, and wraps at 32 bits: 4294967296
    // comes out as 0.
    EXPECT_EQ(DecimalOf(""), 0);
    EXPECT_EQ(DecimalOf("12a"), -1);
    EXPECT_EQ(DecimalOf("4294967295"), -1);  // wraps
    EXPECT_EQ(DecimalOf("4294967296"), 0);

    struct Hex {
        const char* text;
        std::int32_t expected;
    };
    // A hex literal needs either a '0x' prefix or an 'h' suffix, not both, and more than eight
    // digits give -1.
    for (const Hex& c : {Hex{"0x1F", 31}, Hex{"1fh", 31}, Hex{"1FH", 31}, Hex{"0X10", 16}, Hex{"0x", -1}, Hex{"h", -1},
                         Hex{"0x1fh", -1}, Hex{"12", -1}, Hex{"", -1}, Hex{"ffffffffh", -1}, Hex{"0x1ffffffff", -1},
                         Hex{"0x12345678", 0x12345678}}) {
        EXPECT_EQ(ParseHexLiteral(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(NumberOf("12"), 12);
    EXPECT_EQ(NumberOf("12h"), 18);
    // NumberOf reads decimal or 'h' hex with no sign.
    EXPECT_EQ(NumberOf("-5"), -1);

    EXPECT_EQ(IntToSstr(-7).Text(), "-7");
    EXPECT_EQ(IntToSstr(INT32_MIN).Text(), "-2147483648");
    EXPECT_EQ(IntToSstr(3).StartColumn(), -1);
}

TEST(Simplescanner, ParseSignedDecimal)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {
        {"-34", true, -34}, {"+12", true, 12}, {"7", true, 7}, {"12x", false, 12}, {"-", false, 99},
        {"", false, 99},    {"x", false, 0},   {"-2147483648", true, INT32_MIN},
    };
    // A failed parse can still write value: '12x' leaves 12 and 'x' leaves 0, while '-' and ''
    // keep the starting 99.
    for (const Case& c : cases) {
        std::int32_t value = 99;
        EXPECT_EQ(ParseSignedDecimal(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}
