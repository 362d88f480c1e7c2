/*
 * Checks a set of small audio helpers one at a time: encoder types to and from their project-file
 * texts, the texts of encoder status codes, the MP3 rate tables, undoing the resampler's scrambled
 * output, the check for a plain 16-bit mono WAVE header, and running an outside program. Each test
 * builds its inputs in memory or in a temporary folder, so none depends on another test or on
 * files shipped with the tests.
 */
#include "audio/CanonicalPcm16File.h"
#include "audio/EncType.h"
#include "audio/EncoderErrorText.h"
#include "audio/Mp3Tables.h"
#include "audio/OutsideProgram.h"
#include "audio/ResamplerOutput.h"

#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Parsing ignores letter case, so "sbc" and "SBC" both give 3, and "none" parses to -1.
TEST(EncTypeTest, ProjectFileTextsBothWays)
{
    const std::pair<const char*, EncType> cases[] = {
        {"sbc", 3}, {"SBC", 3}, {"ad4", 0}, {"mp3", 4}, {"wave", 2}, {"WAVE", 2}, {"none", -1}};
    for (const auto& [text, type] : cases)
        EXPECT_EQ(StrToEncType(text), type) << text;
    // An unknown or empty text throws, and the message puts the text itself inside the
    // parentheses.
    EXPECT_EQ(twtest::ExceptionText([] { StrToEncType("pcm"); }), "StrToEncType(pcm)");
    EXPECT_EQ(twtest::ExceptionText([] { StrToEncType(""); }), "StrToEncType()");
    // Printing does not reverse parsing for every value: 1, -1 and the out-of-range 9 all print as
    // "none", so only the four named types round-trip.
    const std::pair<EncType, const char*> names[] = {{0, "ad4"}, {2, "wave"}, {3, "sbc"}, {4, "mp3"}, {1, "none"}, {-1, "none"}, {9, "none"}};
    for (const auto& [type, text] : names)
        EXPECT_EQ(EncTypeToStr(type), text) << type;
}

TEST(EncoderErrorTextTest, EveryStatusHasItsText)
{
    // Status 0 has no text and each known code has a fixed text. Any other code, negative ones
    // included, prints as eight upper-case hex digits in braces, so -1 shows as FFFFFFFF.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {0x1000, "system error (1) !"},
        {0x1001, "system error (2) !"},
        {0x1002, "not supported file format"},
        {0x2100, "cannot open file"},
        {0x2101, "invalid path length"},
        {0x2102, "invalid sample rate"},
        {0x2103, "invalid compression rate"},
        {0x2110, "cannot save coded file"},
        {0x2201, "null wave file"},
        {0x2202, "RIFF tag not found"},
        {0x2203, "WAVE tag not found"},
        {0x2204, "FMT  tag not found"},
        {0x2205, "only format 1 is supported !"},
        {0x2206, "only mono format is supported !"},
        {0x2207, "DATA tag not found"},
        {0x1FFF, "system error {00001FFF} !"},
        {61441, "system error {0000F001} !"},
        {-1, "system error {FFFFFFFF} !"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(EncoderErrorText(code), text) << code;
}

TEST(Mp3TablesTest, RatesAndBitRates)
{
    // Only the nine listed sample rates pass; zero, negative and other rates fail.
    for (const int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000})
        EXPECT_TRUE(IsMp3SampleRate(rate)) << rate;
    for (const int rate : {0, 20000, 96000, -8000})
        EXPECT_FALSE(IsMp3SampleRate(rate)) << rate;
    // Bit rate 0 passes, and so does 64999 next to 64000, while 7999 below 8000, 72000 and 384000
    // fail.
    for (const int rate : {0, 8000, 64000, 64999, 320000})
        EXPECT_TRUE(IsMp3BitRate(rate)) << rate;
    for (const int rate : {1000, 7999, 72000, 384000})
        EXPECT_FALSE(IsMp3BitRate(rate)) << rate;
}

