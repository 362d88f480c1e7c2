#pragma once

#include "core/Largefile.h"
#include "platform/PcmKind.h"
#include "platform/UserMarkPoint.h"
#include "platform/WaveFormatRecord.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The program's WAVE reader: loads a file or WAVE bytes, walks the RIFF chunks, keeps the format
// record and the cue points, converts the samples into the demanded kinds, and writes its
// 16-bit mono samples back as a plain 44-byte-header WAVE.
class TWaveFileFormat {
public:
    // Set in FilterFlags once the high-pass pass has run on PcmS16Data.
    static constexpr std::int32_t HighPassDone = 0x1000;

    // Demand := {kind} (empty for a kind outside 0..3, which then raises), then Load.
    bool LoadFromFile(std::string_view path, int kind);
    // True when at least one demanded kind was produced.
    bool Load(std::string_view path);
    // Loads the bytes from the stream's position to its end; FileName, FileAge and
    // LoadedFromMemory are the caller's.
    bool LoadFromStream(TStream& stream);
    void SetFileName(std::string_view name) { FileName = name; }
    void Reset();

    // Both write PcmS16Data as a canonical WAVE and leave block align 2 in Format.
    bool SaveToFile(std::string_view path);
    // Leaves the target's position just after the RIFF size field.
    bool SaveToLargeFile(TLargeFile& target);

    std::uint32_t GetSampleRate() const { return Format.SampleRate(); }
    // From the byte rate, in wrapping 32-bit arithmetic; 0 when channels or rate are 0.
    std::uint32_t GetBitsPerSample() const { return Format.BitsPerSample(); }
    bool IsMono() const { return Format.Channels() == 1; }
    std::string GetFormatName() const { return Format.FormatName(); }

    std::string FileName;
    std::string ChunkMessage;
    bool HasSoftwareTag = false;
    std::int32_t DataSize = 0;
    TWaveFormatRecord Format;
    std::int32_t FilterFlags = 0;
    TLargeFile PcmU8Data, PcmU16Data, PcmS8Data, PcmS16Data;
    // Modification time of FileName in nanoseconds when loaded; 0 before a file was read.
    std::int64_t FileAge = 0;
    std::string ErrorText;
    TPcmKinds Produced = 0;
    TPcmKinds Demand = 0;
    bool LoadedFromMemory = false;
    std::vector<TUserMarkPoint> MarkPoints;

private:
    struct ChunkHead {
        std::string id;
        std::int32_t size = 0;
    };

    bool Demands(TPcmKind kind) const { return (Demand & PcmKindBit(kind)) != 0; }
    TLargeFile& Buffer(TPcmKind kind);
    void RequireDemand() const;
    void ParseFile();
    // One chunk of the walk; ends holds the ends of the enclosing "RIFF" and "LIST" chunks.
    void ParseChunk(std::vector<std::int64_t>& ends);
    void ParseWaveChunks(std::int64_t end);
    ChunkHead ReadChunkHead();
    // The walk's offset after a chunk whose data starts at dataStart; negative sizes end the walk.
    std::int64_t SkipOffset(std::int64_t dataStart, std::int32_t size, bool padded) const;
    void ReadCuePoints(std::int64_t dataStart, std::int32_t size);
    void ReadList(std::int64_t contentEnd, bool labels);
    void ReadLabel(std::int64_t dataStart, std::int32_t size);
    void ReadDataChunk(std::int64_t dataStart, std::int32_t size);
    bool IsFloatData() const;
    void ConvertToPCM16S(std::int64_t dataStart);
    void ConvertToPCM8U(std::int64_t dataStart);
    // Reads count bytes at offset; what lies outside the source reads as zeros.
    void ReadSource(std::int64_t offset, void* buffer, std::int64_t count);
    // ReadSource as the conversions take it.
    auto SourceReader()
    {
        return [this](std::int64_t offset, void* buffer, std::int64_t count) { ReadSource(offset, buffer, count); };
    }
    std::int32_t ReadInt32(std::int64_t offset);
    std::int64_t SourceSize();
    // The 44-byte header of a plain 16-bit mono WAVE at the sample rate of Format.
    std::string CanonicalHeader(std::uint32_t riffSize, std::uint32_t dataBytes) const;

    bool ReadsFile() const { return SourceFile && SourceFile->is_open(); }

    // The bytes the walk reads: the file of a load by name, else the bytes of a stream. The file
    // stream is made only for a load, as most readers never load one.
    std::unique_ptr<std::ifstream> SourceFile;
    std::int64_t SourceFileSize = 0;
    TLargeFile SourceData;
    std::int64_t ChunkOffset = 0;
};
