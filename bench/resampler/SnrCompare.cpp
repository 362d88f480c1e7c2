// Compares drovelsrc's scrambled output with a reference WAVE of the same sound:
// prints the sample counts, the best alignment and the SNR of ours against the reference.
// Usage: resampler_snr <drovelsrc output> <reference.wav>

#include "resampler/Scramble.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The largest shift tried either way, and also the margin left at each end, so any shift in that
// range stays inside both sequences.
constexpr long kMaxLag = 16;

// Reads every interleaved frame and keeps only the first channel.
std::vector<double> ReadSamples(SNDFILE* file, const SF_INFO& info)
{
    std::vector<double> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_double(file, frames.data(), info.frames);
    std::vector<double> mono(static_cast<std::size_t>(info.frames));
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = frames[i * static_cast<std::size_t>(info.channels)];
    return mono;
}

bool ReadWaveFile(const char* path, std::vector<double>& samples, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr)
        return false;
    samples = ReadSamples(file, info);
    rate = info.samplerate;
    sf_close(file);
    return true;
}

// Reads the whole file, unscrambles it into a WAVE image, writes that to the scratch path and
// reads it back through libsndfile; returns false when unscrambling or reading fails.
bool ReadScrambled(const char* path, const std::string& scratch, std::vector<double>& samples, int& rate)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto wave = drovelsrc::UnscrambleResamplerOutput(file);
    if (!wave)
        return false;
    std::ofstream(scratch, std::ios::binary).write(wave->data(), static_cast<std::streamsize>(wave->size()));
    return ReadWaveFile(scratch.c_str(), samples, rate);
}

// SNR in dB of ours against the reference with ours shifted by lag samples.
double SnrDb(const std::vector<double>& ours, const std::vector<double>& reference, long lag)
{
    double signal = 0;
    double noise = 0;
    const long margin = kMaxLag;
    const long count = static_cast<long>(std::min(ours.size(), reference.size()));
    // Skipping kMaxLag samples at both ends keeps n + lag inside 0 to count − 1 for any lag from
    // −16 to 16.
    for (long n = margin; n + margin < count; ++n) {
        const double r = reference[static_cast<std::size_t>(n)];
        const double d = ours[static_cast<std::size_t>(n + lag)] - r;
        signal += r * r;
        noise += d * d;
    }
    // Signal is the reference's energy and noise is the energy of the difference, so noise at 1%
    // of the signal gives 20 dB; the floor keeps identical inputs from dividing by zero.
    return 10 * std::log10(signal / std::max(noise, 1e-30));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <drovelsrc output> <reference.wav>\n", argv[0]);
        return 2;
    }
    std::vector<double> ours;
    std::vector<double> reference;
    int ourRate = 0;
    int referenceRate = 0;
    // Our output is unscrambled into a scratch WAVE named after it, with .wav appended.
    if (!ReadScrambled(argv[1], std::string(argv[1]) + ".wav", ours, ourRate) ||
        !ReadWaveFile(argv[2], reference, referenceRate)) {
        std::fprintf(stderr, "cannot read the two files\n");
        return 1;
    }
    long bestLag = 0;
    // Each lag is compared with the best so far, starting from lag 0, and ties keep the earlier
    // best; a positive lag means our sample n + lag lines up with reference sample n.
    for (long lag = -kMaxLag; lag <= kMaxLag; ++lag)
        if (SnrDb(ours, reference, lag) > SnrDb(ours, reference, bestLag))
            bestLag = lag;
    std::printf("samples: ours %zu at %d Hz, reference %zu at %d Hz\n", ours.size(), ourRate, reference.size(),
                referenceRate);
    std::printf("best lag: %ld samples\n", bestLag);
    std::printf("SNR against the reference: %.1f dB\n", SnrDb(ours, reference, bestLag));
    return 0;
}
