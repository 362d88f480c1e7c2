/*
 * Tests TXmlTree_Utils running patch statement lists (variable assignments, tree writes and `if`
 * blocks) against a TTreeStream, through Patch, the single-statement Patch_If/Patch_Assign and the
 * ListFrame dialect. The fixture collects error-box texts, seeds the tree and points utils.Stream
 * at it before any statement runs. Each test then checks the tree, the collected boxes, LastError
 * and the log. Most expectations pin exact message texts, so a changed message breaks these tests.
 */
#include "expr/Xmltree_utils.h"

#include "core/Global.h"
#include "core/Treestream.h"
#include "core/Xmlfile.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class XmltreeUtils : public ::testing::Test {
protected:
    XmltreeUtils()
    {
        // Only the box text is kept; the second argument is ignored. The handler captures this, so
        // the destructor must clear it before boxes is destroyed.
        SetErrorBoxHandler([this](const std::string& text, const std::string&) { boxes.push_back(text); });
        tree.SetInt("grid1/opt1/col1", 1);
        // x/old makes the x node exist. The first test shows that a write below a missing top node
        // creates nothing.
        tree.SetInt("x/old", 0);
        // Every write goes through Stream; with it null nothing is written, as the ListFrame
        // literal test shows.
        utils.Stream = &tree;
    }
    ~XmltreeUtils() override { SetErrorBoxHandler(nullptr); }

    // -1 marks a missing node, but absence is checked with Has.
    std::int32_t Value(const char* path) const { return tree.GetInt(path, -1); }
    bool Has(const char* path) const { return tree.Find(path) != nullptr; }
    bool Run(const std::string& statement)
    {
        // Dispatches one statement the same way the ListFrame test does, so its false result and
        // LastError can be checked on their own.
        return TXmlTree_Utils::IsIfStatement(statement) ? utils.Patch_If(statement) : utils.Patch_Assign(statement);
    }

    TTreeStream tree;
    TXmlTree_Utils utils;
    std::vector<std::string> boxes;
};

