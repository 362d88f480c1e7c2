/*
 * Checks what the grid table writes into a value tree and into the header. GridValues loads
 * complete.xml. Pack runs SaveToROM twice, pass 1 then pass 0, resetting the FakeHeaderStore
 * before each pass, so the recorded calls show the fill patterns first and the option fields after
 * the second reset. Stored looks for an exact recorded line, including the label set before that
 * store.
 */
#include "tests/appmodel/GridFixture.h"

#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/support/ExceptionText.h"

#include <algorithm>

namespace {

using gridtest::GridData;
using gridtest::LoadedGrids;

class GridValues : public ::testing::Test {
protected:
    void Pack()
    {
        // As the expected call list below shows, pass 1 stores only fill patterns, with an empty
        // label, and pass 0 stores the option fields.
        for (int pass : {1, 0}) {
            header.ResetStoreMask();
            grids.table.SaveToROM(header, values, pass);
        }
    }
    TXf_Grid& G() { return *grids.table.FindGrid("G"); }
    // Whether the packing made this call.
    bool Stored(const std::string& call) const { return std::ranges::find(header.Calls, call) != header.Calls.end(); }

    LoadedGrids grids{GridData("complete.xml")};
    TTreeStream values;
    FakeHeaderStore header;
};

// G/F/a is set to 1 beforehand but reads 0 afterwards, so LoadDefault overwrites existing values
// rather than only filling gaps.
TEST_F(GridValues, DefaultsAreWrittenForEveryColumnAndGroup)
{
    values.SetInt("G/F/a", 1);
    grids.table.LoadDefault(values);
    std::vector<std::string> lines;
    values.ExportText(lines, false);
    const std::vector<std::pair<const char*, int>> expected = {
        {"G/B/A", 0}, {"G/B/B", 1}, {"G/F/a", 0}, {"G/F/b", 1}, {"G/F/c", 2}, {"G/D/m", 1}, {"G/D/l", 5},
        {"G/R/grp.index", 1}, {"G/R/grp2.index", 0}, {"H/X/x", 0x21},
    };
    for (const auto& [path, value] : expected)
        EXPECT_EQ(values.GetInt(path, -1), value) << path;
    // The slot no flag names writes 0 under the empty name.
    ASSERT_NE(values.Find("G/D"), nullptr);
    // FindChild("") reaches the slot of D's unnamed column.
    EXPECT_EQ(values.Find("G/D")->FindChild("")->IntValue(), 0);
}

// Labels come only from SetStoreLabel, so a store keeps the last label set even when that label
// belongs to another option. Each field is a value masked and shifted into its address byte.
TEST_F(GridValues, PackingStoresTheHandWorkedFields)
{
    grids.table.LoadDefault(values);
    Pack();
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "reset",
                                "0x40 mask 0xFF << 0 = 0x5A ()", // G/F fill pattern
                                "0x41 mask 0xFF << 0 = 0x5A ()",
                                "0x02 mask 0xF << 0 = 0x3 ()", // H: fill under the option byte
                                "0x03 mask 0xF << 0 = 0x3 ()",
                                "0x04 mask 0xF << 0 = 0x3 ()",
                                "0x05 mask 0xF << 0 = 0x3 ()",
                                "reset",
                                "0x10 mask 0x1 << 0 = 0x0 (B.A)",
                                "0x10 mask 0x1 << 1 = 0x1 (B.B)",
                                "0x22 mask 0x1 << 3 = 0x1 (B.B)", // G/D: list m = 1, under the label before it
                                "0x23 mask 0x1 << 3 = 0x0 (B.B)",
                                "0x21 mask 0xF << 4 = 0x5 (D.l)", // G/D: range l = 5
                                "0x20 mask 0x1 << 0 = 0x0 (F.a)",
                                "0x20 mask 0x1 << 1 = 0x1 (F.b)",
                                "0x20 mask 0x3 << 2 = 0x2 (F.c)",
                                "0x30 mask 0xFF << 0 = 0x11 (F.c)", // G/R: grp selects 1, grp2 selects 0
                                "0x31 mask 0xFF << 0 = 0x7 (F.c)",
                                "0x03 mask 0xFF << 0 = 0x21 (X.x)",
                            }));
    // A full pack of the defaults adds no log line.
    EXPECT_EQ(grids.table.Log.Count(), 0);
}

