/*
 * Checks TWaveOutPlayer against TNullWaveOut, whose Written() records each buffer index and its
 * samples, all driven in the test thread. Every report the player posts is taken from TEventQueue
 * and handed back with PlayMessage, which returns true once the player is closed. The cases cover
 * double buffering with buffers 0 and 1 in turn, silence after the sound's last sample, refusal
 * and fallback with beeps, bad formats, stops at several points, an open made before the previous
 * close report, and a fill callback that throws.
 */
#include "audio/NullWaveOut.h"
#include "audio/WaveOutPlayer.h"
#include "tests/audio/WaveOutTestSupport.h"

#include <gtest/gtest.h>

using namespace twtest;

namespace {

using Msg = TWaveOutMessage;

// Reduces reports to their kinds so a whole sequence compares against one vector.
std::vector<Msg> Messages(const std::vector<TWaveOutEvent>& events)
{
    std::vector<Msg> messages;
    for (const TWaveOutEvent& event : events)
        messages.push_back(event.message);
    return messages;
}

// Joins the samples of every written buffer in write order, giving the stream as the device got
// it.
std::vector<std::int16_t> Played(const TNullWaveOut& device)
{
    std::vector<std::int16_t> played;
    for (const TNullWaveOut::TWrittenBuffer& written : device.Written())
        played.insert(played.end(), written.samples.begin(), written.samples.end());
    return played;
}

// Members are built in declaration order, so device and beep exist before the player that is built
// from them.
struct Player {
    TNullWaveOut device;
    TBeepCounter beep;
    TEventQueue queue;
    TWaveOutPlayer player{device, nullptr, beep};
};

} // namespace

TEST(WaveOutPlayer, ShortSoundPlaysBothBuffersAndTheFirstDoneCloses)
{
    Player p;
    TSound sound(100);
    ASSERT_TRUE(Open(p.player, p.queue, sound, 16000, 2048));
    // Open only queues the open report; the first fill waits for that report to be handled.
    EXPECT_EQ(sound.fills, 0) << "nothing plays before the open report";

    // Handling the open report fills both buffers: 100 samples plus silence with last set, then
    // 1024 zeros. The player is not yet closed, so false.
    EXPECT_FALSE(p.player.PlayMessage(*p.queue.Next()));
    EXPECT_EQ(sound.fills, 2);
    ASSERT_EQ(p.device.Written().size(), 2u);
    EXPECT_EQ(p.device.Written()[0].buffer, 0);
    EXPECT_EQ(p.device.Written()[1].buffer, 1);
    EXPECT_EQ(p.device.Written()[1].samples, std::vector<std::int16_t>(1024, 0));
    EXPECT_EQ(p.device.SampleRate(), 16000);

    const std::vector<TWaveOutEvent> rest = PlayToClose(p.player, p.queue);
    EXPECT_EQ(Messages(rest), (std::vector{Msg::MM_WOM_DONE, Msg::MM_WOM_DONE, Msg::MM_WOM_CLOSE}));
    // Because last was already set, the first done report closes instead of asking for more.
    EXPECT_EQ(sound.fills, 2) << "the first done report closes";
    EXPECT_EQ(p.queue.Pending(), 0u);
    EXPECT_EQ(p.beep.beeps, 0);

    TSound again(10);
    EXPECT_TRUE(Open(p.player, p.queue, again, 16000, 2048));
}

TEST(WaveOutPlayer, PlaysEverySampleOnceInOrderThenSilence)
{
    const int bufferSamples = 64;
    for (std::size_t length : {1, 63, 64, 65, 128, 129, 1000}) {
        Player p;
        TSound sound(length);
        ASSERT_TRUE(Open(p.player, p.queue, sound, 10000, bufferSamples * 2));
        const std::vector<TWaveOutEvent> events = PlayToClose(p.player, p.queue);

        // One buffer per 64 samples rounded up, but never fewer than two since both are filled at
        // open: 1 gives 2, 65 gives 2, 129 gives 3, 1000 gives 16.
        const std::size_t buffers = std::max<std::size_t>((length + bufferSamples - 1) / bufferSamples, 2);
        ASSERT_EQ(p.device.Written().size(), buffers) << length;
        for (std::size_t i = 0; i < buffers; ++i)
            EXPECT_EQ(p.device.Written()[i].buffer, static_cast<int>(i % 2)) << length;
        std::vector<std::int16_t> expected = sound.data;
        // The expected stream is the sound padded with zeros to whole buffers.
        expected.resize(buffers * bufferSamples, 0);
        EXPECT_EQ(Played(p.device), expected) << length;
        // One fill per written buffer; no fill is wasted or repeated.
        EXPECT_EQ(sound.fills, static_cast<int>(buffers)) << length;
        EXPECT_EQ(events.back().message, Msg::MM_WOM_CLOSE) << length;
    }
}

