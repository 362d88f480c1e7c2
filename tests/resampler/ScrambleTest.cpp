#include "resampler/ChunkBuffer.h"
#include "resampler/Scramble.h"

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
    for (int round = 0; round < 20; ++round) {
        const LeadBlock lead = MakeLeadBlock();
        EXPECT_EQ(*std::min_element(lead.begin(), lead.end()), 1);
    }
}

TEST(ScrambleTest, FirstLeadByteChoosesTheWindow)
{
    const LeadBlock lead = PatternLead(255);
    std::vector<std::uint8_t> wave(3000, 0);
    XorWithLeadWindow(lead, wave.data(), wave.size(), 0);
    EXPECT_EQ(wave[0], lead[255]);
    EXPECT_EQ(wave[1023], lead[1278]);
    EXPECT_EQ(wave[1024], lead[255]);
    EXPECT_EQ(wave[2047], lead[1278]);

    const auto unscrambled = UnscrambleResamplerOutput(ToString(lead) + std::string(wave.begin(), wave.end()));
    ASSERT_TRUE(unscrambled);
    EXPECT_EQ(*unscrambled, std::string(3000, '\0'));
}

TEST(ScrambleTest, OutputShorterThanTheLeadBlockIsRefused)
{
    EXPECT_FALSE(UnscrambleResamplerOutput(std::string(kLeadBlockSize - 1, '\x01')));
    EXPECT_EQ(UnscrambleResamplerOutput(std::string(kLeadBlockSize, '\x01')), std::string());
}

// Spans several blocks, ends in a partial one and fills in a field after the fact.
TEST(ScrambleTest, ChunkBufferSavesContentThatUnscramblesBack)
{
    twtest::TempDir dir;
    std::vector<std::uint8_t> content(10001);
    std::iota(content.begin(), content.end(), std::uint8_t{0});
    ChunkBuffer buffer;
    buffer.Append(content.data(), content.size());
    const std::uint8_t field[] = {0xAA, 0xBB, 0xCC};
    buffer.Seek(4095);
    buffer.Append(field, sizeof field);
    std::copy_n(field, sizeof field, content.begin() + 4095);
    ASSERT_EQ(buffer.Size(), content.size());

    const auto path = dir / "out.rs";
    ASSERT_TRUE(buffer.SaveToFile(path.string())) << buffer.ErrorText();
    const std::string file = twtest::ReadFileBytes(path);
    ASSERT_EQ(file.size(), kLeadBlockSize + content.size());
    EXPECT_EQ(UnscrambleResamplerOutput(file), std::string(content.begin(), content.end()));
}