TEST_F(XmltreeUtils, VariablesNameTreeNodesByReference)
{
    // $i = 2 padded to 3 digits names col002.
    utils.Patch("$i = 2; grid1/opt1/col$($i,3) = 5");
    EXPECT_EQ(Value("grid1/opt1/col002"), 5);

    // nogrid does not exist, so the write is dropped without a box.
    utils.Patch("$i = 2; nogrid/opt1/col$($i,3) = 5");
    EXPECT_FALSE(Has("nogrid"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(XmltreeUtils, AssignmentsWriteNumbersAndComputeVariables)
{
    // 3 + 4 gives $a = 7, and "1f" is read as hexadecimal 31. The path value is refused, and the
    // box quotes the statement only up to its first '/'.
    utils.Patch("$a = 3 + 4; x/y = $a; x/z = 1f; x/w = grid1/opt1/col1");
    EXPECT_EQ(Value("x/y"), 7);
    EXPECT_EQ(Value("x/z"), 31);
    EXPECT_FALSE(Has("x/w")) << "a tree write takes a number, not an expression";
    EXPECT_EQ(boxes, (std::vector<std::string>{"[E1064] invalid value :x"}));
}

TEST_F(XmltreeUtils, BadTreeWritesShowABoxAndTheListGoesOn)
{
    // Covers a negative value, an undefined variable, a write to a top node, an upper-case IF and
    // an if without parentheses. The last two are treated as plain assignments.
    const struct {
        const char* statement;
        const char* box;
    } cases[] = {
        {"x/y = -1", "[E1064] invalid value :x"},
        {"x/y = $nope", "[E1064] invalid value :x"},
        {"x = 1", "invalid event{2} of post_select_event :x "},
        {"IF ( 1 ) { x/y = 1 }", "[E1064] invalid value :IF ( 1 ) { x"},
        {"if { x/y = 1 }", "[E1064] invalid value :if { x"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        // The trailing x/done write shows that a box does not stop the rest of the list.
        utils.Patch(std::string(c.statement) + "; x/done = 1");
        EXPECT_EQ(boxes, (std::vector<std::string>{c.box})) << c.statement;
        EXPECT_FALSE(Has("x/y")) << c.statement;
        EXPECT_EQ(Value("x/done"), 1) << c.statement;
    }
}

TEST_F(XmltreeUtils, FailingStatementsKeepTheirReason)
{
    // Each failure must return false, set LastError and add exactly one log line holding the same
    // text.
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"x/y", "[E887] patch (x/y)  is not assigned"},
        {"x/y =", "[E898] miss value of assignment :x/y ="},
        {"= 5", "[E898] miss l-value of assignment := 5"},
        {"if ( 1 ) x/y = 1", "[X] statements of IF must be encapsulated in { } : if ( 1 ) x/y = 1"},
        {"if ( 1 ) } x/y = 1 {", "[X] statements of IF must be encapsulated in { } : if ( 1 ) } x/y = 1 {"},
    };
    for (const auto& c : cases) {
        // Counted first, so the assertion below proves exactly one new line per failure.
        const int logged = utils.Log().Count();
        EXPECT_FALSE(Run(c.statement)) << c.statement;
        EXPECT_EQ(utils.LastError(), c.error);
        ASSERT_EQ(utils.Log().Count(), logged + 1);
        EXPECT_EQ(utils.Log().Lines().back(), c.error);
    }
    EXPECT_FALSE(Has("x/y"));
}

TEST_F(XmltreeUtils, IfRunsItsBodyWhenTheConditionHolds)
{
    // Both body statements run. 7 .gt. 5 holds, while 3 .gt. 5 skips the body.
    utils.Patch("$a = 7; if ( $a .gt. 5 ) { x/y = 1; x/z = 2 }");
    EXPECT_EQ(Value("x/y"), 1);
    EXPECT_EQ(Value("x/z"), 2);

    utils.Patch("$a = 3; if ( $a .gt. 5 ) { x/v = 1 }");
    EXPECT_FALSE(Has("x/v"));
}

TEST_F(XmltreeUtils, ConditionsKeepPathsAndJoinWithAndOr)
{
    // 7 .ge. 5 and col1 == 1 are both true. In the second patch, 7 .lt. 5 and col1 .le. 0 are both
    // false. The third uses a dotted path: col1 != 1 is false, but ( 2 .gt. 1 ) makes the .or.
    // true.
    utils.Patch("$a = 7; if ( $a .ge. 5 .and. grid1/opt1/col1 == 1 ) { x/both = 1 }");
    utils.Patch("$a = 7; if ( $a .lt. 5 .or. grid1/opt1/col1 .le. 0 ) { x/either = 1 }");
    utils.Patch("if ( grid1.opt1.col1 != 1 .or. ( 2 .gt. 1 ) ) { x/dotted = 1 }");
    EXPECT_EQ(Value("x/both"), 1);
    EXPECT_FALSE(Has("x/either"));
    EXPECT_EQ(Value("x/dotted"), 1);
}

TEST_F(XmltreeUtils, EvaluatorErrorsEndThePatch)
{
    // An evaluator error escapes Patch as tw::Error and abandons the rest of the list, so x/z is
    // never written.
    EXPECT_THROW(utils.Patch("if ( nope == 1 ) { x/y = 1 }; x/z = 1"), tw::Error);
    EXPECT_FALSE(Has("x/z"));
    EXPECT_THROW(utils.Patch("if ( ) { x/y = 1 }"), tw::Error);
}

TEST_F(XmltreeUtils, StatementListsCutOutsideBraces)
{
    std::vector<std::string> statements;
    // A trailing "; " adds no statement.
    EXPECT_EQ(TXmlTree_Utils::SplitStatements("a/b = 1; ", statements), 1);
    // Semicolons inside braces do not split, empty pieces between ";;" are dropped and pieces are
    // trimmed. The vector is replaced, not appended to.
    EXPECT_EQ(TXmlTree_Utils::SplitStatements(" if ( 1 ) { a/b = 1; a/c = 2 }; a/d = 3 ;; ", statements), 2);
    EXPECT_EQ(statements, (std::vector<std::string>{"if ( 1 ) { a/b = 1; a/c = 2 }", "a/d = 3"}));
    EXPECT_EQ(TXmlTree_Utils::SplitStatements("", statements), 0);
}

TEST_F(XmltreeUtils, StatementKindIsTheWordBeforeTheFirstParenthesis)
{
    // Matching is case-sensitive; a leading space and no space before '(' are accepted, but a
    // missing parenthesis or a longer word is not.
    EXPECT_TRUE(TXmlTree_Utils::IsIfStatement("if ( 1 ) { a/b = 1 }"));
    EXPECT_TRUE(TXmlTree_Utils::IsIfStatement(" if( 1 ) { a/b = 1 }"));
    EXPECT_FALSE(TXmlTree_Utils::IsIfStatement("IF ( 1 ) { a/b = 1 }"));
    EXPECT_FALSE(TXmlTree_Utils::IsIfStatement("if a/b = 1"));
    EXPECT_FALSE(TXmlTree_Utils::IsIfStatement("iff ( 1 ) { a/b = 1 }"));
}

TEST_F(XmltreeUtils, VariableReferencesArePaddedWithZeros)
{
    const struct {
        const char* value;
        const char* text;
        const char* expanded;
    } cases[] = {
        {"12", "c$($n,4)", "c0012"},
        {"12345", "c$($n,4)", "c12345"},
        {"0 - 5", "c$($n,4)", "c00-5"},
        {"3", "$($n,1)/$($n,0x2)", "3/03"},
    };
    for (const auto& c : cases) {
        // The right side is an expression, so "0 - 5" is evaluated to -5 before expansion.
        ASSERT_TRUE(utils.Patch_Assign(std::string("$n = ") + c.value));
        std::string text = c.text;
        EXPECT_TRUE(utils.ExpandVarRefs(text)) << c.text;
        EXPECT_EQ(text, c.expanded);
    }
}

TEST_F(XmltreeUtils, BadVariableReferencesLeaveTheTextAlone)
{
    utils.Patch_Assign("$n = 12");
    const struct {
        const char* text;
        std::string logged;
    } cases[] = {
        {"a$($n,0)", "[E907] invalid digit of variable expansion : a$($n,0)"},
        {"a$($n, 3)", "[E907] invalid digit of variable expansion : a$($n, 3)"},
        {"a$($n,99999999999)", "[E907] invalid digit of variable expansion : a$($n,99999999999)"},
        {"a$($n,100000)", "[E907] invalid digit of variable expansion : a$($n,100000)"},
        {"a$($n 4)", "[E893] syntax error of variable expansion : a$($n 4)"},
        {"$($n,2)/a$($n,4", "[E900] syntax error of variable expansion : $($n,2)/a$($n,4"},
        {"a$($m,2)", "[E935] try to expand an undefined variable : $m"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_FALSE(utils.ExpandVarRefs(text)) << c.text;
        // Expansion is all or nothing: even the valid $($n,2) before an unclosed reference stays
        // unexpanded.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(utils.Log().Lines().back(), c.logged);
    }
}

TEST_F(XmltreeUtils, HeadExpansionStopsAtTheMatchingParenthesis)
{
    utils.Patch_Assign("$n = 4");
    // Only the parenthesised head up to its matching ')' is expanded, so the undefined $m in the
    // body causes no failure.
    std::string text = "if ( ( $($n,2) ) ) { a$($m,1) = 1 }";
    EXPECT_TRUE(utils.ExpandVarRefsInHead(text));
    EXPECT_EQ(text, "if ( ( 04 ) ) { a$($m,1) = 1 }");
    std::string noParenthesis = "a/b = 1";
    // Without a parenthesis there is no head, and the call returns false.
    EXPECT_FALSE(utils.ExpandVarRefsInHead(noParenthesis));
}

TEST_F(XmltreeUtils, SubstitutionReplacesOnlyDefinedVariables)
{
    utils.Patch_Assign("$a = 5");
    utils.Patch_Assign("$b2 = 12");
    // $B2 matches $b2 regardless of case, and undefined $nope is left as text. The $a attached to
    // the path "c" is not replaced, but the one after '+' is.
    std::string text = "( $a > 1 ) && g/o/c$a == $B2 - $nope+$a";
    EXPECT_TRUE(utils.SubstVarsInExpr(text));
    EXPECT_EQ(text, "( 5 > 1 ) && g/o/c$a == 12 - $nope+5");
}

TEST_F(XmltreeUtils, VariableNamesIgnoreCaseOnReading)
{
    // $A and $a are stored as two entries, and reading $a returns the first one defined, 1.
    utils.Patch_Assign("$A = 1");
    utils.Patch_Assign("$a = 2");
    EXPECT_EQ(utils.Variables().size(), 2u);
    EXPECT_EQ(utils.GetVarValue("$a"), 1);
    EXPECT_EQ(utils.GetVarValue("$none"), TXmlTree_Utils::UndefinedValue);
    utils.Patch("x/y = 1");
    EXPECT_TRUE(utils.Variables().empty()) << "every action list starts without variables";
}

TEST_F(XmltreeUtils, ListFrameExpandsBodyStatementsOneByOne)
{
    // Under Patch, the body's references are expanded before $i = 5 runs, so $i is undefined and
    // a/b5 is not written. The ListFrame form expands each body statement after the earlier ones
    // have run.
    const std::string statement = "if ( 1 ) { $i = 5; a/b$($i,1) = 1 }";
    // Creates the a node so that a/b5 can be written.
    tree.SetInt("a/old", 0);
    utils.Patch(statement);
    EXPECT_FALSE(Has("a/b5"));
    EXPECT_EQ(utils.Log().Lines().back(), "[E935] try to expand an undefined variable : $i");

    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame_If("volume", statement));
    EXPECT_EQ(Value("a/b5"), 1);
}

TEST_F(XmltreeUtils, ListFrameDialectFailures)
{
    const int logged = utils.Log().Count();
    const struct {
        const char* statement;
        // This dialect words its messages differently, and the last two cases keep only their
        // codes. $n is not defined in this test.
        const char* error;
    } cases[] = {
        {"x/y", "Option[volume].post_select_events(x/y)  is not assigned"},
        {"if ( 1 ) x/y = 1", "[X] syntax error : if ( 1 ) x/y = 1"},
        {"if ( 1 ) } x/y = 1 {", "[X] syntax error : if ( 1 ) } x/y = 1 {"},
        {"if ( $($n,x) ) { x/y = 1 }", "[E860]"},
        {"x/y$($n,2) = 1", "[E723]"},
    };
    for (const auto& c : cases) {
        const bool ran = TXmlTree_Utils::IsIfStatement(c.statement) ? utils.Do_PosSelEvt_ListFrame_If("volume", c.statement)
                                                                    : utils.Do_PosSelEvt_Assign("volume", c.statement);
        EXPECT_FALSE(ran) << c.statement;
        EXPECT_EQ(utils.LastError(), c.error);
    }
    // Only the last two cases fail in variable expansion, and only they add log lines.
    EXPECT_EQ(utils.Log().Count(), logged + 2) << "only the expansion failures are logged";
}

TEST_F(XmltreeUtils, ListFrameConditionsUseWordOperatorsAndLiterals)
{
    tree.SetInt("cate1/mode", 2);
    // .eq. and .ne. are word operators here too; the literal false skips the body.
    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame_If("o", "if ( cate1/mode .eq. 2 .and. cate1/mode .ne. 3 ) { x/eq = 1 }"));
    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame_If("o", "if ( false ) { x/no = 1 }"));
    EXPECT_EQ(Value("x/eq"), 1);
    EXPECT_FALSE(Has("x/no"));

    utils.Stream = nullptr;
    // With no stream both calls still report success, so success alone does not prove a write.
    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame_If("o", "if ( 1 ) { x/none = 1 }"));
    EXPECT_TRUE(utils.Do_PosSelEvt_Assign("o", "x/none = 1"));
    EXPECT_FALSE(Has("x/none")) << "without a target tree nothing is written";
}

