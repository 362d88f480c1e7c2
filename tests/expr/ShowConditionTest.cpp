/*
 * Checks TDynaExpr::TestCondition. It accepts empty text, the words true and false (TRUE too), the
 * lower-case show and hide, and expressions over a symbol tree with ".and." and ".or." surrounded
 * by blanks. "Show", unspaced dotted operators and a 255-character text raise tw::Error. Without a
 * tree, an expression counts as false while the words still work.
 */
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

TEST(ShowCondition, WordsAndExpressions)
{
    TTreeStream tree;
    tree.SetInt("x", 1);
    tree.SetInt("y", 0);
    TDynaExpr expr;
    expr.SetSymbolTree(&tree);
    struct Case {
        const char* text;
        bool result;
    };
    const Case cases[] = {
        {"", true}, {"true", true}, {"show", true}, {"false", false}, {"hide", false}, {"TRUE", true},
        {"x .and. y", false}, {"x .or. y", true}, {"x == 1 .and. y == 0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expr.TestCondition(c.text), c.result) << c.text;
    EXPECT_THROW(expr.TestCondition("Show"), tw::Error);
    EXPECT_THROW(expr.TestCondition("x.and.y"), tw::Error);
    EXPECT_THROW(expr.TestCondition(std::string(255, 'x')), tw::Error);
}

TEST(ShowCondition, WithoutSymbolTreeAnExpressionIsFalse)
{
    TDynaExpr expr;
    EXPECT_FALSE(expr.TestCondition("x == 1"));
    EXPECT_TRUE(expr.TestCondition("show"));
}
