#pragma once

#include "sbcenc/codec/BasicOps.h"

namespace n6sbc {

// Inverse transform of one frame, undoing the magnitude shift, overlap-added with the
// synthesis window and the history (frameLength / 2 samples), which it then replaces.
void RmltCoefsToSamples(const op::Word16* coefs, op::Word16* history, op::Word16* out, int frameLength, op::Word16 magShift);

} // namespace n6sbc
