// The sample "Buttons" program of the N6V73KT from the built "SYS" tree: loading the
// enciphered description, and writing its defaults and packing them into the header.
#include "appmodel/Xf_app.h"
#include "core/Treestream.h"
#include "project/Coder.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

const std::string kSample = std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\app.N6V73KT.03.exm";

void BM_LoadSample(benchmark::State& state)
{
    TXf_App app;
    for (auto _ : state) {
        if (!app.LoadFromFile("N6V73KT", kSample))
            throw std::runtime_error(app.LastError());
    }
}
BENCHMARK(BM_LoadSample)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_DefaultsAndPackSample(benchmark::State& state)
{
    TXf_App app;
    if (!app.LoadFromFile("N6V73KT", kSample))
        throw std::runtime_error(app.LastError());
    for (auto _ : state) {
        TTreeStream values;
        app.InitOptionValues(values);
        TCoder coder;
        if (!app.SaveToROM(values, coder, nullptr))
            throw std::runtime_error(app.Log().GetText());
        benchmark::DoNotOptimize(coder.Header());
    }
}
BENCHMARK(BM_DefaultsAndPackSample)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
