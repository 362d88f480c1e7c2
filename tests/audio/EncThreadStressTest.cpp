// The GUI's edits of the sound file table while the encoding thread runs jobs: adding, deleting,
// replacing and collecting sources, play and bit rate changes, decoder choices, sorting, batch
// edits, saves under new paths and cancels in a fixed random order, with encoders that return at once and with the real
// N6SBC, drovelsrc, mfrecode and lame. Meant for the ThreadSanitizer build too.
#include "audio/EncThread.h"
#include "audio/TwSectionTable.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"

#include "tests/audio/CodedSound.h"
#include "tests/audio/EncThreadTestSupport.h"
#include "tests/audio/SectionModelRig.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

namespace {

// A table whose new sections run fake jobs that return at once, or real ones.
class TStressTable : public TTwSectionTable {
public:
    TStressTable(ISoundContext& context, TEncThread& thread, ISectionProject& project, bool fakeJobs)
        : TTwSectionTable(context, thread, thread.TableLock(), project), context_(context), thread_(thread),
          fakeJobs_(fakeJobs)
    {
    }

    TVellComponent* NewItem() override
    {
        if (fakeJobs_)
            return new twtest::TFakeJobSection(nullptr, context_, thread_);
        return TTwSectionTable::NewItem();
    }

private:
    ISoundContext& context_;
    TEncThread& thread_;
    const bool fakeJobs_;
};

// The fake context with the work folder of a project, which a save moves.
class TProjectContext : public twtest::TFakeSoundContext {
public:
    explicit TProjectContext(const TProjectTW& project) : project_(project) {}
    std::string GetMetaFolder() const override { return project_.MetaFolder(); }

private:
    const TProjectTW& project_;
};

struct TStressCase {
    const char* name;
    bool fakeJobs;
    int steps;
    unsigned seed;

    friend void PrintTo(const TStressCase& c, std::ostream* out) { *out << c.name; }
};

class EncThreadStress : public ::testing::TestWithParam<TStressCase> {
protected:
    EncThreadStress()
    {
        twtest::UseRealPrograms(context, files, programs);
        // The project as the program wires it: a save keeps the files that the thread works on.
        project.SetChipMap(&chips);
        project.ResetProject();
        project.SetBody("N6V73KT");
        project.SetWorkFileInUse([this](const std::string& path) { return thread.IsWorkFileInUse(path); });
        table.DefaultEncoder = enc::SBC;
        thread.SetSectionTable(&table);
        for (int i = 0; i < kFiles; ++i)
            paths.push_back(WriteSound(i));
        if (const std::string mp3 = twtest::WriteMp3(files.Path(), 16000, "32"); !mp3.empty())
            paths.push_back(mp3);
        // Every job that reaches the GUI names a section of the table, or was superseded.
        thread.OnEncoded = [this](TEncThread* sender) {
            while (const auto job = sender->TakeFinishedJob()) {
                ++finished;
                if (!job->superseded) {
                    EXPECT_GE(table.FindSection(job->section), 0);
                }
            }
        };
        thread.OnIdle = [this](TEncThread* sender) {
            sender->ClearBatch();
            ++idles;
        };
    }

    ~EncThreadStress() override
    {
        thread.Stop();
        project.SetWorkFileInUse({});
    }

    // A second of sound at a rate of its own.
    std::string WriteSound(int index) const
    {
        static constexpr std::uint32_t kSoundRates[] = {8000, 11025, 16000, 22050, 32000, 44100};
        const std::uint32_t rate = kSoundRates[index % 6];
        std::vector<std::int16_t> samples(rate);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(6000 * std::sin(0.05 * (index + 1) * static_cast<double>(i)));
        const auto path = files.Path() / ("sound" + std::to_string(index) + ".wav");
        twtest::WriteFileBytes(path, twtest::MonoWave16(rate, samples));
        return path.string();
    }

    TTwSection* Pick()
    {
        if (table.SectionCount() == 0)
            return nullptr;
        return table.GetSection(static_cast<int>(rng() % static_cast<unsigned>(table.SectionCount())));
    }

    // Deletes as the main window does: never the thread's current section.
    void DeleteOne()
    {
        TTwSection* section = Pick();
        if (section != nullptr && thread.ChangeUnlessCurrent(*section, [&] { table.DeleteSection(table.IndexOfSection(section)); }))
            lastBitRate.erase(section);
    }

    // Replaces the source as the main window does; false when refused.
    bool Replace(TTwSection& section, const std::string& path)
    {
        return thread.ChangeUnlessCurrent(section, [&] { section.SetSourceFile(path); });
    }

