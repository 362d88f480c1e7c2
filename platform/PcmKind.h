#pragma once

#include <cstdint>

// The sample kinds a wave can produce, numbered as the bits of the kind sets.
enum class TPcmKind : int { PcmS8 = 0, PcmU8 = 1, PcmS16 = 2, PcmU16 = 3 };

// A set of sample kinds, one bit per kind.
using TPcmKinds = std::uint8_t;

constexpr TPcmKinds PcmKindBit(TPcmKind kind)
{
    return static_cast<TPcmKinds>(1u << static_cast<int>(kind));
}