// Values set after LoadDefault are the ones packed: c = 3 fills both bits of mask 3 at shift 2,
// and m = 2 sets both list bits at 0x22 and 0x23, even though B's children were cleared.
TEST_F(GridValues, StoredValuesWinOverDefaultsAndMissingOnesPackTheirDefault)
{
    grids.table.LoadDefault(values);
    values.SetInt("G/F/c", 3);
    values.SetInt("G/D/m", 2);
    values.SetInt("G/R/grp.index", 5); // no item: the item for 0 is written
    values.Find("G/B")->ClearChildren();
    Pack();
    EXPECT_TRUE(Stored("0x10 mask 0x1 << 1 = 0x1 (B.B)")); // from the defaults
    EXPECT_TRUE(Stored("0x20 mask 0x3 << 2 = 0x3 (F.c)"));
    EXPECT_TRUE(Stored("0x22 mask 0x1 << 3 = 0x1 (B.B)"));
    EXPECT_TRUE(Stored("0x23 mask 0x1 << 3 = 0x1 (B.B)"));
    EXPECT_TRUE(Stored("0x30 mask 0xFF << 0 = 0x0 (F.c)"));
}

// Option B is dropped from G, and m = 7 matches no list store item. Both faults are logged and
// packing goes on: nothing is stored for B or for the list byte 0x22, while D's range column is
// still stored.
TEST_F(GridValues, MissingOptionNodeAndUnknownListValueAreLogged)
{
    grids.table.LoadDefault(values);
    values.SetInt("G/D/m", 7);
    TTreeStream& g = *values.Find("G");
    TTreeStream pruned;
    // Copies every child of G except B into pruned, then replaces G's children with that copy.
    for (int i = 0; i < g.ChildCount(); ++i) {
        if (g.ChildName(i) != "B")
            pruned.AddChild("").Assign(g.Child(i));
    }
    g.AssignChildren(pruned);
    Pack();
    EXPECT_EQ(grids.table.Log.Lines(),
              (std::vector<std::string>{"[E2259]  grid.option(B) not found !", "System Error ! list.store cannot found selected value !"}));
    EXPECT_EQ(G().ScratchText, "[E2259]  grid.option(B) not found !");
    EXPECT_EQ(G().LastError, "System Error ! list.store cannot found selected value !");
    EXPECT_EQ(std::ranges::count_if(header.Calls, [](const std::string& call) { return call.starts_with("0x22 ") || call.ends_with("(B.A)"); }), 0);
    EXPECT_TRUE(Stored("0x21 mask 0xF << 4 = 0x5 (D.l)")) << "the packing goes on";
}

// Column c is moved onto address 0x20 at shift 1, overlapping b's bit. Only pass 0 runs, so no
// fill lines appear, and c's default 2 is stored as 0x2 under mask 0x3 << 1.
TEST_F(GridValues, EachColumnIsStoredUnderItsOwnLabel)
{
    grids.table.LoadDefault(values);
    TGridOptionItem& f = *G().FindOption("F");
    f.Columns[2].Address = 0x20;
    f.Columns[2].Shift = 1;
    grids.table.SaveToROM(header, values, 0);
    EXPECT_TRUE(Stored("0x20 mask 0x3 << 1 = 0x2 (F.c)")) << "an overlap names the second field";
}

