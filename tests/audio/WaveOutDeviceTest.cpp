/*
 * Drives real threaded wave-out devices (ALSA on its "null" PCM and the silent device) through
 * TWaveOutPlayer, one fresh device per case. The test thread takes each report from TEventQueue
 * and hands it back with PlayMessage; PlayToClose repeats this until the player says it is closed.
 * The cases check that a whole sound plays and the device reopens, that a stop returns every
 * queued buffer before the close, that destroying a playing player still posts every report, and
 * that ALSA without a usable PCM falls back to the null device with a beep.
 */
#include "audio/AlsaWaveOut.h"
#include "audio/NullWaveOut.h"
#include "audio/SilentWaveOut.h"
#include "audio/WaveOutPlayer.h"
#include "tests/audio/WaveOutTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace twtest;

namespace {

using Msg = TWaveOutMessage;

// A label for failure messages, a factory so each loop pass gets a new device, and the rate handed
// to open.
struct DeviceCase {
    std::string name;
    std::function<std::unique_ptr<IWaveOutDevice>()> make;
    int rate;
};

// ALSA's "null" PCM takes samples as fast as they come, so the ALSA path runs without a card.
std::vector<DeviceCase> ThreadedDevices()
{
    auto alsaNull = [] { return std::make_unique<TAlsaWaveOut>("null"); };
    auto silent = [] { return std::make_unique<TSilentWaveOut>(); };
    return {
        {"alsa null 10000", alsaNull, 10000},
        {"alsa null 15625", alsaNull, 15625},
        {"alsa null 23437", alsaNull, 23437},
        {"silent 48000", silent, 48000},
    };
}

// Every write comes back done once, the open report comes first and the close report last.
void ExpectWellOrdered(const std::vector<TWaveOutEvent>& events, const TSound& sound, const std::string& name)
{
    // ASSERT rather than EXPECT, so front() and back() below are never called on an empty vector.
    ASSERT_GE(events.size(), 2u) << name;
    EXPECT_EQ(events.front().message, Msg::MM_WOM_OPEN) << name;
    EXPECT_EQ(events.back().message, Msg::MM_WOM_CLOSE) << name;
    EXPECT_EQ(Count(events, Msg::MM_WOM_OPEN), 1) << name;
    EXPECT_EQ(Count(events, Msg::MM_WOM_CLOSE), 1) << name;
    // Each fill of the sound becomes one written buffer, so the done reports must match the fill
    // count exactly.
    EXPECT_EQ(Count(events, Msg::MM_WOM_DONE), sound.fills) << name;
}

} // namespace

TEST(WaveOutDevice, ThreadedDevicesPlayTheWholeSoundThenClose)
{
    for (const DeviceCase& c : ThreadedDevices()) {
        std::unique_ptr<IWaveOutDevice> device = c.make();
        TBeepCounter beep;
        TEventQueue queue;
        TWaveOutPlayer player(*device, nullptr, beep);
        // With 128-byte buffers of 16-bit samples (64 samples each), 645 samples make 10 full
        // buffers and one of 5, hence 11 fills below.
        TSound sound(10 * 64 + 5);
        ASSERT_TRUE(Open(player, queue, sound, c.rate, 128)) << c.name;
        const std::vector<TWaveOutEvent> events = PlayToClose(player, queue);

        ExpectWellOrdered(events, sound, c.name);
        EXPECT_EQ(sound.fills, 11) << c.name;
        EXPECT_EQ(sound.position, sound.data.size()) << c.name;
        // No beep means the device opened itself and no fallback was needed.
        EXPECT_EQ(beep.beeps, 0) << c.name;
        // A one-sample sound checks that the close report left the player ready for another open.
        TSound again(1);
        EXPECT_TRUE(Open(player, queue, again, c.rate, 128)) << c.name << ": the device opens again";
        ExpectWellOrdered(PlayToClose(player, queue), again, c.name);
    }
}

TEST(WaveOutDevice, StopReturnsEveryQueuedBufferThenCloses)
{
    for (const DeviceCase& c : ThreadedDevices()) {
        std::unique_ptr<IWaveOutDevice> device = c.make();
        TBeepCounter beep;
        TEventQueue queue;
        TWaveOutPlayer player(*device, nullptr, beep);
        // A million samples cannot run out within four reports, so the stop, not the sound's end,
        // ends playing.
        TSound sound(1000000);
        ASSERT_TRUE(Open(player, queue, sound, c.rate, 128)) << c.name;
        std::vector<TWaveOutEvent> events;
        // The first four reports are handed over by hand so buffers are in flight when the stop
        // comes.
        for (int i = 0; i < 4; ++i) {
            events.push_back(*queue.Next());
            player.PlayMessage(events.back());
        }
        player.PlayStop();
        const std::vector<TWaveOutEvent> rest = PlayToClose(player, queue);
        events.insert(events.end(), rest.begin(), rest.end());

        ExpectWellOrdered(events, sound, c.name);
        // Nothing may trail the close report in the queue.
        EXPECT_EQ(queue.Pending(), 0u) << c.name;
    }
}

TEST(WaveOutDevice, DestroyedWhilePlayingStillReportsEveryBuffer)
{
    TBeepCounter beep;
    TEventQueue queue;
    TSound sound(1000000);
    {
        TSilentWaveOut device;
        TWaveOutPlayer player(device, nullptr, beep);
        ASSERT_TRUE(Open(player, queue, sound, 8000, 128));
        // Only the open report is handled, which writes buffers and leaves them playing.
        player.PlayMessage(*queue.Next());
    }
    // The open report was already taken from the queue above, so it is put back at the front for
    // the order check.
    std::vector<TWaveOutEvent> events = {{Msg::MM_WOM_OPEN}};
    // Pending() does not wait, so every report must already be posted once destruction returns.
    while (queue.Pending() > 0)
        events.push_back(*queue.Next());
    ExpectWellOrdered(events, sound, "silent");
}

TEST(WaveOutDevice, AlsaWithoutACardFallsBackWithABeep)
{
    // "default" opens only where there is a sound card or server; either way the sound ends.
    for (const char* pcm : {"tonewright-no-such-pcm", "default"}) {
        // The made-up PCM name can never open; "default" may or may not.
        TAlsaWaveOut alsa(pcm);
        TNullWaveOut fallback;
        TBeepCounter beep;
        TEventQueue queue;
        TWaveOutPlayer player(alsa, &fallback, beep);
        TSound sound(300);
        ASSERT_TRUE(Open(player, queue, sound, 23437, 2048)) << pcm;
        const std::vector<TWaveOutEvent> events = PlayToClose(player, queue);

        ASSERT_FALSE(events.empty()) << pcm;
        EXPECT_EQ(events.back().message, Msg::MM_WOM_CLOSE) << pcm;
        // The fallback received samples exactly when a beep announced the fallback.
        EXPECT_EQ(fallback.Written().empty(), beep.beeps == 0) << pcm;
        if (std::string(pcm) != "default") {
            EXPECT_EQ(beep.beeps, 1) << pcm;
        }
    }
}
