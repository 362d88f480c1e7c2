/*
 * Checks the AD4 encoder's output image byte for byte, its side file beside the source wave, and
 * that a separate IMA ADPCM decoder reading the image reproduces the encoder's predictor sample by
 * sample. The fixture fills a wave with the given samples, rate and path, gives the encoder a
 * fresh memory stream, and runs Encode, so each image holds only that call's bytes.
 */
#include "audio/Encoder_AD4.h"
#include "audio/WaveFileFormat.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

using audiotest::FillWave;

// Each snprintf writes two upper-case hex digits, a space and the terminating NUL, which fill the
// four-char buffer; the final space is cut off.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    char text[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(text, sizeof text, "%02X ", b);
        out += text;
    }
    return out.empty() ? out : out.substr(0, out.size() - 1);
}

// The standard IMA ADPCM decoder, written apart from the encoder: from the header's first
// sample and index 0, low nibble first; the predictor after each code.
std::vector<std::int32_t> DecodeAd4(const std::vector<std::uint8_t>& image)
{
    static const int steps[89] = {
        7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
        107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796,
        876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428,
        4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350,
        22385, 24623, 27086, 29794, 32767};
    static const int adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    // As this decoder reads the image, bytes 2 to 5 hold the code count little-endian, bytes 8 and
    // 9 hold the first sample biased by 0x8000, and codes start at byte 10, two per byte.
    const std::uint32_t codes = image[2] | (image[3] << 8) | (image[4] << 16) | (static_cast<std::uint32_t>(image[5]) << 24);
    int predictor = (image[8] | (image[9] << 8)) - 0x8000;
    int index = 0;
    std::vector<std::int32_t> out;
    for (std::uint32_t i = 0; i < codes; ++i) {
        // Code i sits in byte 10 + i / 2, in the low nibble when i is even; for example, code 3 is
        // the high nibble of byte 11.
        const int code = (image[10 + i / 2] >> (i % 2 == 0 ? 0 : 4)) & 15;
        const int step = steps[index];
        // Bit 8 sets the sign, while bits 4, 2 and 1 add step, step/2 and step/4 to the step/8
        // base.
        int diff = step >> 3;
        if (code & 4) diff += step;
        if (code & 2) diff += step >> 1;
        if (code & 1) diff += step >> 2;
        predictor = std::clamp(code & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + adjust[code & 7], 0, 88);
        out.push_back(predictor);
    }
    return out;
}

class Encoder_AD4Test : public ::testing::Test {
protected:
    // A new stream for each call means Image never mixes in bytes from an earlier call.
    bool Encode(const std::vector<std::int16_t>& samples, std::uint32_t rate, const std::string& path = {})
    {
        FillWave(wave, samples, rate, path);
        output = std::make_unique<TMemoryStream>();
        encoder.Output = output.get();
        return encoder.Encode(wave);
    }
    std::vector<std::uint8_t> Image() const { return output->Bytes(); }

    twtest::TempDir dir;
    TWaveFileFormat wave;
    TEncoder_AD4 encoder;
    std::unique_ptr<TMemoryStream> output;
};

TEST_F(Encoder_AD4Test, ImagesAreByteExact)
{
    struct Case {
        std::vector<std::int16_t> samples;
        std::uint32_t rate;
        const char* image;
    };
    // The first sample goes into the header and each later one into a nibble. So {0, 100} gives
    // one code and 11 bytes, and {1000} gives none and 10 bytes, with E8 83 read as 0x83E8 -
    // 0x8000 = 1000.
    const Case cases[] = {
        {{0, 100}, 8000, "48 04 01 00 00 00 A0 0F 00 80 07"},
        {{0, 100, -100}, 16000, "48 04 02 00 00 00 40 1F 00 80 F7"},
        {{1000}, 8000, "48 04 00 00 00 00 A0 0F E8 83"},
        {{-32768, 0}, 11025, "48 04 01 00 00 00 88 15 00 00 07"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Encode(c.samples, c.rate));
        EXPECT_EQ(Hex(Image()), c.image);
        EXPECT_EQ(encoder.SampleCount, static_cast<std::int32_t>(c.samples.size()));
        EXPECT_EQ(encoder.SampleRate, static_cast<std::int32_t>(c.rate));
    }
}

TEST_F(Encoder_AD4Test, SideFileBesideTheWave)
{
    // The side file takes the wave's name with .ad4 and holds exactly the image.
    ASSERT_TRUE(Encode({1000}, 8000, (dir / "a.wav").string()));
    EXPECT_EQ(encoder.SideFilePath, (dir / "a.ad4").string());
    const std::vector<std::uint8_t> image = Image();
    EXPECT_EQ(twtest::ReadFileBytes(dir / "a.ad4"), std::string(image.begin(), image.end()));
    EXPECT_EQ(encoder.SideFileError, "");

    // A side file that cannot be written is a warning; the image is kept.
    ASSERT_TRUE(Encode({0, 100}, 8000, (dir / "missing" / "b.wav").string()));
    EXPECT_EQ(Image().size(), 11u);
    EXPECT_NE(encoder.SideFileError, "");

    // No samples: no image and no side file.
    EXPECT_FALSE(Encode({}, 8000, (dir / "c.wav").string()));
    EXPECT_TRUE(Image().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "c.ad4"));
}

TEST_F(Encoder_AD4Test, StandardDecoderFollowsTheEncodersPredictor)
{
    std::vector<std::int16_t> square, noise;
    for (int i = 0; i < 2000; ++i)
        square.push_back((i / 40) % 2 == 0 ? 32767 : -32768);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(-32768, 32767);
    for (int i = 0; i < 2001; ++i)
        noise.push_back(static_cast<std::int16_t>(any(random)));

    for (const auto* samples : {&square, &noise}) {
        ASSERT_TRUE(Encode(*samples, 16000));
        // n samples give n - 1 nibbles. So 2000 samples give 1999 codes in 1000 bytes, 2001 give
        // 2000 codes in 1000 bytes, and both images are 1010 bytes with the header.
        ASSERT_EQ(Image().size(), samples->size() / 2 + 10);
        // The encoder's own predictor, one sample at a time.
        std::vector<std::int32_t> predictors;
        // Starts from the first sample and index 0, as the decoder does, and feeds
        // AdpcmEncodeBlock one sample per call from the second sample on.
        TAdpcmState state{(*samples)[0], 0, 1};
        std::uint8_t nibble = 0;
        std::int32_t highestIndex = 0;
        for (std::size_t i = 1; i < samples->size(); ++i) {
            AdpcmEncodeBlock(&(*samples)[i], &nibble, state);
            predictors.push_back(state.predictor);
            highestIndex = std::max(highestIndex, state.index);
        }
        EXPECT_EQ(DecodeAd4(Image()), predictors);
        if (samples == &square) {
            EXPECT_EQ(highestIndex, 88);
            EXPECT_EQ(*std::max_element(predictors.begin(), predictors.end()), 32767);
            EXPECT_EQ(*std::min_element(predictors.begin(), predictors.end()), -32768);
        }
    }
}

} // namespace
