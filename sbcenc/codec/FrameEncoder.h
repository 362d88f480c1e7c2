#pragma once

#include "sbcenc/codec/BasicOps.h"

namespace n6sbc {

// Codes one frame of coefficients into bitsPerFrame / 16 code words. The coefficients of loud
// regions are scaled down in place.
void EncodeFrame(int bitsPerFrame, int regions, op::Word16* coefs, op::Word16 magShift, op::Word16* words);

} // namespace n6sbc
