/*
 * Checks how TDynaExpr evaluates condition text through four entry points against a TTreeStream
 * symbol tree of fixed values. The entry points are boolean text, plain integer text, integer text
 * with names replaced by values, and a list already split by TokenizeExpr. Each helper runs one
 * call through Outcome, so a result and a raised error both become one string, and whole tables of
 * Case can be compared with Check. The engine keeps state between calls (LeftTerm, RightTerm,
 * ErrorText, State), and several tests read it after a call. DynaExprBindList installs a
 * process-wide bind-list lookup for its lifetime and removes it again.
 */
#include "expr/Dbgflags.h"

#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "tests/expr/FakeProjectFlags.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A case's outcome: the value in decimal, or the message of the error it raised.
struct Case {
    const char* text;
    std::string expected;
};

// ExceptionText returns NoException when the callable returns normally. In that case the value the
// lambda stored by reference is printed in decimal: a result of 7 gives "7", and a throw gives its
// message text.
std::string Outcome(const std::function<std::int32_t()>& evaluate)
{
    std::int32_t value = 0;
    const std::string error = twtest::ExceptionText([&] { value = evaluate(); });
    return error == twtest::NoException ? std::to_string(value) : error;
}

// Builds the exact E472 text, trailing space included, that any unresolved token raises, so
// expected columns can name only the token.
std::string Undefined(const char* token)
{
    return std::string("[E472] undefined symbol : \"") + token + "\" ";
}

class DynaExpr : public ::testing::Test {
protected:
    // Names with '/' are later also reached with '.' or other letter case. txt/num and txt/word
    // are strings, to test reading a string as an integer. neg/opt is negative, and w holds a
    // value whose hex spelling is a plain word.
    DynaExpr()
    {
        tree.SetInt("x", 5);
        tree.SetInt("a", 3);
        tree.SetInt("b", 4);
        tree.SetInt("zero", 0);
        tree.SetInt("one", 1);
        tree.SetInt("two", 2);
        tree.SetInt("four", 4);
        tree.SetInt("cat/opt", 2);
        tree.SetInt("neg/opt", -3);
        tree.SetString("txt/num", "12");
        tree.SetString("txt/word", "abc");
        tree.SetInt("g/o/c", 1);
        tree.SetInt("w", 0xFACE);
        // The engine keeps the tree's address. tree is declared before engine, so it is destroyed
        // after engine.
        engine.SetSymbolTree(&tree);
    }

    // Maps the boolean result to "1" or "0" so it compares like the integer entry points.
    std::string Bool(const char* text)
    {
        return Outcome([&] { return engine.EvalBoolExpr(text) ? 1 : 0; });
    }
    std::string PlainInt(const char* text)
    {
        return Outcome([&] { return engine.EvalPlainIntExpr(text); });
    }
    std::string Int(const char* text)
    {
        return Outcome([&] { return engine.EvalIntExpr(text); });
    }
    // Splitting with TokenizeExpr first reaches operators such as "<<", ">>" and "~" that the
    // boolean text entry point does not split out. EvalTokens is then given the resulting list.
    std::string Tokens(const char* text)
    {
        StrList tokens;
        TokenizeExpr(text, tokens);
        return Outcome([&] { return engine.EvalTokens(tokens) ? 1 : 0; });
    }

    // Streaming c.text labels the failing case in the assertion message, so one loop can report
    // each row on its own.
    void Check(const std::function<std::string(const char*)>& run, std::initializer_list<Case> cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(run(c.text), c.expected) << c.text;
    }

    TTreeStream tree;
    TDynaExpr engine;
};

