#include "tests/appmodel/GridFixture.h"

#include "expr/Dbgflags.h"

namespace {

using gridtest::GridData;
using gridtest::LoadedGrids;

// The named conditions of a loaded option drive its column conditions over a value tree.
TEST(GridConditions, ColumnShowAndLockWordsEvaluateOverTheValues)
{
    LoadedGrids grids(GridData("complete.xml"));
    TTreeStream values;
    grids.table.LoadDefault(values);
    TDynaExpr expr;
    expr.SetSymbolTree(&values);
    const TGridOptionItem& f = *grids.table.FindGrid("G")->FindOption("F");
    const TBitItem& b = *f.FindColumnByName("b");
    const TBitItem& c = *f.FindColumnByName("c");

    EXPECT_FALSE(expr.EvalCondition(f, b, b.ShowText));
    values.SetInt("G/F/a", 1);
    EXPECT_TRUE(expr.EvalCondition(f, b, b.ShowText));
    // "lk" is "big .and. $ == 1": c holds 2 by default.
    EXPECT_FALSE(expr.EvalCondition(f, c, c.LockText));
    values.SetInt("G/F/c", 1);
    EXPECT_TRUE(expr.EvalCondition(f, c, "G.F.$ == 1 .and. lk"));

    const TGridOptionItem& d = *grids.table.FindGrid("G")->FindOption("D");
    EXPECT_TRUE(expr.EvalCondition(d, d.Columns[0], d.Columns[0].LockText));
}

} // namespace
