/*
 * Checks the MP3 scanner against generated frame streams and, where lame and sox are installed,
 * against one real encoder's file. Each scan rewrites the same file and reuses one scanner, so a
 * later scan can show what an earlier one left, as the VBR test does with the error text. The
 * cases trace frame lengths, payload totals (frame length minus the 4 header bytes), duration,
 * channel count, report lines with their hex offsets, and where the walk stops on tags, junk, free
 * format and rate changes.
 */
#include "audio/Mp3File.h"
#include "tests/support/Mp3Bytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace twtest;

const Mp3Header Mpeg1Joint{};
const Mp3Header Mpeg1Stereo{3, 1, 9, 0, false, 0};
const Mp3Header Mpeg2At64k{2, 1, 8, 0, false, 1};
const Mp3Header Mpeg25At8k{0, 1, 8, 2, false, 3};

class Mp3FileTest : public ::testing::Test {
protected:
    bool Scan(const std::string& bytes)
    {
        WriteFileBytes(dir / "a.mp3", bytes);
        return mp3.Scan((dir / "a.mp3").string());
    }

    bool Reported(const std::string& line) const
    {
        // A report line must match in full.
        return std::find(mp3.Report().begin(), mp3.Report().end(), line) != mp3.Report().end();
    }

    TempDir dir;
    TMp3File mp3;
};

TEST_F(Mp3FileTest, FrameLengthFollowsTheProgramsOwnRule)
{
    struct Case {
        const char* name;
        Mp3Header header;
        int frameBytes;
        int bitRate;
        int sampleRate;
    };
    Mp3Header padded = Mpeg1Joint;
    padded.padding = true;
    Mp3Header layer1 = Mpeg1Joint;
    layer1.layer = 3;
    const Case cases[] = {
        {"MPEG-1 Layer III 128k 44100", Mpeg1Joint, 417, 128, 44100},
        {"the same padded", padded, 418, 128, 44100},
        {"MPEG-2 Layer III 64k 22050", Mpeg2At64k, 208, 64, 22050},
        {"MPEG 2.5 Layer III 64k 8000", Mpeg25At8k, 576, 64, 8000},
        {"MPEG-1 Layer I walked with 144 too", layer1, 144 * 288000 / 44100, 288, 44100},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Scan(Mp3Frames(c.header, c.frameBytes, 20))) << c.name;
        // Payload leaves out the 4 header bytes: 20 × (417 - 4) = 8260.
        EXPECT_EQ(mp3.PayloadTotal(), 20 * (c.frameBytes - 4)) << c.name;
        EXPECT_EQ(mp3.BitRate(), c.bitRate) << c.name;
        EXPECT_EQ(mp3.SampleRate(), c.sampleRate) << c.name;
        EXPECT_FALSE(mp3.Variable()) << c.name;
    }
}

TEST_F(Mp3FileTest, DurationStatisticsAndReport)
{
    ASSERT_TRUE(Scan(Id3v2Tag(257) + Mp3Frames(Mpeg1Joint, 417, 383)));
    // Duration is payload bits over the bit rate: 383 × 413 × 8 / 128000 ≈ 9.886 s, to which the
    // 257-byte tag adds nothing.
    EXPECT_NEAR(mp3.Duration(), 383 * 413 * 8 / 128000.0, 1e-3);
    // The default header counts as one channel.
    EXPECT_EQ(mp3.Channels(), 1);
    EXPECT_EQ(mp3.SampleTotal(), 383 * 1138);
    // The report is compared character for character, spacing included.
    const std::vector<std::string> report = {"Statistics( MaxSmpleCnt : 1138  , MaxFrameSize ; 413 bytes )", ">>>>>",
                                             "000000: [ID3v2]", "\t BR : 9 { BitRate = 128 K } "};
    EXPECT_EQ(mp3.Report(), report);

    // Plain stereo counts two channels, and the duration is halved.
    ASSERT_TRUE(Scan(Mp3Frames(Mpeg1Stereo, 417, 383)));
    EXPECT_NEAR(mp3.Duration(), 383 * 413 * 8 / 128000.0 / 2, 1e-3);
    EXPECT_EQ(mp3.Channels(), 2);
}

