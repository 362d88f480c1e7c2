/*
 * Checks TDynaExpr's condition evaluation against a symbol tree held in a TTreeStream. Plain show
 * conditions accept literal words or expressions over tree values. Column conditions expand $ and
 * %1 from a TConditionColumn, and named conditions from the TConditionOption, before evaluating.
 * Membership tests of the form path in [list] read the dotted path from the tree, raise numbered
 * syntax errors, and report a missing category or option through the error box handler that the
 * fixture captures. ExpandOptionVariables rewrites $, $0 and %1 in place, with results that depend
 * on the option's type.
 */
#include "expr/Dbgflags.h"

#include "core/Global.h"
#include "core/Treestream.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeOption : public TConditionOption {
public:
    // Returns the last column whose GroupIndex matches, or null when none does.
    const TConditionColumn* FindColumnOfGroup(std::int32_t groupIndex) const override
    {
        const TConditionColumn* found = nullptr;
        for (const TConditionColumn& column : Columns) {
            if (column.GroupIndex == groupIndex)
                found = &column;
        }
        return found;
    }

    std::vector<TConditionColumn> Columns;
};

using twtest::ExceptionText;

class Conditions : public ::testing::Test {
protected:
    Conditions()
    {
        // Slash paths in the tree are read with dots in the expressions, as g.opt.mode and
        // cat.opt.
        tree.SetInt("x", 1);
        tree.SetInt("y", 0);
        tree.SetInt("g/opt/mode", 2);
        tree.SetInt("cat/opt", 2);
        expr.SetSymbolTree(&tree);
        option.Type = "2dim";
        column.Name = "mode";
        column.Shift = 3;
        // Error boxes are collected instead of shown, and the destructor removes the handler.
        SetErrorBoxHandler([this](const std::string& text, const std::string&) { boxes.push_back(text); });
    }
    ~Conditions() override { SetErrorBoxHandler(nullptr); }

    bool Eval(const std::string& text) { return expr.EvalCondition(option, column, text); }

    TTreeStream tree;
    TDynaExpr expr;
    FakeOption option;
    TConditionColumn column;
    std::vector<std::string> boxes;
};

TEST_F(Conditions, ShowConditionsTakeLiteralWordsAndExpressions)
{
    // Empty text and the word show are true; hide is false.
    EXPECT_TRUE(expr.TestCondition(""));
    EXPECT_TRUE(expr.TestCondition("show"));
    EXPECT_FALSE(expr.TestCondition("hide"));
    EXPECT_TRUE(expr.TestCondition("TRUE"));
    EXPECT_FALSE(expr.TestCondition("x .and. y"));
    EXPECT_TRUE(expr.TestCondition("x .or. y"));
    // Words are case-sensitive: Show is not the literal and fails as an undefined symbol.
    EXPECT_EQ(ExceptionText([&] { expr.TestCondition("Show"); }), "[E472] undefined symbol : \"Show\" ");
    TDynaExpr withoutTree;
    // With no symbol tree set, the condition is false instead of throwing.
    EXPECT_FALSE(withoutTree.TestCondition("x == 1"));
}

TEST_F(Conditions, ColumnConditionsNameTheColumnAndItsShift)
{
    // $ becomes the column name, giving g.opt.mode, which is 2.
    EXPECT_TRUE(Eval("g.opt.$ == 2"));
    // %1 becomes the column's Shift, 3.
    EXPECT_TRUE(Eval("%1 == 3"));
    EXPECT_FALSE(Eval("g.opt.$ == 3 .or. %1 == 4"));
}

TEST_F(Conditions, NamedConditionsCountAsTheirTruth)
{
    // Each name stands for the truth of its own condition; loop refers to itself.
    option.NamedConditions = {{"en", "x == 1"}, {"off", "y == 1"}, {"loop", "loop"}};
    EXPECT_TRUE(Eval("en"));
    EXPECT_FALSE(Eval("! en"));
    EXPECT_TRUE(Eval("en .and. ! off"));
    EXPECT_TRUE(Eval("off .or. en"));
    EXPECT_EQ(ExceptionText([&] { Eval("EN"); }), "[E472] undefined symbol : \"EN\" ");
    // A self-reference ends in a system error rather than endless expansion.
    EXPECT_EQ(ExceptionText([&] { Eval("loop"); }), "[E3211] system error !");
}