// The table shows a number of rules. Multiplication binds above addition, and equal levels run
// left to right: 8 - 3 - 2 is 3. Division truncates toward zero: 7 / -2 is -3 and 7 % -2 is 1. "="
// acts as "==". "&" binds above "^", and "^" above "|": 1 ^ 3 & 2 is 1 ^ 2, which is 3. "&&" binds
// above "||": 1 || 0 && 0 is 1. A 0x prefix and an h suffix both read hex, so 10h is 16.
TEST_F(DynaExpr, PrecedenceLevels)
{
    Check([this](const char* text) { return PlainInt(text); },
          {
              {"1 + 2 * 3", "7"},
              {"(1 + 2) * 3", "9"},
              {"8 - 3 - 2", "3"},
              {"2 * 3 % 4", "2"},
              {"7 / (0 - 2)", "-3"},
              {"7 % (0 - 2)", "1"},
              {"(0 - 7) % 2", "-1"},
              {"1 + 2 * 3 - 8 / 2", "3"},
              {"- 5 + 2", "-3"},
              {"-(2 + 3)", "-5"},
              {"+4", "4"},
              {"!0", "1"},
              {"! 5", "0"},
              {"1 < 2 == 1", "1"},
              {"5 > 3 > 0", "1"},
              {"2 <= 2", "1"},
              {"3 >= 4", "0"},
              {"1 + 2 = 3", "1"},
              {"1 != 2", "1"},
              {"1 == 1 & 0", "0"},
              {"6 & 3", "2"},
              {"6 ^ 3", "5"},
              {"6 | 3", "7"},
              {"1 ^ 3 & 2", "3"},
              {"1 | 6 ^ 3", "5"},
              {"1 | 2 && 0", "0"},
              {"2 && 3", "1"},
              {"0 || 7", "1"},
              {"1 || 0 && 0", "1"},
              {"0x10 + 1", "17"},
              {"10h + 1", "17"},
              {"x + 1", "6"},
              {"(x)", "5"},
              {"((x) + (1))", "6"},
          });
    // The shift count wraps at 32, so 1 << 33 equals 1 << 1, which is 2. Right shift keeps the
    // sign. Addition binds above "<<": 1 << 3 is 8. "<<" binds above "<": 4 < 5.
    Check([this](const char* text) { return Tokens(text); },
          {
              {"(1 << 33) == 2", "1"},
              {"(-8 >> 1) == -4", "1"},
              {"1 << 2 + 1 == 8", "1"},
              {"1 << 2 < 5", "1"},
              {"~0 == -1", "1"},
              {"x*2==10", "1"},
              {"x%3==2 && x/2==2", "1"},
          });
}

// Results wrap at 32 bits. 2147483647 + 1 gives the lowest int, and 65536 * 65536 is 2^32, which
// wraps to 0.
TEST_F(DynaExpr, ArithmeticWrapsAtThirtyTwoBits)
{
    Check([this](const char* text) { return PlainInt(text); },
          {
              {"2147483647 + 1", "-2147483648"},
              {"- 2147483648 - 1", "2147483647"},
              {"65536 * 65536", "0"},
              {"- 2147483648", "-2147483648"},
          });
    Check([this](const char* text) { return Tokens(text); },
          {
              {"(1 << 31) == -2147483648", "1"},
              {"(-2147483648 >> 31) == -1", "1"},
          });
    // Multiplication wraps where division raises: -2147483648 * -1 gives -2147483648 back.
    EXPECT_EQ(Bool("-2147483648 * -1 == -2147483648"), "1");
}

// Both division by zero and the one overflowing quotient raise, and the message ends with the
// operator. -2147483647 / -1 stays in range and evaluates normally.
TEST_F(DynaExpr, DivisionFailuresRaise)
{
    const std::string byZero = "invalid expression : division by zero  ";
    const std::string overflow = "invalid expression : -2147483648 divided by -1  ";
    Check([this](const char* text) { return Bool(text); },
          {
              {"10 / 0", byZero + "\"/\"  "},
              {"1 % zero", byZero + "\"%\"  "},
              {"-2147483648 / -1", overflow + "\"/\"  "},
              {"-2147483648 % -1", overflow + "\"%\"  "},
              {"-2147483647 / -1 == 2147483647", "1"},
          });
    // ErrorText still holds the message of the last failure after the exception has been caught.
    EXPECT_EQ(engine.ErrorText().Text(), overflow + "\"%\"  ");
}

