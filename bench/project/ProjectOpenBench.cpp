// Opening a generated project of the sample "Buttons" program of the N6V73KT, from 1,000 sounds
// and 2,000 sentences to 65,534 of each: the file loaded and the sounds' usage marked, as Open
// does. Each sentence plays three sounds around a mute.
//
// TW_OPEN_BENCH_DIR names a folder that keeps the generated projects between runs (so two builds
// open the same files); each size's project is written once, as "open-<sounds>-<sentences>.twp",
// and after the timing the opened project is saved again beside it as "resaved-...twp".
#include "tests/project/ProjectWorld.h"
#include "core/Global.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

using World = twtest::ProjectWorld;

class BenchFolder {
public:
    BenchFolder()
    {
        // The ROM id map and the modules are found in the built program folder.
        setenv("TONEWRIGHT_HOME", TW_PROGRAM_DIR, 0);
        AppPath = std::string(TW_PROGRAM_DIR) + "/";
        if (!RomIdMap().LoadFromFile())
            throw std::runtime_error(RomIdMap().LastError);
        if (const char* kept = std::getenv("TW_OPEN_BENCH_DIR")) {
            path_ = kept;
            fs::create_directories(path_);
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "tw-open-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        path_ = pattern;
        temporary_ = true;
    }
    ~BenchFolder()
    {
        if (temporary_)
            fs::remove_all(path_);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    bool temporary_ = false;
};

const fs::path& Folder()
{
    static const BenchFolder folder;
    return folder.Path();
}

std::string SoundName(int n)
{
    return "voice" + std::to_string(n) + ".wav";
}

std::string ProjectName(const char* prefix, int sounds, int sentences)
{
    return (Folder() / (std::string(prefix) + "-" + std::to_string(sounds) + "-" + std::to_string(sentences) + ".twp")).string();
}

void Generate(const std::string& path, int sounds, int sentences)
{
    World world;
    world.project.SetBody("N6V73KT");
    world.project.SetSolution("Buttons");
    world.project.InitAppOptions();
    const fs::path soundFolder = Folder() / "sounds";
    fs::create_directories(soundFolder);
    for (int i = 0; i < sounds; ++i) {
        const fs::path sound = soundFolder / SoundName(i);
        if (!fs::exists(sound))
            std::ofstream(sound) << "x";
        world.sections.AddSection(sound.string(), 16000, 0, world.sections.DefaultEncoder, 4);
    }
    TTwTrigger& trigger = *world.project.TriggerTable().GetLastTrigger();
    for (int i = 0; i < sentences; ++i) {
        trigger.AddGroup()->SetText("<play:" + SoundName(i % sounds) + "><mute:0.5><play:" + SoundName((i + 7) % sounds) + "><play:" +
                                    SoundName((i + 13) % sounds) + ">");
    }
    if (!world.file.SaveToFile(path))
        throw std::runtime_error(world.file.LastError);
}

void BM_ProjectOpen(benchmark::State& state)
{
    const int sounds = static_cast<int>(state.range(0));
    const int sentences = static_cast<int>(state.range(1));
    const std::string path = ProjectName("open", sounds, sentences);
    if (!fs::exists(path))
        Generate(path, sounds, sentences);
    std::unique_ptr<World> world;
    for (auto _ : state) {
        state.PauseTiming();
        world = std::make_unique<World>();
        state.ResumeTiming();
        world->file.LoadFromFile(path);
        world->sections.Update_SectionUsage();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    World last;
    if (!last.file.LoadFromFile(path))
        state.SkipWithError(last.file.LastError.c_str());
    last.file.SaveToFile(ProjectName("resaved", sounds, sentences));
    state.counters["sounds"] = last.sections.SectionCount();
    state.counters["sentences"] = last.project.TriggerTable().GetLastTrigger()->Count();
}
BENCHMARK(BM_ProjectOpen)
    ->Args({1000, 2000})
    ->Args({6553, 6553})
    ->Args({10000, 20000})
    ->Args({65534, 65534})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
