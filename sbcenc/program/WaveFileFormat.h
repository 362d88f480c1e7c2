#pragma once

#include "platform/PcmKind.h"
#include "platform/UserMarkPoint.h"
#include "platform/WaveFormatRecord.h"
#include "sbcenc/program/SbcLargeFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace n6sbc {

// N6SBC's WAVE reader: loads a file, walks its chunks, keeps the format record and the cue
// points, and converts the samples to 16-bit signed mono; the other kinds are not ready.
class TWaveFileFormat {
public:
    TWaveFileFormat();

    bool LoadFromFile(const std::string& path, int kind);
    bool Load(const std::string& path);

    std::uint32_t GetSampleRate() const { return Format.SampleRate(); }
    std::uint32_t GetBitsPerSample() const { return Format.BitsPerSample(); }
    bool IsMono() const { return Format.Channels() == 1; }
    std::string GetFormatName() const { return Format.FormatName(); }

    TLargeFile& PcmS16Data() { return *PcmS16; }
    const TWaveFormatRecord& GetFormat() const { return Format; }
    const std::string& GetErrorText() const { return ErrorText; }
    const std::vector<TUserMarkPoint>& GetMarkPoints() const { return MarkPoints; }
    bool GetHasSoftwareTag() const { return HasSoftwareTag; }
    std::int32_t GetDataSize() const { return DataSize; }

private:
    struct ChunkHead {
        std::string id;
        std::int32_t size = 0;
    };

    bool Demands(TPcmKind kind) const { return (Demand & (1u << static_cast<int>(kind))) != 0; }
    void Reset();
    void ParseFile();
    void ParseChunk(std::vector<std::int64_t>& ends);
    void ParseWaveChunks(std::int64_t end);
    // Reads count bytes of the source at offset; a read past its end reads nothing (zeros).
    void ReadSource(std::int64_t offset, void* buffer, std::int64_t count);
    ChunkHead ReadChunkHead();
    std::int32_t ReadInt32();
    void ReadCuePoints();
    void ReadList(std::int64_t contentEnd);
    void ReadLabel(std::int64_t dataEnd);
    void ReadDataChunk(std::int32_t size);
    void ConvertToPCM16S();
    void ConvertFrames(std::int64_t frames, bool isFloat, std::uint32_t bits);
    std::int64_t SourceSize() const;

    std::string FileName;
    std::unique_ptr<TLargeFile> SourceData;
    std::int64_t ChunkOffset = 0;
    bool HasSoftwareTag = false;
    std::int32_t DataSize = 0;
    TWaveFormatRecord Format;
    std::unique_ptr<TLargeFile> PcmU8, PcmU16, PcmS8, PcmS16;
    std::string ErrorText;
    std::uint8_t Produced = 0;
    std::uint8_t Demand = 0;
    std::vector<TUserMarkPoint> MarkPoints;
};

} // namespace n6sbc
