#pragma once

#include "platform/AtomicFile.h"
#include "sbcenc/codec/BitReader.h"
#include "sbcenc/program/SbcLargeFile.h"
#include "sbcenc/program/SbcRegistry.h"
#include "sbcenc/program/WaveFileFormat.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace n6sbc {

// The codec mode and frame size that a sample rate and a compression rate index give.
struct SbcFrameLayout {
    std::int16_t regions;
    std::int16_t frameLength;
    std::int16_t bitsPerFrame;

    static SbcFrameLayout For(std::uint32_t sampleRate, int rateIndex);
    int WordsPerFrame() const { return bitsPerFrame / 16; }
};

// One run of N6SBC: codes a WAVE file into an SBC coded file, with progress and cancel through
// the registry, and decodes the coded file back into a WAVE file for checking.
class TSubBandEncoder {
public:
    TSubBandEncoder();

    int Open(const std::string& source, const std::string& destination, int index);
    int OpenSource(const std::string& source, int index);
    int EncodeNextFrame();
    int Encode();
    bool OpenCoded(const std::string& path);
    bool DecodeNextFrame();
    bool WriteDecodedWave();

    int GetStatus() const { return status; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FileStream = std::unique_ptr<std::FILE, FileCloser>;

    int CheckWaveHeader();
    void BuildCheckHeader();
    bool WriteCheckFile(platform::AtomicFileWriter& file);
    // Sets the status of a check file that could not be written, unless the run failed already.
    bool CheckFileFailed();

    int status = 0;
    std::array<std::uint8_t, 8> header{};
    std::array<std::uint8_t, 44> waveHead{};
    std::int16_t compressionRateIndex = 0;
    SbcFrameLayout layout{};
    std::int32_t framesDone = 0;
    std::int64_t frameCount = 0;
    std::string destinationPath;
    std::array<std::int16_t, 120> codedWordsOut{};
    std::array<std::int16_t, 640> decodedSamples{};
    std::array<std::int16_t, 640> frameInput{};
    std::array<std::int16_t, 640> analysisHistory{};
    std::array<std::int16_t, 640> coefficients{};
    std::array<std::int16_t, 320> synthesisHistory{};
    std::array<std::int16_t, 120> codedWordsIn{};
    std::array<std::int16_t, 640> decodedCoefficients{};
    std::int16_t encoderMagShift = 0;
    std::int16_t decoderMagShift = 0;
    BitReader bitReader;
    RandomState random;
    FileStream sourceStream;
    bool codedReadFailed = false;
    TWaveFileFormat sourceWave;
    std::string messageText;
    SbcRegistry registry;
};

} // namespace n6sbc