// Only pass 1 runs on grid G, so only F's fill patterns are stored. The pattern from 5 to 2 stores
// the four addresses 2 to 5, so the from/to order does not matter. The pattern with mask 0 stores
// nothing. The pattern starting at 260 (0x104) stops at 0x10C instead of running to 0x7FFFFFFF.
TEST_F(GridValues, FillPatternsStayInsideTheHeader)
{
    TGridOptionItem& f = *G().FindOption("F");
    f.FillDefaults = {{5, 2, 0x0F, 3}, {0x10, 0x10, 0, 9}, {260, 0x7FFFFFFF, 0xFF, 1}};
    G().SaveToROM_Grid(header, values.FindOrCreate("G"), 1);
    // The first address past the header is offered once, for the header to refuse.
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "0x02 mask 0xF << 0 = 0x3 ()",
                                "0x03 mask 0xF << 0 = 0x3 ()",
                                "0x04 mask 0xF << 0 = 0x3 ()",
                                "0x05 mask 0xF << 0 = 0x3 ()",
                                "0x104 mask 0xFF << 0 = 0x1 ()",
                                "0x105 mask 0xFF << 0 = 0x1 ()",
                                "0x106 mask 0xFF << 0 = 0x1 ()",
                                "0x107 mask 0xFF << 0 = 0x1 ()",
                                "0x108 mask 0xFF << 0 = 0x1 ()",
                                "0x109 mask 0xFF << 0 = 0x1 ()",
                                "0x10A mask 0xFF << 0 = 0x1 ()",
                                "0x10B mask 0xFF << 0 = 0x1 ()",
                                "0x10C mask 0xFF << 0 = 0x1 ()",
                            }));
}

// CheckValues resets a flags value above its mask to the column default: c = 9 exceeds mask 3 and
// becomes its default 2. A missing value (NoValue) also becomes its default 0, while b = -4 is
// left unchanged.
TEST_F(GridValues, FlagsCheckRepairsValuesAboveTheMask)
{
    grids.table.LoadDefault(values);
    values.SetInt("G/F/c", 9);
    values.SetInt("G/F/b", -4);
    values.Find("G/F")->FindChild("a")->SetIntValue(TTreeStream::NoValue);
    values.SetInt("G/B/A", 9); // only flags options are checked
    grids.table.CheckValues(values);
    EXPECT_EQ(values.GetInt("G/F/c", -1), 2);
    EXPECT_EQ(values.GetInt("G/F/b", 0), -4);
    EXPECT_EQ(values.GetInt("G/F/a", -1), 0);
    EXPECT_EQ(values.GetInt("G/B/A", -1), 9);
}

// Each default and packing routine names the type or bind type it cannot serve. Changing B's type
// to bits makes both LoadDefault_Grid and SaveToROM_Grid throw.
TEST_F(GridValues, UnservedTypesAreNamedInTheNotReadyMessage)
{
    grids.table.LoadDefault(values);
    TTreeStream& node = values.FindOrCreate("G");
    G().FindOption("D")->Columns[0].BindType = "bogus";
    EXPECT_EQ(twtest::ExceptionText([&] { G().SaveToROM_Grid(header, node, 0); }), "SaveToROM_2DimType(bogus) not ready !");
    G().FindOption("B")->Type = "bits";
    EXPECT_EQ(twtest::ExceptionText([&] { G().LoadDefault_Grid(node); }), "TXf_Grid::LoadDefault_Grid(bits) not ready !");
    EXPECT_EQ(twtest::ExceptionText([&] { G().SaveToROM_Grid(header, node, 0); }), "TXf_Grid::SaveToROM_Grid(bits) not ready !");
}

// A radio group with no store items makes pass 0 throw instead of skipping that group.
TEST(GridRadioPacking, GroupWithoutStoreItemsStopsThePacking)
{
    LoadedGrids grids(GridData("complete.xml"));
    TXf_Grid& g = *grids.table.FindGrid("G");
    g.FindOption("R")->Groups.at("grp2").StoreItems.clear();
    TTreeStream values;
    grids.table.LoadDefault(values);
    FakeHeaderStore header;
    EXPECT_EQ(twtest::ExceptionText([&] { g.SaveToROM_Grid(header, values.FindOrCreate("G"), 0); }), "empty <value_store>");
}

} // namespace
