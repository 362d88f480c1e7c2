// Sentences of a large project: 2,000 sentences of 20 steps each (plays, mutes, a loop and
// custom steps) parsed and checked, then their code words written, as a build does.
#include "core/Global.h"
#include "core/MemoryStream.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "project/Twtrigger.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSentences = 2000;
constexpr int kSounds = 200;

// A sound known only by its file name, with image address 0.
class Section : public ITwSection {
public:
    explicit Section(std::string name) : name_(std::move(name)) {}
    std::string GetFileName() const override { return name_; }
    std::int32_t GetImageAddress() const override { return 0; }

private:
    std::string name_;
};

// A fixed table of 200 sounds, voice0.wav to voice199.wav; Clear and the encoder setter do
// nothing.
class Sounds : public ITwSoundTable {
public:
    Sounds()
    {
        for (int i = 0; i < kSounds; ++i)
            sections_.push_back(std::make_unique<Section>("voice" + std::to_string(i) + ".wav"));
    }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }
    std::int32_t EncTypeAt(int) const override { return 3; }
    void Clear() override {}
    std::int32_t GetDefaultEncoder() const override { return 0; }
    void SetDefaultEncoder(std::int32_t) override {}

protected:
    // The index must lie in 0 to SectionCount() − 1; vector's operator[] does no bounds check.
    ITwSection* SectionAt(int index) const override { return sections_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<Section>> sections_;
};

// 20 steps: 10 plays, 3 mutes, two custom steps, a loop of two plays, then the end.
std::string SentenceText(int n)
{
    // Sound k of sentence n is (7n + k) modulo 200, so sentence 3 plays voice21 to voice30, then
    // voice31 and voice32 inside the loop.
    const auto voice = [&](int k) { return "<play:voice" + std::to_string((n * 7 + k) % kSounds) + ".wav>"; };
    std::string text;
    for (int k = 0; k < 10; ++k)
        text += voice(k) + (k % 3 == 2 ? "<mute:0.25>" : "");
    return text + "<chime><volume:" + std::to_string(n % 16) + "><loop.begin>" + voice(10) + voice(11) + "<loop.end><end>";
}

struct BenchProject {
    // Chips with id 0 are left out of the map.
    BenchProject()
    {
        for (const TChipDetails& chip : ChipTable) {
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        project.SetChipMap(&chips);
        project.SetSoundTable(&sounds);
        project.ResetProject();
        project.SetBody("N6V73KT");
        // Defines the chime and volume custom steps that the sentences use; this must come before
        // the first Parse.
        project.CstStepProfile().ParseLine(
            {"chime { typical, 0x01A5, 0, na, na, na }", "volume { option, 0x02A5, 1, 0, 15, na }"});
        // The texts are built once here, so the timed loops measure parsing and not string
        // building.
        for (int n = 0; n < kSentences; ++n)
            texts.push_back(SentenceText(n));
    }

    TTwTrigger& Trigger() { return *project.TriggerTable().GetTrigger(0); }

    void Parse()
    {
        // Emptying the trigger first keeps every call at 2,000 groups instead of adding them to
        // the previous call's groups.
        Trigger().SetCount(0);
        for (const std::string& text : texts)
            Trigger().AddGroup()->SetText(text);
    }

    // Parses every sentence, links its sounds by name and checks it; the error count.
    int ParseAndCheck()
    {
        Parse();
        int errors = 0;
        for (int g = 0; g < Trigger().Count(); ++g) {
            TTwGroup& group = *Trigger().GetGroup(g);
            for (int i = 0; i < group.Count(); ++i)
                group.GetStep(i)->LinkSection();
            // Steps are linked to their sounds before the syntax check, and the error counts of
            // all groups are summed.
            errors += group.CheckSyntax({});
        }
        return errors;
    }

    TProjectTW::ChipMap chips;
    Sounds sounds;
    TProjectTW project;
    std::vector<std::string> texts;
};

void SetPerSentence(benchmark::State& state)
{
    // An iteration-invariant rate of 2,000 sentences, inverted, so the reported value is time per
    // sentence.
    state.counters["sentence"] = benchmark::Counter(kSentences, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Parse(benchmark::State& state)
{
    BenchProject bench;
    for (auto _ : state)
        bench.Parse();
    SetPerSentence(state);
}

void BM_ParseAndCheck(benchmark::State& state)
{
    BenchProject bench;
    for (auto _ : state) {
        if (bench.ParseAndCheck() != 0)
            state.SkipWithError("the sentences did not pass their check");
    }
    SetPerSentence(state);
}

void BM_WriteCodeWords(benchmark::State& state)
{
    BenchProject bench;
    // Parsed and checked once, untimed, so the loop times only WriteToROM.
    bench.ParseAndCheck();
    TMemoryStream image;
    for (auto _ : state) {
        // Each pass starts from an empty image and two zero counters, which WriteToROM receives by
        // reference through every group.
        image.SetSize64(0);
        std::int32_t a = 0;
        std::int32_t b = 0;
        for (int i = 0; i < bench.Trigger().Count(); ++i)
            bench.Trigger().GetGroup(i)->WriteToROM(image, a, b);
        benchmark::DoNotOptimize(image.Bytes().data());
    }
    // The size left after the last pass is the output length of one pass.
    state.SetBytesProcessed(state.iterations() * image.GetSize());
    SetPerSentence(state);
}

} // namespace

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCodeWords)->Unit(benchmark::kMillisecond);