TEST_F(Conditions, PlainComparisonsJoinedByAndEvaluate)
{
    option.NamedConditions = {{"en", "x == 1"}};
    EXPECT_TRUE(Eval("g.opt.mode == 2 .and. x == 1"));
    EXPECT_FALSE(Eval("en .and. y == 1"));
    // A name is replaced by its truth in parentheses, and runs of spaces shrink to one.
    EXPECT_EQ(expr.ExpandNamedConditions(option, column, "en  &&  y == 1"), " ( true) && y == 1");
}

TEST_F(Conditions, MembershipTestsReadTheValueTree)
{
    EXPECT_TRUE(expr.TestEnumConditons("cat.opt in [1, 2]"));
    // Path and keyword are case-insensitive, and .in. works too.
    EXPECT_TRUE(expr.TestEnumConditons("Cat.Opt IN [1,2]"));
    EXPECT_TRUE(expr.TestEnumConditons("cat.opt .in. [ 2 ]"));
    tree.SetInt("cat/opt", 3);
    EXPECT_FALSE(expr.TestEnumConditons("cat.opt in [1, 2]"));
    tree.SetInt("cat/opt", 1);
    // Without a comma, [1 2] does not match the value 1.
    EXPECT_FALSE(expr.TestEnumConditons("cat.opt in [1 2]"));
    EXPECT_TRUE(expr.TestEnumConditons("hide") == false);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Conditions, MembershipSyntaxErrorsAndMissingValues)
{
    EXPECT_EQ(ExceptionText([&] { expr.TestEnumConditons("cat.opt in []"); }), "[E1323] Syntax Error : cat.opt in []");
    EXPECT_EQ(ExceptionText([&] { expr.TestEnumConditons("cat.opt = 1"); }), "[E1323] Syntax Error : cat.opt = 1");
    EXPECT_EQ(ExceptionText([&] { expr.TestEnumConditons("a b in [1]"); }), "[E1330] Syntax Error : a b in [1]");
    EXPECT_EQ(ExceptionText([&] { expr.TestEnumConditons("cat.opt in 1, 2 ]"); }), "[E1341] Syntax Error : cat.opt in 1, 2 ]");
    // A missing category or option does not stop the caller: the test passes and a box says why.
    EXPECT_TRUE(expr.TestEnumConditons("other.opt in [1]"));
    EXPECT_TRUE(expr.TestEnumConditons("opt in [1]"));
    EXPECT_TRUE(expr.TestEnumConditons("cat.none in [1]"));
    // opt alone has no category part, so the category named in the box is empty.
    EXPECT_EQ(boxes, (std::vector<std::string>{"category not ready :other", "category not ready :",
                                               " [X] TDynaExpr::TestEnumConditons(1651)\n option not ready :none"}));
}

TEST_F(Conditions, OptionVariablesOfRadioGroups)
{
    option.Type = "radio_group";
    // Three columns, in groups 0 to 2.
    option.Columns = {{"c0", 0, 0}, {"c1", 0, 1}, {"c2", 0, 2}};
    const TConditionColumn selected{"c2", 5, 2};
    std::string text = "$0 = 0 .and. $ = %1";
    TDynaExpr::ExpandOptionVariables(text, option, selected, 1, 2);
    // $0 becomes c1, $ becomes the selected column's name c2, and .and. becomes &&.
    EXPECT_EQ(text, "c1 = 0 && c2 = 2");
    text = "$0 = 0";
    TDynaExpr::ExpandOptionVariables(text, option, selected, 5, 2);
    // With 5, no column matches and the whole text is dropped.
    EXPECT_EQ(text, "");
}

TEST_F(Conditions, OptionVariablesOfOtherOptions)
{
    std::string text = "$ = %1 .or. 1";
    TDynaExpr::ExpandOptionVariables(text, option, column, 0, 0);
    // Outside radio groups, $ and %1 take the column's name and Shift, and .or. stays as written.
    EXPECT_EQ(text, "mode = 3 .or. 1");
    text = "$0 = 1";
    // $0 is refused for this option type with a message naming the type.
    EXPECT_EQ(ExceptionText([&] { TDynaExpr::ExpandOptionVariables(text, option, column, 0, 0); }),
              "var($0) not supported by 2dim-type option");
}

} // namespace
