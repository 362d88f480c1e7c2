/*
 * Checks TXmlTree_Utils post-select events against FakeEventGrids and a TTreeStream that the utils
 * write through Stream. The tests cover choosing a statement from a value-keyed entry list,
 * assigning grid columns by list item text, running radio-group, list and list-frame events, and
 * comparing list columns in TDynaExpr. Faults are matched by their "System Error !" frame, and
 * after each call the tests read MessageText, LastError and LastOption from the utils.
 */
#include "expr/Xmltree_utils.h"

#include "core/Treestream.h"
#include "tests/expr/FakeEventGrids.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using twtest::ExceptionText;

::testing::AssertionResult IsFault(const std::string& message, const std::string& operation, const std::string& detail)
{
    // The text between the operation name and the closing brace varies, so only the head and the
    // tail are checked.
    const std::string head = "System Error ! { TXmlTree_Utils::" + operation + ", ";
    const std::string tail = "}\n\n" + detail;
    if (message.starts_with(head) && message.ends_with(tail))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message: " << message;
}

// Arguments follow TEventColumn's field order: index, name, default, bind type and bind name.
TEventColumn Column(std::int32_t index, const char* name, std::int32_t defaultValue, const char* bindType, const char* bindName)
{
    return TEventColumn{index, name, defaultValue, bindType, bindName};
}

// grid1/opt1: a 2dim option whose colA and colB are bound to the lists lvl and speed, colR to a
// range; grid1/radio1: a radio-group option whose three columns form the group grp.
class XmltreeEvents : public ::testing::Test {
protected:
    // The Low item of lvl carries its own statement. The radio group's event keys its entries by
    // value, and "*" is the fallback.
    XmltreeEvents()
    {
        FakeEventOption& opt1 = grids.Options["grid1/opt1"];
        opt1.Name = "opt1";
        opt1.Columns = {Column(0, "colA", 2, "list", "lvl"), Column(1, "colB", 0, "list", "speed"),
                        Column(2, "colR", 7, "range", "r"), Column(3, "colU", 4, "list", "undefined")};
        opt1.Lists["lvl"] = TEventList{"lvl", true, {{"Low", 1, "grid1/opt1/colB = slow"}, {"High", 3, ""}}};
        opt1.Lists["speed"] = TEventList{"speed", true, {{"slow", 0, ""}, {"fast", 1, ""}}};

        FakeEventOption& radio = grids.Options["grid1/radio1"];
        radio.Name = "radio1";
        radio.Type = "radio_group";
        radio.Columns = {Column(0, "r0", 0, "radio_group", "grp"), Column(1, "r1", 0, "radio_group", "grp"),
                         Column(2, "r2", 0, "radio_group", "grp")};
        radio.Groups["grp"] = {"grp", "0:grid1/opt1/colA = Low|1:if ( grid1/opt1/colA == 3 ) { grid1/opt1/colB = FAST }|"
                                      "*:grid1/opt1/colA = High; grid1/opt1/colB = %0"};
        utils.Stream = &tree;
    }

    FakeEventOption& Option(const char* path) { return grids.Options[path]; }
    // Returns -1 for a path the tree does not hold, so "never written" is told apart from 0.
    std::int32_t Value(const char* path) const { return tree.GetInt(path, -1); }
    // Runs a statement with colA as the current column and 0 as the value.
    bool Assign(const std::string& statement)
    {
        return utils.Do_PosSelEvt_2dim_bind_list_Assign(Option("grid1/opt1"), Option("grid1/opt1").Columns[0], statement, 0);
    }

    FakeEventGrids grids;
    TTreeStream tree;
    TXmlTree_Utils utils;
};

