/*
 * Checks how TWaveFileFormat reads a wave file into one channel of 16-bit samples. Each test
 * writes bytes to a temporary file, loads it with the PcmS16 demand, and reads the converted
 * samples back from the TLargeFile that PcmS16Data returns. The cases cover layout conversion,
 * storage on disk, the chunk walk and its error texts, cue points with labels, deep LIST nesting,
 * and the clamp on a damaged data size.
 */
#include "sbcenc/program/WaveFileFormat.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>


namespace {

using namespace twtest;
using n6sbc::TWaveFileFormat;

constexpr int PcmS16 = static_cast<int>(TPcmKind::PcmS16);

class WaveFileFormatTest : public ::testing::Test {
protected:
    // Loads the bytes as a file; the 16-bit samples, or none when the load fails.
    std::vector<std::int16_t> Load(const std::string& bytes)
    {
        twtest::WriteFileBytes(dir / "w.wav", bytes);
        if (!wave.LoadFromFile((dir / "w.wav").string(), PcmS16))
            return {};
        n6sbc::TLargeFile& data = wave.PcmS16Data();
        // GetSize is in bytes, so the sample count is half of it; reading from position 0 returns
        // all of them.
        std::vector<std::int16_t> samples(static_cast<size_t>(data.GetSize() / 2));
        data.SetPosition(0);
        data.Read(samples.data(), data.GetSize());
        return samples;
    }