// The file is the lead block followed by the body, with each body byte XORed with lead byte 5 + i
// % 1024, so the key repeats every 1024 bytes. The first lead byte is set to 5, and unscrambling
// must give the body back exactly.
TEST(ResamplerOutputTest, UndoesTheLeadBlockWindowAndRefusesShortFiles)
{
    std::string lead(ResamplerLeadBlockSize, '\0');
    // Lead bytes run from 1 to 255 and are never zero, so XOR changes every body byte.
    for (std::size_t i = 0; i < lead.size(); ++i)
        lead[i] = static_cast<char>(1 + (i * 7) % 255);
    lead[0] = 5;
    std::string wave(3000, '\0');
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<char>(i * 13);
    std::string file = lead;
    for (std::size_t i = 0; i < wave.size(); ++i)
        file.push_back(static_cast<char>(wave[i] ^ lead[5 + i % 1024]));
    EXPECT_EQ(UnscrambleResamplerBytes(file), wave);
    // A file that is only the lead block gives an empty body, while 100 bytes, or one byte less
    // than the lead block, give no result at all.
    EXPECT_EQ(UnscrambleResamplerBytes(lead), "");
    EXPECT_FALSE(UnscrambleResamplerBytes(std::string(100, '\x05')));
    EXPECT_FALSE(UnscrambleResamplerBytes(std::string(ResamplerLeadBlockSize - 1, '\xFF')));
}

// A WAVE whose fmt chunk holds fmtSize bytes, with the chunks between it and "data".
std::string WaveHead(int tag, int channels, int bits, std::size_t fmtSize, const std::vector<std::string>& between = {})
{
    // FmtChunk returns a whole chunk. Dropping its first 8 bytes, the RIFF chunk id and size,
    // leaves the body so it can be resized.
    std::string fmt = twtest::FmtChunk(16000, channels, bits, tag).substr(8);
    // Growing the body pads it with zero bytes, so the 18-byte case ends in two zero bytes.
    fmt.resize(fmtSize, '\0');
    std::vector<std::string> chunks{twtest::Chunk("fmt ", fmt)};
    chunks.insert(chunks.end(), between.begin(), between.end());
    // The data chunk holds four zero bytes, because only the header is judged.
    chunks.push_back(twtest::Chunk("data", std::string(4, '\0')));
    return twtest::RiffWave(chunks);
}

TEST(CanonicalPcm16FileTest, OnlyAPlainMonoSixteenBitHeaderPasses)
{
    twtest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool canonical;
    };
    // Only a format-1, one-channel, 16-bit header passes, with an fmt body of 16 or 18 bytes and
    // "data" right after fmt. The plain file is 12 + 24 + 8 + 4 = 48 bytes, so cutting it at 40
    // breaks the data chunk's header.
    const Case cases[] = {
        {"plain", WaveHead(1, 1, 16, 16), true},
        {"fmt of 18 bytes", WaveHead(1, 1, 16, 18), true},
        {"list chunk before data", WaveHead(1, 1, 16, 16, {twtest::Chunk("LIST", "INFO")}), false},
        {"8-bit stereo", WaveHead(1, 2, 8, 16), false},
        {"16-bit stereo", WaveHead(1, 2, 16, 16), false},
        {"float", WaveHead(3, 1, 32, 16), false},
        {"extensible", WaveHead(0xFFFE, 1, 16, 40), false},
        {"cut short", WaveHead(1, 1, 16, 16).substr(0, 40), false},
        {"no riff", "RIFX" + WaveHead(1, 1, 16, 16).substr(4), false},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same file, so each check sees only that case's bytes.
        const auto path = dir / "a.wav";
        twtest::WriteFileBytes(path, c.bytes);
        EXPECT_EQ(IsCanonicalPcm16MonoFile(path.string()), c.canonical) << c.name;
    }
    // A missing file counts as not canonical rather than as an error.
    EXPECT_FALSE(IsCanonicalPcm16MonoFile((dir / "missing.wav").string()));
}

TEST(OutsideProgramTest, ExitCodesSignalsAndMissingPrograms)
{
    // The shell is looked up on the path; without one the test stops here instead of failing on
    // every later step.
    const auto shell = platform::FindProgram("sh");
    ASSERT_TRUE(shell);
    const TOutsideRun exited = TOutsideProgram::Run(shell->string(), {"-c", "exit 7"});
    EXPECT_TRUE(exited.started);
    EXPECT_EQ(exited.code, 7);
    // A child killed by a signal still counts as started. Its code is 61441, which the status
    // texts print as 0000F001.
    const TOutsideRun killed = TOutsideProgram::Run(shell->string(), {"-c", "kill -9 $$"});
    EXPECT_TRUE(killed.started);
    EXPECT_EQ(killed.code, 61441);
    // With no program to run, nothing starts and the code is ENOENT.
    const TOutsideRun missing = TOutsideProgram::Run(std::nullopt, {});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.code, ENOENT);
}

} // namespace
