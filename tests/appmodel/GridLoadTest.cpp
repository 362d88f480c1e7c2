/*
 * Checks what loading complete.xml builds: the grids, the columns of each option type, lists,
 * ranges and radio groups, lookup of option paths, and re-parsing. CompleteDescription loads the
 * description once per test. Its G() and Option() helpers dereference the lookup result without
 * checking it, so they assume the name exists.
 */
#include "tests/appmodel/GridFixture.h"

namespace {

using gridtest::GridData;
using gridtest::LoadedGrids;

class CompleteDescription : public ::testing::Test {
protected:
    LoadedGrids grids{GridData("complete.xml")};
    TXf_Grid& G() { return *grids.table.FindGrid("G"); }
    // The tests pass lower-case "b" and get the option listed as B, so option lookup ignores case.
    TGridOptionItem& Option(const char* name) { return *G().FindOption(name); }
};

// An empty log is the sign of a clean load. The description's own tree receives the value 65535
// for G/F.
TEST_F(CompleteDescription, LoadsEveryGridWithoutALogLine)
{
    EXPECT_TRUE(grids.loaded);
    EXPECT_EQ(grids.table.Log.Lines(), std::vector<std::string>());
    ASSERT_NE(grids.table.FindGrid("g"), nullptr);
    ASSERT_NE(grids.table.FindGrid("H"), nullptr);
    std::vector<std::string> names;
    for (const TGridOptionItem& option : G().Options)
        names.push_back(option.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "D", "F", "R"}));
    EXPECT_EQ(grids.ownTree.GetInt("G/F", 0), 65535);
    EXPECT_EQ(G().GetGridNodeText("text", ""), "Main options");
    EXPECT_EQ(G().GetGridNodeText("type", "grid"), "grid");
}

// Address 16 is 0x10, the byte where the packing test later writes columns A and B at shifts 0 and
// 1.
TEST_F(CompleteDescription, FlagOptionTakesItsColumnsFromTheBitLists)
{
    const TGridOptionItem& b = Option("b");
    ASSERT_EQ(b.Columns.size(), 2u);
    const TBitItem& a = b.Columns[0];
    EXPECT_EQ(a.Name, "A");
    EXPECT_EQ(a.ColumnIndex, 0);
    EXPECT_EQ(a.State, 1);
    EXPECT_EQ(a.Address, 16);
    EXPECT_EQ(a.Mask, 1);
    EXPECT_EQ(a.Shift, 0);
    EXPECT_EQ(a.Default, 0);
    EXPECT_EQ(b.Columns[1].Name, "B");
    EXPECT_EQ(b.Columns[1].State, 0);
    EXPECT_EQ(b.Columns[1].Shift, 1);
    EXPECT_EQ(b.Columns[1].Default, 1);
    EXPECT_EQ(b.Order, "3");
}

// F starts hidden and keeps its visibility condition as text for later evaluation. Named
// conditions are stored unexpanded, so lk still refers to big by name.
TEST_F(CompleteDescription, FlagsOptionReadsStoresConditionsAndFillPattern)
{
    const TGridOptionItem& f = Option("F");
    EXPECT_FALSE(f.Visible);
    EXPECT_EQ(f.VisibleCondition, "cfg.mode in [1, 2]");
    ASSERT_EQ(f.Columns.size(), 3u);
    const TBitItem& b = *f.FindColumnByName("b");
    EXPECT_EQ(b.State, 1);
    EXPECT_EQ(b.Address, 0x20);
    EXPECT_EQ(b.ShowText, "big");
    const TBitItem& c = *f.FindColumn(2);
    EXPECT_EQ(c.State, 0);
    EXPECT_EQ(c.Mask, 3);
    EXPECT_EQ(c.Shift, 2);
    EXPECT_EQ(c.ShowText, "show");
    EXPECT_EQ(c.LockText, "lk");
    // ScratchText holds the trace line of the last column parsed, c, with the address and mask
    // written in hex.
    EXPECT_EQ(G().ScratchText, "c: addr = 0x0020, mask=0003, shift=2, default=2, visible =show, Lock =lk");
    EXPECT_EQ(f.NamedConditions, (std::map<std::string, std::string>{{"big", "G.F.a == 1"}, {"lk", "big .and. G.F.$ == 1"}}));
    ASSERT_EQ(f.FillDefaults.size(), 1u);
    EXPECT_EQ(f.FillDefaults[0].FromAddress, 0x40);
    EXPECT_EQ(f.FillDefaults[0].ToAddress, 0x41);
    EXPECT_EQ(f.FillDefaults[0].Mask, 0xFF);
    EXPECT_EQ(f.FillDefaults[0].Value, 0x5A);
}

