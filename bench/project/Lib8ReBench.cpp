// The N2 image transform of a whole flash image: 1, 4 and 16 MiB of code behind the lead block,
// read, scrambled, filled and written to a file, as each N2 build does once.
#include "core/Largefile.h"
#include "project/Lib_n2kw8re.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void LoadImage(TLargeFile& image, std::int64_t size)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0xFF);
    for (std::size_t i = 2048; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    image.SetLength(0);
    image.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

void BM_TransformImage(benchmark::State& state)
{
    const std::int64_t size = 2048 + state.range(0) * 1024 * 1024 + 100;
    const std::string path = (std::filesystem::temp_directory_path() / "tw-lib8re-bench.spi.bin").string();
    TLib_8Re lib;
    TLargeFile image(false);
    for (auto _ : state) {
        state.PauseTiming();
        LoadImage(image, size);
        state.ResumeTiming();
        if (lib.Transform(image, path) != 0)
            state.SkipWithError(lib.LastError().c_str());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_TransformImage)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
