/*
 * Tests for the wave loader and writer. The helpers below build wave bytes, and the fixture's Load
 * writes them to a temporary file and reads them back with a requested sample kind. Each test then
 * checks the converted buffer, ErrorText, MarkPoints and file state. The tables cover accepted
 * layouts, refused formats, kinds that throw, odd chunk sizes, deep nesting, cue and label lists,
 * the exact bytes of a save, and a save-and-reload round trip. Every case in a table runs on one
 * fixture object, so the expectations rely on each load replacing the buffer and text left by the
 * one before.
 */
#include "audio/WaveFileFormat.h"
#include "core/MemoryStream.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace twtest;
using audiotest::Samples16Of;

// Values passed as the load kind. The value 7 used in KindsThatAreNotReadyRaise matches none of
// them.
constexpr int KindS8 = 0, KindU8 = 1, KindS16 = 2, KindU16 = 3;

// A 16-byte fmt chunk with every field given, for records no real writer makes.
std::string RawFmt(int tag, int channels, std::uint32_t rate, std::uint32_t byteRate, int align)
{
    std::string body;
    PutLE(body, static_cast<std::uint32_t>(tag), 2);
    PutLE(body, static_cast<std::uint32_t>(channels), 2);
    PutLE(body, rate, 4);
    PutLE(body, byteRate, 4);
    PutLE(body, static_cast<std::uint32_t>(align), 2);
    // The bits field is always 16 here, yet the refusal texts for these records report
    // byteRate*8/rate, e.g. 12000*8/8000 = 12 for the "12 bits" case. So the byte rate argument is
    // what sets the bit depth under test.
    PutLE(body, 16, 2);
    return Chunk("fmt ", body);
}

// Keeps the low byte of each int, so values 0..255 give the raw bytes used for 8-, 24- and 32-bit
// samples and for expected 8-bit output.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Smallest accepted file: RIFF/WAVE holding the given fmt chunk followed by one data chunk.
std::string WaveOf(const std::string& fmt, const std::string& data)
{
    return RiffWave({fmt, Chunk("data", data)});
}

class WaveFileFormatTest : public ::testing::Test {
protected:
    // Writes to the same file name on every call, so each case overwrites the one before. The
    // default kind asks for signed 16-bit mono output.
    bool Load(const std::string& bytes, int kind = KindS16)
    {
        WriteFileBytes(dir / "w.wav", bytes);
        return wave.LoadFromFile((dir / "w.wav").string(), kind);
    }

    TempDir dir;
    TWaveFileFormat wave;
};

