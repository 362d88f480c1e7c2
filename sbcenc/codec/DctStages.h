#pragma once

#include "BasicOps.h"

// The building blocks shared by the analysis and the synthesis DCT-IV: the 10-point cores and
// the rotation stages that join them back into one transform.
namespace sbc {

// Rotation tables of one direction: cosine and minus sine pairs for spans 20, 40, ... 640.
using CosMinusSine = op::Word16[2];

// Runs every block of 10 values through the 10 x 10 core: out[k] = round(sum in[i] * core[i][k]).
void CoreTransforms(const op::Word16* in, op::Word16* out, int length, const op::Word16 (*core)[10]);

// The rotation stages from span 20 up to the whole length. in holds the core outputs and is
// used as work space; the last stage writes to out. Each sum is shifted left by roundShift
// before it is rounded.
void RotationStages(op::Word16* in, op::Word16* out, int length, int splitStages,
    const CosMinusSine* const* tables, op::Word16 roundShift);

} // namespace sbc
