/*
 * Helpers for the resampler tests, built on libsndfile. WriteSineWave writes the same sine to
 * every channel, each channel with its own amplitude, in blocks of fixed size. SoundFrames opens a
 * file only to report its frame count. SineSnrDb scores 16-bit samples against an ideal sine in
 * double precision. The three share no state and can be called in any order.
 */
#include "tests/resampler/ResamplerTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace twtest {

void WriteSineWave(const std::filesystem::path& path, int subformat, int rate, long frames, double frequency,
                   const std::vector<double>& amplitudes)
{
    SF_INFO info{};
    info.samplerate = rate;
    // The channel count comes from the number of amplitudes, so {0.5, 0.25} gives a stereo file.
    info.channels = static_cast<int>(amplitudes.size());
    info.format = SF_FORMAT_WAV | subformat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    constexpr long kBlockFrames = 4096;
    const std::size_t channels = amplitudes.size();
    // The buffer is sized once for a full block; the last, shorter block writes only its first
    // count frames.
    std::vector<double> block(kBlockFrames * channels);
    for (long first = 0; first < frames; first += kBlockFrames) {
        const long count = std::min(kBlockFrames, frames - first);
        for (long n = 0; n < count; ++n) {
            // The phase uses the absolute frame index first + n, so consecutive blocks join
            // without a jump in the sine.
            const double phase = std::sin(2 * std::numbers::pi * frequency * static_cast<double>(first + n) / rate);
            for (std::size_t c = 0; c < channels; ++c)
                block[static_cast<std::size_t>(n) * channels + c] = amplitudes[c] * phase;
        }
        sf_writef_double(file, block.data(), count);
    }
    sf_close(file);
}

long SoundFrames(const std::filesystem::path& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A file libsndfile cannot open gives -1, which no real frame count can be.
    if (file == nullptr)
        return -1;
    sf_close(file);
    return static_cast<long>(info.frames);
}

double SineSnrDb(const std::vector<std::int16_t>& samples, int rate, double frequency, double amplitude,
                 std::size_t margin)
{
    double signal = 0;
    double noise = 0;
    // Samples within margin of either end are skipped; with 2 * margin at or above the size, the
    // sums stay 0 and the log gives negative infinity.
    for (std::size_t n = margin; n + margin < samples.size(); ++n) {
        // 32768 maps an amplitude of 1.0 to 16-bit full scale, the same scale as the samples.
        const double reference =
            32768.0 * amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
        signal += reference * reference;
        noise += (samples[n] - reference) * (samples[n] - reference);
    }
    // Noise is floored at 1e-12, so output that matches exactly gives a large finite figure
    // instead of a division by zero.
    return 10 * std::log10(signal / std::max(noise, 1e-12));
}

} // namespace twtest
