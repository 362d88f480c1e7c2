// Loading a large object file of 20,000 symbols and 2,000 public names, plain and scrambled:
// read, unscramble, parse with the full field dump, link checks.
#include "project/Objfile.h"
#include "tools/datapack/ObjFileWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A header and one section line, then 2,000 public and 20,000 symbol lines; the scrambled variant
// differs only by its final "scrambled" line.
std::string LargeRecords(bool scrambled)
{
    std::string records = "header TWOBJ 2014.09.01 N6CORE 16 16 0 0 1\nsection 1 1 0x01 0 0 0 0 A8010100FFFF\n";
    for (int i = 0; i < 2000; ++i)
        records += "public routine_" + std::to_string(i) + " 0 " + std::to_string(i) + " 1\n";
    for (int i = 0; i < 20000; ++i)
        records += "symbol label_" + std::to_string(i) + " 0 " + std::to_string(i % 60000) + " 0 " + std::to_string(2 * i)
                   + " 0 0 0 0\n";
    return scrambled ? records + "scrambled\n" : records;
}

void LoadObjFile(benchmark::State& state)
{
    const bool scrambled = state.range(0) != 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (scrambled ? "tw_bench_scrambled.obj" : "tw_bench_plain.obj");
    // Written once, before timing; the temporary stream closes at the end of this statement, so
    // the file is complete before the first Load.
    std::ofstream(path, std::ios::binary) << WriteObjFile(LargeRecords(scrambled));
    TObjFile file;
    for (auto _ : state) {
        file.Load(path.string());
        benchmark::DoNotOptimize(file.Symbols().size());
    }
    // Bytes per second use the written file's size, which is read before the file is removed.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(LoadObjFile)->ArgName("scrambled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
