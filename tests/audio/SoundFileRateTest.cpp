/*
 * Checks that the rate is read from the header of mono and stereo WAVE files and of MPEG frames. A
 * text file, a file cut off after "RIFF" and a missing file all give 0 instead of failing.
 */
#include "audio/SoundFileRate.h"
#include "tests/support/Mp3Bytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace twtest;

TEST(SoundFileRate, ReadsTheRateOfWaveAndMp3Headers)
{
    const TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t rate;
    } cases[] = {
        {"mono.wav", MonoWave16(44100, std::vector<std::int16_t>(100, 7)), 44100},
        {"stereo.wav", RiffWave({FmtChunk(22050, 2, 16), Chunk("data", Samples16(std::vector<std::int16_t>(64, 1)))}), 22050},
        {"mpeg1.mp3", Mp3Frames(Mp3Header{}, 417, 20), 44100},
        {"notes.txt", "not a sound", 0},
        {"cut.wav", "RIFF", 0},
    };
    for (const auto& c : cases) {
        WriteFileBytes(dir.Path() / c.name, c.bytes);
        // Each case is written under its own name in one folder.
        EXPECT_EQ(SoundFileRate((dir.Path() / c.name).string()), c.rate) << c.name;
    }
    EXPECT_EQ(SoundFileRate((dir.Path() / "missing.wav").string()), 0);
}

} // namespace
