// Properties of the codec that hold in every mode, and the checks of the 7-region mode, which
// has no reference vectors.
#include "sbcenc/codec/BasicOps.h"
#include "sbcenc/codec/BitReader.h"
#include "sbcenc/codec/CodecMode.h"
#include "sbcenc/codec/DctAnalysis.h"
#include "sbcenc/codec/FrameDecoder.h"
#include "sbcenc/codec/FrameEncoder.h"
#include "sbcenc/codec/RmltToSamples.h"
#include "sbcenc/codec/SamplesToRmlt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using n6sbc::op::Word16;

// Values are rounded to the nearest integer and not clamped, so the amplitude must stay within
// 16-bit range.
std::vector<Word16> Sine(int count, double frequency, double rate, double amplitude)
{
    std::vector<Word16> samples(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        samples[static_cast<size_t>(n)] = static_cast<Word16>(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * n / rate)));
    return samples;
}

// Noise from a fixed linear congruential generator.
std::vector<Word16> Noise(int count, int amplitude)
{
    std::vector<Word16> samples(static_cast<size_t>(count));
    std::uint32_t state = 12345;
    for (auto& s : samples) {
        state = state * 1103515245u + 12345u;
        s = static_cast<Word16>(static_cast<int>((state >> 16) % (2 * amplitude + 1)) - amplitude);
    }
    return samples;
}

// Analysis then synthesis of every frame without quantisation.
std::vector<Word16> TransformPair(const std::vector<Word16>& input, int length)
{
    std::vector<Word16> analysis(length, 0), synthesis(length / 2, 0), coefs(length), out(length), result;
    for (size_t start = 0; start + length <= input.size(); start += length) {
        const Word16 shift = n6sbc::SamplesToRmltCoefs(input.data() + start, analysis.data(), coefs.data(), length);
        n6sbc::RmltCoefsToSamples(coefs.data(), synthesis.data(), out.data(), length, shift);
        result.insert(result.end(), out.begin(), out.end());
    }
    return result;
}

// Encoding and decoding of every frame at a bit rate.
std::vector<Word16> RoundTrip(const std::vector<Word16>& input, int regions, int bitsPerFrame)
{
    const int length = n6sbc::ModeForRegions(regions).frameLength;
    // The coded frame holds bitsPerFrame / 16 words, for example 40 words for 640 bits.
    std::vector<Word16> analysis(length, 0), synthesis(length / 2, 0), coefs(length), out(length), words(bitsPerFrame / 16), result;
    // One RandomState serves every frame, so its sequence runs on across the whole signal.
    n6sbc::RandomState random;
    for (size_t start = 0; start + length <= input.size(); start += length) {
        const Word16 shift = n6sbc::SamplesToRmltCoefs(input.data() + start, analysis.data(), coefs.data(), length);
        n6sbc::EncodeFrame(bitsPerFrame, regions, coefs.data(), shift, words.data());
        n6sbc::BitReader reader;
        reader.Start(words.data(), bitsPerFrame);
        Word16 decodedShift = 0;
        // The decoder writes into the same coefficient buffer the encoder has just used up.
        n6sbc::DecodeFrame(reader, random, regions, coefs.data(), decodedShift);
        n6sbc::RmltCoefsToSamples(coefs.data(), synthesis.data(), out.data(), length, decodedShift);
        result.insert(result.end(), out.begin(), out.end());
    }
    return result;
}

// The gain from the input one frame earlier to the output (least squares), and the largest
// difference that remains after it.
struct Reconstruction {
    double gain;
    double maxError;
};

// Comparison starts at 2 * delay, which skips the first output frame, built from zero history, and
// keeps n - delay at least delay. The gain is cross / power; an all-zero input makes power 0, so
// the gain is not a number.
Reconstruction CompareDelayed(const std::vector<Word16>& input, const std::vector<Word16>& output, int delay)
{
    double cross = 0, power = 0;
    for (size_t n = static_cast<size_t>(2 * delay); n < output.size(); ++n) {
        cross += output[n] * static_cast<double>(input[n - static_cast<size_t>(delay)]);
        power += input[n - static_cast<size_t>(delay)] * static_cast<double>(input[n - static_cast<size_t>(delay)]);
    }
    Reconstruction result{cross / power, 0};
    for (size_t n = static_cast<size_t>(2 * delay); n < output.size(); ++n)
        result.maxError = std::max(result.maxError, std::fabs(output[n] - result.gain * input[n - static_cast<size_t>(delay)]));
    return result;
}

