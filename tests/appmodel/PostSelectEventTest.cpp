/*
 * Exercises the interpreter's post-select handlers against a small description that has a radio
 * group option R and a 2dim option D. The fixture loads the description and installs its event
 * grid table as the chip program's lookups. It then fills a value tree with the defaults. The
 * interpreter's Stream and every engine made by Eval point at that same tree, so whatever a
 * handler writes is what the tests read back. The destructor uninstalls the table, so later tests
 * never see these grids.
 */
#include "tests/appmodel/GridFixture.h"

#include "appmodel/Xf_eventgridtable.h"
#include "appmodel/Xf_eventoption.h"
#include "appmodel/Xf_gridtab.h"
#include "expr/Dbgflags.h"
#include "expr/Xmltree_utils.h"
#include "platform/Error.h"

namespace {

// A description whose radio group and list items set the list columns of a 2dim option,
// installed as the chip program's grid table over a value tree with its defaults.
class PostSelectEvents : public ::testing::Test {
protected:
    PostSelectEvents()
    {
        // Grid G is selected before the table is installed and the defaults are loaded, so paths
        // such as "G/D/m" resolve inside G.
        grids.table.SelectGrid("G");
        SetChipEventGrids(&events);
        grids.table.LoadDefault(values);
        utils.Stream = &values;
    }
    // Resetting the chip lookups to null keeps the destroyed table from serving any later test.
    ~PostSelectEvents() override { SetChipEventGrids(nullptr); }

    TGridOptionItem& Option(const char* name) { return *grids.table.FindGrid("G")->FindOption(name); }
    // -1 marks a path that is not in the tree.
    std::int32_t Value(const char* path) const { return values.GetInt(path, -1); }
    // Each call builds a fresh engine bound to the fixture's tree, so comparisons with list item
    // texts read the values as they stand at that moment.
    bool Eval(const char* text)
    {
        TDynaExpr engine;
        engine.SetSymbolTree(&values);
        return engine.EvalBoolExpr(text);
    }

    // Members initialise in declaration order: grids must be loaded before events wraps its table,
    // and the constructor body runs only after all four exist.
    gridtest::LoadedGrids grids{std::string(TW_TEST_DATA) + "/appmodel/events/post_select.xml"};
    TXf_EventGridTable events{grids.table};
    TTreeStream values;
    TXmlTree_Utils utils;
};

TEST_F(PostSelectEvents, RadioChoiceSetsOtherColumnsByListText)
{
    ASSERT_TRUE(grids.loaded) << grids.table.Log.GetText();
    ASSERT_EQ(Value("G/D/m"), 1);
    ASSERT_EQ(Value("G/D/s"), 0);
    TGridOptionItem& r = Option("R");
    TXf_EventOption radio(r);
    const TEventColumn clicked = radio.EventColumn(*r.FindColumnByName("r1"));

    // Arguments (0, 1) set m to 2 and s to 1, and the engine reads those values back as the item
    // texts auto and FAST.
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 0, 1));
    EXPECT_EQ(Value("G/D/m"), 2);
    EXPECT_EQ(Value("G/D/s"), 1);
    EXPECT_TRUE(Eval("G/D/m == auto && G/D/s == FAST"));

    // Arguments (1, 0) are the cleared choice, which restores m = 1 and s = 0.
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 1, 0));
    EXPECT_EQ(Value("G/D/m"), 1) << "a cleared choice puts the defaults back";
    EXPECT_EQ(Value("G/D/s"), 0);

    // The effect of (0, 2) depends on m: with m at its default 1, s stays 0, and only after m is
    // forced to 0 does the same call set s to 1.
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 0, 2));
    EXPECT_EQ(Value("G/D/s"), 0) << "the mode is On, not Off";
    values.SetInt("G/D/m", 0);
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, clicked, 0, 2));
    EXPECT_EQ(Value("G/D/s"), 1);
}

TEST_F(PostSelectEvents, ListItemsRunTheirStatements)
{
    ASSERT_TRUE(grids.loaded) << grids.table.Log.GetText();
    TGridOptionItem& d = Option("D");
    TXf_EventOption option(d);
    const TEventColumn m = option.EventColumn(*d.FindColumnByName("m"));

    // Item 0 has no statement, so the call still succeeds and only leaves a message; item 2 runs
    // its statement and sets s to 1.
    EXPECT_TRUE(utils.Do_PosSelEvt_List(option, m, 0));
    EXPECT_EQ(utils.MessageText(), "[?] no Post-Select Statement ");
    EXPECT_TRUE(utils.Do_PosSelEvt_List(option, m, 2));
    EXPECT_EQ(Value("G/D/s"), 1);

    // The error names the rejected index, negative ones included; since item 2 exists and index 3
    // fails, the list mode holds exactly three items.
    EXPECT_FALSE(utils.Do_PosSelEvt_List(option, m, 3));
    EXPECT_EQ(utils.LastError(), "Option[D].List[mode].Items.Cnt <= 3");
    EXPECT_FALSE(utils.Do_PosSelEvt_List(option, m, -1));
    EXPECT_EQ(utils.LastError(), "Option[D].List[mode].Items.Cnt <= -1");
}

TEST_F(PostSelectEvents, ListLookupsSeeTheDescription)
{
    ASSERT_TRUE(grids.loaded) << grids.table.Log.GetText();
    EXPECT_TRUE(Eval("G/D/m == on"));
    // Column l is a range column, so comparing it with a text throws; fast is not an item of m's
    // list, so that comparison throws too.
    EXPECT_THROW(Eval("G/D/l == on"), tw::Error) << "a range column has no item texts";
    EXPECT_THROW(Eval("G/D/m == fast"), tw::Error);

    TGridOptionItem& d = Option("D");
    // Column 1 is rebound to a list name the option lacks, so the bound-list assignment throws and
    // leaves the "bind.list not found" message.
    d.Columns[1].BindName = "gears";
    TXf_EventOption option(d);
    EXPECT_THROW(utils.Do_PosSelEvt_2dim_bind_list_Assign(option, option.EventColumn(d.Columns[0]), "G/D/s = fast", 0), tw::Error);
    EXPECT_EQ(utils.MessageText(), "bind.list not found : gears");
    EXPECT_EQ(d.Lists.count("gears"), 1u);
}

TEST_F(PostSelectEvents, ColumnsOfAnotherOptionAreRefused)
{
    ASSERT_TRUE(grids.loaded) << grids.table.Log.GetText();
    TXf_EventOption radio(Option("R"));
    // A column taken from option D gets index -1 under R, and evaluating a condition with it
    // throws out_of_range.
    const TEventColumn foreign = radio.EventColumn(*Option("D").FindColumnByName("m"));
    EXPECT_EQ(foreign.Index, -1);
    TDynaExpr engine;
    EXPECT_THROW(radio.EvalEventCondition(engine, foreign, "1"), std::out_of_range);
}

} // namespace
