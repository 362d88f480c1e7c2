#include "sbcenc/codec/DctStages.h"

#include "sbcenc/codec/CodecMode.h"

#include <algorithm>
#include <cstdlib>

namespace n6sbc {

using namespace op;

DctCore::DctCore(const Word16 (*core)[CoreSize]) : values(core), maxEntry(0), maxColumnSum(0)
{
    for (int k = 0; k < CoreSize; ++k) {
        std::int32_t columnSum = 0;
        for (int i = 0; i < CoreSize; ++i) {
            maxEntry = std::max<std::int32_t>(maxEntry, std::abs(core[i][k]));
            columnSum += std::abs(core[i][k]);
        }
        maxColumnSum = std::max(maxColumnSum, columnSum);
    }
}

RotationTables::RotationTables(const CosMinusSine* const* tables, int stages)
{
    for (int stage = 0; stage < stages; ++stage) {
        const int pairs = CoreSize << stage;
        Stage rows;
        for (int j = 0; j < pairs; ++j) {
            const Word16 cosine = tables[stage][j][0];
            const Word16 minusSine = tables[stage][j][1];
            const bool even = j % 2 == 0;
            rows.frontLow.push_back(cosine);
            rows.frontHigh.push_back(even ? static_cast<Word16>(-minusSine) : minusSine);
            rows.backLow.push_back(minusSine);
            rows.backHigh.push_back(even ? cosine : static_cast<Word16>(-cosine));
        }
        stages_.push_back(std::move(rows));
    }
}

namespace {

// Every step saturates, as the basic operators do.
void SaturatingCore(const Word16* in, Word16* out, const Word16 (*core)[CoreSize])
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

void PlainCore(const Word16* in, Word16* out, const DctCore& core)
{
    // Sums of single products, rounded at bit 15: the same as doubled products rounded at 16.
    Word32 sums[CoreSize];
    std::fill(sums, sums + CoreSize, 0x4000);
    for (int i = 0; i < CoreSize; ++i) {
        for (int k = 0; k < CoreSize; ++k)
            sums[k] += in[i] * core.values[i][k];
    }
    for (int k = 0; k < CoreSize; ++k)
        out[k] = static_cast<Word16>(sums[k] >> 15);
}

void RotateSet(const Word16* in, Word16* out, int span, const RotationTables::Stage& rows, int shift)
{
    const int half = span / 2;
    const Word16* low = in;
    const Word16* high = in + half;
    for (int j = 0; j < half; ++j)
        out[j] = RoundedPairSum(rows.frontLow[j], low[j], rows.frontHigh[j], high[j], shift);
    // The second half fills from the end; computed forwards, it runs as one straight loop.
    Word16 back[MaxFrameLength / 2];
    for (int j = 0; j < half; ++j)
        back[j] = RoundedPairSum(rows.backLow[j], low[j], rows.backHigh[j], high[j], shift);
    std::reverse_copy(back, back + half, out + half);
}

} // namespace

void CoreTransforms(const Word16* in, Word16* out, int length, const DctCore& core)
{
    for (int block = 0; block < length; block += CoreSize) {
        if (CannotSaturate(in + block, core))
            PlainCore(in + block, out + block, core);
        else
            SaturatingCore(in + block, out + block, core.values);
    }
}

void RotationStages(Word16* in, Word16* out, int length, int splitStages, const RotationTables& tables,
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
