/*
 * Drives the play window against a null wave device and a table of fake sounds, and checks the
 * console lines and their colours, the buffers written to the device, its sample rate and the play
 * and stop buttons. Player builds one window per case from a sentence text; PlayThrough shows it
 * and waits until play is enabled again, which marks the end of playback. Loop cases instead wait
 * on console lines or written buffers, then press stop.
 */
#include "tests/ui/ConsoleLines.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/PlayForm.h"

#include "audio/NullWaveOut.h"
#include "project/Twgroup.h"
#include "project/Twstep.h"

#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Sounds by voice name; a name it does not hold is not in the table.
class FakeSounds : public IPlaySoundSource {
public:
    // Looks the step's voice name up as the exact map key; a miss returns false and leaves the
    // sound untouched.
    bool FindSound(TTwStep& step, TPlaySound& sound) override
    {
        const auto found = Sounds.find(step.GetVoiceName());
        if (found == Sounds.end())
            return false;
        sound = found->second;
        return true;
    }

    std::map<std::string, TPlaySound> Sounds;
};

// A rising ramp of the given length, so that every sample tells where it came from.
TPlaySound Ramp(std::uint32_t rate, int count)
{
    TPlaySound sound{rate, std::vector<std::int16_t>(static_cast<size_t>(count))};
    // Samples run 1, 2, 3 and so on, so each written buffer can be compared with a slice of the
    // sound.
    std::iota(sound.Samples.begin(), sound.Samples.end(), std::int16_t{1});
    return sound;
}

struct Player {
    // Members are built in declaration order, so the device and sound table already exist when the
    // form receives them; refuseOpen makes the null device fail to open.
    explicit Player(const std::string& text, bool refuseOpen = false) : device(refuseOpen), form(device, sounds)
    {
        sentence.SetText(text);
        form.SetSentence(&sentence);
    }

    // Shows the window and waits until nothing plays any more.
    void PlayThrough()
    {
        form.show();
        // Waiting up to 5 s for play to be enabled again is how these tests wait for the end of
        // playback.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.btnPlay->isEnabled(); }, 5000));
    }

    UiTestSandbox sandbox;
    FakeSounds sounds;
    TNullWaveOut device;
    TTwGroup sentence;
    TPlayForm form;
};

bool AllZero(const std::vector<std::int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
}

} // namespace

TEST(PlayForm, PlaysSoundThenSilenceInOrderAndLogsEachStep)
{
    // A 1600-sample sound at 16000 Hz, then half a second of silence, then the end.
    Player p("<play: a.wav> <mute: 0.5> <end>");
    p.sounds.Sounds["a.wav"] = Ramp(16000, 1600);
    p.PlayThrough();

    const QStringList expected = {"=> step1: <play:a.wav> ", "        play rate = 16000 Hz ", "=> step2: <Mute>", "=> step3: <End>"};
    EXPECT_EQ(ConsoleLines(*p.form.Con), expected);
    const TColor colours[] = {clBlue, clTeal, clBlue, clBlue};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ConsoleLineColour(*p.form.Con, i), colours[i]) << i;

    const auto& written = p.device.Written();
    // Seven buffers: two for the sound and five for the mute.
    ASSERT_EQ(written.size(), 7u);
    const TPlaySound& sound = p.sounds.Sounds["a.wav"];
    // The sound in two buffers of 1024 samples, the rest of the second one silent.
    EXPECT_EQ(written[0].samples, std::vector<std::int16_t>(sound.Samples.begin(), sound.Samples.begin() + 1024));
    std::vector<std::int16_t> tail(sound.Samples.begin() + 1024, sound.Samples.end());
    // 1600 - 1024 = 576 samples of ramp, padded with zeros to a full block of 1024.
    tail.resize(1024, 0);
    EXPECT_EQ(written[1].samples, tail);
    // 5000 samples of silence at 10000 Hz: five buffers of 1024.
    for (size_t i = 2; i < written.size(); ++i) {
        EXPECT_EQ(written[i].samples.size(), 1024u);
        EXPECT_TRUE(AllZero(written[i].samples));
    }
    // The device's last rate is the mute's 10000 Hz, not the sound's 16000.
    EXPECT_EQ(p.device.SampleRate(), 10000);
    EXPECT_FALSE(p.form.btnStop->isEnabled());
}

TEST(PlayForm, BufferSizeFollowsTheRate)
{
    const struct {
        std::uint32_t Rate;
        size_t Block;
    } cases[] = {{16000, 1024}, {22050, 1024}, {22051, 2048}, {44100, 2048}};
    for (const auto& c : cases) {
        Player p("<play: a.wav>");
        p.sounds.Sounds["a.wav"] = Ramp(c.Rate, 100);
        p.PlayThrough();
        ASSERT_FALSE(p.device.Written().empty());
        EXPECT_EQ(p.device.Written().front().samples.size(), c.Block) << c.Rate;
        EXPECT_EQ(p.device.SampleRate(), static_cast<int>(c.Rate));
    }
}

