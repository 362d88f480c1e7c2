#pragma once

#include "CodecMode.h"

namespace sbc {

// The encoder's fixed-point DCT-IV of mode.frameLength values. input is used as work space.
void DctAnalysis(op::Word16* input, op::Word16* output, const CodecMode& mode);

} // namespace sbc