TEST_F(WaveFileFormatTest, ConvertsEveryAcceptedLayoutTo16BitMono)
{
    struct Case {
        const char* name;
        std::string fmt;
        std::string data;
        std::vector<std::int16_t> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Stereo frames are averaged with the sum rounded down: {1,2} gives 1, {-1,-2} gives -2, and
    // 8-bit {255,0} gives (32512 + -32768)/2 = -128. 24- and 32-bit integers keep their top two
    // bytes (0x12 0x34 0x56 gives 0x5634). Floats are scaled by 32767, truncated, and the low 16
    // bits are kept: 1.5 gives 49150, read as -16386, and -2.0 gives -65534, read as 2. NaN and
    // values past int32 give 0. A short last stereo frame is dropped.
    const Case cases[] = {
        {"8 mono", FmtChunk(8000, 1, 8), Bytes({0, 255, 128}), {-32768, 32512, 0}},
        {"8 stereo", FmtChunk(8000, 2, 8), Bytes({0, 0, 128, 128, 255, 0}), {-32768, 0, -128}},
        {"16 mono", FmtChunk(8000, 1, 16), Samples16({0, -1, 32767, -32768}), {0, -1, 32767, -32768}},
        {"16 stereo", FmtChunk(8000, 2, 16), Samples16({-32768, -32767, 1, 2, -1, -2}), {-32768, 1, -2}},
        {"24 mono", FmtChunk(8000, 1, 24), Bytes({0x12, 0x34, 0x56}), {0x5634}},
        {"24 stereo", FmtChunk(8000, 2, 24), Bytes({0, 0, 0x80, 0, 0, 0x80, 0, 0xFF, 0x7F, 0, 1, 0}), {-32768, 16384}},
        {"32 mono", FmtChunk(8000, 1, 32), Bytes({0xAA, 0xBB, 0x34, 0x12}), {0x1234}},
        {"32 stereo", FmtChunk(8000, 2, 32), Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0xFE, 0xFF}), {-2}},
        {"float mono", FmtChunk(8000, 1, 32, 3), Floats32({1.0f, -1.0f, 0.99999f, 1.5f, -2.0f}), {32767, -32767, 32766, -16386, 2}},
        {"float beyond int32", FmtChunk(8000, 1, 32, 3), Floats32({nan, 1e10f, -1e10f}), {0, 0, 0}},
        {"float stereo", FmtChunk(8000, 2, 32, 3), Floats32({0.5f, 0.25f, -1.0f, -1.0f}), {12287, -32767}},
        {"double mono", FmtChunk(8000, 1, 64, 3), Floats64({0.5, -0.99999}), {16383, -32766}},
        {"double stereo", FmtChunk(8000, 2, 64, 3), Floats64({1.0, 0.0}), {16383}},
        {"extensible 16", ExtensibleFmtChunk(8000, 1, 16, 16), Samples16({1234, -5}), {1234, -5}},
        {"extensible 24 of 32", ExtensibleFmtChunk(8000, 1, 32, 24), Bytes({0, 0x12, 0x34, 0x56}), {0x5634}},
        {"extensible float", ExtensibleFmtChunk(8000, 2, 32, 32, 3), Floats32({0.5f, 0.25f}), {12287}},
        {"16-byte fmt before data", FmtChunk(8000, 1, 16), Samples16({7}), {7}},
        {"data cut short", FmtChunk(8000, 2, 16), Samples16({2, 4, 6}), {3}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(WaveOf(c.fmt, c.data))) << c.name << ": " << wave.ErrorText;
        EXPECT_EQ(Samples16Of(wave.PcmS16Data), c.expected) << c.name;
        // Produced is expected to hold only the signed 16-bit bit.
        EXPECT_EQ(wave.Produced, PcmKindBit(TPcmKind::PcmS16)) << c.name;
    }
}

TEST_F(WaveFileFormatTest, ConvertsIntegerLayoutsTo8BitUnsignedMono)
{
    struct Case {
        const char* name;
        std::string fmt;
        std::string data;
        std::string expected;
    };
    // Integer samples map to unsigned 8-bit as their top byte plus 128. So -32768 gives 0, 0 gives
    // 128, and a 24-bit top byte of 0x56 gives 0xD6. Stereo {10,21} averages down to 15.
    const Case cases[] = {
        {"8 mono", FmtChunk(8000, 1, 8), Bytes({0, 200}), Bytes({0, 200})},
        {"8 stereo", FmtChunk(8000, 2, 8), Bytes({10, 21}), Bytes({15})},
        {"16 mono", FmtChunk(8000, 1, 16), Samples16({-32768, 32767, 0}), Bytes({0, 255, 128})},
        {"16 stereo", FmtChunk(8000, 2, 16), Samples16({-32768, -32768, 32767, 32767}), Bytes({0, 255})},
        {"24 mono", FmtChunk(8000, 1, 24), Bytes({0x12, 0x34, 0x56}), Bytes({0xD6})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(WaveOf(c.fmt, c.data), KindU8)) << c.name;
        EXPECT_EQ(audiotest::BytesOf(wave.PcmU8Data), c.expected) << c.name;
    }
}

