/*
 * Implements a second-order recursive filter. Design computes the coefficients for one of seven
 * response types, normalises them and clears the sample history. Process runs one sample through a
 * recurrence that uses the last two inputs and the last two outputs. ApplyHighPass uses both of
 * them to take the low frequencies out of a wave's 16-bit samples, at most once per wave.
 */
#include "audio/BiQuadraticFilter.h"

#include "audio/detail/FilterSamples.h"
#include "audio/WaveFileFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double HighPassFrequency = 100.0;
constexpr double HighPassQ = 0.707;

} // namespace

void TBiQuadraticFilter::Design(std::int32_t type, double frequency, double sampleRate, double q, double gainDb)
{
    // Resetting the history means a new design starts from silence instead of feeding old samples
    // into new coefficients.
    x1 = x2 = y1 = y2 = 0;
    FilterType = type;
    Frequency = frequency;
    SampleRate = sampleRate;
    // A zero Q would divide by zero in alpha below, so it is replaced by a tiny value, which gives
    // a very large alpha.
    Q = q == 0 ? 1e-9 : q;
    GainDb = gainDb;
    // A is the amplitude used by the peaking and shelf types, 10^(gainDb/40); e.g. 6 dB gives
    // about 1.41, and 0 dB gives exactly 1.
    A = std::pow(10.0, gainDb * 0.025);
    // w0 is the frequency in radians per sample; e.g. 100 Hz at 44100 Hz gives about 0.01425.
    const double w0 = TwoPi * frequency / sampleRate;
    const double sn = std::sin(w0);
    const double cs = std::cos(w0);
    const double alpha = sn / (2 * Q);
    const double bs = std::sqrt(2 * A) * sn;
    switch (type) {
    case BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
        break;
    case LowPass:
        b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2, a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
        break;
    case HighPass:
        b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2, a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
        break;
    case Notch:
        b0 = 1, b1 = -2 * cs, b2 = 1, a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
        break;
    case Peaking:
        b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cs, a2 = 1 - alpha / A;
        break;
    case LowShelf:
        b0 = A * ((A + 1) - (A - 1) * cs + bs);
        b1 = 2 * A * ((A - 1) - (A + 1) * cs);
        b2 = A * ((A + 1) - (A - 1) * cs - bs);
        a0 = (A + 1) + (A - 1) * cs + bs;
        a1 = -2 * ((A - 1) + (A + 1) * cs);
        a2 = (A + 1) + (A - 1) * cs - bs;
        break;
    case HighShelf:
        b0 = A * ((A + 1) + (A - 1) * cs + bs);
        b1 = -2 * A * ((A - 1) + (A + 1) * cs);
        b2 = A * ((A + 1) + (A - 1) * cs - bs);
        a0 = (A + 1) - (A - 1) * cs + bs;
        a1 = 2 * ((A - 1) - (A + 1) * cs);
        a2 = (A + 1) - (A - 1) * cs - bs;
        break;
    // An unknown type returns before normalising. The coefficients of the previous design then
    // stay in place, while the history is already cleared and the fields hold the new request.
    default:
        return;
    }
    // Dividing by a0 makes the leading feedback coefficient 1, which is why Process leaves a0 out.
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
}

void TBiQuadraticFilter::DesignNoGain(std::int32_t type, double frequency, double sampleRate, double q)
{
    Design(type, frequency, sampleRate, q, 0);
}

double TBiQuadraticFilter::Process(double x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x;
    y2 = y1, y1 = y;
    y0 = y;
    return y;
}

std::int32_t TBiQuadraticFilter::ApplyHighPass(TWaveFileFormat& wave)
{
    Text.clear();
    // The HighPassDone flag limits the filter to one run per wave; a second call returns 0 without
    // touching the samples.
    if ((wave.FilterFlags & TWaveFileFormat::HighPassDone) != 0)
        return 0;
    wave.FilterFlags |= TWaveFileFormat::HighPassDone;
    // Each call redesigns the filter, which also clears the history, so every wave starts
    // filtering from silence.
    DesignNoGain(HighPass, HighPassFrequency, wave.GetSampleRate(), HighPassQ);
    std::vector<std::int16_t> samples = filtersamples::Read(wave.PcmS16Data);
    for (std::int16_t& s : samples) {
        // The output is truncated toward zero, a NaN becomes 0 and the rest is clamped to the
        // 16-bit range; e.g. 40000.7 becomes 32767 and -12.9 becomes -12.
        const double y = std::trunc(Process(s));
        s = std::isnan(y) ? 0 : static_cast<std::int16_t>(std::clamp(y, -32768.0, 32767.0));
    }
    filtersamples::Overwrite(wave.PcmS16Data, samples);
    return 1;
}
