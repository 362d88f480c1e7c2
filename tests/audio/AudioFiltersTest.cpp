/*
 * Checks the biquad section's designed coefficients and its gain for each filter type, and that
 * its high-pass runs only once per load. It also checks the peak normaliser and the silence
 * trimmer on small 16-bit mono waves built in memory. Gain evaluates a section's response straight
 * from its coefficients, so each type is checked at its centre, at 0 Hz and at 4000 Hz, half the
 * 8000 Hz rate.
 */
#include "audio/BiQuadraticFilter.h"
#include "audio/Filter_RegularAmp.h"
#include "audio/Filter_TrimMute.h"
#include "audio/WaveFileFormat.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using audiotest::FillWave;
using audiotest::Samples16Of;
using Samples = std::vector<std::int16_t>;

// |H| of the designed section at the frequency, from its normalised coefficients.
double Gain(const TBiQuadraticFilter& f, double frequency)
{
    // z1 is z to the minus one on the unit circle at this frequency; the leading 1 of the
    // denominator takes a0 as already divided out.
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * frequency / f.SampleRate);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((f.b0 + f.b1 * z1 + f.b2 * z2) / (1.0 + f.a1 * z1 + f.a2 * z2));
}

TEST(BiQuadraticFilterTest, HighPassCoefficients)
{
    TBiQuadraticFilter f;
    f.Design(TBiQuadraticFilter::HighPass, 100, 8000, 0.707, 0);
    EXPECT_NEAR(f.b0, 0.945969, 1e-6);
    EXPECT_NEAR(f.b2, 0.945969, 1e-6);
    // At these settings b2 equals b0, and b1 is about minus twice b0.
    EXPECT_NEAR(f.b1, -1.891939, 1e-6);
    EXPECT_NEAR(f.a1, -1.889018, 1e-6);
    EXPECT_NEAR(f.a2, 0.894859, 1e-6);
}

TEST(BiQuadraticFilterTest, EveryTypeHasItsResponse)
{
    // The amplitude ratio of 6 dB, about 1.995, which the boosting types reach.
    const double boost = std::pow(10.0, 6.0 / 20); // 6 dB
    struct Case {
        TBiQuadraticFilter::Type type;
        double at;
        double gain;
    };
    const Case cases[] = {
        {TBiQuadraticFilter::BandPass, 1000, 1.0},  {TBiQuadraticFilter::LowPass, 0, 1.0},
        {TBiQuadraticFilter::HighPass, 0, 0.0},     {TBiQuadraticFilter::HighPass, 4000, 1.0},
        {TBiQuadraticFilter::Notch, 1000, 0.0},     {TBiQuadraticFilter::Peaking, 1000, boost},
        {TBiQuadraticFilter::LowShelf, 0, boost},   {TBiQuadraticFilter::LowShelf, 4000, 1.0},
        {TBiQuadraticFilter::HighShelf, 4000, boost}, {TBiQuadraticFilter::HighShelf, 0, 1.0},
    };
    for (const Case& c : cases) {
        TBiQuadraticFilter f;
        f.Design(c.type, 1000, 8000, 0.707, 6.0);
        EXPECT_NEAR(Gain(f, c.at), c.gain, 1e-9) << "type " << c.type << " at " << c.at;
    }
    TBiQuadraticFilter zeroQ;
    zeroQ.DesignNoGain(TBiQuadraticFilter::LowPass, 1000, 8000, 0);
    // A zero Q is stored as 1e-9 rather than as zero.
    EXPECT_EQ(zeroQ.Q, 1e-9);
}

