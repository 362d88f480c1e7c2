// WAVE files written by libsndfile and by sox load, and their 16-bit mono samples are those of
// the conversion formulas applied to the samples libsndfile reads back from the same file.
#include "audio/WaveFileFormat.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// Interleaved samples as libsndfile reads them; exactly one of the three vectors is filled, chosen
// by the subformat.
struct Source {
    int channels = 0;
    int subformat = 0;
    std::vector<int> ints;      // left-justified 32-bit integers of integer data
    std::vector<float> floats;  // 32-bit float data
    std::vector<double> doubles;
};

// Reads the whole file with libsndfile in the type matching its subformat. An unopenable file
// gives a Source with zero channels, which ExpectSameSamples rejects.
Source ReadBack(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return {};
    Source source{info.channels, info.format & SF_FORMAT_SUBMASK, {}, {}, {}};
    // Frames times channels, since the reads return interleaved samples.
    const auto count = static_cast<std::size_t>(info.frames * info.channels);
    if (source.subformat == SF_FORMAT_FLOAT) {
        source.floats.resize(count);
        sf_readf_float(file, source.floats.data(), info.frames);
    } else if (source.subformat == SF_FORMAT_DOUBLE) {
        source.doubles.resize(count);
        sf_readf_double(file, source.doubles.data(), info.frames);
    } else {
        source.ints.resize(count);
        sf_readf_int(file, source.ints.data(), info.frames);
    }
    sf_close(file);
    return source;
}

// Averages stereo in the float type first, scales by 32767, then truncates toward zero through a
// 64-bit integer. NaN or a magnitude of 2^31 or more gives 0. Mono 1.0 gives 32767; stereo 1.0 and
// -1.0 give 0.
template <typename Real>
std::int16_t FloatFormula(Real left, const Real* right)
{
    Real value = left;
    if (right != nullptr) {
        const Real sum = *right + left;
        value = sum * static_cast<Real>(0.5);
    }
    const Real scaled = value * static_cast<Real>(32767);
    if (std::isnan(scaled) || std::fabs(scaled) >= static_cast<Real>(2147483648.0))
        return 0;
    return static_cast<std::int16_t>(static_cast<std::int64_t>(scaled));
}

// The reader's formulas, written out on libsndfile's view of the samples.
std::vector<std::int16_t> Expected(const Source& s)
{
    std::vector<std::int16_t> out;
    const bool stereo = s.channels == 2;
    const std::size_t step = static_cast<std::size_t>(s.channels);
    for (std::size_t i = 0; i < s.ints.size(); i += step) {
        // The top 16 bits of the left-justified integer; stereo adds both halves and shifts right
        // once, which rounds down: 1 and -2 give -1.
        const int left = s.ints[i] >> 16;
        out.push_back(static_cast<std::int16_t>(stereo ? (left + (s.ints[i + 1] >> 16)) >> 1 : left));
    }
    // Only one of the three loops produces output, since ReadBack fills only one vector.
    for (std::size_t i = 0; i < s.floats.size(); i += step)
        out.push_back(FloatFormula(s.floats[i], stereo ? &s.floats[i + 1] : nullptr));
    for (std::size_t i = 0; i < s.doubles.size(); i += step)
        out.push_back(FloatFormula(s.doubles[i], stereo ? &s.doubles[i + 1] : nullptr));
    return out;
}

// 3001 frames of random values in [-1, 1) from a fixed seed, so every run writes the same file.
void WriteWithSndfile(const std::string& path, int format, int channels)
{
    SF_INFO info{};
    info.samplerate = 11025;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    std::vector<double> frames(static_cast<std::size_t>(3001 * channels));
    for (double& v : frames)
        v = any(random);
    // The first two samples are forced to full scale in both directions so the edge values are
    // always checked.
    frames[0] = 1.0;
    frames[1] = -1.0;
    sf_writef_double(file, frames.data(), 3001);
    sf_close(file);
}

