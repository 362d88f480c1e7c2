/*
 * Tests for scrambling resampler output. A lead block holds only nonzero bytes. Content is XORed
 * with a 1024-byte window of the lead block, and the lead's first byte chooses where that window
 * starts. Unscrambling takes the lead block from the front of a string and undoes the XOR.
 * ScrambledWriter collects appended pieces and later overwrites, and it writes the lead block and
 * the scrambled content to disk only when Save is called.
 */
#include "resampler/Scramble.h"
#include "resampler/ScrambledWriter.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace drovelsrc;

namespace {

LeadBlock PatternLead(std::uint8_t first)
{
    LeadBlock lead;
    for (std::size_t i = 0; i < lead.size(); ++i)
        lead[i] = static_cast<std::uint8_t>(1 + (i * 7) % 255);
    lead[0] = first;
    return lead;
}

std::string ToString(const LeadBlock& lead)
{
    return std::string(lead.begin(), lead.end());
}

} // namespace

TEST(ScrambleTest, LeadBytesAreNeverZero)
{
    // The check is repeated over 20 lead blocks, so a zero in any one of them fails it.
    for (int round = 0; round < 20; ++round) {
        const LeadBlock lead = MakeLeadBlock();
        EXPECT_EQ(*std::min_element(lead.begin(), lead.end()), 1);
    }
}

TEST(ScrambleTest, FirstLeadByteChoosesTheWindow)
{
    const LeadBlock lead = PatternLead(255);
    std::vector<std::uint8_t> wave(3000, 0);
    // The wave is all zeros, so after the XOR each byte equals the lead byte the window puts over
    // it.
    XorWithLeadWindow(lead, wave.data(), wave.size(), 0);
    // With first byte 255 the window starts at lead[255] and covers 1024 bytes up to lead[1278];
    // wave[1024] starts the window again.
    EXPECT_EQ(wave[0], lead[255]);
    EXPECT_EQ(wave[1023], lead[1278]);
    EXPECT_EQ(wave[1024], lead[255]);
    EXPECT_EQ(wave[2047], lead[1278]);

    // Unscrambling the lead block followed by the scrambled bytes must give back the 3000 zero
    // bytes.
    const auto unscrambled = UnscrambleResamplerOutput(ToString(lead) + std::string(wave.begin(), wave.end()));
    ASSERT_TRUE(unscrambled);
    EXPECT_EQ(*unscrambled, std::string(3000, '\0'));
}

TEST(ScrambleTest, OutputShorterThanTheLeadBlockIsRefused)
{
    // One byte short of a lead block gives no result, while exactly one lead block gives an empty
    // string.
    EXPECT_FALSE(UnscrambleResamplerOutput(std::string(kLeadBlockSize - 1, '\x01')));
    EXPECT_EQ(UnscrambleResamplerOutput(std::string(kLeadBlockSize, '\x01')), std::string());
}

// Spans several written pieces, ends in a partial one and fills in a field after the fact.
TEST(ScrambleTest, ScrambledWriterSavesContentThatUnscramblesBack)
{
    twtest::TempDir dir;
    std::vector<std::uint8_t> content(300001);
    std::iota(content.begin(), content.end(), std::uint8_t{0});
    const auto path = dir / "out.rs";
    ScrambledWriter writer;
    writer.Open(path.string());
    writer.Append(content.data(), 10001);
    writer.Append(content.data() + 10001, content.size() - 10001);
    const std::uint8_t field[] = {0xAA, 0xBB, 0xCC};
    // The same three bytes are copied into content, so the expected result includes the overwrite.
    writer.Overwrite(4095, field, sizeof field);
    std::copy_n(field, sizeof field, content.begin() + 4095);
    // Nothing reaches the disk before Save.
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(writer.Save()) << writer.ErrorText();
    const std::string file = twtest::ReadFileBytes(path);
    // The saved file is the lead block followed by content of equal length.
    ASSERT_EQ(file.size(), kLeadBlockSize + content.size());
    EXPECT_EQ(UnscrambleResamplerOutput(file), std::string(content.begin(), content.end()));
}
