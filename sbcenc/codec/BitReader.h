#pragma once

#include "sbcenc/codec/BasicOps.h"

namespace n6sbc {

// Reads a frame's code words most significant bit first.
struct BitReader {
    op::Word16 codeBitCount = 0; // bits not yet read from currentWord
    op::Word16 currentWord = 0;
    const op::Word16* wordPointer = nullptr;
    op::Word16 bitsLeft = 0; // bits of the frame not yet accounted for
    const op::Word16* endPointer = nullptr;

    void Start(const op::Word16* words, int bitsPerFrame)
    {
        codeBitCount = 0;
        currentWord = 0;
        wordPointer = words;
        endPointer = words + bitsPerFrame / 16;
        bitsLeft = static_cast<op::Word16>(bitsPerFrame);
    }

    // Past the frame's words (only a frame too small for its envelope gets there) the bits
    // read as 1, as the frame's fill.
    op::Word16 NextBit()
    {
        if (codeBitCount == 0) {
            currentWord = wordPointer < endPointer ? *wordPointer++ : op::Word16{-1};
            codeBitCount = 16;
        }
        --codeBitCount;
        return static_cast<op::Word16>((currentWord >> codeBitCount) & 1);
    }
};

// The noise fill's generator: four 16-bit seeds, all 1 at the start of a stream.
struct RandomState {
    op::Word16 seed[4] = {1, 1, 1, 1};

    // r = seed0 + seed3 wrapping in 16 bits, plus 1 when negative; the seeds shift by one.
    op::Word16 Next()
    {
        op::Word16 r = op::extract_l(static_cast<op::Word32>(seed[0]) + seed[3]);
        if (r < 0)
            r = static_cast<op::Word16>(r + 1);
        seed[3] = seed[2];
        seed[2] = seed[1];
        seed[1] = seed[0];
        seed[0] = r;
        return r;
    }
};

} // namespace n6sbc
