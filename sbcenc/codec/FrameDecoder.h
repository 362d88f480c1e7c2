#pragma once

#include "BitReader.h"

namespace sbc {

// Decodes one frame into frame-length coefficients (those above the coded ones are 0) and the
// magnitude shift that the synthesis undoes.
void DecodeFrame(BitReader& reader, RandomState& random, int regions, op::Word16* coefs, op::Word16& magShift);

} // namespace sbc
