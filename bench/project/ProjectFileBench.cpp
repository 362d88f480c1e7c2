// The project file of a large project: 200 sounds and 2,000 sentences of 10 steps, saved to a
// file and loaded back into a new project, as Save and Open do.
#include "tests/project/ProjectWorld.h"
#include "core/Global.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSentences = 2000;
constexpr int kSounds = 200;

using World = twtest::ProjectWorld;

// The project and its sounds, removed at exit.
class ScratchFolder {
public:
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder; a failure throws.
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-projectfile-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& Folder()
{
    // Created on first use and shared by both benchmarks; its destructor removes the folder, the
    // sounds and the project at program exit.
    static const ScratchFolder folder;
    return folder.Path();
}

void Fill(World& world)
{
    world.project.SetBody("N2KW8Re");
    world.project.SetSolution("pulse");
    for (int i = 0; i < kSounds; ++i) {
        const std::filesystem::path sound = Folder() / "sounds" / ("s" + std::to_string(i) + ".wav");
        std::filesystem::create_directories(sound.parent_path());
        // Each sound is a one-byte file, created before AddSection refers to it.
        std::ofstream(sound) << "x";
        world.sections.AddSection(sound.string(), 16000, 0, 0, 4);
    }
    TTwTrigger& trigger = *world.project.TriggerTable().GetLastTrigger();
    for (int i = 0; i < kSentences; ++i) {
        std::string text;
        // Steps 2, 5 and 8 are mutes, and the other seven play consecutive sounds; sentence 5
        // plays s5, s6, s8, s9, s11, s12 and s14.
        for (int s = 0; s < 10; ++s)
            text += s % 3 == 2 ? "<mute:0.5>" : "<play:s" + std::to_string((i + s) % kSounds) + ".wav>";
        trigger.AddGroup()->SetText(text);
    }
}

void BM_ProjectFileSave(benchmark::State& state)
{
    World world;
    Fill(world);
    const std::string path = (Folder() / "p.twp").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.file.SaveToFile(path));
    // The size of the file from the last save.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ProjectFileSave)->Unit(benchmark::kMillisecond);

void BM_ProjectFileLoad(benchmark::State& state)
{
    const std::string path = (Folder() / "p.twp").string();
    {
        World world;
        Fill(world);
        world.file.SaveToFile(path);
    }
    for (auto _ : state) {
        // A fresh world each iteration, so every load starts from an empty project; building and
        // destroying the world are inside the timing.
        World world;
        benchmark::DoNotOptimize(world.file.LoadFromFile(path));
    }
}
BENCHMARK(BM_ProjectFileLoad)->Unit(benchmark::kMillisecond);

} // namespace
