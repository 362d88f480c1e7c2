#pragma once

#include <cstdint>
#include <string>

class TWaveFileFormat;

// A second-order IIR section designed from the Audio EQ Cookbook formulas, run in direct form I.
class TBiQuadraticFilter {
public:
    enum Type : std::int32_t { BandPass = 0, LowPass, HighPass, Notch, Peaking, LowShelf, HighShelf };

    // Clears the history and computes the coefficients; b0..b2, a1 and a2 are divided by a0.
    void Design(std::int32_t type, double frequency, double sampleRate, double q, double gainDb);
    void DesignNoGain(std::int32_t type, double frequency, double sampleRate, double q);
    double Process(double x);
    // The 100 Hz high-pass pass over the wave's 16-bit samples, once per load: 1 when it ran,
    // 0 when the wave was already filtered.
    std::int32_t ApplyHighPass(TWaveFileFormat& wave);

    double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
    double x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
    double A = 0;
    std::int32_t FilterType = 0;
    double Frequency = 0, SampleRate = 0, Q = 0, GainDb = 0;
    std::string Text;
};
