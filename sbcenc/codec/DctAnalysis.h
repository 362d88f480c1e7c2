#pragma once

#include "sbcenc/codec/CodecMode.h"

namespace n6sbc {

// The encoder's fixed-point DCT-IV of mode.frameLength values. input is used as work space.
void DctAnalysis(op::Word16* input, op::Word16* output, const CodecMode& mode);

} // namespace n6sbc