class WriterInteropTest : public ::testing::Test {
protected:
    // Compares the reader's 16-bit output with the formulas applied to libsndfile's own reading of
    // the same file.
    void ExpectSameSamples(const std::string& path, const std::string& name)
    {
        const Source source = ReadBack(path);
        ASSERT_GT(source.channels, 0) << name;
        TWaveFileFormat wave;
        ASSERT_TRUE(wave.LoadFromFile(path, 2)) << name << ": " << wave.ErrorText;
        const std::vector<std::int16_t> samples = audiotest::Samples16Of(wave.PcmS16Data);
        // Guards against both sides being empty and so comparing equal.
        EXPECT_GT(samples.size(), 100u) << name;
        EXPECT_EQ(samples, Expected(source)) << name;
    }

    // libsndfile puts a PEAK (or, without it, a PAD) chunk before the data of float files. A chunk
    // the reader does not know ends its walk; the refusal names it and says "not supported",
    // which hands the file to the resampler.
    void ExpectHandedToTheResampler(const std::string& path, const std::string& name)
    {
        TWaveFileFormat wave;
        EXPECT_FALSE(wave.LoadFromFile(path, 2)) << name;
        EXPECT_NE(wave.ErrorText.find("not supported chunk type : PEAK"), std::string::npos) << name << ": " << wave.ErrorText;
    }

    twtest::TempDir dir;
};

TEST_F(WriterInteropTest, LibsndfileFiles)
{
    const std::pair<const char*, int> subformats[] = {
        {"u8", SF_FORMAT_PCM_U8},   {"s16", SF_FORMAT_PCM_16}, {"s24", SF_FORMAT_PCM_24},
        {"s32", SF_FORMAT_PCM_32},  {"float", SF_FORMAT_FLOAT}, {"double", SF_FORMAT_DOUBLE},
    };
    for (const auto& [name, subformat] : subformats) {
        const bool isFloat = subformat == SF_FORMAT_FLOAT || subformat == SF_FORMAT_DOUBLE;
        for (const int container : {SF_FORMAT_WAV, SF_FORMAT_WAVEX}) {
            // An extensible record of 64-bit samples has valid bits 64, which the reader refuses.
            if (container == SF_FORMAT_WAVEX && subformat == SF_FORMAT_DOUBLE)
                continue;
            for (const int channels : {1, 2}) {
                const std::string label = std::string(name) + (container == SF_FORMAT_WAVEX ? " extensible" : "") +
                                          (channels == 2 ? " stereo" : " mono");
                // Each pass rewrites the same path.
                const std::string path = (dir / "sndfile.wav").string();
                WriteWithSndfile(path, container | subformat, channels);
                // libsndfile float files are expected to be refused; integer files must match
                // sample for sample.
                if (isFloat)
                    ExpectHandedToTheResampler(path, label);
                else
                    ExpectSameSamples(path, label);
            }
        }
    }
}

TEST_F(WriterInteropTest, SoxFiles)
{
    // Skipped rather than failed where sox is absent.
    if (std::system("command -v sox > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed";
    const char* encodings[] = {"-b 8", "-b 16", "-b 24", "-b 32", "-e floating-point -b 32", "-e floating-point -b 64"};
    for (const char* encoding : encodings) {
        for (const int channels : {1, 2}) {
            const std::string path = (dir / "sox.wav").string();
            // 0.2 seconds of a sine plus white noise at 0.9 volume; the path is single-quoted for
            // the shell.
            const std::string command = "sox -n -r 22050 -c " + std::to_string(channels) + " " + encoding + " '" + path +
                                        "' synth 0.2 sine 300 whitenoise vol 0.9 2> /dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            // Unlike libsndfile's, sox float files are expected to load and match the formulas.
            ExpectSameSamples(path, std::string(encoding) + " channels " + std::to_string(channels));
        }
    }
}

} // namespace