TEST(WaveOutPlayer, RefusedDeviceBeepsAndFallsBack)
{
    enum Fallback { None, Takes, Refuses };
    struct Case {
        bool deviceRefuses;
        Fallback fallback;
        bool opened;
        int beeps;
    };
    // Each row: whether the main device refuses, which fallback is given, whether Open succeeds,
    // and how many beeps follow.
    const Case cases[] = {
        {false, Takes, true, 0},
        {true, None, false, 1},
        {true, Takes, true, 1},
        {true, Refuses, false, 1},
    };
    for (const Case& c : cases) {
        TNullWaveOut device(c.deviceRefuses);
        TNullWaveOut fallback(c.fallback == Refuses);
        TBeepCounter beep;
        TEventQueue queue;
        TWaveOutPlayer player(device, c.fallback == None ? nullptr : &fallback, beep);
        TSound sound(500);
        // The row's index, used as its label in failure messages.
        const int line = static_cast<int>(&c - cases);

        ASSERT_EQ(Open(player, queue, sound, 11025, 256), c.opened) << line;
        EXPECT_EQ(beep.beeps, c.beeps) << line;
        if (!c.opened) {
            EXPECT_EQ(queue.Pending(), 0u) << line;
            // An unopened player treats a stray open report as closed and asks for no samples.
            EXPECT_TRUE(player.PlayMessage({Msg::MM_WOM_OPEN})) << line;
            EXPECT_EQ(sound.fills, 0) << line;
            EXPECT_FALSE(Open(player, queue, sound, 11025, 256)) << line;
            // A second refused open beeps again, making two, which shows the first refusal kept
            // nothing open.
            EXPECT_EQ(beep.beeps, 2) << line << ": the refused open left nothing open behind";
            continue;
        }
        PlayToClose(player, queue);
        // The device that actually played; the other must have received nothing.
        const TNullWaveOut& played = c.deviceRefuses ? fallback : device;
        const std::vector<std::int16_t> samples = Played(played);
        // Only the first 500 samples carry the sound; the rest is silence padding the last buffer.
        EXPECT_EQ(std::vector(samples.begin(), samples.begin() + 500), sound.data) << line;
        EXPECT_EQ(played.SampleRate(), 11025) << line;
        EXPECT_TRUE((c.deviceRefuses ? device : fallback).Written().empty()) << line;
    }
}

TEST(WaveOutPlayer, BadFormatIsRefusedWithABeep)
{
    struct Case {
        int rate;
        int bufferBytes;
    };
    // Rates of zero or below, buffer sizes of zero or below, and an odd byte count, which is no
    // whole number of 16-bit samples.
    for (const Case& c : {Case{0, 2048}, Case{-8000, 2048}, Case{16000, 0}, Case{16000, -2}, Case{16000, 2047}}) {
        Player p;
        TSound sound(10);
        EXPECT_FALSE(Open(p.player, p.queue, sound, c.rate, c.bufferBytes)) << c.rate << " " << c.bufferBytes;
        EXPECT_EQ(p.beep.beeps, 1);
        // Refused before the device is opened, so no report is posted.
        EXPECT_EQ(p.queue.Pending(), 0u) << "the device was not opened";
    }
}

TEST(WaveOutPlayer, StopCutsTheSoundAndTheCloseReportFrees)
{
    struct Case {
        const char* when;
        int reportsBeforeStop;
        std::size_t length;
    };
    // Stop before any report (no fill yet), after three reports mid-sound, and after one report
    // when 10 samples already set last.
    const Case cases[] = {
        {"before the open report", 0, 100000},
        {"while playing", 3, 100000},
        {"after last was set", 1, 10},
    };
    for (const Case& c : cases) {
        Player p;
        TSound sound(c.length);
        ASSERT_TRUE(Open(p.player, p.queue, sound, 22050, 2048));
        for (int i = 0; i < c.reportsBeforeStop; ++i)
            EXPECT_FALSE(p.player.PlayMessage(*p.queue.Next())) << c.when;
        const int fills = sound.fills;

        p.player.PlayStop();
        const std::vector<TWaveOutEvent> rest = PlayToClose(p.player, p.queue);
        // Stop ends the filling; any buffers still out come back without a refill.
        EXPECT_EQ(sound.fills, fills) << c.when << ": no sample is asked for after the stop";
        ASSERT_FALSE(rest.empty()) << c.when;
        EXPECT_EQ(rest.back().message, Msg::MM_WOM_CLOSE) << c.when;
        EXPECT_EQ(p.queue.Pending(), 0u) << c.when;

        // A second stop after the close posts nothing.
        p.player.PlayStop();
        EXPECT_EQ(p.queue.Pending(), 0u) << c.when << ": a closed player has nothing to stop";
        TSound again(5000);
        ASSERT_TRUE(Open(p.player, p.queue, again, 22050, 2048)) << c.when;
        PlayToClose(p.player, p.queue);
        EXPECT_EQ(again.position, again.data.size()) << c.when << ": the next sound plays whole";
    }
}

TEST(WaveOutPlayer, OpenWaitsForThePreviousCloseReport)
{
    Player p;
    TSound first(100000);
    ASSERT_TRUE(Open(p.player, p.queue, first, 16000, 2048));
    p.player.PlayMessage(*p.queue.Next());
    p.player.PlayStop();

    TSound second(100);
    // Refused while the previous close report is still unhandled, and without a beep, unlike a
    // device refusal.
    EXPECT_FALSE(Open(p.player, p.queue, second, 16000, 2048));
    EXPECT_EQ(p.beep.beeps, 0);
    PlayToClose(p.player, p.queue);
    // The refused open never called the second sound's callback.
    EXPECT_EQ(second.fills, 0);
    EXPECT_TRUE(Open(p.player, p.queue, second, 16000, 2048));
}

TEST(WaveOutPlayer, ThrowingCallbackStopsTheSound)
{
    Player p;
    TSound sound(100000);
    ASSERT_TRUE(Open(p.player, p.queue, sound, 16000, 2048));
    // Set after Open so the open itself succeeds; the first fill, when the open report is handled,
    // throws through PlayMessage.
    sound.throwOnFill = true;
    EXPECT_THROW(p.player.PlayMessage(*p.queue.Next()), std::runtime_error);

    const std::vector<TWaveOutEvent> rest = PlayToClose(p.player, p.queue);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back().message, Msg::MM_WOM_CLOSE);
    // Only the throwing fill was asked for; afterwards the player still posts its close report.
    EXPECT_EQ(sound.fills, 1);
}