// An exact key wins over "*" wherever it stands, and of two "*" entries the later wins. With no
// match and no "*", the result is empty. Empty entries are skipped and the key is trimmed, but the
// statement keeps its blanks. Keys are read as numbers, so 0x10 matches 16 before the later "16",
// and an entry after the match is never parsed.
TEST_F(XmltreeEvents, EventListEntriesAreChosenByValue)
{
    const struct {
        const char* list;
        std::int32_t value;
        const char* statements;
    } cases[] = {
        {"1:a|2:b|*:c", 1, "a"}, {"1:a|2:b|*:c", 2, "b"}, {"1:a|2:b|*:c", 7, "c"}, {"1:a|2:b", 7, ""},
        {"*:c|1:a", 1, "a"},     {"*:c|*:d", 5, "d"},     {"|| 3 : x ||", 3, " x "}, {"1:a|x:b", 1, "a"},
        {"0x10:h|16:d", 16, "h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utils.GetSubStrInList(c.list, c.value), c.statements) << c.list << " " << c.value;
}

// An entry needs exactly one colon and a statement after it, and its key must be numeric. The
// fault detail is also kept in MessageText.
TEST_F(XmltreeEvents, BadEventListEntriesAreFaults)
{
    const struct {
        const char* list;
        std::string detail;
    } cases[] = {
        {"1:a:b", "[E621] invalid format of post_select_event of radio_group : 1:a:b"},
        {"1:", "[E621] invalid format of post_select_event of radio_group : 1:"},
        {"2:a|b", "[E621] invalid format of post_select_event of radio_group : b"},
        {"x:a", "[E628] invalid numeric value : x"},
        {" :a", "[E628] invalid numeric value : "},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsFault(ExceptionText([&] { utils.GetSubStrInList(c.list, 1); }), "GetSubStrInList", c.detail)) << c.list;
        EXPECT_EQ(utils.MessageText(), c.detail);
    }
}

// Item text matches in any case. "%0" writes the column default (colA 2, colR 7) and a number is
// written as is. "bad", which no item names, is read as hex.
TEST_F(XmltreeEvents, AssignmentsWriteListValuesByItemText)
{
    const struct {
        const char* statement;
        const char* path;
        std::int32_t value;
    } cases[] = {
        {"grid1/opt1/colA = High", "grid1/opt1/colA", 3},
        {"grid1/opt1/colA = HIGH", "grid1/opt1/colA", 3},
        {"grid1/opt1/colB=fast", "grid1/opt1/colB", 1},
        {"grid1/opt1/colA = 5", "grid1/opt1/colA", 5},
        {"grid1/opt1/colA = %0", "grid1/opt1/colA", 2},
        {"grid1/opt1/colR = %0", "grid1/opt1/colR", 7},
        {"grid1/opt1/colA = bad", "grid1/opt1/colA", 0xbad},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Assign(c.statement)) << c.statement;
        EXPECT_EQ(Value(c.path), c.value) << c.statement;
        EXPECT_EQ(utils.LastOption(), &Option("grid1/opt1"));
    }
}

// Column names match case-sensitively, so "cola" is not found. LastError keeps the first case's
// text, because the later faults come from the lookup helpers and leave it unchanged. The failed
// bind-list lookup leaves an empty "undefined" list behind.
TEST_F(XmltreeEvents, LookupFaultsNameWhatIsMissing)
{
    Option("grid1/radio1");
    const struct {
        const char* statement;
        const char* operation;
        std::string detail;
    } cases[] = {
        {"nogrid/x/colA = 5", "Do_PosSelEvt_2dim_bind_list_Assign", "nogrid/x is not found !"},
        {"grid1/nope/colA = High", "LookupValueFrom2DimList", "option not found : grid1/nope"},
        {"grid1/radio1/r0 = High", "LookupValueFrom2DimList", "cannot get value : High"},
        {"grid1/opt1/colZ = High", "LookupValueFrom2DimList", "cannot find \"High\" in \"opt1\""},
        {"grid1/opt1/cola = High", "LookupValueFrom2DimList", "cannot find \"High\" in \"opt1\""},
        {"grid1/opt1/colR = High", "LookupValueFrom2DimList", "bind type not ready : range"},
        {"grid1/opt1/colU = High", "LookupValueFrom2DimList", "bind.list not found : undefined"},
        {"grid1/opt1/colA = medium", "LookupValueFrom2DimList", "unknown value of bind.list : medium"},
        {"grid1/nope/colA = %0", "GetDefaultValueFrom2DimObject", "option not found : grid1/nope"},
        {"grid1/radio1/r0 = %0", "GetDefaultValueFrom2DimObject", "[E503] cannot get default value : grid1/radio1/r0"},
        {"grid1/opt1/colZ = %0", "GetDefaultValueFrom2DimObject", "[E511] cannot get default value : grid1/opt1/colZ"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsFault(ExceptionText([&] { Assign(c.statement); }), c.operation, c.detail)) << c.statement;
        EXPECT_EQ(utils.MessageText(), c.detail);
    }
    EXPECT_EQ(utils.LastError(), "nogrid/x is not found !");
    EXPECT_EQ(tree.Find("grid1"), nullptr) << "a failed lookup writes nothing";
    EXPECT_EQ(Option("grid1/opt1").Lists.count("undefined"), 1u);
}

