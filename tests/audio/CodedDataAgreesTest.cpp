// The sound list's setters on one entry, through the table, its encoding thread and the real
// outside programs: however the jobs fall, the entry settles encoded with coded data at the play
// rate it shows, the sample count of its sound at that rate and the duration of its sound.
#include "tests/audio/CodedSound.h"
#include "tests/audio/SectionModelRig.h"

#include "core/Treestream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// How the steps meet the thread's jobs.
enum class TPace {
    // Each step after the jobs of the one before have ended.
    Settled,
    // Each step as soon as a job of the entry has begun.
    MidJob,
    // All steps at once.
    AtOnce,
};

struct TSetterCase {
    const char* sound;
    std::vector<std::string> steps;
    // The play rate the entry ends with; 0 where the MP3 encoder chooses it for the bit rate.
    std::int32_t playRate;
    // The bit rate the entry ends with, shown and in its frames; 0 where not checked.
    std::int32_t bitRate = 0;

    friend void PrintTo(const TSetterCase& c, std::ostream* out)
    {
        *out << c.sound;
        for (const auto& step : c.steps)
            *out << ", " << step;
    }
};

const twtest::TSoundKind& Kind(const std::string& name)
{
    const auto& kinds = twtest::SoundKinds();
    return *std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.name == name; });
}

class CodedDataAgrees : public ::testing::TestWithParam<TSetterCase> {
protected:
    void Run(TPace pace)
    {
        twtest::TSectionModelRig rig;
        const std::string source = Kind(GetParam().sound).write(rig.files.Path());
        if (source.empty())
            GTEST_SKIP() << "lame is not installed";
        ASSERT_TRUE(rig.table.AddSection(source, 0, 0, enc::SBC, 4));
        TTwSection& section = *rig.table.GetSection(0);
        ASSERT_TRUE(rig.Settle());
        for (const auto& step : GetParam().steps) {
            rig.Apply(section, step);
            if (pace == TPace::Settled) {
                ASSERT_TRUE(rig.Settle());
            } else if (pace == TPace::MidJob) {
                ASSERT_TRUE(rig.gui.PumpUntil([&] { return rig.thread.CurrentSection() == &section || !rig.thread.IsBusy(); }));
            }
        }
        ASSERT_TRUE(rig.Settle());
        ASSERT_EQ(section.State, sectionstate::Encoded) << section.ErrorText.Get();
        EXPECT_EQ(twtest::Disagreement(section), "");
        if (GetParam().playRate != 0) {
            EXPECT_EQ(section.PlayRate, GetParam().playRate);
        }
        if (GetParam().bitRate != 0) {
            EXPECT_EQ(section.BitRate, GetParam().bitRate);
        }
    }
};

TEST_P(CodedDataAgrees, StepByStep)
{
    Run(TPace::Settled);
}

TEST_P(CodedDataAgrees, EachStepDuringAJob)
{
    Run(TPace::MidJob);
}

TEST_P(CodedDataAgrees, AllStepsAtOnce)
{
    Run(TPace::AtOnce);
}

