#pragma once

#include "sbcenc/codec/BasicOps.h"
#include "sbcenc/codec/CodecMode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The building blocks shared by the analysis and the synthesis DCT-IV: the split stages down to
// the 10-point cores, the cores, and the rotation stages that join them back into one transform.
namespace n6sbc {

// Rotation tables of one direction: cosine and minus sine pairs for spans 20, 40, ... 640.
using CosMinusSine = op::Word16[2];

// One split stage: span by span, pair j (a, b) of the span's values gives front(a, b, j) at
// place j from the span's start and back(a, b, j) at place j from its end.
template <typename Front, typename Back>
void SplitSpans(const op::Word16* in, op::Word16* out, int length, int span, Front front, Back back)
{
    // The back half fills from the end; computed forwards, each half runs as one straight loop.
    op::Word16 reversed[MaxFrameLength / 2];
    const int half = span / 2;
    for (int base = 0; base < length; base += span, in += span) {
        for (int j = 0; j < half; ++j)
            out[base + j] = front(in[2 * j], in[2 * j + 1], j);
        for (int j = 0; j < half; ++j)
            reversed[j] = back(in[2 * j], in[2 * j + 1], j);
        std::reverse_copy(reversed, reversed + half, out + base + half);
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
    const op::Word16 (*values)[CoreSize];
    std::int32_t maxEntry;
    std::int32_t maxColumnSum;

    explicit DctCore(const op::Word16 (*core)[CoreSize]);
};

// Runs every block of 10 values through the 10 x 10 core: out[k] = round(sum in[i] * core[i][k]).
void CoreTransforms(const op::Word16* in, op::Word16* out, int length, const DctCore& core);

// The rotation tables of one direction as coefficient rows: value j of a span's first half
// (low) and of its second half (high) give out[j] = frontLow[j] * low + frontHigh[j] * high
// and out[span - 1 - j] = backLow[j] * low + backHigh[j] * high. No entry is -32768.
class RotationTables {
public:
    struct Stage {
        std::vector<op::Word16> frontLow, frontHigh, backLow, backHigh;
    };

    // From the cosine and minus sine pairs of spans 20, 40, ... for the given number of stages:
    // even pairs turn one way, odd pairs the other.
    RotationTables(const CosMinusSine* const* tables, int stages);

    const Stage& operator[](int stage) const { return stages_[static_cast<size_t>(stage)]; }

private:
    std::vector<Stage> stages_;
};

// The rotation stages from span 20 up to the whole length. in holds the core outputs and is
// used as work space; the last stage writes to out. Each sum is shifted left by roundShift
// (0 or 1) before it is rounded.
void RotationStages(op::Word16* in, op::Word16* out, int length, int splitStages, const RotationTables& tables,
    op::Word16 roundShift);

} // namespace n6sbc
