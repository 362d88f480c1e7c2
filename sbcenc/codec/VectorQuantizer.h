#pragma once

#include "sbcenc/codec/Categorizer.h"

#include <cstdint>

namespace n6sbc {

// The code bits of one region, most significant bit first in 32-bit words. Ten vectors of a
// category-0 region can take 180 bits.
struct RegionCode {
    std::uint32_t words[6];
    op::Word16 bitCount;
};

// Scales down the regions whose power index lies above 40 and lowers their index to match.
void AdjustLoudRegions(op::Word16* powerIndex, op::Word16* coefs, int regions);

// Quantises one region in its category and codes it (vector Huffman code plus sign bits).
void CodeRegion(int category, op::Word16 powerIndex, const op::Word16* coefs, RegionCode& code);

// Codes every region, moving the categorisation control from its middle until the bits fit.
// Returns the categorisation control.
op::Word16 QuantizeRegions(op::Word16 availableBits, const CodecMode& mode, const op::Word16* coefs,
    const op::Word16* powerIndex, Categorization& categorization, RegionCode* codes);

} // namespace n6sbc
