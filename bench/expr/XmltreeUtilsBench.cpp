#include "expr/Xmltree_utils.h"

#include "core/Treestream.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCategories = 100;
constexpr int kOptionsPerCategory = 100;
constexpr int kStatements = 20;

// 10,000 options: cat0/opt0 .. cat99/opt99, each holding its option number.
void FillOptions(TTreeStream& tree)
{
    for (int c = 0; c < kCategories; ++c) {
        TTreeStream& category = tree.AddChild("cat" + std::to_string(c));
        for (int o = 0; o < kOptionsPerCategory; ++o)
            category.AddChild("opt" + std::to_string(o)).SetIntValue(o);
    }
}

// A patch as descriptions write them: a variable from an option, then guarded writes that
// name their targets through the variable.
std::string TwentyStatementPatch()
{
    std::string text = "$n = cat7/opt3 + 1";
    for (int k = 1; k < kStatements; ++k) {
        const std::string category = "cat" + std::to_string((k * 37) % kCategories);
        text += "; if ( " + category + "/opt" + std::to_string(k) + " .ge. $n .and. $n .lt. 50 ) { " + category +
                "/opt$($n,2) = " + std::to_string(k) + "; " + category + "/flag = 1 }";
    }
    return text;
}

void BM_Patch_TwentyStatements(benchmark::State& state)
{
    TTreeStream tree;
    FillOptions(tree);
    TXmlTree_Utils utils;
    utils.Stream = &tree;
    const std::string patch = TwentyStatementPatch();
    for (auto _ : state)
        benchmark::DoNotOptimize(utils.Patch(patch));
    state.SetItemsProcessed(state.iterations() * kStatements);
}
BENCHMARK(BM_Patch_TwentyStatements);

} // namespace