    twtest::TempDir dir;
    TWaveFileFormat wave;
};

TEST_F(WaveFileFormatTest, Mono16BitSamplesAreTheDataChunk)
{
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    EXPECT_EQ(Load(MonoWave16(16000, samples)), samples);
    EXPECT_EQ(wave.GetSampleRate(), 16000u);
    EXPECT_TRUE(wave.IsMono());
}

TEST_F(WaveFileFormatTest, ConvertsOtherLayoutsAsTheMainReaderDoes)
{
    struct Case {
        const char* name;
        std::string fmt;
        std::string data;
        std::vector<std::int16_t> expected;
    };
    const std::string floats = Floats32({1.0f, -1.0f, 0.99999f, 1.5f});
    // Stereo pairs are averaged with a shift that rounds down: (-1 + -2) >> 1 = -2. Unsigned 8-bit
    // centres on 128: 0xFF gives (255 - 128) × 256 = 32512. 24-bit keeps its top two bytes:
    // 0x563412 → 0x5634. Floats are scaled by 32767 and truncated, so 0.99999 gives 32766, and 1.5
    // gives 49150, which reads as -16386 in 16 bits.
    const Case cases[] = {
        {"stereo 16", FmtChunk(8000, 2, 16), Samples16({-32768, -32767, 1, 2, -1, -2}), {-32768, 1, -2}},
        {"mono 8", FmtChunk(8000, 1, 8), std::string("\x00\xff", 2), {-32768, 32512}},
        {"stereo 8", FmtChunk(8000, 2, 8), std::string("\x00\x00\x80\x80", 4), {-32768, 0}},
        {"mono 24", FmtChunk(8000, 1, 24), std::string("\x12\x34\x56", 3), {0x5634}},
        {"float 32", FmtChunk(8000, 1, 32, 3), floats, {32767, -32767, 32766, -16386}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(RiffWave({c.fmt, Chunk("data", c.data)})), c.expected) << c.name;
}

TEST_F(WaveFileFormatTest, ConvertsTheSameInDiskStorage)
{
    std::vector<std::int16_t> stereo, expected;
    for (int i = 0; i < 5000; ++i) {
        stereo.insert(stereo.end(), {static_cast<std::int16_t>(i), static_cast<std::int16_t>(-3 * i)});
        // (i - 3i) >> 1 is -i, the average of each pair.
        expected.push_back(static_cast<std::int16_t>((i - 3 * i) >> 1));
    }
    // TMPDIR points into the temporary folder, and mode 'd' keeps the loaded data out of RAM. The
    // mode is set back to 'a' before any check so later tests do not inherit it.
    twtest::ScopedEnv tmp("TMPDIR", dir.Path().string());
    n6sbc::TLargeFile::SetDefaultMode('d');
    TWaveFileFormat diskWave;
    twtest::WriteFileBytes(dir / "s.wav", RiffWave({FmtChunk(8000, 2, 16), Chunk("data", Samples16(stereo)), Chunk("cue ", "")}));
    const bool loaded = diskWave.LoadFromFile((dir / "s.wav").string(), PcmS16);
    n6sbc::TLargeFile& data = diskWave.PcmS16Data();
    std::vector<std::int16_t> samples(static_cast<size_t>(data.GetSize() / 2));
    data.SetPosition(0);
    data.Read(samples.data(), data.GetSize());
    n6sbc::TLargeFile::SetDefaultMode('a');
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(data.IsInRam());
    EXPECT_EQ(samples, expected);
}

TEST_F(WaveFileFormatTest, FileWithoutDataFailsSilently)
{
    EXPECT_TRUE(Load(RiffWave({FmtChunk(16000, 1, 16)})).empty());
    // A missing data chunk fails with no error text.
    EXPECT_EQ(wave.GetErrorText(), "");
}

TEST_F(WaveFileFormatTest, DemandOfOtherKindsIsNotReady)
{
    twtest::WriteFileBytes(dir / "w.wav", MonoWave16(16000, {1, 2}));
    // Demanding unsigned 8-bit throws, and the 16-bit store stays empty.
    EXPECT_EQ(twtest::ExceptionText<std::exception>([&] { wave.LoadFromFile((dir / "w.wav").string(), static_cast<int>(TPcmKind::PcmU8)); }),
              "ConvertPcmToPcmU8() not ready !");
    EXPECT_EQ(wave.PcmS16Data().GetSize(), 0);
}

TEST_F(WaveFileFormatTest, DataSizeIsClampedToTheBytesPresent)
{
    std::string bytes = MonoWave16(16000, {5, 6, 7});
    // Data size 0x7FFFFFFE: a damaged header cannot make the reader allocate gigabytes.
    bytes[40] = '\xfe';
    bytes[41] = bytes[42] = '\xff';
    bytes[43] = '\x7f';
    EXPECT_EQ(Load(bytes), (std::vector<std::int16_t>{5, 6, 7}));
    // GetDataSize reports the 6 bytes present, not the header's size.
    EXPECT_EQ(wave.GetDataSize(), 6);
}

TEST_F(WaveFileFormatTest, ChunkWalkRules)
{
    const std::string data = Chunk("data", Samples16({9}));
    // An odd-sized fact chunk is skipped with its pad byte; an unknown chunk before the data ends the walk.
    EXPECT_EQ(Load(RiffWave({FmtChunk(16000, 1, 16), Chunk("fact", "abc"), data})), (std::vector<std::int16_t>{9}));
    EXPECT_TRUE(Load(RiffWave({Chunk("junk", "xx"), FmtChunk(16000, 1, 16), data})).empty());
    // 0x0C = 12, the first byte after "RIFF", the size and "WAVE".
    EXPECT_EQ(wave.GetErrorText(), "[E537]  Ofs=0x0000000C not supported chunk type : junk");
    EXPECT_TRUE(Load("JUNKJUNK").empty());
    EXPECT_EQ(wave.GetErrorText(), "Unknown file format !");
    // A data chunk before any fmt chunk is refused, and a negative size ends the walk.
    EXPECT_TRUE(Load(RiffWave({data})).empty());
    std::string negative = RiffWave({FmtChunk(16000, 1, 16), Chunk("fact", "abcd"), data});
    // Here bytes 40 to 43 are the fact chunk's size (12-byte RIFF header, 24-byte fmt chunk, fact
    // id), so the size reads as -1.
    negative[40] = negative[41] = negative[42] = negative[43] = '\xff';
    EXPECT_TRUE(Load(negative).empty());
}

TEST_F(WaveFileFormatTest, CuePointsAndLabels)
{
    // The label list names cue 2, and the INFO list's ISFT entry sets the software tag. Mark
    // points keep the cue order, so index 1 is cue 2.
    const std::string adtl = LabelList({{2, "second"}});
    const std::string info = Chunk("LIST", "INFO" + Chunk("ISFT", "tool"));
    Load(RiffWave({FmtChunk(16000, 1, 16), CueChunk({{1, 100}, {2, 200}}), adtl, info, Chunk("data", Samples16({1}))}));
    ASSERT_EQ(wave.GetMarkPoints().size(), 2u);
    EXPECT_EQ(wave.GetMarkPoints()[1].Label, "second");
    EXPECT_EQ(wave.GetMarkPoints()[1].SampleOffset, 200);
    EXPECT_TRUE(wave.GetHasSoftwareTag());
}

TEST_F(WaveFileFormatTest, DeeplyNestedListsAreWalkedWithoutRecursion)
{
    // Each "LIST" header holds everything after it; the wave form lies at the bottom.
    constexpr int Depth = 70000;
    const std::string form = "WAVE" + FmtChunk(16000, 1, 16) + Chunk("data", Samples16({5, 6, 7}));
    std::string bytes;
    for (int level = 0; level < Depth; ++level) {
        bytes += "LIST";
        // Each size covers the 8-byte headers below it plus the form, so level 0 holds 8 × 69999 +
        // form.size() bytes.
        PutLE(bytes, static_cast<std::uint32_t>(8 * (Depth - level - 1) + form.size()), 4);
    }
    EXPECT_EQ(Load(bytes + form), (std::vector<std::int16_t>{5, 6, 7}));
}

TEST_F(WaveFileFormatTest, MissingFileGivesFalseWithoutText)
{
    // A file that cannot be opened returns false and leaves no error text.
    EXPECT_FALSE(wave.LoadFromFile((dir / "none.wav").string(), PcmS16));
    EXPECT_EQ(wave.GetErrorText(), "");
}

} // namespace