// For integer text, "a b" becomes "3" and "4" with the blank dropped, giving 34. "x * 2" becomes
// "5*2", which no longer splits and so is undefined. Plain integer text reports empty, blank and
// unbalanced input as -1 instead of raising.
TEST_F(DynaExpr, TokenisingPerEntryPoint)
{
    // Boolean text: "-" is no separator, so -2 and a-1 are single tokens; "<<" is two tokens.
    Check([this](const char* text) { return Bool(text); },
          {
              {"1 << 2", Undefined("<")},
              {"a-1", Undefined("a-1")},
              {"a - 1 == 2", "1"},
              {"3 * -2 == -6", "1"},
              {"x==5", "1"},
              {"x\n==\t5", "1"},
              {"(x)==(5)", "1"},
              {"x*2 == 10", Undefined("x*2")},
              {"x >= 5", "1"},
              {"x <= 4", "0"},
              {"x != 4", "1"},
              {"x = 5", "1"},
              {"1 === 1", Undefined("=")},
              {"1 => 1", Undefined("=")},
              {"a | ~b", Undefined("~")},
          });
    // Plain integer text: "-" separates, line feed and tab do not.
    Check([this](const char* text) { return PlainInt(text); },
          {
              {"3 * -2", Undefined("-")},
              {"3 * (-2)", "-6"},
              {"a = -1", Undefined("=")},
              {"- - 5", Undefined("-")},
              {"x-1", "4"},
              {"x\n+ 1", Undefined("x\n")},
              {"", "-1"},
              {"   ", "-1"},
              {"(1 + 2", "-1"},
              {")1(", "-1"},
          });
    // Integer text: names are replaced by their values and the blanks dropped before reading.
    Check([this](const char* text) { return Int(text); },
          {
              {"x + 1", "6"},
              {"(x - 2) = 3", "1"},
              {"-x", "-5"},
              {"a b", "34"},
              {"x * 2", Undefined("5*2")},
              {"y + 1", Undefined("y")},
              {"cat.opt + 1", "3"},
              {"", "-1"},
          });
}

// A "!" directly after another "!" is not taken as an operator, so "! ! x" fails while "!(!x)"
// works. The words true and false are read in any letter case.
TEST_F(DynaExpr, NotAndNesting)
{
    Check([this](const char* text) { return Bool(text); },
          {
              {"! 0", "1"},
              {"!x", "0"},
              {"! ! x", Undefined("!")},
              {"!(!x)", "1"},
              {"~x == -6", "1"},
              {"TRUE", "1"},
              {"False || true", "1"},
              {"true == 1", "1"},
          });
}

// Items are matched by their text, not their number: one (1) is not found in [01,2] or in [0x1,2].
// A list is either one token with commas and no blanks, or blank-separated tokens inside "[ ]".
// The in operator is read in any case and with dots. Without parentheses, a "&&" after a comma
// list makes the list an undefined name. An empty list never matches.
TEST_F(DynaExpr, Membership)
{
    Check([this](const char* text) { return Bool(text); },
          {
              {"two in [1,2,3]", "1"},
              {"four in [1,2,3]", "0"},
              {"two in [ 1 2 3 ]", "1"},
              {"four in [ 1 2 3 ]", "0"},
              {"2 in [ 1 2 ]", "1"},
              {"one in [01,2]", "0"},
              {"one in [0x1,2]", "0"},
              {"two IN [1,2]", "1"},
              {"two .In. [1,2]", "1"},
              {"-3 in [-3]", "1"},
              {"two in []", "0"},
              {"(two in [1,2]) && one", "1"},
              {"(two in [1,2]) && zero", "0"},
              {"two in [1,2] && one", Undefined("[1,2]")},
              {"two in [1, 2]", "cannot evaluate the expression !"},
              {"two in [ 1 2", "cannot evaluate the expression !"},
              {"two in one", "cannot evaluate the expression !"},
              {"in two [1]", "[E1327] invalid in-expr : miss tree-key  \"in\"  "},
              {"one two .in.", " [E1333] invalid in-expr : miss enum list \".in.\"  "},
              {"nothing in [1]", Undefined("nothing")},
          });
    // Token lists give the same membership results. x is 5, so it is not in [1,2,3].
    Check([this](const char* text) { return Tokens(text); }, {{"two in [1,2,3]", "1"}, {"x in [1,2,3]", "0"}});
}

