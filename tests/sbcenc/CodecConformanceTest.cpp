// The encoder and decoder against the reference vectors listed in tests/data/sbc/MANIFEST.txt.
#include "sbcenc/codec/BitReader.h"
#include "sbcenc/codec/FrameDecoder.h"
#include "sbcenc/codec/FrameEncoder.h"
#include "sbcenc/codec/RmltToSamples.h"
#include "sbcenc/codec/SamplesToRmlt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// TW_TEST_DATA is a build-time macro naming the data folder.
const std::string VectorFolder = std::string(TW_TEST_DATA) + "/sbc/";

// One reference vector: the stem of its coded file, the matching input PCM file, and its region
// count and bit rate from the manifest.
struct VectorCase {
    std::string name; // e.g. s16k_sine1k_r24000
    std::string input;
    int regions;
    int bitRate;
};

// Each manifest line holds file, role, rate, regions and bitRate. Blank lines, comment lines,
// lines with fewer fields and roles other than "coded" are skipped. A manifest that is missing
// gives an empty list.
std::vector<VectorCase> LoadManifest()
{
    std::vector<VectorCase> cases;
    std::ifstream manifest(VectorFolder + "MANIFEST.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string file, role, rate, regions, bitRate;
        if (line.empty() || line[0] == '#' || !(fields >> file >> role >> rate >> regions >> bitRate) || role != "coded")
            continue;
        // Dropping ".coded" and then everything from the last "_r" maps s16k_sine1k_r24000.coded
        // to the stem s16k_sine1k_r24000 and the input s16k_sine1k.in.pcm.
        const std::string name = file.substr(0, file.size() - std::string(".coded").size());
        const std::string input = name.substr(0, name.rfind("_r")) + ".in.pcm";
        cases.push_back({name, input, std::stoi(regions), std::stoi(bitRate)});
    }
    return cases;
}

// Bytes are read in little-endian pairs, and an odd trailing byte is dropped.
std::vector<std::int16_t> ReadWords(const std::string& path)
{
    const std::string bytes = twtest::ReadFileBytes(path);
    std::vector<std::int16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) | (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return words;
}

// regions * 160 / 7 gives 160 samples for 7 regions, 320 for 14 and 640 for 28.
int FrameLength(int regions) { return regions * 20 * 8 / 7; }

// First index where two sequences differ, as text for the failure message.
std::string FirstDifference(const std::vector<std::int16_t>& actual, const std::vector<std::int16_t>& expected)
{
    if (actual.size() != expected.size())
        return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i])
            return "index " + std::to_string(i) + ": " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]);
    }
    return "";
}

class CodecConformanceTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(CodecConformanceTest, EncoderProducesTheCodedFrames)
{
    const VectorCase& c = GetParam();
    const int length = FrameLength(c.regions);
    // There are 50 frames per second, so 24000 bit/s gives 480 bits, or 30 words, per frame.
    const int bits = c.bitRate / 50;
    const std::vector<std::int16_t> input = ReadWords(VectorFolder + c.input);
    const std::vector<std::int16_t> expected = ReadWords(VectorFolder + c.name + ".coded");
    ASSERT_FALSE(input.empty());

    // The analysis history is a whole frame long, starts at zero and carries over from one frame
    // to the next.
    std::vector<std::int16_t> history(length, 0), coefs(length), words(bits / 16), coded;
    // Only whole frames are encoded; input samples after the last full frame are dropped.
    for (size_t start = 0; start + length <= input.size(); start += length) {
        const std::int16_t shift = n6sbc::SamplesToRmltCoefs(input.data() + start, history.data(), coefs.data(), length);
        n6sbc::EncodeFrame(bits, c.regions, coefs.data(), shift, words.data());
        coded.insert(coded.end(), words.begin(), words.end());
    }
    // Comparing with "" puts the first differing index, or the two sizes, into the failure
    // message.
    EXPECT_EQ(FirstDifference(coded, expected), "");
}

TEST_P(CodecConformanceTest, DecoderProducesTheDecodedSamples)
{
    const VectorCase& c = GetParam();
    const int length = FrameLength(c.regions);
    const int bits = c.bitRate / 50;
    const std::vector<std::int16_t> coded = ReadWords(VectorFolder + c.name + ".coded");
    const std::vector<std::int16_t> expected = ReadWords(VectorFolder + c.name + ".dec.pcm");

    // One RandomState serves every frame, so its sequence continues across frames in order.
    n6sbc::RandomState random;
    // The synthesis history is half a frame long.
    std::vector<std::int16_t> history(length / 2, 0), coefs(length), samples(length), decoded;
    // Each frame takes bits / 16 words, and any words left over at the end are ignored.
    for (size_t start = 0; start + bits / 16 <= coded.size(); start += bits / 16) {
        n6sbc::BitReader reader;
        reader.Start(coded.data() + start, bits);
        std::int16_t shift = 0;
        n6sbc::DecodeFrame(reader, random, c.regions, coefs.data(), shift);
        n6sbc::RmltCoefsToSamples(coefs.data(), history.data(), samples.data(), length, shift);
        decoded.insert(decoded.end(), samples.begin(), samples.end());
    }
    EXPECT_EQ(FirstDifference(decoded, expected), "");
}

// Each instance is named after its vector stem, so the stem must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Vectors, CodecConformanceTest, ::testing::ValuesIn(LoadManifest()),
    [](const ::testing::TestParamInfo<VectorCase>& info) { return info.param.name; });

} // namespace