    // Replaces a source, often the one in work, now and then with a file that is not there.
    void ReplaceOne()
    {
        TTwSection* section = rng() % 2 == 0 ? thread.CurrentSection() : nullptr;
        section = section != nullptr ? section : Pick();
        if (section != nullptr)
            Replace(*section, rng() % 3 == 0 ? missing : paths[rng() % paths.size()]);
    }

    // Collects the sources as the main window does: the section in work keeps its source.
    void CollectAll()
    {
        const auto refused = table.ExportFiles(collected.Path().string(),
                                               std::bind_front(&TEncThread::ChangeUnlessCurrent, &thread));
        EXPECT_LE(refused.size(), 1U);
    }

    // Chooses a decoder as the sound list's commands do: on the selected entries, each queued for
    // encoding, or as the table's default.
    void ChooseDecoder()
    {
        static constexpr EncType kSelected[] = {enc::PCM16, enc::SBC, enc::AD4};
        static constexpr EncType kPrimary[] = {enc::MP3, enc::MP3, enc::SBC};
        std::vector<TTwSection*> selected;
        for (int i = 0; i < table.SectionCount(); ++i) {
            if (rng() % 2 == 0)
                selected.push_back(table.GetSection(i));
        }
        const bool chosen = rng() % 2 == 0;
        const EncType type = chosen ? kSelected[rng() % 3] : kPrimary[rng() % 3];
        table.SetDecoder(selected, type, chosen ? TDecoderScope::Selected : TDecoderScope::Primary);
        // Choosing MP3 sets the encoder's default bit rate on the selected entries.
        if (type == enc::MP3) {
            for (TTwSection* section : selected)
                lastBitRate.erase(section);
        }
    }

    // Sets a bit rate on an MP3 entry, as the encode parameters do, and remembers it.
    void SetBitRate()
    {
        static constexpr std::int32_t kBitRates[] = {8000, 32000, 64000, 128000};
        TTwSection* section = Pick();
        if (section == nullptr || section->Model != enc::MP3)
            return;
        const std::int32_t rate = kBitRates[rng() % 4];
        section->SetBitRate(rate);
        lastBitRate[section] = rate;
    }

    // Saves the project under a new path as the main window does: its work folder moves there.
    void SaveElsewhere()
    {
        const auto folder = saves.Path() / std::to_string(++saveCount);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(projectFile.SaveToFile((folder / "storm.twp").string())) << projectFile.LastError;
    }

    // Once the jobs have ended, no work file is left in a work folder the project has left.
    void ExpectLeftFoldersEmpty() const
    {
        const std::filesystem::path current = std::filesystem::path(project.MetaFolder()).parent_path();
        for (int i = 1; i <= saveCount; ++i) {
            const auto meta = saves.Path() / std::to_string(i) / "meta";
            if (meta == current || !std::filesystem::exists(meta))
                continue;
            for (const auto& entry : std::filesystem::directory_iterator(meta))
                ADD_FAILURE() << "left behind: " << entry.path();
        }
    }

    void Step()
    {
        static constexpr std::int32_t kRates[] = {8000, 12000, 16000, 22050};
        static constexpr const char* kKeys[] = {"filename", "play rate", "duration", "path"};
        switch (rng() % 13) {
        case 0:
        case 1:
            table.AddSection(paths[rng() % paths.size()], 0, 0, table.DefaultEncoder, static_cast<std::int32_t>(rng() % 5));
            break;
        case 2:
            DeleteOne();
            break;
        case 3:
            if (TTwSection* section = Pick())
                section->SetPlayRate(kRates[rng() % 4]);
            break;
        case 4:
            table.SortBy(kKeys[rng() % 4], rng() % 2 ? "ascending" : "descending");
            break;
        case 5:
            table.SetSuppress(true);
            table.RequeueAll();
            table.SetSuppress(false);
            break;
        case 6:
            ReplaceOne();
            break;
        case 7:
            CollectAll();
            break;
        case 8:
            ChooseDecoder();
            break;
        case 9:
            SetBitRate();
            break;
        case 10:
            SaveElsewhere();
            break;
        default:
            if (rng() % 4 == 0) {
                thread.Cancel();
                ASSERT_TRUE(gui.PumpUntil([this] { return !thread.IsCancelPending(); }));
            }
        }
    }

