// The image build of a large project of the sample "Buttons" program of the N6V73KT: sounds with
// preset coded data of 16 KiB each (1,000 sounds are 16 MB) and two sentences per sound, each
// playing three sounds. Timed: build phases
// 2 to 4 (sound table check, sentence check, layout with the flash check) and the image write
// with its MD5, for 100 to 10,000 sounds.
#include "appmodel/Xf_app.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "core/FoldedNameIndex.h"
#include "core/Global.h"
#include "project/Romidmap.h"
#include "project/Coder.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"
#include "tests/project/CoderSoundTable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Coded bytes given to each sound: 16 KiB, so 100 sounds carry 1.6 MB and 10,000 carry about 164
// MB.
constexpr std::size_t kCodedBytes = 16 * 1024;

// File name of sound n, e.g. Name(7) is "voice7.wav"; the sentences refer to sounds by this same
// name.
std::string Name(int n)
{
    return "voice" + std::to_string(n) + ".wav";
}

// A play step as the sound file table marks usage.
class PlayStep : public ISectionStep {
public:
    // Holds only the sound name taken from a parsed play step; SetSection ignores its arguments,
    // so nothing is stored back into it.
    explicit PlayStep(std::string voice) : voice_(std::move(voice)) {}
    std::string GetVoiceName() const override { return voice_; }
    void SetSection(TTwSection*, int) override {}

private:
    std::string voice_;
};

// Builds the whole project once, in its constructor, outside any timing: the chip map, the N6V73KT
// body with the Buttons solution, the filled sound table, two sentences per sound and the attached
// coder.
struct BenchBuild {
    explicit BenchBuild(int sounds)
    {
        // Chips with id 0 are skipped; the rest are keyed by id.
        for (const TChipDetails& chip : ChipTable) {
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        AppPath = std::string(TW_PROGRAM_DIR) + "/";
        RomIdMap().LoadFromFile();
        project.SetChipMap(&chips);
        project.SetSoundTable(&view);
        project.ResetProject();
        project.SetBody("N6V73KT");
        project.SetSolution("Buttons");
        project.InitAppOptions();
        const std::vector<std::uint8_t> coded(kCodedBytes, 0x3C);
        for (int n = 0; n < sounds; ++n) {
            // Add returns the new item's index, and Item returns that entry, cast to a section;
            // every sound gets the same 16 KiB SBC payload.
            auto& section = *static_cast<TTwSection*>(table.Item(table.Add(table.NewItem())));
            section.FileName.Set(Name(n));
            section.Model = enc::SBC;
            section.CodedData.Open();
            section.CodedData.Write(coded.data(), static_cast<std::int32_t>(coded.size()));
        }
        // Refresh runs after all sounds are added, so the name index taken next covers every one
        // of them.
        view.Refresh();
        const TFoldedNameIndex names = view.FileNameIndex();
        TTwTrigger& trigger = *project.TriggerTable().GetTrigger(0);
        for (int n = 0; n < 2 * sounds; ++n) {
            TTwGroup& group = *trigger.AddGroup();
            // Sentence n plays sounds n, 7n+1 and 13n+2, each modulo the count; with 100 sounds, n
            // = 5 plays voice5, voice36 and voice67, and n = 150 plays voice50, voice51 and
            // voice52.
            group.SetText("<play:" + Name(n % sounds) + "><mute:0.2><play:" + Name((n * 7 + 1) % sounds) + "><play:" +
                          Name((n * 13 + 2) % sounds) + ">");
            for (int i = 0; i < group.Count(); ++i) {
                TTwStep& step = *group.GetStep(i);
                // Each step is linked to its sound through the folded name index; only play steps
                // are copied into playSteps, in sentence order.
                step.LinkSection(names);
                if (step.CmdType() == TTwStep::CmdPlay)
                    playSteps.emplace_back(step.GetVoiceName());
            }
        }
        // The pointers are taken only after playSteps is complete, because growing it could move
        // its elements; it must not grow afterwards.
        context.PlaySteps.emplace();
        for (PlayStep& step : playSteps)
            context.PlaySteps->push_back(&step);
        context.PrimaryDecoder = enc::SBC;
        table.DefaultEncoder = enc::SBC;
        // Attach comes after every section, sentence and encoder is set.
        coder.Attach(project, table, lock, ChipAppXf);
        coder.ImagePath = (folder / "bench.spi.bin").string();
        coder.ModulePath = (folder / "bench.ROM").string();
    }
    // Removes the scratch folder together with the image and module files written into it.
    ~BenchBuild() { std::filesystem::remove_all(folder); }

    // Phases 2 to 4; their error count.
    int Check() { return table.CheckForBuild() + project.TriggerTable().CheckForBuild() + coder.PerformCheckRules(); }
    // Only the coder's check rules, the third term of Check.
    int Layout() { return coder.PerformCheckRules(); }

    // A default member initializer, so the folder exists before the constructor body sets the
    // coder's paths; the process id keeps concurrent runs apart.
    std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("coder_bench." + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    TProjectTW::ChipMap chips;
    twtest::CoderContext context{project};
    TSectionTableMutex lock;
    // Members are built in declaration order; table takes context and lock, and view takes table,
    // so each must stay below what it takes.
    TTwSectionTable table{context, context, lock, context};
    twtest::SoundTableView view{table};
    TProjectTW project;
    TCoder coder;
    std::vector<PlayStep> playSteps;
};

void BM_CheckPhases(benchmark::State& state)
{
    // The build stays outside the timed loop; SetComplexityN lets the library fit an O(n) curve
    // across the three sizes.
    BenchBuild build(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(build.Check());
    state.SetComplexityN(state.range(0));
}

void BM_Layout(benchmark::State& state)
{
    BenchBuild build(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(build.Layout());
    state.SetComplexityN(state.range(0));
}

void BM_WriteImage(benchmark::State& state)
{
    BenchBuild build(static_cast<int>(state.range(0)));
    // Check runs once, untimed, before the image is generated again and again.
    build.Check();
    for (auto _ : state)
        benchmark::DoNotOptimize(build.coder.GenerateROM());
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * build.coder.Layout().End);
}

BENCHMARK(BM_CheckPhases)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Layout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteImage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
