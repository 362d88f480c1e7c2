#pragma once

#include "tests/support/WaveBytes.h"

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

// Signal-to-noise ratio in dB of samples against amplitude x sin(2 pi f n / rate) in double
// precision, leaving out `margin` samples at either end.
double SineSnrDb(const std::vector<std::int16_t>& samples, int rate, double frequency, double amplitude,
                 std::size_t margin);

} // namespace twtest