    void ExpectCodedDataAgrees()
    {
        if (GetParam().fakeJobs)
            return;
        for (int i = 0; i < table.SectionCount(); ++i) {
            TTwSection& section = *table.GetSection(i);
            if (section.State != sectionstate::Encoded)
                continue;
            EXPECT_EQ(twtest::Disagreement(section), "") << section.FileName.Get() << " as " << section.GetModelStr();
            ExpectLastBitRate(section);
        }
    }

    // A settled MP3 entry codes at the last bit rate the user set, where every MP3 sample rate
    // allows it: elsewhere a job may code at a rate the encoder allows and take that.
    void ExpectLastBitRate(const TTwSection& section) const
    {
        const auto last = lastBitRate.find(&section);
        if (section.Model != enc::MP3 || last == lastBitRate.end() || last->second < 32000 || last->second > 64000)
            return;
        EXPECT_EQ(section.BitRate, last->second) << section.FileName.Get();
    }

    static constexpr int kFiles = 6;
    twtest::TempDir files;
    twtest::TempDir programs;
    twtest::TempDir collected;
    twtest::TempDir config;
    twtest::ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().string()};
    twtest::TempDir saves;
    TProjectTW::ChipMap chips = twtest::TestChipMap();
    TProjectTW project;
    TProjectContext context{project};
    twtest::TManualDispatcher gui;
    twtest::TNoProject noProject;
    TEncThread thread{gui};
    TStressTable table{context, thread, noProject, GetParam().fakeJobs};
    TProjectFile projectFile{project, table};
    int saveCount = 0;
    std::vector<std::string> paths;
    // Replaced sources that are not there; collecting one points at a copy that is not there either.
    const std::string missing = (files.Path() / "gone.wav").string();
    // The last bit rate set on each entry, none once the encoder's default was set.
    std::map<const TTwSection*, std::int32_t> lastBitRate;
    std::minstd_rand rng{GetParam().seed};
    int finished = 0;
    int idles = 0;
};

// Once the thread is idle, every encoded section holds coded data that agrees with its settings;
// after every section is queued again, a section whose source is gone ends failed, the others
// encoded.
TEST_P(EncThreadStress, EditsWhileJobsRunEndWithEverySectionCoded)
{
    for (int i = 0; i < GetParam().steps; ++i) {
        Step();
        // Now and then several edits go by before the thread's events run.
        if (rng() % 3 == 0)
            gui.ProcessPending();
        // Real jobs take long: the edits spread over them.
        if (!GetParam().fakeJobs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(gui.PumpUntil([this] { return !thread.IsBusy(); }));
    ExpectCodedDataAgrees();
    table.RequeueAll();
    ASSERT_TRUE(gui.PumpUntil([this] { return !thread.IsBusy(); }));
    EXPECT_GT(finished, 0);
    for (int i = 0; i < table.SectionCount(); ++i) {
        TTwSection& section = *table.GetSection(i);
        if (!GetParam().fakeJobs && !std::filesystem::exists(section.SourcePath.Get())) {
            EXPECT_EQ(section.State, sectionstate::Failed) << section.FileName.Get();
            EXPECT_EQ(section.CodedData.GetSize(), 0) << section.FileName.Get();
            continue;
        }
        EXPECT_EQ(section.State, sectionstate::Encoded) << section.FileName.Get() << ": " << section.ErrorText.Get();
    }
    ExpectCodedDataAgrees();
    ExpectLeftFoldersEmpty();
}

// The source of the section in work is replaced, by turns with a present and a missing file, as
// soon as its job has begun: the replacement is refused and the job ends whole.
TEST_P(EncThreadStress, ReplacingTheSourceInWorkIsRefused)
{
    const auto settle = [this] { return gui.PumpUntil([this, before = idles] { return idles > before; }); };
    ASSERT_TRUE(table.AddSection(paths[0], 0, 0, enc::AD4, 4));
    TTwSection& section = *table.GetSection(0);
    ASSERT_TRUE(settle());
    for (int i = 0; i < 30; ++i) {
        section.Requeue();
        // The thread's event at the end of the job waits for this thread: the job stays current.
        while (thread.CurrentSection() != &section)
            std::this_thread::yield();
        EXPECT_FALSE(Replace(section, i % 2 == 0 ? paths[1] : missing)) << i;
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(section.SourcePath.Get(), paths[0]);
    EXPECT_EQ(section.State, sectionstate::Encoded) << section.ErrorText.Get();
}

INSTANTIATE_TEST_SUITE_P(Encoders, EncThreadStress,
                         ::testing::Values(TStressCase{"fake", true, 1000, 20261212}, TStressCase{"real", false, 150, 13},
                                           TStressCase{"real2", false, 150, 30}, TStressCase{"real3", false, 150, 34}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