// No gain is fitted here, so any gain error of the pair counts as noise. Noise is floored at 1.0.
double DelayedSnr(const std::vector<Word16>& input, const std::vector<Word16>& output, int delay)
{
    double signal = 0, noise = 0;
    for (size_t n = static_cast<size_t>(2 * delay); n < output.size(); ++n) {
        const double x = input[n - static_cast<size_t>(delay)];
        signal += x * x;
        noise += (output[n] - x) * (output[n] - x);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

// One transform length and the largest residual it is allowed.
struct PairCase {
    int length;
    double maxError; // after the gain, at an amplitude of 1000
};

class TransformPairTest : public ::testing::TestWithParam<PairCase> {};

// Each rotation level of the transform pair has a gain of about 1.024; the tables and windows
// make the 320-sample pair unity, so the 160-sample pair comes out 2.3 % low and the
// 640-sample pair 2.2 % high. Beyond that gain the pair reconstructs its input.
TEST_P(TransformPairTest, ReconstructsItsInputOneFrameLater)
{
    const int length = GetParam().length;
    // The rate 50 * length gives 50 frames per second, for example 16000 Hz for length 320. Each
    // signal spans 40 frames.
    for (const auto& input : {Sine(40 * length, 300.0, 50.0 * length, 1000), Noise(40 * length, 1000)}) {
        // The delay is one frame, so output frame n is compared with input frame n - 1.
        const Reconstruction result = CompareDelayed(input, TransformPair(input, length), length);
        EXPECT_NEAR(result.gain, 1.0, 0.03);
        EXPECT_LE(result.maxError, GetParam().maxError);
    }
}

TEST(TransformPairTest, SilenceStaysSilentWithoutDitherInThe160SampleMode)
{
    const std::vector<Word16> silence(20 * 160, 0);
    const std::vector<Word16> output = TransformPair(silence, 160);
    // The comparison is exact, with no tolerance: every output sample must be 0.
    EXPECT_EQ(output, silence);
}

TEST_P(TransformPairTest, FixedPointTransformAgreesWithDoublePrecision)
{
    const int length = GetParam().length;
    const n6sbc::CodecMode& mode = n6sbc::ModeForFrameLength(length);
    // work is a copy, so input keeps its values for the exact sum whatever DctAnalysis does to its
    // first argument.
    std::vector<Word16> input = Noise(length, 4000), work = input, output(length);
    n6sbc::DctAnalysis(work.data(), output.data(), mode);
    // Best-fit scale of the exact transform, then the residual against it.
    std::vector<double> exact(length);
    double cross = 0, power = 0;
    for (int k = 0; k < length; ++k) {
        double sum = 0;
        for (int n = 0; n < length; ++n)
            sum += input[n] * std::cos(std::numbers::pi / length * (n + 0.5) * (k + 0.5));
        exact[k] = sum;
        cross += sum * output[k];
        power += sum * sum;
    }
    const double gain = cross / power;
    double signal = 0, error = 0;
    for (int k = 0; k < length; ++k) {
        signal += output[k] * static_cast<double>(output[k]);
        error += (output[k] - gain * exact[k]) * (output[k] - gain * exact[k]);
    }
    // At least 35 dB of output power against the residual after the fitted scale.
    EXPECT_GT(10 * std::log10(signal / error), 35.0);
}

// The 640-sample pair is allowed a residual of 40, five times the 8 allowed for the shorter pairs.
INSTANTIATE_TEST_SUITE_P(Modes, TransformPairTest, ::testing::Values(PairCase{160, 8}, PairCase{320, 8}, PairCase{640, 40}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return "Length" + std::to_string(info.param.length); });

// The 160-sample pair's gain of 0.977 bounds the round trip near 33 dB, so the figure does
// not rise with every rate step.
TEST(SevenRegionModeTest, SineSurvivesTheRoundTripAtEveryRate)
{
    // 8000 samples make 50 frames of 160 at 8 kHz. The amplitude of 12000 leaves headroom below
    // 32767.
    const std::vector<Word16> input = Sine(8000, 500.0, 8000.0, 12000);
    for (const int rate : {6400, 8000, 9600, 12000, 16000}) {
        // Each rate gives rate / 50 bits per frame, from 128 bits at 6400 to 320 bits at 16000.
        // The delay is one 160-sample frame.
        const double snr = DelayedSnr(input, RoundTrip(input, 7, rate / 50), 160);
        EXPECT_GT(snr, 25.0) << rate;
    }
}

TEST(SevenRegionModeTest, FrameOf128BitsIsEightWordsEndingInOnesAndDecodesTo160Coefficients)
{
    const std::vector<Word16> input = Sine(160, 1000.0, 8000.0, 3000);
    // words has a ninth guard entry filled with 0x1234 to catch a write past the 8 words that 128
    // bits take.
    std::vector<Word16> history(160, 0), coefs(160), words(9, 0x1234);
    const Word16 shift = n6sbc::SamplesToRmltCoefs(input.data(), history.data(), coefs.data(), 160);
    n6sbc::EncodeFrame(128, 7, coefs.data(), shift, words.data());
    EXPECT_EQ(words[8], 0x1234) << "wrote past 8 words";
    EXPECT_EQ(words[7] & 1, 1) << "unused bits are 1";

    // Filling with 777 shows which entries the decoder wrote. 7 regions of 20 coefficients cover
    // the first 140, and entries 140 to 159 must come out zero.
    std::vector<Word16> decoded(160, 777);
    n6sbc::BitReader reader;
    reader.Start(words.data(), 128);
    n6sbc::RandomState random;
    Word16 decodedShift = 0;
    n6sbc::DecodeFrame(reader, random, 7, decoded.data(), decodedShift);
    EXPECT_EQ(std::vector<Word16>(decoded.begin() + 140, decoded.end()), std::vector<Word16>(20, 0));
    EXPECT_NE(decoded[0], 777);
}

TEST(MagnitudeShiftTest, FollowsThePeakAndTheSumOfMagnitudes)
{
    std::vector<Word16> block(320, 0);
    // These four blocks fix the expected shift: 9 for silence, 0 for one peak of 14000, -1 for a
    // whole block at 14000 and 4 for a single -1000.
    EXPECT_EQ(n6sbc::MagnitudeShift(block.data(), 320), 9);
    block[5] = 14000;
    EXPECT_EQ(n6sbc::MagnitudeShift(block.data(), 320), 0);
    std::fill(block.begin(), block.end(), Word16{14000});
    EXPECT_EQ(n6sbc::MagnitudeShift(block.data(), 320), -1);
    std::fill(block.begin(), block.end(), Word16{0});
    block[0] = -1000;
    EXPECT_EQ(n6sbc::MagnitudeShift(block.data(), 320), 4);
}

// Silence in: the 14-region synthesis adds its dither and output bias, so it gives small
// values that are not 0; the 28-region mode adds only its dither and the 7-region mode none.
TEST(SilenceTest, DecodesAsTheRecommendationDoesInEachMode)
{
    for (const int regions : {7, 14, 28}) {
        const int length = n6sbc::ModeForRegions(regions).frameLength;
        // Every mode is run at 640 bits per frame, so the three differ only in synthesis.
        const std::vector<Word16> output = RoundTrip(std::vector<Word16>(10 * length, 0), regions, 640);
        const auto [low, high] = std::minmax_element(output.begin(), output.end());
        if (regions == 14) {
            EXPECT_NE(*high, 0);
            // In the 14-region mode the output must not be zero, yet no sample may exceed 8 in
            // magnitude.
            EXPECT_LE(std::max(-*low, static_cast<int>(*high)), 8);
        } else {
            EXPECT_EQ(*low, 0) << regions;
            EXPECT_EQ(*high, 0) << regions;
        }
    }
}

// Every rate of the program's table and beyond, loud and odd signals: no fault in any mode.
TEST(RobustnessTest, EncodesAndDecodesExtremeSignalsAndDamagedFrames)
{
    for (const int regions : {7, 14, 28}) {
        const int length = n6sbc::ModeForRegions(regions).frameLength;
        std::vector<Word16> square(20 * length);
        for (size_t n = 0; n < square.size(); ++n)
            square[n] = (n / 7) % 2 == 0 ? Word16{32767} : Word16{-32768};
        for (const int bits : {128, 240, 320, 480, 640, 960, 1280, 1920}) {
            // These checks only confirm that no crash occurs and that whole frames come back: the
            // output must have as many samples as the input.
            EXPECT_EQ(RoundTrip(square, regions, bits).size(), square.size());
            EXPECT_EQ(RoundTrip(Noise(20 * length, 32767), regions, bits).size(), square.size());
        }
        // 120 words of noise are rotated by 7 each round, so the decoder reads a different
        // arbitrary 640-bit frame 50 times. Only the absence of a crash is checked.
        std::vector<Word16> words = Noise(120, 32767), coefs(length);
        n6sbc::RandomState random;
        for (int frame = 0; frame < 50; ++frame) {
            std::rotate(words.begin(), words.begin() + 7, words.end());
            n6sbc::BitReader reader;
            reader.Start(words.data(), 640);
            Word16 shift = 0;
            n6sbc::DecodeFrame(reader, random, regions, coefs.data(), shift);
        }
    }
}

TEST(BasicOpsTest, SaturateAtEveryStep)
{
    using namespace n6sbc::op;
    // L_mult doubles the product, so -32768 * -32768 * 2 = 2^31, which saturates to Max32.
    EXPECT_EQ(L_mult(-32768, -32768), Max32);
    EXPECT_EQ(add(32000, 1000), Max16);
    EXPECT_EQ(sub(-32000, 1000), Min16);
    EXPECT_EQ(abs_s(-32768), 32767);
    EXPECT_EQ(negate(-32768), 32767);
    EXPECT_EQ(shl(0x4000, 1), Max16);
    // A negative shift count for shl shifts right, so -8 becomes -2.
    EXPECT_EQ(shl(-8, -2), -2);
    EXPECT_EQ(shr(-1, 20), -1);
    EXPECT_EQ(L_shl(0x40000000, 1), Max32);
    EXPECT_EQ(mult(-32768, -32768), 32767);
    EXPECT_EQ(round32(Max32), Max16);
    EXPECT_EQ(norm_s(1), 14);
    EXPECT_EQ(norm_s(-32768), 0);
    // The accumulator saturates before the next product is added, unlike a 64-bit sum.
    Word32 acc = L_mac(Max32 - 1, 1, 1);
    acc = L_mac(acc, -1, 1);
    EXPECT_EQ(acc, Max32 - 2);
}

TEST(BasicOpsTest, ShiftsSaturateAsStepByStepDoubling)
{
    using namespace n6sbc::op;
    EXPECT_EQ(L_shl(-0x40000000, 1), Min32);
    // Any value below -0x40000000 doubles past the 32-bit range and stops at Min32.
    EXPECT_EQ(L_shl(-0x40000001, 1), Min32);
    EXPECT_EQ(L_shl(0x3fffffff, 1), 0x7ffffffe);
    // Shifting 1 left by 31 saturates to Max32, where a plain shift would give Min32.
    EXPECT_EQ(L_shl(1, 31), Max32);
    EXPECT_EQ(L_shl(-1, 40), Min32);
    EXPECT_EQ(L_shl(0, 40), 0);
    EXPECT_EQ(L_shr(-5, 40), -1);
    EXPECT_EQ(shl(-1, 15), Min16);
    EXPECT_EQ(shl(1, 15), Max16);
}

TEST(BasicOpsTest, RoundedPairSumIsTheSaturatingChain)
{
    using namespace n6sbc::op;
    // The samples include both 16-bit extremes. The factors stop at -32767, which matches the
    // tables' rule against -32768.
    const Word16 samples[] = {-32768, -32767, -20000, -1, 0, 1, 12345, 32766, 32767};
    const Word16 factors[] = {-32767, -20674, -1, 0, 1, 18318, 32767};
    int mismatches = 0;
    // 3 shifts x 7 x 7 factors x 9 x 9 samples = 11907 combinations, each compared with the chain
    // of saturating steps.
    for (const int shift : {0, 1, 2}) {
        for (const Word16 a : factors) {
            for (const Word16 b : factors) {
                for (const Word16 x : samples) {
                    for (const Word16 y : samples) {
                        const Word16 chain = round32(L_shl(L_mac(L_mult(a, x), b, y), static_cast<Word16>(shift)));
                        mismatches += RoundedPairSum(a, x, b, y, shift) != chain;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RandomStateTest, WrapsInsteadOfSaturating)
{
    n6sbc::RandomState random;
    // With seeds 0 and 3 at 30000, their sum overflows 16 bits. Afterwards seed[0] holds the
    // result and seed[1] holds 30000.
    random.seed[0] = 30000;
    random.seed[3] = 30000;
    EXPECT_EQ(random.Next(), -5535); // 60000 wraps to -5536, then plus 1
    EXPECT_EQ(random.seed[0], -5535);
    EXPECT_EQ(random.seed[1], 30000);
}

} // namespace
