/*
 * Holds the three codec modes as function-local statics built on first use, so their window
 * pointers stay valid for the whole program. Lookups by region count or frame length fall back to
 * the 28-region mode.
 */
#include "sbcenc/codec/CodecMode.h"

#include "sbcenc/SbcTables.h"

#include <array>
#include <cmath>
#include <numbers>

namespace n6sbc {
namespace {

using op::Word16;

// floor(scale * sin(pi * (n + 0.5) / (2 * length))) for n = 0 .. length - 1.
template <int Length>
std::array<Word16, Length> SineWindow(double scale)
{
    // Values are floored, not rounded, and must fit in Word16, so scale stays below 32768.
    std::array<Word16, Length> window{};
    for (int n = 0; n < Length; ++n)
        window[n] = static_cast<Word16>(std::floor(scale * std::sin(std::numbers::pi * (n + 0.5) / (2.0 * Length))));
    return window;
}

const CodecMode& Mode7()
{
    static const std::array<Word16, 160> analysis = SineWindow<160>(18318.0);
    static const std::array<Word16, 160> synthesis = SineWindow<160>(18096.0);
    // frameLength is CoreSize << splitStages (10 << 4 = 160), and controlPossibilities is 1 <<
    // controlBits (8). The 14- and 28-region modes follow the same pattern: 320 with 5 stages and
    // 16 possibilities, 640 with 6 stages and 32.
    static const CodecMode mode{7, 160, 3, 8, 4, analysis.data(), synthesis.data(), nullptr, nullptr, nullptr};
    return mode;
}

const CodecMode& Mode14()
{
    static const std::array<Word16, 320> analysis = SineWindow<320>(18318.0);
    static const CodecMode mode{14, 320, 4, 16, 5, analysis.data(), tables::rmlt_to_samples_window,
        tables::anal_bias, tables::dither, tables::syn_bias_7khz};
    return mode;
}

const CodecMode& Mode28()
{
    static const CodecMode mode{28, 640, 5, 32, 6, tables::max_samples_to_rmlt_window,
        tables::max_rmlt_to_samples_window, nullptr, tables::max_dither, nullptr};
    return mode;
}

} // namespace

const CodecMode& ModeForRegions(int regions)
{
    if (regions == 7)
        return Mode7();
    return regions == 14 ? Mode14() : Mode28();
}

const CodecMode& ModeForFrameLength(int frameLength)
{
    if (frameLength == 160)
        return Mode7();
    return frameLength == 320 ? Mode14() : Mode28();
}

} // namespace n6sbc
