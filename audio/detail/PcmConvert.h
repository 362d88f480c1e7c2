#pragma once

#include <cstdint>

// The per-frame arithmetic of the WAVE reader's conversions to 16-bit signed and 8-bit
// unsigned mono. Stereo frames are mixed down; nothing is clipped: results keep their low bits.
namespace pcmconvert {

struct Layout {
    std::uint32_t bits = 0;
    int channels = 1;
    bool isFloat = false;

    int FrameBytes() const { return static_cast<int>(bits / 8) * channels; }
};

// The low 16 bits of a value truncated toward zero. NaN and magnitudes of 2^31 and above give 0,
// as the processor's 32-bit conversion (0x80000000) would.
std::int16_t TruncateToInt16(float value);
std::int16_t TruncateToInt16(double value);

// Convert frames of the layout; false, converting nothing, for a layout the conversion does not
// take (so a call with no frames tells whether it takes the layout).
bool ToPcmS16(const Layout& layout, const std::uint8_t* in, std::int64_t frames, std::int16_t* out);
bool ToPcmU8(const Layout& layout, const std::uint8_t* in, std::int64_t frames, std::uint8_t* out);

} // namespace pcmconvert
