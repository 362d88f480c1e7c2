#pragma once

#include "sbcenc/codec/BasicOps.h"

namespace n6sbc {

// Windows the new frame with the history, keeps the frame as the next history, normalises the
// windowed block and transforms it. Returns the magnitude shift applied.
op::Word16 SamplesToRmltCoefs(const op::Word16* frame, op::Word16* history, op::Word16* coefs, int frameLength);

// The normalisation shift of a windowed block (exposed for its own checks).
op::Word16 MagnitudeShift(const op::Word16* block, int length);

} // namespace n6sbc
