#include "sbcenc/codec/DctStages.h"

#include "sbcenc/codec/CodecMode.h"

#include <algorithm>

namespace n6sbc {

using namespace op;

void CoreTransforms(const Word16* in, Word16* out, int length, const Word16 (*core)[10])
{
    for (int block = 0; block < length; block += CoreSize) {
        for (int k = 0; k < CoreSize; ++k) {
            Word32 sum = 0;
            for (int i = 0; i < CoreSize; ++i)
                sum = L_mac(sum, in[block + i], core[i][k]);
            out[block + k] = round32(sum);
        }
    }
}

namespace {

Word16 RoundShifted(Word32 sum, Word16 shift)
{
    return round32(shift == 0 ? sum : L_shl(sum, shift));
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
        *outLow++ = RoundShifted(L_mac(L_mult(cosEven, lowEven), negate(msinEven), highEven), shift);
        *--outHigh = RoundShifted(L_mac(L_mult(msinEven, lowEven), cosEven, highEven), shift);
        *outLow++ = RoundShifted(L_mac(L_mult(cosOdd, lowOdd), msinOdd, highOdd), shift);
        *--outHigh = RoundShifted(L_mac(L_mult(msinOdd, lowOdd), negate(cosOdd), highOdd), shift);
    }
}

} // namespace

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
