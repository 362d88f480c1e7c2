#pragma once

#include "sbcenc/codec/CodecMode.h"

namespace n6sbc {

// The decoder's fixed-point DCT-IV of mode.frameLength values, with the mode's dither and bias.
void DctSynthesis(const op::Word16* input, op::Word16* output, const CodecMode& mode);

} // namespace n6sbc
