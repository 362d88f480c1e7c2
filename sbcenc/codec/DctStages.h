#pragma once

#include "sbcenc/codec/BasicOps.h"
#include "sbcenc/codec/CodecMode.h"

#include <cstdint>

// The building blocks shared by the analysis and the synthesis DCT-IV: the split stages down to
// the 10-point cores, the cores, and the rotation stages that join them back into one transform.
namespace n6sbc {

// Rotation tables of one direction: cosine and minus sine pairs for spans 20, 40, ... 640.
using CosMinusSine = op::Word16[2];

// One split stage: span by span, each pair (a, b) of in goes through butterfly(a, b, front, back),
// front filling the span from its start and back from its end.
template <typename Butterfly>
void SplitSpans(const op::Word16* in, op::Word16* out, int length, int span, Butterfly butterfly)
{
    for (int base = 0; base < length; base += span) {
        op::Word16* front = out + base;
        op::Word16* back = out + base + span;
        while (front < back) {
            const op::Word16 a = *in++;
            const op::Word16 b = *in++;
            butterfly(a, b, *front++, *--back);
        }
    }
}

// The two work buffers of the split stages: each stage reads the last result and writes the
// other buffer, which then holds the result.
class SplitBuffers {
public:
    // The first stage reads input.
    explicit SplitBuffers(const op::Word16* input) : result_(input) {}

    // Stages first .. splitStages - 1, stage s as split(in, out, length, length >> s).
    template <typename Split>
    void Run(int first, int splitStages, int length, Split split)
    {
        for (int stage = first; stage < splitStages; ++stage) {
            op::Word16* target = Free();
            split(result_, target, length, length >> stage);
            result_ = target;
        }
    }

    const op::Word16* Result() const { return result_; }
    // The buffer not holding the result.
    op::Word16* Free() { return result_ == first_ ? second_ : first_; }

private:
    op::Word16 first_[MaxFrameLength];
    op::Word16 second_[MaxFrameLength];
    const op::Word16* result_;
};

// A 10 x 10 core and the two magnitudes that bound its sums: the largest entry and the largest
// sum of the magnitudes in one column.
struct DctCore {
    const op::Word16 (*values)[10];
    std::int32_t maxEntry;
    std::int32_t maxColumnSum;

    static DctCore Of(const op::Word16 (*values)[10]);
};

// Runs every block of 10 values through the 10 x 10 core: out[k] = round(sum in[i] * core[i][k]).
void CoreTransforms(const op::Word16* in, op::Word16* out, int length, const DctCore& core);

// The rotation stages from span 20 up to the whole length. in holds the core outputs and is
// used as work space; the last stage writes to out. Each sum is shifted left by roundShift
// (0 or 1) before it is rounded. No entry of the tables may be -32768.
void RotationStages(op::Word16* in, op::Word16* out, int length, int splitStages,
    const CosMinusSine* const* tables, op::Word16 roundShift);

} // namespace n6sbc
