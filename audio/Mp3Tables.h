#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// The sample rates (Hz) and bit rates (kbit/s) the MP3 path accepts.
inline constexpr std::array<std::int32_t, 9> Mp3SampleRates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
inline constexpr std::array<std::int32_t, 18> Mp3BitRates = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

inline bool IsMp3SampleRate(std::int32_t rate)
{
    return std::find(Mp3SampleRates.begin(), Mp3SampleRates.end(), rate) != Mp3SampleRates.end();
}

// A bit rate of 0 leaves the choice to the encoder and always passes.
inline bool IsMp3BitRate(std::int32_t bitsPerSecond)
{
    return bitsPerSecond == 0
        || std::find(Mp3BitRates.begin(), Mp3BitRates.end(), bitsPerSecond / 1000) != Mp3BitRates.end();
}
