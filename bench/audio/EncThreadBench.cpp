// The encoding thread's own cost per job: 200 short sounds queued at once, each job run by a
// fake encoder that returns at once, every OnEncoded run by a hand-pumped GUI side. What remains
// is the queue, the table check, N6SBC's progress reset in the registry and the event round trip.
#include "audio/EncThread.h"
#include "tests/audio/EncThreadTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kSounds = 200;

// A registry and meta folder of the benchmark's own, removed at the end.
class TScratch {
public:
    TScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "encthread-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    }
    ~TScratch() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_QueuedAtOnce(benchmark::State& state)
{
    const TScratch scratch;
    twtest::TFakeSoundContext context;
    context.meta = (scratch.Path() / "meta").string() + "/";
    twtest::TManualDispatcher gui;
    twtest::TFakeEncTable table;
    std::vector<std::unique_ptr<twtest::TFakeJobSection>> sections;
    {
        TEncThread thread(gui);
        thread.SetSectionTable(&table);
        twtest::TEventLog events(thread);
        for (int i = 0; i < kSounds; ++i) {
            sections.push_back(std::make_unique<twtest::TFakeJobSection>(nullptr, context, thread));
            table.sections.push_back(sections.back().get());
        }
        for (auto _ : state) {
            events.finished.clear();
            for (auto& section : sections)
                thread.Enqueue(TEncJobKind::Reload, section.get());
            if (!gui.PumpUntil([&] { return events.finished.size() == kSounds; })) {
                state.SkipWithError("the jobs did not finish");
                break;
            }
        }
        thread.Stop();
        sections.clear();
    }
    state.SetItemsProcessed(state.iterations() * kSounds);
    state.counters["per_job"] = benchmark::Counter(static_cast<double>(state.iterations() * kSounds),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Opening a project queues a reload for every sound while the table is being loaded, so no job
// is taken meanwhile: the queueing alone, for as many sounds as a project holds.
void BM_QueuedWhileTheTableLoads(benchmark::State& state)
{
    const TScratch scratch;
    twtest::TFakeSoundContext context;
    context.meta = (scratch.Path() / "meta").string() + "/";
    twtest::TManualDispatcher gui;
    twtest::TFakeEncTable table;
    table.suppressed = true;
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TEncThread thread(gui);
        thread.SetSectionTable(&table);
        std::vector<std::unique_ptr<twtest::TFakeJobSection>> sections;
        for (std::size_t i = 0; i < count; ++i)
            sections.push_back(std::make_unique<twtest::TFakeJobSection>(nullptr, context, thread));
        state.ResumeTiming();
        for (auto& section : sections)
            thread.Enqueue(TEncJobKind::Reload, section.get());
        state.PauseTiming();
        if (thread.WaitCount() != count)
            state.SkipWithError("jobs were taken");
        thread.Stop();
        sections.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_QueuedAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueuedWhileTheTableLoads)->Arg(6553)->Arg(65534)->Unit(benchmark::kMillisecond)->Iterations(1);
