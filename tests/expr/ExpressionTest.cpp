/*
 * Checks the TExpression boolean evaluator and the object returned by Expression(). It reads word
 * operators (and, or, xor, not, ne) in any case, the words t, f, true and false, and hex numbers
 * written with 0x, with an h suffix or as bare hex digits. It also covers project flags under the
 * project and prj prefixes, and failure messages that name the evaluator step that failed.
 */
#include "expr/Expression.h"

#include "platform/Error.h"
#include "tests/expr/FakeProjectFlags.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the thrown message, or NoException when the text evaluates.
std::string ErrorOf(const char* text)
{
    return twtest::ExceptionText([&] { Expression().EvalBoolExpr(text); });
}

// Numbers combine bitwise: 2 and 1 is false because 2 & 1 is 0, while 2 or 1 gives 3, which is
// true. Bare digits read as hex: 1e is 30 > 29, b is 11 > a (10), and 0x10 (16) is not above 1fh
// (31).
TEST(Expression, Values)
{
    const FakeProjectFlags flags(false);
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"true", true},          {"T", true},
        {"1", true},             {"( not false )", true},
        {"false", false},        {"0", false},
        {"f", false},            {"not true", false},
        {"NOT TRUE", false},     {"! 0", true},
        {"!1", false},           {"t and f", false},
        {"true or false", true}, {"2 and 1", false},
        {"2 or 1", true},        {"3 xor 3", false},
        {"(t and t) and t", true}, {"1 ne 2", true},
        {"1 NE 1", false},       {"2 > 1", true},
        {"1 >= 1", true},        {"1 < 1", false},
        {"1 <= 1", true},        {"0x10 > 1fh", false},
        {"1e > 29", true},       {"b > a", true},
        {"not (1 > 2)", true},   {"((t))", true},
    };
    // The program's one evaluator serves every condition in turn.
    for (const Case& c : cases)
        EXPECT_EQ(Expression().EvalBoolExpr(c.text), c.expected) << c.text;
}

// Both prefixes match in any case, but "proj" does not. The failure message shows the term in
// lower case.
TEST(Expression, ProjectFlags)
{
    {
        const FakeProjectFlags flags(true);
        EXPECT_TRUE(TExpression().EvalBoolExpr("project.bSupMP3"));
        EXPECT_TRUE(TExpression().EvalBoolExpr("PRJ.BSUPMP3"));
        EXPECT_FALSE(TExpression().EvalBoolExpr("not prj.bsupmp3"));
        EXPECT_EQ(ErrorOf("project.other"), " TExpression::GetTermValue(\"project.other\" )");
        EXPECT_EQ(ErrorOf("proj.bSupMP3"), " TExpression::GetTermValue(\"proj.bsupmp3\" )");
    }
    const FakeProjectFlags flags(false);
    EXPECT_FALSE(TExpression().EvalBoolExpr("project.bSupMP3"));
}

// A flat chain of two operators fails, and the message carries the token count: "a and b and c"
// has 5. Parentheses avoid this, as "(t and t) and t" in Values shows. EQ and "=" are not
// accepted, and a leading word operator fails.
TEST(Expression, Errors)
{
    const FakeProjectFlags flags(true);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Incorrect boolean expression : "},
        {"   ", "Incorrect boolean expression :    "},
        {"(", "Incorrect boolean expression : ("},
        {")(", "Incorrect boolean expression : )("},
        {"(t))", "Incorrect boolean expression : (t))"},
        {"()", "TExpression::EvaluateTerms(0)"},
        {"a and b and c", "TExpression::EvaluateTerms(5)"},
        {"~ 0 and 0", "TExpression::EvaluateTerms(4)"},
        {"a x", " TExpression::GetTermValue(\"x\" )"},
        {"1>0", " TExpression::GetTermValue(\"1>0\" )"},
        {"~ 0", " TExpression::GetTermValue(\"-1\" )"},
        {"\t1", " TExpression::GetTermValue(\"\t1\" )"},
        {"Maybe", " TExpression::GetTermValue(\"maybe\" )"},
        {"1 EQ x", " TExpression::GetTermValue(\"x\" )"},
        {"1 EQ 1", "TExpression::GetExprTermValue(\"1\",\"eq\",\"1\" ) "},
        {"1 = 1", "TExpression::GetExprTermValue(\"1\",\"=\",\"1\" ) "},
        {"NEG 1", "TExpression::GetExprTermValue(\"neg\",\"1\" ) "},
        {"and T", "TExpression::GetExprTermValue(\"and\",\"T\" ) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// A throw leaves the object ready for the next call.
TEST(Expression, EngineIsReusableAfterAFailure)
{
    TExpression expression;
    EXPECT_THROW(expression.EvalBoolExpr("t and t and t"), tw::Error);
    EXPECT_TRUE(expression.EvalBoolExpr("t"));
    EXPECT_FALSE(expression.EvalBoolExpr("(t and f) or f"));
}

} // namespace
