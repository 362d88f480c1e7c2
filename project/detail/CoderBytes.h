/*
 * Reads and writes little-endian fields of width bytes in fixed-size byte arrays, writes 32-bit
 * values to an image stream, and rounds addresses up to 256-byte boundaries. GetLE and PutLE take
 * the offset and width from the caller, who keeps offset + width within N.
 */
#pragma once

#include "core/Stream.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Little-endian fields of the image builder's buffers and images.
namespace CoderBytes {

// Bytes are shifted in from the highest one down. Example: {0x34, 0x12} at offset 0, width 2 gives
// 0x1234.
template <std::size_t N>
std::uint32_t GetLE(const std::array<std::uint8_t, N>& bytes, int offset, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[static_cast<std::size_t>(offset + i)];
    return value;
}

template <std::size_t N>
void PutLE(std::array<std::uint8_t, N>& bytes, int offset, int width, std::uint32_t value)
{
    // Example: 0x1234 at width 2 gives 0x34 then 0x12; for a width above 4 the upper bytes are
    // written as 0.
    for (int i = 0; i < width; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void WriteU32(TStream& image, std::uint32_t value)
{
    // The lowest byte comes first, so 0x12345678 is written as 78 56 34 12.
    const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    image.Write(bytes.data(), 4);
}

// x rounded up to a multiple of 256, on signed 32-bit values.
constexpr std::int32_t Align256(std::int32_t x)
{
    // Example: 0x101 becomes 0x200, and 0x100 stays 0x100.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) + 255u) & ~0xFFu);
}

} // namespace CoderBytes
