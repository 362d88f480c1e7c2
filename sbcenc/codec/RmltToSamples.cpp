/*
 * Turns one frame of coefficients back into samples. It runs DctSynthesis, undoes the magnitude
 * shift, and overlap-adds the first half of the block with the second half of the previous frame
 * kept in history. The second half of the block then becomes the new history, so frames must be
 * passed in order with the same history buffer.
 */
#include "sbcenc/codec/RmltToSamples.h"

#include "sbcenc/codec/CodecMode.h"
#include "sbcenc/codec/DctSynthesis.h"

#include <algorithm>

namespace n6sbc {

using namespace op;

void RmltCoefsToSamples(const Word16* coefs, Word16* history, Word16* out, int frameLength, Word16 magShift)
{
    const CodecMode& mode = ModeForFrameLength(frameLength);
    const int half = frameLength / 2;
    Word16 block[MaxFrameLength];
    DctSynthesis(coefs, block, mode);
    // The encoder shifted left by a positive shift, so a positive shift is undone here by a right
    // shift; shl saturates.
    if (magShift > 0) {
        for (int i = 0; i < frameLength; ++i)
            block[i] = shr(block[i], magShift);
    } else if (magShift < 0) {
        const Word16 up = negate(magShift);
        for (int i = 0; i < frameLength; ++i)
            block[i] = shl(block[i], up);
    }

    const Word16* window = mode.synthesisWindow;
    // The first half of the block is read in reverse, against the history read forwards.
    for (int i = 0; i < half; ++i)
        out[i] = RoundedPairSum(window[i], block[half - 1 - i], window[frameLength - 1 - i], history[i], 2);
    for (int i = 0; i < half; ++i) {
        out[half + i] = RoundedPairSum(window[half + i], block[i], static_cast<Word16>(-window[half - 1 - i]),
            history[half - 1 - i], 2);
    }
    // Only the second half is kept; the next call overlaps with it.
    std::copy(block + half, block + frameLength, history);
}

} // namespace n6sbc
