/*
 * Checks how faulty grid descriptions are reported. Each .xml file in the errors data folder
 * becomes one parameterized case, named by its file stem. In each case the table log must equal
 * the lines of the .log file with the same stem. Three single tests cover the last error of a
 * redefined radio store, an unknown option type, and a missing grid element.
 */
#include "tests/appmodel/GridFixture.h"

#include "tests/support/ExceptionText.h"

#include <algorithm>
#include <filesystem>

namespace {

using gridtest::GridData;
using gridtest::LoadedGrids;

// The names are sorted because directory iteration order is unspecified, which keeps case names
// and case order stable between runs.
std::vector<std::string> ErrorCases()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GridData("errors"))) {
        if (entry.path().extension() == ".xml")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GridDefinitionError : public ::testing::TestWithParam<std::string> {};

// Each fixture holds one faulty grid "G" beside a good grid: the faulty one is dropped and
// the table's log holds exactly the expected lines.
TEST_P(GridDefinitionError, IsReportedByItsLineAndDropsTheGrid)
{
    const std::string base = GridData("errors/" + GetParam());
    LoadedGrids grids(base + ".xml");
    EXPECT_FALSE(grids.loaded);
    EXPECT_EQ(grids.table.Log.Lines(), gridtest::ReadLines(base + ".log"));
    EXPECT_EQ(grids.table.FindGrid("G"), nullptr);
    EXPECT_NE(grids.table.FindGrid("good"), nullptr);
    EXPECT_EQ(grids.table.Grids.size(), 1u);
}

// The generator returns the stem as it is, so each stem must be a valid test name made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, GridDefinitionError, ::testing::ValuesIn(ErrorCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Reloads grid G alone from the radio_redefined description into a standalone grid over the
// fixture's tree, and checks the last error that grid leaves.
TEST(GridDefinitionError, LastErrorOfAnIdMessageLeavesTheIdOut)
{
    LoadedGrids grids(GridData("errors/radio_redefined.xml"));
    TXf_Grid grid;
    grid.Name = "G";
    grid.ValueTreeRoot = &grids.ownTree;
    grid.Load_Grid(&grids.xml, grids.xml.FindNode("TESTMODEL/grid"), &grids.ownTree.FindOrCreate("G"));
    EXPECT_EQ(grid.LastError, "/G/R.grp.value_store[1](0) is redefined !");
}

// The load throws on the unknown type, but options parsed before it, here A, stay in the grid.
TEST(GridDefinitionError, AnUnknownOptionTypeStopsTheLoad)
{
    TXmlFile xml;
    ASSERT_TRUE(xml.LoadFromFile(GridData("bad_type.xml")));
    TTreeStream tree;
    TXf_Grid grid;
    grid.Name = "G";
    EXPECT_EQ(twtest::ExceptionText([&] { grid.Load_Grid(&xml, xml.FindNode("TESTMODEL/grid"), &tree.FindOrCreate("G")); }),
              "TXf_Grid::Parse_Grid(bits) not ready !");
    ASSERT_EQ(grid.Options.size(), 1u);
    EXPECT_EQ(grid.Options[0].Name, "A");
}

// With no document and an empty node, Load_Grid returns 0 and sets LastError without writing to
// the grid's log.
TEST(GridDefinitionError, AMissingGridElementSetsTheLastError)
{
    TXf_Grid grid;
    grid.Name = "Nowhere";
    TTreeStream tree;
    EXPECT_EQ(grid.Load_Grid(nullptr, TXmlNode(), &tree), 0);
    EXPECT_EQ(grid.LastError, "[X] grid not found : Nowhere");
    EXPECT_EQ(grid.Log.Count(), 0);
}

} // namespace