TEST_F(WaveFileFormatTest, RefusedFormatsLeaveTheirText)
{
    struct Case {
        const char* name;
        std::string bytes;
        int kind;
        std::string text;
    };
    const std::string one = Samples16({1});
    // Refusals return false and leave a text. A 40-bit integer record passes the header check but
    // fails in the converter for the requested kind, so its text differs between KindS16 and
    // KindU8. A first chunk other than fmt or data is reported with its offset; 0x0C is just past
    // the 12-byte RIFF/WAVE header.
    const Case cases[] = {
        {"ADPCM", WaveOf(FmtChunk(8000, 1, 4, 0x103), one), KindS16, "not supported wave format ( ADPCM )"},
        {"tag 7", WaveOf(FmtChunk(8000, 1, 8, 7), one), KindS16, "not supported wave format ( 0x0007 )"},
        {"extensible 20 valid", WaveOf(ExtensibleFmtChunk(8000, 1, 24, 20), one), KindS16, "not supported wave format ( 0xFFFE )"},
        {"4 channels", WaveOf(FmtChunk(8000, 4, 16), one), KindS16, "too many channels ( 4 )"},
        {"12 bits", WaveOf(RawFmt(1, 1, 8000, 12000, 2), one), KindS16, "not supported bit rate ( 12 )"},
        {"72 bits", WaveOf(RawFmt(1, 1, 8000, 72000, 9), one), KindS16, "not supported bit rate ( 72 )"},
        {"40-bit integer", WaveOf(RawFmt(1, 1, 8000, 40000, 5), one), KindS16, "ConvertToPCM16S():: unsupported  wave format ! BitRate=40"},
        {"16-bit float", WaveOf(FmtChunk(8000, 1, 16, 3), one), KindS16, "ConvertToPCM16S():: unsupported format : floating 16 ! "},
        {"40-bit to 8-bit", WaveOf(RawFmt(1, 1, 8000, 40000, 5), one), KindU8, "ConvertToPCM8U():: format \"PCM\" is not ready !"},
        {"no fmt chunk", RiffWave({Chunk("data", one)}), KindS16, "not supported wave format ( no channels, rate or block align )"},
        {"zero block align", WaveOf(RawFmt(1, 1, 8000, 16000, 0), one), KindS16, "not supported wave format ( no channels, rate or block align )"},
        {"not RIFF", "JUNKJUNK", KindS16, "Unknown file format !"},
        {"JUNK first", RiffWave({Chunk("JUNK", "xx"), FmtChunk(8000, 1, 16), Chunk("data", one)}), KindS16,
         "[E537]  Ofs=0x0000000C not supported chunk type : JUNK"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.bytes, c.kind)) << c.name;
        EXPECT_EQ(wave.ErrorText, c.text) << c.name;
    }
}