// Without '=' the call returns false and records the statement. With Stream cleared, the grid path
// is not found and raises a fault.
TEST_F(XmltreeEvents, AssignmentWithoutEqualsIsNotAssigned)
{
    EXPECT_FALSE(Assign("grid1/opt1/colA High"));
    EXPECT_EQ(utils.LastError(), "Option[opt1].List[lvl].post_select_events(grid1/opt1/colA High)  is not assigned");
    utils.Stream = nullptr;
    EXPECT_TRUE(IsFault(ExceptionText([&] { Assign("grid1/opt1/colA = High"); }), "Do_PosSelEvt_2dim_bind_list_Assign",
                        "grid1/opt1 is not found !"));
}

// The fourth argument selects the entry. 2 matches no key, so "*" sets colA to High (3) and colB
// to its default 0. Then 1 runs the if, which sees colA == 3 and sets colB to FAST (1). 0 sets
// colA to Low (1), so the next 1 skips the body.
TEST_F(XmltreeEvents, RadioChoiceSetsOtherColumnsByListText)
{
    FakeEventOption& radio = Option("grid1/radio1");
    const TEventColumn& clicked = radio.Columns[2];
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 1, 2));
    EXPECT_EQ(Value("grid1/opt1/colA"), 3);
    EXPECT_EQ(Value("grid1/opt1/colB"), 0);

    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 2, 1));
    EXPECT_EQ(Value("grid1/opt1/colB"), 1) << "the if saw colA == 3";

    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 1, 0)) << "a cleared choice runs the entry of 0";
    EXPECT_EQ(Value("grid1/opt1/colA"), 1);

    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 0, 1));
    EXPECT_EQ(Value("grid1/opt1/colB"), 1) << "colA is 1 now, so the body did not run";
}

// An empty event still succeeds, with a message. A column naming an unknown group fails, and the
// lookup leaves an empty "other" entry.
TEST_F(XmltreeEvents, RadioGroupsWithoutStatementsOrName)
{
    FakeEventOption& radio = Option("grid1/radio1");
    radio.Groups["grp"].Event = "";
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, radio.Columns[0], 0, 1));
    EXPECT_EQ(utils.MessageText(), "[?] no Post-Select Statement ");

    const TEventColumn loose = Column(0, "r0", 0, "radio_group", "other");
    EXPECT_FALSE(utils.Do_PosSelEvt_RadioGroup(radio, loose, 0, 1));
    EXPECT_EQ(utils.LastError(), "Option[radio1].RadioGroups[other] not found !");
    EXPECT_EQ(radio.Groups.count("other"), 1u);
}

// A value of -1 makes "$0" expand to nothing, so the assignment is dropped. The malformed if is
// recorded in LastError while the call still returns true, and nothing is written.
TEST_F(XmltreeEvents, RadioStatementsEmptiedByTheRewriteAreSkipped)
{
    FakeEventOption& radio = Option("grid1/radio1");
    radio.Groups["grp"].Event = "*:grid1/opt1/$0 = High; if ( 1 } { grid1/opt1/colA = Low )";
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, radio.Columns[0], -1, 1));
    EXPECT_EQ(utils.LastError(), "[X] syntax error : if ( 1 } { grid1/opt1/colA = Low )");
    EXPECT_EQ(tree.Find("grid1"), nullptr);
}

// Item 0 (Low) runs "grid1/opt1/colB = slow", which writes 0 over the missing -1. Item 1 has no
// statement until one is set, and the "$0" rewrite empties it here.
TEST_F(XmltreeEvents, ListItemsRunTheirOwnStatements)
{
    FakeEventOption& opt1 = Option("grid1/opt1");
    const TEventColumn& colA = opt1.Columns[0];
    EXPECT_TRUE(utils.Do_PosSelEvt_List(opt1, colA, 0));
    EXPECT_EQ(Value("grid1/opt1/colB"), 0);

    EXPECT_TRUE(utils.Do_PosSelEvt_List(opt1, colA, 1));
    EXPECT_EQ(utils.MessageText(), "[?] no Post-Select Statement ");

    opt1.Lists["lvl"].Items[1].PostSelectStatements = "grid1/opt1/$0 = 1";
    EXPECT_TRUE(utils.Do_PosSelEvt_List(opt1, colA, 1));
    EXPECT_EQ(utils.LastError(), "Option[opt1].List[lvl].post_select_events()  is not assigned")
        << "list statements emptied by the rewrite still run";
}

// Any index outside 0 to count - 1 is rejected. LastError shows the index and nothing is written.
TEST_F(XmltreeEvents, ListIndexOutsideTheItemsIsRejected)
{
    FakeEventOption& opt1 = Option("grid1/opt1");
    for (const std::int32_t index : {2, 3, -1}) {
        EXPECT_FALSE(utils.Do_PosSelEvt_List(opt1, opt1.Columns[0], index));
        EXPECT_EQ(utils.LastError(), "Option[opt1].List[lvl].Items.Cnt <= " + std::to_string(index));
    }
    EXPECT_EQ(tree.Find("grid1"), nullptr);
}

