/*
 * Checks sstr, a string token that carries a line, start and end columns and two tags, and the
 * StrList that holds such tokens. Copies and assignments carry positions and tags. Tokens made
 * from text, or by Mid, LowerCase, StringOfChar and '+' of two tokens, start with -1 positions and
 * 0 tags. Character access, Pos, Mid and Delete count from 1, whereas StrList indexes from 0.
 */
#include "core/St.h"
#include "core/StrList.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using dv::sstr;

namespace {

// Checks the marks of a token with no source position: -1 for line and both columns, 0 for both
// tags.
void ExpectNewTokenPositions(const sstr& token)
{
    EXPECT_EQ(token.Line(), -1);
    EXPECT_EQ(token.StartColumn(), -1);
    EXPECT_EQ(token.EndColumn(), -1);
    EXPECT_EQ(token.Tag1(), 0);
    EXPECT_EQ(token.Tag2(), 0);
}

sstr Positioned(const char* text, int line, int start, int end)
{
    sstr token(text);
    token.SetLine(line);
    token.SetStartColumn(start);
    token.SetEndColumn(end);
    return token;
}

} // namespace

TEST(Sstr, EqualityIgnoresAsciiCaseOnly)
{
    EXPECT_TRUE(sstr("AbC") == sstr("abc"));
    EXPECT_TRUE(sstr("abc") != sstr("abcd"));
    EXPECT_TRUE(sstr("TRUE") == "true");
    // Only ASCII letters fold, so other bytes must match exactly.
    EXPECT_TRUE(sstr("\xC3\x84") != "\xC3\xA4");
    // Positions play no part in equality.
    EXPECT_TRUE(Positioned("x", 1, 2, 3) == sstr("X"));
}

TEST(Sstr, CopiesCarryPositionsNewTokensDoNot)
{
    sstr token = Positioned("Word", 2, 3, 6);
    token.SetTag1(7);
    token.SetTag2(8);
    const sstr copy(token);
    EXPECT_EQ(copy.StartColumn(), 3);
    EXPECT_EQ(copy.Tag1(), 7);
    EXPECT_EQ(copy.Tag2(), 8);
    sstr assigned;
    assigned = token;
    EXPECT_EQ(assigned.Line(), 2);
    EXPECT_EQ(assigned.EndColumn(), 6);

    ExpectNewTokenPositions(sstr("a"));
    ExpectNewTokenPositions(token.Mid(1, 2));
    ExpectNewTokenPositions(token.LowerCase());
    ExpectNewTokenPositions(sstr::StringOfChar('x', 2));
    EXPECT_EQ(token.LowerCase().Text(), "word");
}

TEST(Sstr, AppendKeepsSourceSpacing)
{
    const sstr joined = sstr("x") + sstr("y");
    EXPECT_EQ(joined.Text(), "xy");
    ExpectNewTokenPositions(joined);

    // The left text is followed by as many spaces as the token's start column, here 5, whatever
    // its own length.
    EXPECT_EQ(("msg" + Positioned("x", -1, 5, -1)).Text(), "msg     x");

    sstr left = Positioned("a", 1, 1, 1);
    // On one line, the gap between end column 1 and start column 4 becomes two spaces, and the end
    // column moves to 4.
    left += Positioned("b", 1, 4, 4);
    EXPECT_EQ(left.Text(), "a  b");
    EXPECT_EQ(left.StartColumn(), 1);
    EXPECT_EQ(left.EndColumn(), 4);

    sstr otherLine = Positioned("a", 1, 1, 1);
    // Tokens on different lines join with no gap, and the end column stays.
    otherLine += Positioned("b", 2, 9, 9);
    EXPECT_EQ(otherLine.Text(), "ab");
    EXPECT_EQ(otherLine.EndColumn(), 1);

    sstr columnZero = Positioned("a", 1, 0, 1);
    // A start column of 0 also gives no gap.
    columnZero += Positioned("b", 1, 9, 9);
    EXPECT_EQ(columnZero.Text(), "ab");
}

