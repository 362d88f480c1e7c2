// MD5 of a 256 MiB file, side by side with the system's md5sum on the same file.
#include "core/FileUtilities.h"
#include "core/Md5.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t FileSize = 256LL * 1024 * 1024;

// One file for the whole run, removed at exit.
class BenchFile {
public:
    BenchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tonewright-md5-XXXXXX").string();
        // mkstemp fills in the XXXXXX to create a file with a unique name. Only that name is kept:
        // the descriptor is closed at once because the ofstream below reopens the same path with
        // trunc.
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0)
            ::close(fd);
        path_ = pattern;
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        std::vector<char> block(1 << 20);
        std::uint32_t seed = 12345;
        for (std::int64_t written = 0; written < FileSize; written += static_cast<std::int64_t>(block.size())) {
            for (char& c : block) {
                // A fixed seed makes every run hash the same bytes. Each step of this linear
                // congruential generator gives one byte, taken from the top eight bits of its
                // state.
                seed = seed * 1664525u + 1013904223u;
                c = static_cast<char>(seed >> 24);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }
    ~BenchFile() { std::filesystem::remove(path_); }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const BenchFile& File()
{
    // A function-local static, so the file is written on first use by either benchmark and removed
    // by the destructor at program exit.
    static const BenchFile file;
    return file;
}

void BM_FileMD5(benchmark::State& state)
{
    const std::string path = File().Path();
    // This untimed pass puts the file in the page cache, so the first timed iteration reads it the
    // same way the later ones do.
    FileMD5(path); // warm the page cache
    for (auto _ : state)
        benchmark::DoNotOptimize(FileMD5(path));
    state.SetBytesProcessed(state.iterations() * FileSize);
}

void BM_Md5sumProgram(benchmark::State& state)
{
    const std::string path = File().Path();
    int exitCode = 0;
    for (auto _ : state) {
        // Each iteration starts a separate md5sum process, so process start-up is in the measured
        // time. A failed launch or a nonzero exit ends the loop with an error.
        if (!RunProcess("md5sum", "\"" + path + "\"", exitCode, WaitMode::Wait, WindowMode::Hidden) || exitCode != 0) {
            state.SkipWithError("md5sum failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}

} // namespace

BENCHMARK(BM_FileMD5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Md5sumProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
