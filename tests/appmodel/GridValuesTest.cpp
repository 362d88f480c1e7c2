#include "tests/appmodel/GridFixture.h"

#include "platform/Error.h"
#include "project/Coder.h"

namespace {

using gridtest::ErrorText;
using gridtest::GridData;
using gridtest::LoadedGrids;

class GridValues : public ::testing::Test {
protected:
    void Pack()
    {
        for (int pass : {1, 0}) {
            coder.ResetStoreMask();
            grids.table.SaveToROM(coder, values, pass);
        }
    }
    TXf_Grid& G() { return *grids.table.FindGrid("G"); }

    LoadedGrids grids{GridData("complete.xml")};
    TTreeStream values;
    TCoder coder;
};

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
    EXPECT_EQ(values.Find("G/D")->FindChild("")->IntValue(), 0);
}

TEST_F(GridValues, PackedHeaderMatchesTheHandWorkedBytes)
{
    grids.table.LoadDefault(values);
    Pack();
    TCoder::N6Header expected{};
    const std::vector<std::pair<int, int>> bytes = {
        {0x02, 0x03}, {0x03, 0x21}, {0x04, 0x03}, {0x05, 0x03}, // H: fill under the option byte
        {0x10, 0x02},                                           // G/B: A = 0, B = 1 at bit 1
        {0x20, 0x0A},                                           // G/F: b at bit 1, c = 2 at bits 2-3
        {0x21, 0x50},                                           // G/D: range l = 5 at bit 4
        {0x22, 0x08}, {0x23, 0x00},                             // G/D: list m = 1 sets bit 3 of 0x22
        {0x30, 0x11}, {0x31, 0x07},                             // G/R: grp selects 1, grp2 selects 0
        {0x40, 0x5A}, {0x41, 0x5A},                             // G/F fill pattern
    };
    for (const auto& [address, byte] : bytes)
        expected[static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(coder.Header(), expected);
    EXPECT_EQ(coder.StoreErrorLog(), std::vector<std::string>());
    EXPECT_EQ(grids.table.Log.Count(), 0);
}

TEST_F(GridValues, StoredValuesWinOverDefaultsAndMissingOnesPackTheirDefault)
{
    grids.table.LoadDefault(values);
    values.SetInt("G/F/c", 3);
    values.SetInt("G/D/m", 2);
    values.SetInt("G/R/grp.index", 5); // no item: the item for 0 is written
    values.Find("G/B")->ClearChildren();
    Pack();
    EXPECT_EQ(coder.Header()[0x10], 0x02); // A = 0, B = 1 from the defaults
    EXPECT_EQ(coder.Header()[0x20], 0x0E); // a = 0, b = 1, c = 3
    EXPECT_EQ(coder.Header()[0x22], 0x08);
    EXPECT_EQ(coder.Header()[0x23], 0x08);
    EXPECT_EQ(coder.Header()[0x30], 0x00);
}

TEST_F(GridValues, MissingOptionNodeAndUnknownListValueAreLogged)
{
    grids.table.LoadDefault(values);
    values.SetInt("G/D/m", 7);
    TTreeStream& g = *values.Find("G");
    TTreeStream pruned;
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
    EXPECT_EQ(coder.Header()[0x22], 0x00);
}

TEST_F(GridValues, OverlappingColumnsNameTheSecondField)
{
    grids.table.LoadDefault(values);
    TGridOptionItem& f = *G().FindOption("F");
    f.Columns[2].Address = 0x20;
    f.Columns[2].Shift = 1;
    coder.ResetStoreMask();
    grids.table.SaveToROM(coder, values, 0);
    EXPECT_EQ(coder.StoreErrorLog(), std::vector<std::string>{"System Error ! overlap byte fields : F.c"});
}

TEST_F(GridValues, FillPatternsStayInsideTheHeader)
{
    TGridOptionItem& f = *G().FindOption("F");
    f.FillDefaults = {{5, 2, 0x0F, 3}, {0x10, 0x10, 0, 9}, {260, 0x7FFFFFFF, 0xFF, 1}};
    coder.ResetStoreMask();
    G().SaveToROM_Grid(coder, values.FindOrCreate("G"), 1);
    for (int address = 2; address <= 5; ++address)
        EXPECT_EQ(coder.Header()[static_cast<std::size_t>(address)], 0x03) << address;
    EXPECT_EQ(coder.Header()[0x10], 0x00);
    EXPECT_EQ(coder.Header()[267], 0x01);
    EXPECT_EQ(coder.StoreErrorLog(), std::vector<std::string>{"System Error ! invalid Store.Address : 268"});
}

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

TEST_F(GridValues, UnservedTypesAreNamedInTheNotReadyMessage)
{
    grids.table.LoadDefault(values);
    TTreeStream& node = values.FindOrCreate("G");
    G().FindOption("D")->Columns[0].BindType = "bogus";
    EXPECT_EQ(ErrorText([&] { G().SaveToROM_Grid(coder, node, 0); }), "SaveToROM_2DimType(bogus) not ready !");
    G().FindOption("B")->Type = "bits";
    EXPECT_EQ(ErrorText([&] { G().LoadDefault_Grid(node); }), "TXf_Grid::LoadDefault_Grid(bits) not ready !");
    EXPECT_EQ(ErrorText([&] { G().SaveToROM_Grid(coder, node, 0); }), "TXf_Grid::SaveToROM_Grid(bits) not ready !");
}

TEST(GridRadioPacking, GroupWithoutStoreItemsStopsThePacking)
{
    LoadedGrids grids(GridData("complete.xml"));
    TXf_Grid& g = *grids.table.FindGrid("G");
    g.FindOption("R")->Groups.at("grp2").StoreItems.clear();
    TTreeStream values;
    grids.table.LoadDefault(values);
    TCoder coder;
    try {
        g.SaveToROM_Grid(coder, values.FindOrCreate("G"), 0);
        FAIL() << "no exception";
    } catch (const tw::Error& error) {
        EXPECT_STREQ(error.what(), "empty <value_store>");
    }
}

} // namespace