TEST_F(Mp3FileTest, WalkEndings)
{
    const std::string frames = Mp3Frames(Mpeg1Joint, 417, 20);
    Mp3Header freeFormat = Mpeg1Joint;
    freeFormat.bitRateIndex = 0;
    struct Case {
        const char* name;
        std::string bytes;
        bool result;
        std::string line;
        std::int64_t payload;
    };
    // Offsets print as six hex digits, so the 20 frames end at 20 × 417 = 8340 = 0x2094. A cut
    // last frame still counts its full payload. The MPEG-2 walk counts 2 of 3 frames at 204 bytes
    // each and returns true, while MPEG-1 meeting junk returns false.
    const Case cases[] = {
        {"trailing ID3v1", frames + "TAG" + std::string(125, 'x'), true, "002094: [ID3v1]", 20 * 413},
        {"last frame cut short", frames.substr(0, frames.size() - 100), true, "", 20 * 413},
        {"junk between frames", frames + "junk" + frames, false, "002094: [X] unknown format !", 20 * 413},
        {"two junk bytes at the end", frames + "\x01\x02", false, "002094: [X] unknown format !", 20 * 413},
        {"free format", Mp3Frames(freeFormat, 417, 2), false, "000000: [X] unknown format !", 0},
        {"MPEG-2 stops before junk", Mp3Frames(Mpeg2At64k, 208, 3) + std::string(300, 'j'), true, "", 2 * 204},
        {"MPEG-1 walks into junk", frames + std::string(500, 'j'), false, "002094: [X] unknown format !", 20 * 413},
        {"tag only", Id3v2Tag(10), true, "000000: [ID3v2]", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scan(c.bytes), c.result) << c.name;
        EXPECT_TRUE(c.line.empty() || Reported(c.line)) << c.name;
        EXPECT_EQ(mp3.PayloadTotal(), c.payload) << c.name;
        // None of these endings sets the error text.
        EXPECT_EQ(mp3.ErrorText(), "") << c.name;
        EXPECT_GE(mp3.Duration(), 0) << c.name;
    }
}

TEST_F(Mp3FileTest, TrailingTagKeepsTheLastFramesRates)
{
    // A trailing ID3v1 tag leaves the rates of the last frame in place.
    ASSERT_TRUE(Scan(Mp3Frames(Mpeg1Joint, 417, 20) + "TAG" + std::string(125, '\0')));
    EXPECT_EQ(mp3.SampleRate(), 44100);
    EXPECT_EQ(mp3.BitRate(), 128);
    EXPECT_GT(mp3.Duration(), 0);
}

TEST_F(Mp3FileTest, VariableBitRateStopsTheWalk)
{
    Mp3Header faster = Mpeg1Joint;
    faster.bitRateIndex = 10;
    // The fourth frame has a new bit-rate index; its 522 - 4 = 518 payload bytes are counted
    // before the walk stops.
    ASSERT_TRUE(Scan(Mp3Frames(Mpeg1Joint, 417, 3) + Mp3Frames(faster, 522, 3)));
    EXPECT_TRUE(mp3.Variable());
    EXPECT_EQ(mp3.ErrorText(), "[X] VBR not supported !");
    EXPECT_TRUE(Reported("[X] VBR not supported !"));
    EXPECT_TRUE(Reported("\t BR : 10 { BitRate = 160 K } "));
    EXPECT_EQ(mp3.PayloadTotal(), 3 * 413 + 518);

    // A later scan of a constant-rate file keeps the error text.
    ASSERT_TRUE(Scan(Mp3Frames(Mpeg1Joint, 417, 3)));
    EXPECT_FALSE(mp3.Variable());
    EXPECT_EQ(mp3.ErrorText(), "[X] VBR not supported !");
}

// A real encoder's file: an Info frame first and padding that varies from frame to frame.
TEST_F(Mp3FileTest, FileMadeByLame)
{
    // Skips when either tool is not on the path.
    if (std::system("command -v lame > /dev/null 2>&1 && command -v sox > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "lame or sox is not installed";
    const std::string wav = (dir / "tone.wav").string();
    const std::string mp3Path = (dir / "tone.mp3").string();
    // Makes a 2-second 440 Hz mono tone at 44100 Hz and encodes it at a constant 128 kbit/s.
    const std::string command = "sox -n -r 44100 -c 1 -b 16 '" + wav + "' synth 2 sine 440 vol 0.5 && lame --quiet --cbr -b 128 '" +
                                wav + "' '" + mp3Path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(mp3.Scan(mp3Path));
    EXPECT_FALSE(mp3.Variable());
    EXPECT_EQ(mp3.BitRate(), 128);
    EXPECT_EQ(mp3.SampleRate(), 44100);
    EXPECT_EQ(mp3.Channels(), 1);
    // The scanned length must lie within 0.15 s of the tone's 2 s.
    EXPECT_NEAR(mp3.Duration(), 2.0, 0.15);
}

TEST_F(Mp3FileTest, MissingFile)
{
    const std::string path = (dir / "none.mp3").string();
    EXPECT_FALSE(mp3.Scan(path));
    // A file that does not exist is reported in the lines but leaves ErrorText empty.
    EXPECT_TRUE(Reported("[X] file not found : " + path));
    EXPECT_EQ(mp3.ErrorText(), "");
}

} // namespace
