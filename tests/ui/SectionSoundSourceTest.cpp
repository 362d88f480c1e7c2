/*
 * Tests the sound source that finds a play step's sound in a section table. Table builds a real
 * section table on a temporary folder with stub context, project and encode queue, adds one
 * five-sample 16-bit WAVE at 16 kHz, and Find parses a one-step sentence and asks the source for
 * that step's sound. Each test sets the section's state and loaded wave by hand, since the queue
 * runs nothing.
 */
#include "ui/SectionSoundSource.h"

#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

namespace {

class Context : public ISoundContext {
public:
    TChipID GetChipId() const override { return 6101; }
    std::string GetMetaFolder() const override { return Folder; }
    std::string GetProgramFolder() const override { return Folder; }
    std::string Folder;
};

// Queued jobs leave the section pending and never run.
class Queue : public IEncodeQueue {
public:
    // Nothing is encoded, so the state a test sets by hand is the state the source sees.
    void Enqueue(TEncJobKind, TTwSection* section) override { section->State = sectionstate::Pending; }
};

class Project : public ISectionProject {
public:
    bool EvalDynamicFlag(std::string_view) const override { return false; }
    bool IsDecoderAvailable(std::string_view) const override { return true; }
    std::string GetBodyAlias() const override { return "N6A"; }
    std::string GetAppName() const override { return "Talker"; }
    std::optional<std::int32_t> GetAppInt(std::string_view) const override { return std::nullopt; }
    void GuiSync_DsChanged(std::string_view) override {}
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override { return std::nullopt; }
    std::vector<TSoundRef> CollectVoiceRefs() override { return {}; }
};

struct Table {
    Table()
    {
        context.Folder = dir.Path().string() + "/";
        wavePath = (dir / "a.wav").string();
        twtest::WriteFileBytes(wavePath, twtest::RiffWave({twtest::FmtChunk(16000, 1, 16), twtest::Chunk("data", twtest::Samples16(samples))}));
        EXPECT_TRUE(table.AddSection(wavePath, 16000, 0, enc::PCM16, 4));
    }

    TTwSection& Section() { return *table.GetSection(0); }

    bool Find(const std::string& sentence, TPlaySound& sound)
    {
        group.SetText(sentence);
        return source.FindSound(*group.GetStep(0), sound);
    }

    twtest::TempDir dir;
    Context context;
    Queue queue;
    TSectionTableMutex lock;
    Project project;
    // Built after context, queue, lock and project, which it takes by reference, and before the
    // source built on it.
    TTwSectionTable table{context, queue, lock, project};
    TSectionSoundSource source{table};
    std::string wavePath;
    std::vector<std::int16_t> samples{1, -2, 3, -4, 5};
    TTwGroup group;
};

} // namespace

TEST(SectionSoundSource, CopiesTheSourceWaveOfAnEntryAtRest)
{
    Table t;
    // With the entry Encoded and its source wave loaded, the source copies those samples and their
    // rate.
    t.Section().State = sectionstate::Encoded;
    ASSERT_TRUE(t.Section().SourceWave.LoadFromFile(t.wavePath, static_cast<int>(TPcmKind::PcmS16)));
    TPlaySound sound;
    // Found under the upper-case name, so the lookup ignores case; an unknown name is not found at
    // all.
    ASSERT_TRUE(t.Find("<play: A.WAV>", sound));
    EXPECT_EQ(sound.SampleRate, 16000u);
    EXPECT_EQ(sound.Samples, t.samples);
    EXPECT_FALSE(t.Find("<play: b.wav>", sound));
}

TEST(SectionSoundSource, PendingEntryOrMissingDecodedMp3HasNothingToPlay)
{
    Table t;
    // Not marked Encoded, the entry counts as pending: the step is still found but yields no
    // samples.
    ASSERT_TRUE(t.Section().SourceWave.LoadFromFile(t.wavePath, static_cast<int>(TPcmKind::PcmS16)));
    TPlaySound sound;
    ASSERT_TRUE(t.Find("<play: a.wav>", sound));
    EXPECT_TRUE(sound.Samples.empty());

    t.Section().State = sectionstate::Encoded;
    // With MP3 as the table's encoder and no decoded MP3 present, even an encoded entry gives
    // nothing to play.
    t.table.DefaultEncoder = enc::MP3;
    ASSERT_TRUE(t.Find("<play: a.wav>", sound));
    EXPECT_TRUE(sound.Samples.empty());
}
