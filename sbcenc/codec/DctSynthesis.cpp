/*
 * Runs the decoder's DCT-IV in five steps: a dithered, halving first split stage, later saturating
 * split stages, the 10-point cores, the rotation stages into output, and an optional saturated
 * bias. SplitBuffers alternates two work buffers, so each stage reads the previous stage's result.
 * The core writes into the free buffer, and the rotation stages then use that same buffer as input
 * and work space. The core and rotation tables are built once, on the first call, as
 * function-local statics.
 */
#include "sbcenc/codec/DctSynthesis.h"

#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/DctStages.h"

#include <iterator>

namespace n6sbc {

using namespace op;

namespace {

// One table per rotation stage, in span order from 20 upwards; the array size gives RotationTables
// its stage count.
const CosMinusSine* const SynthesisRotations[] = {tables::s_cos_msin_2, tables::s_cos_msin_4, tables::s_cos_msin_8,
    tables::s_cos_msin_16, tables::s_cos_msin_32, tables::s_cos_msin_64};

// The first stage halves its sums and differences after adding the dither to the first value.
void FirstSplitStage(const Word16* in, Word16* out, int length, const Word16* dither)
{
    // A null dither adds 0 to every value, so the stage only halves.
    const auto ditherAt = [dither](int i) { return dither != nullptr ? dither[i] : Word16{0}; };
    SplitSpans(
        in, out, length, length,
        [ditherAt](Word16 a, Word16 b, int j) { return extract_l(L_shr(L_add(add(a, ditherAt(2 * j)), b), 1)); },
        [ditherAt](Word16 a, Word16 b, int j) {
            // The difference is formed in 32 bits before halving, so it cannot overflow: a =
            // 32767, b = -32768 gives 65535 >> 1 = 32767; only a + dither saturates in 16 bits.
            return extract_l(L_shr(L_add(add(a, ditherAt(2 * j + 1)), -static_cast<Word32>(b)), 1));
        });
}

// The later stages add and subtract with saturation, without halving.
void SplitStage(const Word16* in, Word16* out, int length, int span)
{
    SplitSpans(
        in, out, length, span, [](Word16 a, Word16 b, int) { return add(a, b); },
        [](Word16 a, Word16 b, int) { return add(a, negate(b)); });
}

void AddOutputBias(Word16* output, int length, const Word16* bias)
{
    for (int i = 0; i < length; ++i) {
        Word32 sum = L_add(output[i], bias[i]);
        // The sum is formed in 32 bits and clamped by hand, so 30000 + 5000 = 35000 becomes 32767.
        if (L_sub(sum, 32767) > 0)
            sum = 32767;
        if (L_add(sum, 32768) < 0)
            sum = -32768;
        output[i] = extract_l(sum);
    }
}

} // namespace

void DctSynthesis(const Word16* input, Word16* output, const CodecMode& mode)
{
    const int length = mode.frameLength;
    SplitBuffers buffers(input);
    // The first stage runs alone as stage 0 because only it takes the dither; it ignores the span
    // argument because its span is the whole length.
    buffers.Run(0, 1, length, [&mode](const Word16* in, Word16* out, int frameLength, int) {
        FirstSplitStage(in, out, frameLength, mode.synthesisDither);
    });
    // Stages 1 .. splitStages - 1 use spans length >> stage, for example length / 2 and then
    // length / 4.
    buffers.Run(1, mode.splitStages, length, SplitStage);
    static const DctCore core(tables::dct_core_s);
    // CoreTransforms does not change the result pointer, so Free() on the next line returns the
    // same buffer that holds the core outputs.
    CoreTransforms(buffers.Result(), buffers.Free(), length, core);
    static const RotationTables rotations(SynthesisRotations, static_cast<int>(std::size(SynthesisRotations)));
    RotationStages(buffers.Free(), output, length, mode.splitStages, rotations, 1);
    // Applied only after the full transform, with the same 16-bit clamp as the dither stage.
    if (mode.synthesisBias != nullptr)
        AddOutputBias(output, length, mode.synthesisBias);
}

} // namespace n6sbc
