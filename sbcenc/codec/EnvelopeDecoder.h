#pragma once

#include "sbcenc/codec/BitReader.h"
#include "sbcenc/codec/CodecMode.h"

namespace n6sbc {

// The decoded envelope: absolute power indices, the standard deviation of each region with
// the magnitude shift already taken out, and the magnitude shift.
struct DecodedEnvelope {
    op::Word16 powerIndex[MaxRegions];
    op::Word16 deviation[MaxRegions];
    op::Word16 magShift;
};

void DecodeEnvelope(BitReader& reader, int regions, DecodedEnvelope& envelope);

} // namespace n6sbc