// '.' stands for '/', and names match in any letter case, also when mixed as in g.o/c. A token
// made only of hex digits reads as a number, so face matches w. A decimal past the int range
// wraps, while the hex literal 0x80000000 is undefined. "&&" and "||" resolve both sides even when
// the left side decides the result.
TEST_F(DynaExpr, NameResolution)
{
    Check([this](const char* text) { return Bool(text); },
          {
              {"cat/opt == 2", "1"},
              {"cat.opt == 2", "1"},
              {"CAT.OPT == 2", "1"},
              {"g.o/c == 1", "1"},
              {"w == face", "1"},
              {"txt.num == 12", "1"},
              {"neg.opt == -3", Undefined("neg.opt")},
              {"missing", Undefined("missing")},
              {"1 + * 2", Undefined("+")},
              {"0x80000000", Undefined("0x80000000")},
              {"2147483648 == -2147483648", "1"},
              {"1 && undefined", Undefined("undefined")},
              {"0 || undefined", Undefined("undefined")},
          });
    // A string value that is not an integer raises its own message instead of E472.
    EXPECT_EQ(Bool("txt.word == 1"), "'abc' is not a valid integer value");
}

// After a success, State is StateReady, and LeftTerm keeps the name as written with its value,
// while a number leaves the term's name empty. After a failure, the kinds differ from the success
// case, RightTerm names the undefined token, ErrorText equals the thrown text, and State is
// StateFailed.
TEST_F(DynaExpr, FailedLookupLeavesItsTrace)
{
    EXPECT_EQ(Bool("cat.opt == 2"), "1");
    EXPECT_EQ(engine.State(), TDynaExpr::StateReady);
    EXPECT_EQ(engine.LeftTerm().Name.Text(), "cat.opt");
    EXPECT_EQ(engine.LeftTerm().Kind, 1);
    EXPECT_EQ(engine.LeftTerm().Value, 2);
    EXPECT_EQ(engine.RightTerm().Kind, 1);
    EXPECT_EQ(engine.RightTerm().Name.Text(), "") << "numbers leave the name";

    EXPECT_EQ(Bool("true == nothing.here"), Undefined("nothing.here"));
    EXPECT_EQ(engine.LeftTerm().Kind, 2);
    EXPECT_EQ(engine.RightTerm().Kind, 3);
    EXPECT_EQ(engine.RightTerm().Name.Text(), "nothing.here");
    EXPECT_EQ(engine.ErrorText().Text(), Undefined("nothing.here"));
    EXPECT_EQ(engine.State(), TDynaExpr::StateFailed);
}

// project. names go to the installed TProjectFlagSource only while one exists. The "project"
// prefix must be lower case, while the flag name matches in any case. The inner braces destroy the
// first source, which uninstalls it before the second is made.
TEST_F(DynaExpr, ProjectFlag)
{
    EXPECT_EQ(Bool("project.bSupMP3"), Undefined("project.bSupMP3")) << "no project yet";
    {
        const FakeProjectFlags flags(true);
        Check([this](const char* text) { return Bool(text); },
              {
                  {"project.bSupMP3", "1"},
                  {"project.BSUPMP3 && 1", "1"},
                  {"Project.bSupMP3", Undefined("Project.bSupMP3")},
                  {"project.other", Undefined("project.other")},
              });
        EXPECT_EQ(Bool("project.bSupMP3"), "1");
        EXPECT_EQ(engine.State(), TDynaExpr::StateReady);
    }
    const FakeProjectFlags flags(false);
    EXPECT_EQ(Bool("project.bSupMP3"), "0");
    tree.SetInt("Project/bSupMP3", 1);
    // Once the tree holds Project/bSupMP3, the capitalised name resolves from the tree.
    EXPECT_EQ(Bool("Project.bSupMP3"), "1") << "a tree name comes first";
}