TEST(BiQuadraticFilterTest, HighPassRunsOncePerLoad)
{
    twtest::TempDir dir;
    twtest::WriteFileBytes(dir / "c.wav", twtest::MonoWave16(8000, Samples(200, 1000)));
    TWaveFileFormat wave;
    ASSERT_TRUE(wave.LoadFromFile((dir / "c.wav").string(), 2));
    TBiQuadraticFilter f;
    ASSERT_EQ(f.ApplyHighPass(wave), 1);
    const Samples once = Samples16Of(wave.PcmS16Data);
    ASSERT_EQ(once.size(), 200u);
    // After the high-pass removes its steady level, the constant 1000 decays toward zero.
    EXPECT_EQ(Samples(once.begin(), once.begin() + 12), (Samples{945, 840, 742, 649, 562, 481, 406, 336, 272, 212, 158, 109}));
    EXPECT_NE(std::find(once.begin(), once.end(), 0), once.end());

    // A second call on the same load returns 0 and leaves the samples as they were.
    EXPECT_EQ(f.ApplyHighPass(wave), 0);
    EXPECT_EQ(Samples16Of(wave.PcmS16Data), once);

    // Loading the file again lets the filter run once more, and it gives the same samples.
    ASSERT_TRUE(wave.Load((dir / "c.wav").string()));
    EXPECT_EQ(f.ApplyHighPass(wave), 1);
    EXPECT_EQ(Samples16Of(wave.PcmS16Data), once);
}

TEST(FilterTest, NormaliseToThePeak)
{
    struct Case {
        const char* name;
        Samples in;
        bool trim;
        float level;
        std::int32_t result;
        Samples out;
    };
    // The peak's magnitude maps to 32767 times the level: 100 becomes 32767, and -50 gives
    // -16383.5, kept as -16383. Trimming drops the leading and trailing zeros, and a peak of
    // -32768 maps to -32767. A level of 2 would pass 32767, so Execute returns 0x2001 and leaves
    // the data.
    const Case cases[] = {
        {"span", {0, 0, 100, -50, 0}, true, 1.0f, 0, {32767, -16383}},
        {"whole", {0, 0, 100, -50, 0}, false, 1.0f, 0, {0, 0, 32767, -16383, 0}},
        {"silence", {0, 0, 0}, true, 1.0f, 0, {0, 0, 0}},
        {"negative peak", {-32768, 16384}, true, 1.0f, 0, {-32767, 16383}},
        {"overflow leaves the data", {0, 100, -50}, true, 2.0f, 0x2001, {0, 100, -50}},
    };
    for (const Case& c : cases) {
        TWaveFileFormat wave;
        FillWave(wave, c.in, 8000);
        TFilter_RegularAmp amp;
        amp.TrimToSpan = c.trim;
        amp.TargetLevel = c.level;
        EXPECT_EQ(amp.Execute(wave), c.result) << c.name;
        EXPECT_EQ(Samples16Of(wave.PcmS16Data), c.out) << c.name;
    }
}

TEST(FilterTest, OverflowMessageNamesTheSample)
{
    TWaveFileFormat wave;
    FillWave(wave, {0, 10, 100, -50}, 8000);
    TFilter_RegularAmp amp;
    amp.TargetLevel = 1.5f;
    EXPECT_EQ(amp.Execute(wave), 0x2001);
    EXPECT_EQ(amp.Message, "amplitude exceeds max value ! @ sample 1");
}

TEST(FilterTest, TrimSilence)
{
    struct Case {
        Samples in;
        Samples out;
        std::int64_t first;
        std::int64_t last;
    };
    const Case cases[] = {
        {{0, 0, 5, 0, 7, 0}, {5, 0, 7}, 4, 8},
        {{5, 0, 0}, {5}, 0, 0},
        {{0, 0, 0}, {0, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        TWaveFileFormat wave;
        FillWave(wave, c.in, 8000);
        TFilter_TrimMute trim;
        EXPECT_EQ(trim.Execute(wave), 0);
        EXPECT_EQ(Samples16Of(wave.PcmS16Data), c.out);
        EXPECT_EQ(trim.FirstOffset, c.first);
        EXPECT_EQ(trim.LastOffset, c.last);
    }
}

TEST(FilterTest, NoSamplesIsResultTwo)
{
    TWaveFileFormat wave;
    TFilter_TrimMute trim;
    // With no PCM data the trimmer returns 2, while the high-pass still returns 1 and sets the
    // wave's flags to HighPassDone.
    EXPECT_EQ(trim.Execute(wave), 2);
    EXPECT_EQ(trim.Message, "[X]  wave file error : signed 16 pcm not available !");
    TBiQuadraticFilter f;
    EXPECT_EQ(f.ApplyHighPass(wave), 1);
    EXPECT_EQ(wave.FilterFlags, TWaveFileFormat::HighPassDone);
}

} // namespace
