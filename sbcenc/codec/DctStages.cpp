#include "sbcenc/codec/DctStages.h"

#include "sbcenc/codec/CodecMode.h"

#include <algorithm>
#include <cstdlib>

namespace n6sbc {

using namespace op;

DctCore DctCore::Of(const Word16 (*values)[10])
{
    DctCore core{values, 0, 0};
    for (int k = 0; k < CoreSize; ++k) {
        std::int32_t columnSum = 0;
        for (int i = 0; i < CoreSize; ++i) {
            core.maxEntry = std::max<std::int32_t>(core.maxEntry, std::abs(values[i][k]));
            columnSum += std::abs(values[i][k]);
        }
        core.maxColumnSum = std::max(core.maxColumnSum, columnSum);
    }
    return core;
}

namespace {

// Every step saturates, as the basic operators do.
void SaturatingCore(const Word16* in, Word16* out, const Word16 (*core)[10])
{
    for (int k = 0; k < CoreSize; ++k) {
        Word32 sum = 0;
        for (int i = 0; i < CoreSize; ++i)
            sum = L_mac(sum, in[i], core[i][k]);
        out[k] = round32(sum);
    }
}

// A partial sum of in[i] * core[i][k], doubled, is at most 2 * sum|in[i]| * maxEntry and at
// most 2 * max|in[i]| * maxColumnSum in magnitude. While the smaller bound plus the rounding
// constant 0x8000 fits in 32 bits, neither a product, nor a partial sum, nor the rounding can
// saturate, and plain integer sums give the same result as the saturating steps.
bool CannotSaturate(const Word16* in, const DctCore& core)
{
    std::int64_t sum = 0;
    std::int64_t peak = 0;
    for (int i = 0; i < CoreSize; ++i) {
        const std::int64_t magnitude = std::abs(static_cast<std::int32_t>(in[i]));
        sum += magnitude;
        peak = std::max(peak, magnitude);
    }
    const std::int64_t bound = 2 * std::min(sum * core.maxEntry, peak * core.maxColumnSum);
    return bound + 0x8000 <= Max32;
}

void PlainCore(const Word16* in, Word16* out, const Word16 (*core)[10])
{
    Word32 sums[CoreSize];
    std::fill(sums, sums + CoreSize, 0x8000);
    for (int i = 0; i < CoreSize; ++i) {
        for (int k = 0; k < CoreSize; ++k)
            sums[k] += 2 * in[i] * core[i][k];
    }
    for (int k = 0; k < CoreSize; ++k)
        out[k] = extract_h(sums[k]);
}

void RotateSet(const Word16* in, Word16* out, int span, const CosMinusSine* table, Word16 shift)
{
    const Word16* low = in;
    const Word16* high = in + span / 2;
    Word16* outLow = out;
    Word16* outHigh = out + span;
    while (outLow < outHigh) {
        const Word16 cosEven = table[0][0], msinEven = table[0][1];
        const Word16 cosOdd = table[1][0], msinOdd = table[1][1];
        table += 2;
        const Word16 lowEven = low[0], lowOdd = low[1], highEven = high[0], highOdd = high[1];
        low += 2;
        high += 2;
        *outLow++ = RoundedPairSum(cosEven, lowEven, static_cast<Word16>(-msinEven), highEven, shift);
        *--outHigh = RoundedPairSum(msinEven, lowEven, cosEven, highEven, shift);
        *outLow++ = RoundedPairSum(cosOdd, lowOdd, msinOdd, highOdd, shift);
        *--outHigh = RoundedPairSum(msinOdd, lowOdd, static_cast<Word16>(-cosOdd), highOdd, shift);
    }
}

} // namespace

void CoreTransforms(const Word16* in, Word16* out, int length, const DctCore& core)
{
    for (int block = 0; block < length; block += CoreSize) {
        if (CannotSaturate(in + block, core))
            PlainCore(in + block, out + block, core.values);
        else
            SaturatingCore(in + block, out + block, core.values);
    }
}

void RotationStages(Word16* in, Word16* out, int length, int splitStages, const CosMinusSine* const* tables,
    Word16 roundShift)
{
    Word16 work[MaxFrameLength];
    Word16* source = in;
    Word16* target = work;
    for (int stage = 0; stage < splitStages; ++stage) {
        const int setCountLog = splitStages - 1 - stage;
        const int span = length >> setCountLog;
        if (setCountLog == 0)
            target = out;
        for (int set = 0; set < (1 << setCountLog); ++set)
            RotateSet(source + set * span, target + set * span, span, tables[stage], roundShift);
        std::swap(source, target);
    }
}

} // namespace n6sbc