TEST(Sstr, CharacterAccessAndSearch)
{
    const sstr hex("0x1f");
    EXPECT_EQ(hex[1], '0');
    EXPECT_EQ(hex[4], 'f');
    // Indexes 0, 5 and -1 fall outside the 1-based range of '0x1f' and raise invalid_argument with
    // this text.
    for (int index : {0, 5, -1}) {
        EXPECT_EQ(twtest::ExceptionText<std::invalid_argument>([&] { (void)hex[index]; }), "sstr[] out of range ") << index;
    }
    EXPECT_EQ(hex.LastChar(), 'f');
    EXPECT_EQ(sstr().LastChar(), '\0');
    EXPECT_EQ(hex.Pos("0x"), 1);
    EXPECT_EQ(sstr("10x").Pos("0x"), 2);
    // Pos returns the 1-based place, 0 when absent, and 1 for an empty search text.
    EXPECT_EQ(sstr("abc").Pos("0x"), 0);
    EXPECT_EQ(sstr("abc").Pos(""), 1);
    EXPECT_TRUE(sstr::IsDelimiter("a+b", "+-", 2));
    EXPECT_FALSE(sstr::IsDelimiter("a+b", "+-", 3));
}

TEST(Sstr, MidAndDelete)
{
    // Mid takes a 1-based start and clamps the length; a start one past the end gives '', and 0 or
    // beyond raise out_of_range.
    EXPECT_EQ(sstr("abcdef").Mid(2, 3).Text(), "bcd");
    EXPECT_EQ(sstr("abc").Mid(2, 10).Text(), "bc");
    EXPECT_EQ(sstr("abc").Mid(4, 1).Text(), "");
    EXPECT_THROW(sstr("abc").Mid(5, 1), std::out_of_range);
    EXPECT_THROW(sstr("abc").Mid(0, 1), std::out_of_range);

    sstr hex("0x1f");
    // Delete follows the same range rule as Mid.
    hex.Delete(1, 2);
    EXPECT_EQ(hex.Text(), "1f");
    sstr ab("ab");
    ab.Delete(1, 10);
    EXPECT_EQ(ab.Text(), "");
    sstr end("ab");
    end.Delete(3, 1);
    EXPECT_EQ(end.Text(), "ab");
    EXPECT_THROW(end.Delete(4, 1), std::out_of_range);
    EXPECT_THROW(end.Delete(0, 1), std::out_of_range);
}

TEST(Sstr, FormatKeepsAtMost255Characters)
{
    sstr token = Positioned("old", 1, 2, 3);
    token.Format("%s-%d", "n", 5);
    EXPECT_EQ(token.Text(), "n-5");
    // Format changes only the text; the positions stay.
    EXPECT_EQ(token.StartColumn(), 2);
    token.Format("%s", std::string(300, 'z').c_str());
    EXPECT_EQ(token.Text(), std::string(255, 'z'));
    EXPECT_EQ(std::string(token.c_str()), token.Text());
}

TEST(Sstr, ZeroPaddedDecimals)
{
    EXPECT_EQ(IntToStrZeroPad(3, 7), "007");
    // The zeros go in front of the minus sign, and a width below the length adds none.
    EXPECT_EQ(IntToStrZeroPad(4, -5), "00-5");
    EXPECT_EQ(IntToStrZeroPad(2, 1234), "1234");
    EXPECT_EQ(IntToStrZeroPad(-3, 7), "7");
}

TEST(StrList, BothEndsAndIndexing)
{
    StrList list;
    // Popping from an empty list returns a new empty token.
    EXPECT_EQ(list.PopBack().Text(), "");
    ExpectNewTokenPositions(list.PopFront());
    EXPECT_EQ(list.Count(), 0);

    list.Add("a");
    list.Add("+");
    list.Add("b");
    EXPECT_EQ(list.GetText(), "");
    EXPECT_EQ(list.At(2).Text(), "b");
    EXPECT_THROW(list.At(3), std::out_of_range);
    EXPECT_THROW(list.At(-1), std::out_of_range);

    // Insert accepts Count as an index, which appends; with five items, 6 and -1 are out of range.
    list.Insert(3, "c");
    EXPECT_EQ(list.At(3).Text(), "c");
    list.Insert(0, "z");
    EXPECT_EQ(list.At(0).Text(), "z");
    for (int index : {6, -1}) {
        EXPECT_EQ(twtest::ExceptionText<std::runtime_error>([&] { list.Insert(index, "x"); }), "StringList::Insert()") << index;
    }
    EXPECT_EQ(list.PopFront().Text(), "z");
    EXPECT_EQ(list.PopBack().Text(), "c");
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StrList, IndexOfIgnoresCase)
{
    StrList list;
    list.Add("false");
    list.Add("true");
    list.Add("TRUE");
    // The first case-insensitive match wins, so 'true' at 1 hides 'TRUE' at 2.
    EXPECT_EQ(list.IndexOf("TRUE"), 1);
    EXPECT_EQ(list.IndexOf("maybe"), -1);
}
