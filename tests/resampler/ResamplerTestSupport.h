#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace twtest {

// A sine of the given frequency on every channel, channel c with amplitudes[c] (full scale 1.0),
// written with libsndfile as a WAVE of the given subformat (SF_FORMAT_PCM_16, ...).
void WriteSineWave(const std::filesystem::path& path, int subformat, int rate, long frames, double frequency,
                   const std::vector<double>& amplitudes);

// The frame count libsndfile reads from a file.
long SoundFrames(const std::filesystem::path& path);

// A 16-bit WAVE with the plain 44-byte header: its fields and samples.
struct Pcm16Wave {
    std::uint32_t riffSize = 0;
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

// None unless the bytes are "RIFF"/"WAVE"/"fmt " of 16 bytes/"data" in that order and the
// data size matches the bytes that follow.
std::optional<Pcm16Wave> ParsePcm16Wave(const std::string& bytes);

// Signal-to-noise ratio in dB of samples against amplitude x sin(2 pi f n / rate) in double
// precision, leaving out `margin` samples at either end.
double SineSnrDb(const std::vector<std::int16_t>& samples, int rate, double frequency, double amplitude,
                 std::size_t margin);

} // namespace twtest
