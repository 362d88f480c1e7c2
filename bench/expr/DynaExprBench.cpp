/*
 * Times TDynaExpr evaluating one twenty-term boolean condition over a tree of 10,000 integer
 * options. The tree is filled and handed to the engine with SetSymbolTree before the loop, and the
 * condition text is built once. Each of the 100,000 fixed iterations counts as one item, so items
 * per second reads as evaluations per second.
 */
#include "expr/Dbgflags.h"

#include "core/Treestream.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCategories = 100;
constexpr int kOptionsPerCategory = 100;
constexpr int kTerms = 20;

// 10,000 options: cat0/opt0 .. cat99/opt99, each holding its option number.
void FillOptions(TTreeStream& tree)
{
    for (int c = 0; c < kCategories; ++c) {
        TTreeStream& category = tree.AddChild("cat" + std::to_string(c));
        for (int o = 0; o < kOptionsPerCategory; ++o)
            category.AddChild("opt" + std::to_string(o)).SetIntValue(o);
    }
}

// Twenty comparisons of options spread over the tree, written the way descriptions write them.
std::string TwentyTermCondition()
{
    std::string text;
    for (int k = 0; k < kTerms; ++k) {
        // For k=1 the term is cat37.opt53 == 53, and for k=2 it is cat74.opt6 == 6. Option o holds
        // o, so every term compares an option with its own value.
        const int category = (k * 37) % kCategories;
        const int option = (k * 53) % kOptionsPerCategory;
        // k=5, 10 and 15 are joined with ||, and every other term with &&.
        if (k > 0)
            text += k % 5 == 0 ? " || " : " && ";
        text += "cat" + std::to_string(category) + ".opt" + std::to_string(option) + " == " + std::to_string(option);
    }
    return text;
}

void BM_EvalBoolExpr_TwentyTerms(benchmark::State& state)
{
    TTreeStream tree;
    FillOptions(tree);
    const dv::sstr condition(TwentyTermCondition());
    TDynaExpr engine;
    engine.SetSymbolTree(&tree);
    for (auto _ : state) {
        const bool result = engine.EvalBoolExpr(condition);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("evaluations/s = items_per_second");
}
BENCHMARK(BM_EvalBoolExpr_TwentyTerms)->Iterations(100000)->Unit(benchmark::kMicrosecond);

} // namespace
