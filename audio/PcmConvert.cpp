#include "audio/detail/PcmConvert.h"

#include <cmath>
#include <cstring>

namespace pcmconvert {
namespace {

// The most significant 16-bit word of a little-endian integer sample of the given byte width.
inline std::int32_t Top16(const std::uint8_t* sample, int bytes)
{
    return static_cast<std::int16_t>(sample[bytes - 2] | (sample[bytes - 1] << 8));
}

template <typename Real>
Real Load(const std::uint8_t* at)
{
    Real value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename Real>
std::int16_t Truncate(Real value)
{
    if (!(std::fabs(value) < static_cast<Real>(2147483648.0)))
        return 0;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(value)));
}

// Each step in the sample's own precision: (R + L), then x 0.5, then x 32767.
template <typename Real>
void FloatToS16(const std::uint8_t* in, std::int64_t frames, int channels, std::int16_t* out)
{
    constexpr int size = sizeof(Real);
    const Real scale = static_cast<Real>(32767);
    const Real half = static_cast<Real>(0.5);
    for (std::int64_t i = 0; i < frames; ++i, in += size * channels) {
        Real value = Load<Real>(in);
        if (channels == 2) {
            const Real sum = Load<Real>(in + size) + value;
            value = sum * half;
        }
        const Real scaled = value * scale;
        out[i] = Truncate(scaled);
    }
}

void IntToS16(const std::uint8_t* in, std::int64_t frames, int bytes, int channels, std::int16_t* out)
{
    const int step = bytes * channels;
    if (bytes == 1) {
        for (std::int64_t i = 0; i < frames; ++i, in += step)
            out[i] = static_cast<std::int16_t>(channels == 1 ? (in[0] - 128) * 256 : (in[0] + in[1] - 256) * 128);
        return;
    }
    for (std::int64_t i = 0; i < frames; ++i, in += step)
        out[i] = static_cast<std::int16_t>(channels == 1 ? Top16(in, bytes) : (Top16(in, bytes) + Top16(in + bytes, bytes)) >> 1);
}

} // namespace

std::int16_t TruncateToInt16(float value) { return Truncate(value); }
std::int16_t TruncateToInt16(double value) { return Truncate(value); }

bool ToPcmS16(const Layout& layout, const std::uint8_t* in, std::int64_t frames, std::int16_t* out)
{
    if (layout.isFloat) {
        if (layout.bits == 32)
            FloatToS16<float>(in, frames, layout.channels, out);
        else if (layout.bits == 64)
            FloatToS16<double>(in, frames, layout.channels, out);
        else
            return false;
        return true;
    }
    if (layout.bits != 8 && layout.bits != 16 && layout.bits != 24 && layout.bits != 32)
        return false;
    IntToS16(in, frames, static_cast<int>(layout.bits / 8), layout.channels, out);
    return true;
}

bool ToPcmU8(const Layout& layout, const std::uint8_t* in, std::int64_t frames, std::uint8_t* out)
{
    if (layout.bits != 8 && layout.bits != 16 && layout.bits != 24 && layout.bits != 32)
        return false;
    const int bytes = static_cast<int>(layout.bits / 8);
    const int step = bytes * layout.channels;
    const bool mono = layout.channels == 1;
    for (std::int64_t i = 0; i < frames; ++i, in += step) {
        if (bytes == 1)
            out[i] = static_cast<std::uint8_t>(mono ? in[0] : (in[0] + in[1]) >> 1);
        else
            out[i] = static_cast<std::uint8_t>(mono ? (Top16(in, bytes) + 32768) >> 8
                                                    : (Top16(in, bytes) + Top16(in + bytes, bytes) + 65536) >> 9);
    }
    return true;
}

} // namespace pcmconvert