// Empty, blank or unbalanced text raises "Incorrect boolean expression :" followed by the text
// unchanged. Balanced text that cannot be reduced raises "cannot evaluate", and an operator
// without an operand names the missing side.
TEST_F(DynaExpr, ExpressionErrors)
{
    Check([this](const char* text) { return Bool(text); },
          {
              {"", "Incorrect boolean expression : "},
              {" \t\n", "Incorrect boolean expression :  \t\n"},
              {"(1 + 2", "Incorrect boolean expression : (1 + 2"},
              {")(", "Incorrect boolean expression : )("},
              {"()", "cannot evaluate the expression !"},
              {"1 2", "cannot evaluate the expression !"},
              {"(1) (2)", "cannot evaluate the expression !"},
              {"* 1 2", " invalid expression : miss left operand  \"*\"  "},
              {"== 1 2", " invalid expression : miss left operand  \"==\"  "},
              {"1 2 ==", " invalid expression : miss right operand  \"==\"  "},
              {"1 -", " invalid expression : miss right operand  \"-\"  "},
              {"1 + (2 !)", " invalid expression : miss right operand  \"!\"  "},
          });
    // An empty list and unbalanced parentheses in a token list each raise their own fixed message
    // instead of echoing the text.
    StrList empty;
    EXPECT_EQ(Outcome([&] { return engine.EvalTokens(empty) ? 1 : 0; }), "Incorrect boolean expression : empty token list ");
    EXPECT_EQ(Tokens("(1"), "Incorrect boolean expression : parentheses mismatched !");
    EXPECT_EQ(Tokens("1)"), "Incorrect boolean expression : parentheses mismatched !");
    EXPECT_EQ(engine.ErrorText().Text(), "Incorrect boolean expression : parentheses mismatched !");
}

// EvalTokens removes every token from the list it is given, so a caller must split the text again
// to evaluate it a second time.
TEST_F(DynaExpr, EvalTokensConsumesTheList)
{
    StrList tokens;
    TokenizeExpr("cat.opt==2 && x>4", tokens);
    EXPECT_TRUE(engine.EvalTokens(tokens));
    EXPECT_EQ(tokens.Count(), 0);
    EXPECT_EQ(engine.State(), TDynaExpr::StateReady);
}

// With no symbol tree set, every name is undefined, while expressions made only of numbers still
// evaluate.
TEST_F(DynaExpr, WithoutSymbolTreeNamesAreUndefined)
{
    TDynaExpr bare;
    EXPECT_EQ(Outcome([&] { return bare.EvalBoolExpr("x == 5") ? 1 : 0; }), Undefined("x"));
    EXPECT_EQ(Outcome([&] { return bare.EvalIntExpr("1 + 2"); }), "3");
}

// The lookup accepts only path g/o/c with the item names slow (0) and fast (1), and records each
// call as "path|name" in asked.
class DynaExprBindList : public DynaExpr {
protected:
    DynaExprBindList()
    {
        TDynaExpr::SetBindListLookup([this](const std::string& path, const std::string& name, std::int32_t& value) {
            asked.push_back(path + "|" + name);
            if (path != "g/o/c" || (name != "slow" && name != "fast"))
                return false;
            value = name == "fast" ? 1 : 0;
            return true;
        });
    }
    // The installed lambda captures this, so it is removed before asked is destroyed.
    ~DynaExprBindList() override { TDynaExpr::SetBindListLookup(nullptr); }

    std::vector<std::string> asked;
};

// An unresolved right operand of "==" or "!=" is passed to the lookup, with the left operand's
// name as the path. "+" never asks, which is why asked has four entries for five cases.
TEST_F(DynaExprBindList, RightOperandOfAnEqualityMayBeAListItem)
{
    Check([this](const char* text) { return Bool(text); },
          {
              {"g/o/c == fast", "1"},
              {"g/o/c == slow", "0"},
              {"g/o/c != slow", "1"},
              {"g/o/c == medium", Undefined("medium")},
              {"g/o/c + fast", Undefined("fast")},
          });
    EXPECT_EQ(asked, (std::vector<std::string>{"g/o/c|fast", "g/o/c|slow", "g/o/c|slow", "g/o/c|medium"}));
}

// An unresolved left operand uses the name in the engine's previous right record as the path. A
// new engine gives an empty path, hence "|fast". After "one == g/o/c", that record names g/o/c, so
// in "fast == one" fast reads 1 and equals one.
TEST_F(DynaExprBindList, LeftOperandUsesThePartnerAsLeftByEarlierLookups)
{
    EXPECT_EQ(Bool("fast == g/o/c"), Undefined("fast")) << "a new engine's right record has no name";
    EXPECT_EQ(asked, (std::vector<std::string>{"|fast"}));
    EXPECT_EQ(Bool("one == g/o/c"), "1");
    EXPECT_EQ(Bool("fast == one"), "1") << "the right record still names g/o/c";
}

} // namespace