// Value 1 picks the "1:" entry, which sets $v to 2. cate1/a is 0, so the body writes cate1/b02,
// because $($v,2) gives v in two digits. Value 4 falls to "*" and writes cate1/c = 9.
TEST_F(XmltreeEvents, CategoryOptionsRunTheListFrameDialect)
{
    tree.SetInt("cate1/a", 0);
    const std::string event = " 0:cate1/a = 1|1:$v = 2; if ( $v == 2 .and. cate1/a == 0 ) { cate1/b$($v,2) = $v }|*:cate1/c = 9 ";
    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame("mode", event, 1));
    EXPECT_EQ(Value("cate1/b02"), 2);
    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame("mode", event, 4));
    EXPECT_EQ(Value("cate1/c"), 9);
    EXPECT_TRUE(utils.Variables().empty()) << "every event run starts without variables";

    EXPECT_TRUE(utils.Do_PosSelEvt_ListFrame("mode", "  ", 1));
    EXPECT_EQ(utils.MessageText(), "[E655] no Post-Select Statement ");
    EXPECT_TRUE(IsFault(ExceptionText([&] { utils.Do_PosSelEvt_ListFrame("mode", "z:b", 1); }), "GetSubStrInList",
                        "[E628] invalid numeric value : z"));
}

// Expressions compare a list column with an item text of its list.
class BindListValues : public XmltreeEvents {
protected:
    // colB holds 1, which is the value of the item fast in the speed list.
    BindListValues() { tree.SetInt("grid1/opt1/colB", 1); }

    // A new engine per call keeps no term records from earlier evaluations.
    bool Eval(const char* text)
    {
        TDynaExpr engine;
        engine.SetSymbolTree(&tree);
        return engine.EvalBoolExpr(text);
    }
    static std::string Undefined(const char* token) { return std::string("[E472] undefined symbol : \"") + token + "\" "; }
};

TEST_F(BindListValues, ItemTextsCompareByValue)
{
    EXPECT_TRUE(Eval("grid1/opt1/colB == fast"));
    EXPECT_TRUE(Eval("grid1/opt1/colB == FAST"));
    EXPECT_FALSE(Eval("grid1/opt1/colB == slow"));
    EXPECT_TRUE(Eval("grid1/opt1/colB != slow"));
    // "e" reads as hex 14 rather than as item text, so it compares unequal to 1.
    EXPECT_FALSE(Eval("grid1/opt1/colB == e")) << "hex digits are a number";
}

// Only a slash path to a list-bound column resolves item text. Dotted paths, range columns and
// radio columns do not, and neither does an engine without a tree.
TEST_F(BindListValues, NamesNoListHoldsAreUndefined)
{
    tree.SetInt("grid1/opt1/colR", 1);
    tree.SetInt("grid1/radio1/r0", 1);
    const struct {
        const char* text;
        const char* token;
    } cases[] = {
        {"grid1/opt1/colB == medium", "medium"}, {"grid1.opt1.colB == fast", "fast"},
        {"grid1/opt1/colR == fast", "fast"},     {"grid1/radio1/r0 == fast", "fast"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionText([&] { Eval(c.text); }), Undefined(c.token)) << c.text;
    EXPECT_EQ(ExceptionText([] {
                  TDynaExpr engine;
                  engine.EvalBoolExpr("fast == 1");
              }),
              Undefined("fast"));
}

// Pointing the column at an unknown list makes the comparison raise and leaves an empty "gears"
// list.
TEST_F(BindListValues, AFailedLookupLeavesAnEmptyList)
{
    FakeEventOption& opt1 = Option("grid1/opt1");
    opt1.Columns[1].BindName = "gears";
    EXPECT_NE(ExceptionText([&] { Eval("grid1/opt1/colB == fast"); }), twtest::NoException);
    ASSERT_EQ(opt1.Lists.count("gears"), 1u);
    EXPECT_TRUE(opt1.Lists["gears"].Items.empty());
}

// With no grid table installed, item text cannot be looked up, while hex-number text still reads:
// "1f" gives 31.
TEST(BindListLookup, NeedsAnInstalledGridTable)
{
    std::int32_t value = 0;
    EXPECT_FALSE(LookupBindListValue("grid1/opt1/colB", "fast", value));
    EXPECT_TRUE(LookupBindListValue("grid1/opt1/colB", "1f", value));
    EXPECT_EQ(value, 31);
}

} // namespace