// Every entry starts as SBC at its own rate.
INSTANTIATE_TEST_SUITE_P(Setters, CodedDataAgrees, ::testing::Values(
    // A play rate set on an MP3 entry is the rate of the coded MP3.
    TSetterCase{"wave16k", {"MP3 decoder", "play rate 22050"}, 22050},
    TSetterCase{"float16k", {"MP3 decoder", "play rate 22050"}, 22050},
    TSetterCase{"stereo16k", {"MP3 decoder", "play rate 22050"}, 22050},
    TSetterCase{"alaw8k", {"MP3 decoder", "play rate 16000"}, 16000},
    TSetterCase{"alaw8k", {"MP3 decoder", "play rate 22050"}, 22050},
    TSetterCase{"wave8k", {"MP3 decoder", "play rate 44100"}, 44100},
    TSetterCase{"wave8k", {"play rate 22050", "MP3 decoder", "bit rate 8000"}, 22050},
    TSetterCase{"alaw8k", {"play rate 44100", "MP3 decoder", "bit rate 32000"}, 44100},
    // Choosing MP3 again codes the entry at the encoder's default bit rate, which it then shows.
    TSetterCase{"wave16k", {"MP3 decoder", "MP3 decoder"}, 16000},
    // At the sound's own rate the encoder picks the rate for the bit rate: the wave follows.
    TSetterCase{"wave44k", {"MP3 decoder", "bit rate 32000"}, 0},
    // A decoder chosen for the entry codes its wave at the play rate.
    TSetterCase{"wave44k", {"MP3 decoder", "bit rate 32000", "PCM16 decoder"}, 0},
    TSetterCase{"wave44k", {"MP3 decoder", "bit rate 32000", "SBC decoder"}, 0},
    TSetterCase{"wave44k", {"MP3 decoder", "bit rate 32000", "AD4 decoder"}, 0},
    TSetterCase{"wave16k", {"MP3 decoder", "play rate 22050", "PCM16 decoder"}, 22050},
    TSetterCase{"alaw8k", {"MP3 decoder", "play rate 16000", "SBC decoder"}, 16000},
    TSetterCase{"mp3_16k", {"MP3 decoder", "play rate 8000", "PCM16 decoder"}, 8000},
    TSetterCase{"mp3_16k", {"MP3 decoder", "play rate 22050", "SBC decoder"}, 22050},
    TSetterCase{"mp3_44k", {"MP3 decoder", "bit rate 32000", "AD4 decoder"}, 0},
    // The last bit rate set holds, also when it is set while a job codes at the one before.
    TSetterCase{"wave16k", {"MP3 decoder", "bit rate 64000", "bit rate 96000"}, 16000, 96000},
    TSetterCase{"mp3_16k", {"MP3 decoder", "bit rate 64000", "bit rate 96000"}, 16000, 96000},
    TSetterCase{"wave16k", {"MP3 decoder", "play rate 22050", "bit rate 64000", "bit rate 32000"}, 22050, 32000},
    // The encoder's default, set again while a job codes at another rate, is the default.
    TSetterCase{"wave16k", {"MP3 decoder", "bit rate 64000", "MP3 decoder"}, 16000, 24000}));

// A play rate set on the table and saved before its job runs is in the saved tree, and the
// reopened table codes the sound at it.
TEST(SavedTable, HoldsAPlayRateWhoseJobStillWaits)
{
    twtest::TSectionModelRig rig;
    const std::string source = Kind("wave16k").write(rig.files.Path());
    const std::string projectFile = (rig.files.Path() / "p.twp").string();
    ASSERT_TRUE(rig.table.AddSection(source, 0, 0, enc::SBC, 4));
    ASSERT_TRUE(rig.Settle());
    rig.table.SetSuppress(true);
    rig.table.GetSection(0)->SetPlayRate(8000);
    TTreeStream node("BODY");
    ASSERT_TRUE(rig.table.SaveToTree(node, projectFile));
    const TTreeStream* files = node.FindChild("FILE");
    ASSERT_TRUE(files != nullptr && files->ChildCount() == 1);
    EXPECT_EQ(files->Child(0).GetInt("PlayRate", 0), 8000);

    rig.table.SetSuppress(false);
    ASSERT_TRUE(rig.table.LoadFromTree(node, projectFile)) << rig.table.LastMessage;
    ASSERT_TRUE(rig.Settle());
    TTwSection& reopened = *rig.table.GetSection(0);
    ASSERT_EQ(reopened.State, sectionstate::Encoded) << reopened.ErrorText.Get();
    EXPECT_EQ(reopened.PlayRate, 8000);
    EXPECT_EQ(twtest::ReadCodedSound(enc::SBC, twtest::CodedBytes(reopened))->rate, 8000);
    EXPECT_EQ(twtest::Disagreement(reopened), "");
}

} // namespace
