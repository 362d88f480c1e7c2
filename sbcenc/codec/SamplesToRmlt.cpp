/*
 * Turns one frame of samples into coefficients. It folds the stored history and the new frame with
 * the analysis window into one block, then keeps the new frame as the next history. The block is
 * then scaled by a power of two and run through DctAnalysis. The returned shift is the one
 * RmltCoefsToSamples later undoes. history holds frameLength samples and must carry over between
 * calls in frame order.
 */
#include "sbcenc/codec/SamplesToRmlt.h"

#include "sbcenc/codec/CodecMode.h"
#include "sbcenc/codec/DctAnalysis.h"

#include <algorithm>

namespace n6sbc {

using namespace op;

namespace {

void Window(const Word16* frame, const Word16* history, const Word16* window, int length, Word16* out)
{
    const int half = length / 2;
    // First half: the history folded around its middle.
    for (int i = 0; i < half; ++i) {
        const int low = half - 1 - i;
        const int high = half + i;
        out[i] = RoundedPairSum(window[low], history[low], window[high], history[high], 0);
    }
    // Second half: the new frame folded with odd symmetry.
    for (int i = 0; i < half; ++i) {
        const int up = length - 1 - i;
        // The negated window gives the second half its odd symmetry.
        out[half + i] = RoundedPairSum(window[up], frame[i], static_cast<Word16>(-window[i]), frame[up], 0);
    }
}

} // namespace

Word16 MagnitudeShift(const Word16* block, int length)
{
    Word16 peak = 0;
    Word32 total = 0;
    for (int i = 0; i < length; ++i) {
        const Word16 magnitude = abs_s(block[i]);
        peak = std::max(peak, magnitude);
        total = L_add(total, magnitude);
    }
    Word16 shift = 0;
    // Peaks of 14000 and above get shift 0. A peak of 1000 gives x = 18, norm_s 10 and shift 4,
    // which scales it to 16000. A silent block gives x = 0 and shift 9.
    if (peak < 14000) {
        const Word16 t = peak < 438 ? add(peak, 1) : peak;
        const Word16 x = extract_l(L_shr(L_mult(t, 9587), 20));
        const Word16 norm = norm_s(x);
        shift = norm == 0 ? Word16{9} : sub(norm, 6);
    }
    // A block whose magnitude sum is above 128 times its peak is shifted one step less. For
    // example, peak 100 with sum 20000 gives 156 > 100.
    if (peak < L_shr(total, 7))
        shift = sub(shift, 1);
    return shift;
}

Word16 SamplesToRmltCoefs(const Word16* frame, Word16* history, Word16* coefs, int frameLength)
{
    const CodecMode& mode = ModeForFrameLength(frameLength);
    Word16 block[MaxFrameLength];
    Window(frame, history, mode.analysisWindow, frameLength, block);
    // Must come after Window, which reads the old history.
    std::copy(frame, frame + frameLength, history);

    // shl saturates, and shr by the negated shift scales down a block with a negative shift.
    const Word16 shift = MagnitudeShift(block, frameLength);
    if (shift > 0) {
        for (int i = 0; i < frameLength; ++i)
            block[i] = shl(block[i], shift);
    } else if (shift < 0) {
        for (int i = 0; i < frameLength; ++i)
            block[i] = shr(block[i], negate(shift));
    }
    DctAnalysis(block, coefs, mode);
    return shift;
}

} // namespace n6sbc
