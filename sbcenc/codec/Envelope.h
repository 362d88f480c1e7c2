#pragma once

#include "sbcenc/codec/CodecMode.h"

#include <cstdint>

namespace n6sbc {

inline constexpr int RegionPowerNegatives = 24;
inline constexpr int EsfAdjustment = 7;
inline constexpr int DrpDiffMin = -12;
inline constexpr int DrpDiffMax = 11;

// The coded envelope of one frame: one code per region (5 bits for region 0, then Huffman
// codes of the differences), with the absolute power indices it stands for.
struct Envelope {
    op::Word16 powerIndex[MaxRegions];
    op::Word16 codeBits[MaxRegions];
    std::uint16_t code[MaxRegions];
    op::Word16 totalBits;
};

// Region powers of the coefficients and their differential coding.
void ComputeEnvelope(const op::Word16* coefs, op::Word16 magShift, int regions, Envelope& envelope);

} // namespace n6sbc
