#pragma once

#include "sbcenc/codec/BitReader.h"

namespace n6sbc {

// Decodes one frame into frame-length coefficients (those above the coded ones are 0) and the
// magnitude shift that the synthesis undoes.
void DecodeFrame(BitReader& reader, RandomState& random, int regions, op::Word16* coefs, op::Word16& magShift);

} // namespace n6sbc
