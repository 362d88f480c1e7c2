#pragma once

#include "sbcenc/codec/BasicOps.h"

namespace n6sbc {

inline constexpr int RegionSize = 20;
inline constexpr int NumCategories = 8;
inline constexpr int MaxRegions = 28;
inline constexpr int MaxFrameLength = 640;
inline constexpr int MaxControlPossibilities = 32;
inline constexpr int MaxWordsPerFrame = 120;
inline constexpr int CoreSize = 10;

// What the region count (or the frame length) fixes everywhere in the codec.
struct CodecMode {
    int regions;
    int frameLength;
    int controlBits;
    int controlPossibilities;
    int splitStages;                  // butterfly stages down to the 10-point cores
    const op::Word16* analysisWindow;  // frameLength entries
    const op::Word16* synthesisWindow; // frameLength entries
    const op::Word16* analysisBias;    // added before the analysis transform, or none
    const op::Word16* synthesisDither; // added in the first synthesis stage, or none
    const op::Word16* synthesisBias;   // added to the synthesis output with clamping, or none

    int CodedCoefficients() const { return regions * RegionSize; }
};

// The mode of 7, 14 or 28 regions; the 28-region mode for any other count.
const CodecMode& ModeForRegions(int regions);
// The mode of 160, 320 or 640 samples; the 640-sample mode for any other length.
const CodecMode& ModeForFrameLength(int frameLength);

} // namespace n6sbc