TEST_F(XmltreeUtils, WordOperatorsKeepTheLengthLimit)
{
    // A 260-digit literal in the condition must still make Patch_If throw tw::Error.
    const std::string condition = "if ( " + std::string(260, '1') + " ) { x/y = 1 }";
    EXPECT_THROW(utils.Patch_If(condition), tw::Error);
}

// The load-time patches of a description run in name order over a project's option values.
TEST(XmltreePatchList, LoadTimePatchesLeaveTheExpectedValues)
{
    std::vector<std::string> boxes;
    // Captured by reference, so the handler is cleared at the end before boxes goes out of scope.
    SetErrorBoxHandler([&](const std::string& text, const std::string&) { boxes.push_back(text); });
    TTreeStream options;
    options.SetInt("cate1/volume", 2);
    options.SetInt("cate1/speed", 1);
    options.SetInt("cate1/mode", 0);
    options.SetInt("grid1/opt1/col1", 2);
    options.SetInt("grid1/opt1/col2", 0);
    // An empty grid1/opt2 node lets a patch write col03 below it.
    options.FindOrCreate("grid1/opt2");

    TXmlFile description;
    ASSERT_TRUE(description.LoadFromFile(TW_TEST_DATA "/expr/StatementPatches.xml"));
    TXmlNodeMap patches;
    // Exactly four patch nodes keyed by their name attribute; the map's order is the order they
    // run.
    ASSERT_EQ(description.MapNodes("app/ProjectLoaded/PatchList", "patch", patches, "name"), 4);
    // Uses the shared XmlTreeUtils() instance and redirects its Stream to these options.
    TXmlTree_Utils& utils = XmlTreeUtils();
    utils.Stream = &options;
    for (const auto& [name, node] : patches)
        EXPECT_TRUE(utils.Patch(GetChildText(node, "action_list", ""))) << name;
    SetErrorBoxHandler(nullptr);

    std::vector<std::string> lines;
    options.ExportText(lines, false);
    const std::vector<std::string> expected = {
        ": \"v 1.2\"", "/cate1", "/cate1/volume: 4", "/cate1/speed: 1", "/cate1/mode: 2", "/cate1/old_volume: 1",
        "/grid1", "/grid1/opt1", "/grid1/opt1/col1: 2", "/grid1/opt1/col2: 16", "/grid1/opt2", "/grid1/opt2/col03: 3",
    };
    // The export must match in full, including values left untouched and nodes the patches
    // created.
    EXPECT_EQ(lines, expected);
    // Exactly one box is expected, from a write to a top node below cate1.
    EXPECT_EQ(boxes, (std::vector<std::string>{"[E1064] invalid value :cate1"}));
}

} // namespace