TEST_F(CompleteDescription, TwoDimOptionBindsListAndRangeColumns)
{
    const TGridOptionItem& d = Option("D");
    ASSERT_EQ(d.Columns.size(), 3u);
    const TBitItem& m = d.Columns[0];
    EXPECT_TRUE(m.BoundFlag);
    EXPECT_EQ(m.BindType, "list");
    EXPECT_EQ(m.BindName, "mode");
    EXPECT_EQ(m.Shift, 3);
    EXPECT_EQ(m.Default, 1);
    EXPECT_EQ(m.ShowText, "show");
    EXPECT_TRUE(m.ShowFlag);
    EXPECT_EQ(m.LockText, "lk1");
    // This unnamed slot with State -1 is what LoadDefault later writes as 0 under the empty name.
    EXPECT_EQ(d.Columns[1].State, -1);
    EXPECT_EQ(d.Columns[1].Name, "");
    const TBitItem& l = d.Columns[2];
    EXPECT_EQ(l.BindType, "range");
    EXPECT_EQ(l.Address, 0x21);
    EXPECT_EQ(l.Mask, 15);
    EXPECT_EQ(l.Shift, 4);
    EXPECT_EQ(l.Default, 5);
    EXPECT_EQ(d.Ranges.at("lvl").Max, 15);

    // The column binds "mode", while the list is found as "MODE". Store item 2 holds two store
    // operations, and the second sets 0x23 to 1.
    const T2DimListObject& mode = *d.FindList("MODE");
    EXPECT_EQ(mode.ItemCount, 3);
    EXPECT_EQ(mode.SelectItems[0].Color, 0x0000FFu);
    EXPECT_EQ(mode.SelectItems[2].Color, 0xFF0000u);
    EXPECT_EQ(mode.SelectItems[1].Text, "On");
    EXPECT_EQ(mode.SelectItems[1].DisplayText, "Ein");
    EXPECT_EQ(mode.SelectItems[0].PostSelectStatements, "$a=1");
    EXPECT_EQ(mode.FindItemByText("auto")->Value, 2);
    EXPECT_EQ(mode.FindItemByValue(-1), nullptr);
    ASSERT_EQ(mode.StoreItems.size(), 3u);
    ASSERT_EQ(mode.StoreItems[2].OpList.size(), 2u);
    EXPECT_EQ(mode.StoreItems[2].OpList[1].Address, 0x23);
    EXPECT_EQ(mode.StoreItems[2].OpList[1].Value, 1);
}

// GroupIndex and FindColumnOfGroup tie each radio column to the group value that selects it: r1
// has index 2, and value 3 finds r2.
TEST_F(CompleteDescription, RadioGroupOptionReadsColumnsAndGroups)
{
    const TGridOptionItem& r = Option("R");
    ASSERT_EQ(r.Columns.size(), 3u);
    EXPECT_EQ(r.Columns[1].BindName, "grp");
    EXPECT_EQ(r.Columns[1].GroupIndex, 2);
    EXPECT_EQ(r.Columns[1].ShowText, "show");
    EXPECT_TRUE(r.Columns[1].ShowFlag);
    EXPECT_FALSE(r.Columns[2].ShowFlag);
    EXPECT_EQ(r.Columns[1].Text, "r1");
    EXPECT_EQ(r.FindColumnOfGroup(3)->Name, "r2");

    // ForbiddenValues keeps its entries as text, "x" included. The store item's Text is kept as
    // written, while its first operation's value is evaluated, so 0x10 + 0x12 gives 0x22.
    const TRadioGroupObject& grp = r.Groups.at("grp");
    EXPECT_TRUE(grp.AllowNoSelection);
    EXPECT_EQ(grp.ForbiddenValues, (std::vector<std::string>{"3", "x"}));
    EXPECT_EQ(grp.Default, 1);
    ASSERT_EQ(grp.StoreItems.size(), 3u);
    EXPECT_EQ(grp.StoreItems[2].SelValue, 2);
    EXPECT_EQ(grp.StoreItems[2].Text, "0x30, 0x10 + 0x12");
    EXPECT_EQ(grp.StoreItems[2].OpList[0].Value, 0x22);
}

// Lookups go through the selected grid, and nothing is found before SelectGrid. After it, the
// first path part is ignored and a trailing slash is allowed. A path with only one part, or with
// an empty option part, finds nothing.
TEST_F(CompleteDescription, OptionPathsResolveInTheCurrentGrid)
{
    EXPECT_EQ(grids.table.FindOptionByPath("x/F"), nullptr);
    grids.table.SelectGrid("g");
    EXPECT_EQ(grids.table.FindOptionByPath("anything/F")->Name, "F");
    EXPECT_EQ(grids.table.FindOptionByPath("x/d/")->Name, "D");
    EXPECT_EQ(grids.table.FindOptionByPath("F"), nullptr);
    EXPECT_EQ(grids.table.FindOptionByPath("G/"), nullptr);
}

// Parse_Grid on an already loaded grid rebuilds it rather than appending: there are still four
// options, no log lines and two radio groups in R.
TEST_F(CompleteDescription, ParsingAgainGivesTheSameOptions)
{
    G().Parse_Grid();
    EXPECT_EQ(G().Options.size(), 4u);
    EXPECT_EQ(G().Log.Count(), 0);
    EXPECT_EQ(Option("R").Groups.size(), 2u);
}

} // namespace
