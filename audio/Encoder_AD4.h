#pragma once

#include "core/Largefile.h"
#include "core/MemoryStream.h"

#include <cstdint>
#include <string>

class TWaveFileFormat;

// The coder state of one IMA ADPCM run: the predictor and step index it starts from and ends
// with, and the number of samples to code.
struct TAdpcmState {
    std::int32_t predictor = 0;
    std::int32_t index = 0;
    std::int64_t count = 0;
};

// Encodes a wave's 16-bit mono samples into an AD4 image: a 10-byte header ("H", 4 bits per
// code, the code count, the rate halved, the first sample in excess-32768 form) followed by
// IMA ADPCM codes, two to a byte, the earlier in the low nibble. The image is also saved as a
// ".ad4" side file beside the wave's own file.
class TEncoder_AD4 {
public:
    static constexpr std::int32_t MaxStepIndex = 88;
    static const std::int32_t StepSizeTable[MaxStepIndex + 1];

    // False, writing nothing, when the wave has no samples. The caller stores a fresh stream in
    // Output first; a side file that cannot be written leaves a warning in SideFileError.
    bool Encode(TWaveFileFormat& wave);
    // The sample count; builds the image in Output and saves the side file.
    std::int32_t EncodeWave();

    TWaveFileFormat* Wave = nullptr;
    TMemoryStream* Output = nullptr;
    std::int32_t SampleCount = 0;
    std::int32_t SampleRate = 0;
    std::int32_t BitsPerSample = 0;
    // The wave's file name with the extension ".ad4"; empty when the wave has no file name.
    std::string SideFilePath;
    std::string SideFileError;

private:
    // Codes count samples of the wave from its position on into Output, starting from first.
    void EncodeCodes(TLargeFile& samples, std::int64_t count, std::int16_t first);
};

// Codes state.count samples into nibbles at output, low nibble first; a lone last code takes
// the low nibble of its byte with 0 above it. Returns the end state in state.
void AdpcmEncodeBlock(const std::int16_t* samples, std::uint8_t* output, TAdpcmState& state);

// The one encoder of the process.
TEncoder_AD4& Ad4Encoder();
