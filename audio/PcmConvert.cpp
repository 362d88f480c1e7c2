/*
 * Converts interleaved little-endian PCM frames to 16-bit or 8-bit mono. Stereo frames are
 * averaged. Kernels are picked from tables by sample width and channel count, and unsupported
 * widths return false without writing.
 */
#include "audio/detail/PcmConvert.h"

#include <cmath>
#include <cstring>

namespace pcmconvert {
namespace {

// The most significant 16-bit word of a little-endian integer sample of the given byte width.
inline std::int32_t Top16(const std::uint8_t* sample, int bytes)
{
    // Reads the top two bytes, so wider samples are truncated to their 16 most significant bits.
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
    // NaN and values of magnitude 2^31 or more give 0.
    if (!(std::fabs(value) < static_cast<Real>(2147483648.0)))
        return 0;
    // Truncates toward zero, then keeps the low 16 bits. For example, 1.5 x 32767 = 49150.5
    // becomes 49150, which wraps to -16386.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(value)));
}

// Each step in the sample's own precision: (R + L), then x 0.5, then x 32767.
template <typename Real, int Channels>
void FloatToS16(const std::uint8_t* in, std::int64_t frames, std::int16_t* out)
{
    constexpr int size = sizeof(Real);
    const Real scale = static_cast<Real>(32767);
    const Real half = static_cast<Real>(0.5);
    for (std::int64_t i = 0; i < frames; ++i, in += size * Channels) {
        Real value = Load<Real>(in);
        if constexpr (Channels == 2) {
            const Real sum = Load<Real>(in + size) + value;
            value = sum * half;
        }
        const Real scaled = value * scale;
        out[i] = Truncate(scaled);
    }
}

// The widths and channel counts are constants here, so the loops vectorize.
template <int Bytes, int Channels>
void IntToS16(const std::uint8_t* in, std::int64_t frames, std::int16_t* out)
{
    for (std::int64_t i = 0; i < frames; ++i, in += Bytes * Channels) {
        // 8-bit samples are unsigned around 128. Mono 200 gives (200 - 128) x 256 = 18432; stereo
        // 200 and 100 give (300 - 256) x 128 = 5632.
        if constexpr (Bytes == 1)
            out[i] = static_cast<std::int16_t>(Channels == 1 ? (in[0] - 128) * 256 : (in[0] + in[1] - 256) * 128);
        else
            out[i] = static_cast<std::int16_t>(Channels == 1 ? Top16(in, Bytes) : (Top16(in, Bytes) + Top16(in + Bytes, Bytes)) >> 1);
    }
}

using Kernel = void (*)(const std::uint8_t*, std::int64_t, std::int16_t*);
// By sample bytes less 1, then mono or stereo.
constexpr Kernel IntKernels[4][2] = {{IntToS16<1, 1>, IntToS16<1, 2>},
                                     {IntToS16<2, 1>, IntToS16<2, 2>},
                                     {IntToS16<3, 1>, IntToS16<3, 2>},
                                     {IntToS16<4, 1>, IntToS16<4, 2>}};
// Single, then double precision.
constexpr Kernel FloatKernels[2][2] = {{FloatToS16<float, 1>, FloatToS16<float, 2>}, {FloatToS16<double, 1>, FloatToS16<double, 2>}};

} // namespace

std::int16_t TruncateToInt16(float value) { return Truncate(value); }
std::int16_t TruncateToInt16(double value) { return Truncate(value); }

bool ToPcmS16(const Layout& layout, const std::uint8_t* in, std::int64_t frames, std::int16_t* out)
{
    // A channel count of 1 selects the mono kernels; any other count selects the two-channel ones.
    const int stereo = layout.channels == 1 ? 0 : 1;
    if (layout.isFloat) {
        if (layout.bits != 32 && layout.bits != 64)
            return false;
        // bits / 64 maps 32 to row 0 and 64 to row 1.
        FloatKernels[layout.bits / 64][stereo](in, frames, out);
        return true;
    }
    if (layout.bits != 8 && layout.bits != 16 && layout.bits != 24 && layout.bits != 32)
        return false;
    // bits / 8 - 1 maps 8, 16, 24 and 32 to rows 0 to 3.
    IntKernels[layout.bits / 8 - 1][stereo](in, frames, out);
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
        // Wider samples are biased by 32768 and shifted down 8. The top word -32768 gives 0 and
        // 32767 gives 255; the stereo sum takes twice the bias and one more shift.
        if (bytes == 1)
            out[i] = static_cast<std::uint8_t>(mono ? in[0] : (in[0] + in[1]) >> 1);
        else
            out[i] = static_cast<std::uint8_t>(mono ? (Top16(in, bytes) + 32768) >> 8
                                                    : (Top16(in, bytes) + Top16(in + bytes, bytes) + 65536) >> 9);
    }
    return true;
}

} // namespace pcmconvert
