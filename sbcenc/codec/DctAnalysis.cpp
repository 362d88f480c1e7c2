/*
 * Runs the encoder's DCT-IV. It adds the mode's bias to the input if there is one, runs
 * splitStages butterfly stages in the input's buffers, applies the 10-point core to each block,
 * and finally rotates the blocks back up, stage by stage, into output.
 */
#include "sbcenc/codec/DctAnalysis.h"

#include "sbcenc/SbcTables.h"
#include "sbcenc/codec/DctStages.h"

#include <algorithm>
#include <iterator>

namespace n6sbc {

using namespace op;

namespace {

// Stage s rotates 10 << s pairs. Six tables cover the 640-sample mode's six stages.
const CosMinusSine* const AnalysisRotations[] = {tables::a_cos_msin_2, tables::a_cos_msin_4, tables::a_cos_msin_8,
    tables::a_cos_msin_16, tables::a_cos_msin_32, tables::a_cos_msin_64};

// One butterfly stage: each pair becomes its half sum (front) and half difference (back).
void SplitStage(const Word16* in, Word16* out, int length, int span)
{
    // Halving keeps results within 16 bits: a = 5, b = 3 give 4 and 1.
    SplitSpans(
        in, out, length, span, [](Word16 a, Word16 b, int) { return extract_l(L_shr(L_add(a, b), 1)); },
        [](Word16 a, Word16 b, int) { return extract_l(L_shr(L_sub(a, b), 1)); });
}

} // namespace

void DctAnalysis(Word16* input, Word16* output, const CodecMode& mode)
{
    const int length = mode.frameLength;
    if (mode.analysisBias != nullptr) {
        for (int i = 0; i < length; ++i)
            input[i] = add(input[i], mode.analysisBias[i]);
    }
    SplitBuffers buffers(input);
    buffers.Run(0, mode.splitStages, length, SplitStage);
    // Built once, on the first call. Its maxEntry and maxColumnSum let clearly bounded blocks skip
    // the saturating path.
    static const DctCore core(tables::dct_core_a);
    CoreTransforms(buffers.Result(), buffers.Free(), length, core);
    static const RotationTables rotations(AnalysisRotations, static_cast<int>(std::size(AnalysisRotations)));
    // A round shift of 0 rounds each pair sum at bit 15.
    RotationStages(buffers.Free(), output, length, mode.splitStages, rotations, 0);
}

} // namespace n6sbc