TEST(PlayForm, MissingPiecesAreLoggedInRedAndPlayingGoesOn)
{
    // An unmatched loop end is reported as a missing command and gone.wav as not found, both in
    // red, yet a.wav still plays afterwards.
    Player p("<loop.end> <play: gone.wav> <play: a.wav>");
    p.sounds.Sounds["a.wav"] = Ramp(16000, 10);
    p.PlayThrough();
    const QStringList expected = {
        "step1: <Loop.Begin> command not found !", "=> step2: <play:gone.wav> ", "step2: gone.wav not found !",
        "=> step3: <play:a.wav> ", "        play rate = 16000 Hz ", "=> step4: <End>",
    };
    EXPECT_EQ(ConsoleLines(*p.form.Con), expected);
    EXPECT_EQ(ConsoleLineColour(*p.form.Con, 0), clRed);
    EXPECT_EQ(ConsoleLineColour(*p.form.Con, 2), clRed);
    EXPECT_EQ(p.device.Written().size(), 2u);
}

TEST(PlayForm, SilentLoopKeepsTheWindowResponsiveUntilStop)
{
    // A loop whose only sound is missing writes nothing to the device, so the test waits on
    // console lines: four lines per pass, so 12 lines mean three passes.
    Player p("<loop.begin> <play: gone.wav> <loop.end> <end>");
    p.form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.form.Con->LineCount() >= 12; }, 5000));
    EXPECT_EQ(ConsoleLines(*p.form.Con).mid(0, 4),
              (QStringList{"=> step1: <Loop.Begin>", "=> step2: <play:gone.wav> ", "step2: gone.wav not found !", "=> step3: <Loop.End>"}));
    QTest::mouseClick(p.form.btnStop, Qt::LeftButton);
    EXPECT_TRUE(p.form.btnPlay->isEnabled());
    EXPECT_FALSE(p.form.Timer->isActive());
    const int lines = p.form.Con->LineCount();
    // A 30 ms wait after stop adds no lines, so the loop has really stopped and not just the
    // buttons.
    QTest::qWait(30);
    EXPECT_EQ(p.form.Con->LineCount(), lines);
}

TEST(PlayForm, LoopWithSoundRepeatsUntilStop)
{
    Player p("<loop.begin> <play: a.wav> <loop.end>");
    p.sounds.Sounds["a.wav"] = Ramp(16000, 10);
    p.form.show();
    // The ten-sample sound takes two buffers per pass, as in the test above, so six buffers mean
    // three passes of the loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.device.Written().size() >= 6; }, 5000));
    QTest::mouseClick(p.form.btnStop, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.form.btnPlay->isEnabled(); }, 5000));
    EXPECT_FALSE(p.form.btnStop->isEnabled());
}

TEST(PlayForm, NothingToPlayOrNoDeviceEnablesPlayAgain)
{
    // Zero samples, a device that will not open, a mute on a refusing device and a zero-length
    // mute: each must end with stop disabled and no buffer written.
    const struct {
        const char* Text;
        bool Refuses;
        int Samples;
        const char* LastLine;
    } cases[] = {
        {"<play: a.wav> <end>", false, 0, "        play rate = 16000 Hz "},
        {"<play: a.wav> <end>", true, 100, "[X] the sound device could not be opened ! "},
        {"<mute: 0.5> <end>", true, 0, "[X] play mute error #1024 ! "},
        {"<mute: 0> <end>", false, 0, "step1: invalid mute length <mute:0>  !"},
    };
    for (const auto& c : cases) {
        Player p(c.Text, c.Refuses);
        p.sounds.Sounds["a.wav"] = Ramp(16000, c.Samples);
        p.PlayThrough();
        EXPECT_EQ(ConsoleLines(*p.form.Con).last(), c.LastLine) << c.Text;
        EXPECT_FALSE(p.form.btnStop->isEnabled()) << c.Text;
        EXPECT_TRUE(p.device.Written().empty()) << c.Text;
    }
}

TEST(PlayForm, EscapeClosesAndStopsTheSound)
{
    Player p("<play: a.wav> <end>");
    // 960000 samples at 16000 Hz last a minute; at 1024 per block that is 937.5, so 938 buffers,
    // and fewer written shows Escape cut the sound short.
    p.sounds.Sounds["a.wav"] = Ramp(16000, 960000);
    p.form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.device.Written().empty(); }, 5000));
    // Escape hides the window at once; playback then winds down until play is enabled again.
    QTest::keyClick(&p.form, Qt::Key_Escape);
    EXPECT_FALSE(p.form.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.form.btnPlay->isEnabled(); }, 5000));
    EXPECT_LT(p.device.Written().size(), 938u);
}