TEST_F(WaveFileFormatTest, KindsThatAreNotReadyRaise)
{
    struct Case {
        const char* name;
        std::string bytes;
        int kind;
        const char* text;
    };
    const std::string pcm = MonoWave16(8000, {1});
    const std::string floats = WaveOf(FmtChunk(8000, 1, 32, 3), Floats32({0.5f}));
    // Kinds with no converter, and a kind value outside the constants, throw instead of returning
    // false. ExceptionText captures the message.
    const Case cases[] = {
        {"no demand", pcm, 7, "TWaveFileFormat no demand !"},
        {"signed 8", pcm, KindS8, "ConvertToPcmS8() not ready "},
        {"unsigned 16", pcm, KindU16, "Convert_PCM_PcmU16() not ready !"},
        {"float unsigned 16", floats, KindU16, "Convert_FLOAT_PcmU16() not ready !"},
        {"float unsigned 8", floats, KindU8, "Convert_FLOAT_PcmU8() not ready !"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionText([&] { Load(c.bytes, c.kind); }), c.text) << c.name;
}

TEST_F(WaveFileFormatTest, ChunkWalkSkipsEndsAndNeverLeavesTheData)
{
    const std::string fmt = FmtChunk(8000, 1, 16);
    const std::string data = Chunk("data", Samples16({5, 6, 7}));
    std::string hugeData = MonoWave16(8000, {5, 6, 7});
    // The data chunk's size field sits at offset 40. Setting it to 0x7FFFFFFE claims far more than
    // the six bytes present, and only those three samples are expected.
    hugeData.replace(40, 4, Bytes({0xFE, 0xFF, 0xFF, 0x7F}));
    std::string hugeCue;
    PutLE(hugeCue, 0x7FFFFFFF, 4);
    struct Case {
        const char* name;
        std::string bytes;
        bool loaded;
        std::vector<std::int16_t> samples;
        std::string text;
    };
    // A JUNK chunk after the data still loads but leaves a text; its offset 0x32 is 12 header + 24
    // fmt + 14 data bytes. A chunk size of -8 stops the walk with no text. Data sizes 0xFFFFFFFE
    // and 0xFFFFFFFF are refused by value, and a negative RIFF size makes the file unknown. No
    // case yields mark points, not even the huge cue count.
    const Case cases[] = {
        {"odd fact with pad", RiffWave({fmt, Chunk("fact", "abc"), data}), true, {5, 6, 7}, ""},
        {"JUNK after data", RiffWave({fmt, data, Chunk("JUNK", "")}), true, {5, 6, 7},
         "[E537]  Ofs=0x00000032 not supported chunk type : JUNK"},
        {"other list type walked as form", RiffWave({fmt, ChunkWithSize("LIST", 4, "wavl"), data}), true, {5, 6, 7}, ""},
        {"data size beyond the file", hugeData, true, {5, 6, 7}, ""},
        {"huge cue count", RiffWave({fmt, Chunk("cue ", hugeCue), data}), true, {5, 6, 7}, ""},
        {"negative size ends the walk", RiffWave({fmt, ChunkWithSize("fact", -8, ""), data}), false, {}, ""},
        {"negative data size", RiffWave({fmt, ChunkWithSize("data", -2, Samples16({1}))}), false, {},
         "not supported data chunk size ( 0xFFFFFFFE )"},
        {"streamed data size", RiffWave({fmt, ChunkWithSize("data", -1, Samples16({1}))}), false, {},
         "not supported data chunk size ( 0xFFFFFFFF )"},
        {"negative RIFF size", ChunkWithSize("RIFF", -100, "WAVE" + fmt + data), false, {}, "Unknown file format !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.bytes), c.loaded) << c.name;
        EXPECT_EQ(Samples16Of(wave.PcmS16Data), c.samples) << c.name;
        EXPECT_EQ(wave.ErrorText, c.text) << c.name;
        EXPECT_TRUE(wave.MarkPoints.empty()) << c.name;
    }
}

TEST_F(WaveFileFormatTest, ALaterDataChunkThatCannotBeConvertedFailsTheLoad)
{
    // The first data chunk converts; the second, of 64-bit integers, does not and takes it back.
    const std::string bytes = RiffWave({FmtChunk(8000, 1, 16), Chunk("data", Samples16({1, 2})), FmtChunk(8000, 1, 64),
                                        Chunk("data", std::string(16, '\x01'))});
    // The failure also drops the samples already converted from the first chunk, leaving
    // PcmS16Data closed.
    EXPECT_FALSE(Load(bytes));
    EXPECT_NE(wave.ErrorText, "");
    EXPECT_FALSE(wave.PcmS16Data.IsOpen());
}

TEST_F(WaveFileFormatTest, DeeplyNestedListsAreWalkedWithoutRecursion)
{
    // Each "LIST" header holds everything after it; the wave form lies at the bottom.
    constexpr int Depth = 70000;
    const std::string form = "WAVE" + FmtChunk(8000, 1, 16) + Chunk("data", Samples16({5, 6, 7}));
    std::string bytes;
    for (int level = 0; level < Depth; ++level) {
        bytes += "LIST";
        // Each header's size covers the 8 bytes of every header still below it plus the form. The
        // innermost, at level Depth-1, therefore covers exactly the form, and all 70000 levels
        // must be passed to reach the samples.
        PutLE(bytes, static_cast<std::uint32_t>(8 * (Depth - level - 1) + form.size()), 4);
    }
    EXPECT_TRUE(Load(bytes + form));
    EXPECT_EQ(Samples16Of(wave.PcmS16Data), (std::vector<std::int16_t>{5, 6, 7}));
}

TEST_F(WaveFileFormatTest, CuePointsLabelsAndSoftwareTag)
{
    const std::string longLabel(200, 'x');
    ASSERT_TRUE(Load(RiffWave({FmtChunk(8000, 1, 16), CueChunk({{1, 100}, {2, 200}, {1, 150}}),
                               LabelList({{2, "second"}, {9, longLabel}}), Chunk("LIST", "INFO" + Chunk("ISFT", "tool")),
                               Chunk("data", Samples16({1}))})));
    // Cue ids 1, 2, 1 give two points, with the second id 1 overwriting offset 100 with 150. Label
    // id 9 has no cue and adds a third point. Labels are cut to 128 characters, and an ISFT entry
    // in an INFO list sets HasSoftwareTag.
    ASSERT_EQ(wave.MarkPoints.size(), 3u);
    EXPECT_EQ(wave.MarkPoints[0].SampleOffset, 150) << "a repeated id replaces its point";
    // The bytes d, a, t, a are 0x64, 0x61, 0x74, 0x61, read as one little-endian 32-bit value.
    EXPECT_EQ(wave.MarkPoints[0].ChunkCode, 0x61746164) << "\"data\" read little-endian";
    EXPECT_EQ(wave.MarkPoints[1].Label, "second");
    EXPECT_EQ(wave.MarkPoints[1].SampleOffset, 200);
    EXPECT_EQ(wave.MarkPoints[2].CueId, 9);
    EXPECT_EQ(wave.MarkPoints[2].Label, std::string(128, 'x'));
    EXPECT_TRUE(wave.HasSoftwareTag);
}

TEST_F(WaveFileFormatTest, CanonicalWriterLayout)
{
    audiotest::FillWave(wave, {1, -2, 3}, 8000);
    wave.Format.SetBlockAlign(4);
    TLargeFile target(false);
    // The target already holds 41 bytes; the comparison below expects only the 50 written bytes to
    // remain.
    target.Write("old content that is longer than the wave", 41);
    ASSERT_TRUE(wave.SaveToLargeFile(target));
    // RIFF size 0x2A = 42 = 4 ("WAVE") + 24 (fmt) + 8 + 6 (data). Byte rate 0x3E80 = 16000 = 8000
    // * 2, and the written block align 2 replaces the 4 set above.
    const std::string expected = Bytes({0x52, 0x49, 0x46, 0x46, 0x2A, 0, 0, 0, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6D, 0x74, 0x20,
                                        0x10, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 0x10, 0,
                                        0x64, 0x61, 0x74, 0x61, 6, 0, 0, 0}) +
                                 Samples16({1, -2, 3});
    // After the save the position is expected to be 8, just past the RIFF id and size.
    EXPECT_EQ(target.GetPosition(), 8);
    EXPECT_EQ(audiotest::BytesOf(target), expected);
    EXPECT_EQ(wave.Format.BlockAlign(), 2);
    EXPECT_EQ(wave.GetSampleRate(), 8000u);
}

TEST_F(WaveFileFormatTest, SavedWaveLoadsBackAndFailuresAreReported)
{
    // One 24-bit stereo frame with top bytes 0x10 and 0x30 loads as (0x1000 + 0x3000)/2 = 0x2000.
    // The save writes that 16-bit mono form at the original rate.
    ASSERT_TRUE(Load(RiffWave({FmtChunk(22050, 2, 24), Chunk("data", Bytes({0, 0, 0x10, 0, 0, 0x30}))})));
    const std::string path = (dir / "saved.wav").string();
    ASSERT_TRUE(wave.SaveToFile(path));
    TWaveFileFormat back;
    ASSERT_TRUE(back.LoadFromFile(path, KindS16));
    EXPECT_EQ(Samples16Of(back.PcmS16Data), std::vector<std::int16_t>{0x2000});
    EXPECT_EQ(back.GetSampleRate(), 22050u);
    EXPECT_TRUE(back.IsMono());
    EXPECT_EQ(back.GetBitsPerSample(), 16u);

    // A path inside a directory that does not exist makes the save fail with a text.
    EXPECT_FALSE(wave.SaveToFile((dir / "missing" / "x.wav").string()));
    EXPECT_NE(wave.ErrorText, "");
}

TEST_F(WaveFileFormatTest, LoadStateFileAgeAndFilterFlag)
{
    // A missing file returns false but leaves ErrorText empty and FileAge at 0.
    EXPECT_FALSE(wave.LoadFromFile((dir / "none.wav").string(), KindS16));
    EXPECT_EQ(wave.ErrorText, "");
    EXPECT_EQ(wave.FileAge, 0);

    wave.FilterFlags = TWaveFileFormat::HighPassDone;
    // Loading from a file resets FilterFlags and records the age and path.
    ASSERT_TRUE(Load(MonoWave16(16000, {4, 5})));
    EXPECT_GT(wave.FileAge, 0);
    EXPECT_EQ(wave.FilterFlags, 0);
    EXPECT_EQ(wave.FileName, (dir / "w.wav").string());

    // From memory: name, age and flags stay the caller's.
    wave.FilterFlags = TWaveFileFormat::HighPassDone;
    wave.SetFileName("memory.wav");
    TMemoryStream stream;
    const std::string bytes = "skip" + MonoWave16(8000, {9, 8, 7});
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // Loading starts at the stream's current position, so the four "skip" bytes are never read.
    stream.SetPosition(4);
    ASSERT_TRUE(wave.LoadFromStream(stream));
    EXPECT_EQ(Samples16Of(wave.PcmS16Data), (std::vector<std::int16_t>{9, 8, 7}));
    EXPECT_EQ(wave.FileName, "memory.wav");
    EXPECT_EQ(wave.FilterFlags, TWaveFileFormat::HighPassDone);
    EXPECT_EQ(wave.GetSampleRate(), 8000u);
}

} // namespace
