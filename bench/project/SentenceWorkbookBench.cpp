// The sentence table written as a workbook: 256 sentences (an N2 table) and 65,534 (the most
// an N6 table holds), each a typical text of six steps.
#include "project/SentenceWorkbook.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void SaveWorkbook(benchmark::State& state)
{
    const std::vector<std::string> texts(static_cast<size_t>(state.range(0)),
                                         "<play:hello.wav> <mute:0.5> <loop.begin> <play:bye.wav> <loop.end> <end> ");
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tw_bench_sentences.xlsx";
    for (auto _ : state)
        benchmark::DoNotOptimize(TSentenceWorkbook::Save(texts, path.string()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(SaveWorkbook)->ArgName("sentences")->Arg(256)->Arg(65534)->Unit(benchmark::kMillisecond);

} // namespace
