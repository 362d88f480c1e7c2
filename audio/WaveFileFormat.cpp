/*
 * Reads WAVE data from a file or from stream bytes by walking its RIFF chunks. The walk gathers
 * the format record, cue points, labels and an INFO software tag, then converts the data chunk
 * into the demanded PCM kinds. It also writes PcmS16Data back as a canonical 44-byte-header WAVE.
 * Load and LoadFromStream clear the previous results, require a non-empty Demand and then run
 * ParseFile. ParseFile tracks nested RIFF/LIST ends, ParseWaveChunks dispatches on chunk ids, and
 * ReadDataChunk checks the format before streaming frames through ConvertFrames. Every byte comes
 * through ReadSource. Most problems end in ErrorText, while the unfinished kinds throw tw::Error.
 */
#include "audio/WaveFileFormat.h"

#include "audio/detail/AudioFormat.h"
#include "audio/detail/PcmConvert.h"
#include "core/FileUtilities.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

namespace Message {
// The %-fields are filled in by audioformat::Text with printf-style arguments.
constexpr const char* kNoDemand = "TWaveFileFormat no demand !";
constexpr const char* kUnknownFormat = "Unknown file format !";
constexpr const char* kUnsupportedChunk = "[E537]  Ofs=0x%08X not supported chunk type : %s";
constexpr const char* kUnsupportedWave = "not supported wave format ( %s )";
constexpr const char* kTooManyChannels = "too many channels ( %d )";
constexpr const char* kUnsupportedBits = "not supported bit rate ( %d )";
constexpr const char* kUnsupportedInteger = "ConvertToPCM16S():: unsupported  wave format ! BitRate=%d";
constexpr const char* kUnsupportedFloat = "ConvertToPCM16S():: unsupported format : floating %d ! ";
constexpr const char* kPcmU8NotReady = "ConvertToPCM8U():: format \"%s\" is not ready !";
constexpr const char* kFloatU8NotReady = "Convert_FLOAT_PcmU8() not ready !";
constexpr const char* kS8NotReady = "ConvertToPcmS8() not ready ";
constexpr const char* kPcmU16NotReady = "Convert_PCM_PcmU16() not ready !";
constexpr const char* kFloatU16NotReady = "Convert_FLOAT_PcmU16() not ready !";
constexpr const char* kUnsupportedDataSize = "not supported data chunk size ( 0x%08X )";
constexpr const char* kNoFormatRecord = "not supported wave format ( no channels, rate or block align )";
constexpr const char* kSaveFailed = "Cannot create file ";
} // namespace Message

// The WAVE format tags for integer PCM, IEEE float and WAVE_FORMAT_EXTENSIBLE.
constexpr std::uint16_t TagPcm = 1;
constexpr std::uint16_t TagFloat = 3;
constexpr std::uint16_t TagExtensible = 0xFFFE;
// At most 128 label bytes are kept; ReadLabel's buffer has one extra byte so the text stays
// terminated.
constexpr int LabelLimit = 128;
// One cue point record: the id is at +0, the chunk code at +8 and the sample offset at +20, as
// ReadCuePoints reads them.
constexpr int CuePointBytes = 24;
// Conversions and SaveToFile move samples in pieces of at most this many bytes.
constexpr std::int32_t PieceBytes = 40960;
constexpr std::int32_t CanonicalHeaderBytes = 44;

} // namespace

bool TWaveFileFormat::LoadFromFile(std::string_view path, int kind)
{
    // A kind outside 0..3 leaves Demand at 0, so Load's RequireDemand throws tw::Error.
    Demand = kind >= 0 && kind <= 3 ? PcmKindBit(static_cast<TPcmKind>(kind)) : 0;
    return Load(path);
}

bool TWaveFileFormat::Load(std::string_view path)
{
    FilterFlags = 0;
    Reset();
    // This throws before FileName is set, so a failed demand leaves the old name.
    RequireDemand();
    FileName = path;
    ErrorText.clear();
    FileAge = 0;
    LoadedFromMemory = false;
    const std::filesystem::path source = platform::ResolvePath(path);
    std::error_code error;
    // A missing path, or a failing existence check, returns false with ErrorText still empty.
    if (!std::filesystem::exists(source, error))
        return false;
    try {
        // The walk reads the file in place: its bytes are needed only while it runs.
        SourceFile = std::make_unique<std::ifstream>(OpenRegularFile(source, error));
        // The size is asked for only when the open succeeded. Either failure becomes a
        // FileOpenError, which the catch turns into ErrorText.
        if (!error)
            SourceFileSize = static_cast<std::int64_t>(std::filesystem::file_size(source, error));
        if (error)
            throw FileOpenError(path, error.message());
        FileAge = FileAgeOf(path);
    } catch (const std::exception& e) {
        // Dropping the stream makes ReadsFile false again.
        SourceFile.reset();
        ErrorText = e.what();
        return false;
    }
    Reset();
    ParseFile();
    SourceFile.reset();
    // Success means at least one demanded kind was produced; ErrorText may still hold a message
    // from another chunk.
    return Produced != 0;
}

bool TWaveFileFormat::LoadFromStream(TStream& stream)
{
    Reset();
    RequireDemand();
    ErrorText.clear();
    // Without an open file stream, ReadSource and SourceSize use SourceData.
    SourceFile.reset();
    SourceData.Open();
    SourceData.LoadFromStream(stream);
    ParseFile();
    SourceData.Close();
    return Produced != 0;
}

void TWaveFileFormat::RequireDemand() const
{
    if (Demand == 0)
        throw tw::Error(Message::kNoDemand);
}

TLargeFile& TWaveFileFormat::Buffer(TPcmKind kind)
{
    switch (kind) {
    case TPcmKind::PcmS8: return PcmS8Data;
    case TPcmKind::PcmU8: return PcmU8Data;
    case TPcmKind::PcmS16: return PcmS16Data;
    case TPcmKind::PcmU16: break;
    }
    // PcmU16, and any value outside the four named kinds, selects PcmU16Data.
    return PcmU16Data;
}

void TWaveFileFormat::Reset()
{
    for (const TPcmKind kind : {TPcmKind::PcmS8, TPcmKind::PcmU8, TPcmKind::PcmS16, TPcmKind::PcmU16}) {
        // Only demanded buffers are emptied; the others keep earlier samples.
        if (!Demands(kind))
            continue;
        Buffer(kind).Open();
        Buffer(kind).SetLength(0);
    }
    HasSoftwareTag = false;
    DataSize = 0;
    Produced = 0;
    MarkPoints.clear();
    // A zero rate makes a data chunk that comes before any "fmt " chunk fail the check in
    // ReadDataChunk.
    Format.SetSampleRate(0);
}

// ---- chunk walk -------------------------------------------------------------------------------

std::int64_t TWaveFileFormat::SourceSize()
{
    // A file's size was taken at load time; with no file and no open SourceData the size is 0.
    if (ReadsFile())
        return SourceFileSize;
    return SourceData.IsOpen() ? SourceData.GetSize() : 0;
}

void TWaveFileFormat::ReadSource(std::int64_t offset, void* buffer, std::int64_t count)
{
    std::int64_t read = 0;
    // Only the part inside the source is read. With 100 source bytes, offset 98 and count 4, two
    // bytes are read and the last two are zeroed below.
    if (offset >= 0 && offset < SourceSize()) {
        const std::int64_t wanted = std::min(count, SourceSize() - offset);
        if (ReadsFile()) {
            // A short earlier read leaves failbit set, which would make seekg fail; clear() resets
            // it first.
            SourceFile->clear();
            SourceFile->seekg(offset);
            SourceFile->read(static_cast<char*>(buffer), wanted);
            read = SourceFile->gcount();
        } else {
            SourceData.SetPosition(offset);
            read = SourceData.Read(buffer, static_cast<std::int32_t>(wanted));
        }
    }
    std::memset(static_cast<char*>(buffer) + read, 0, static_cast<std::size_t>(count - read));
}

std::int32_t TWaveFileFormat::ReadInt32(std::int64_t offset)
{
    std::uint8_t b[4];
    ReadSource(offset, b, 4);
    // Little-endian: the bytes 10 00 00 00 give 16. The top byte is widened to unsigned before the
    // shift so it does not shift into the sign bit of int.
    return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

TWaveFileFormat::ChunkHead TWaveFileFormat::ReadChunkHead()
{
    // Four id bytes plus a terminator; past the end of the source the id reads as zero bytes.
    char id[5] = {};
    ReadSource(ChunkOffset, id, 4);
    ChunkHead head{id, ReadInt32(ChunkOffset + 4)};
    // After the 8-byte head, ChunkOffset is the chunk's data start.
    ChunkOffset += 8;
    return head;
}

std::int64_t TWaveFileFormat::SkipOffset(std::int64_t dataStart, std::int32_t size, bool padded) const
{
    // INT64_MAX fails every "ChunkOffset < end" test and passes every ">= end" test, so a negative
    // size ends all the loops of the walk.
    if (size < 0)
        return INT64_MAX;
    // Padded chunks skip the RIFF pad byte after odd sizes: data at 100 with size 7 continues at
    // 108. "cue " chunks are skipped unpadded.
    return dataStart + size + (padded ? size % 2 : 0);
}

void TWaveFileFormat::ParseFile()
{
    // Block align is 1 for each walk until a "fmt " chunk replaces the record's bytes.
    Format.SetBlockAlign(1);
    ChunkOffset = 0;
    // The ends of the open "RIFF" and "LIST" chunks, innermost last: nesting costs no stack.
    std::vector<std::int64_t> ends;
    for (;;) {
        // Containers whose end has been reached are closed, innermost first.
        while (!ends.empty() && ChunkOffset >= ends.back())
            ends.pop_back();
        // With no container open, the walk stops at the source end. Bytes after the RIFF chunk are
        // read as another top-level chunk.
        if (ends.empty() && ChunkOffset >= SourceSize())
            return;
        ParseChunk(ends);
    }
}

void TWaveFileFormat::ParseChunk(std::vector<std::int64_t>& ends)
{
    // The limit is the end of the innermost container, or 0 when none is open, in which case
    // ParseWaveChunks walks nothing.
    const std::int64_t limit = ends.empty() ? 0 : ends.back();
    const ChunkHead head = ReadChunkHead();
    // For "RIFF" at 0, the head is read at 0..7 and the end 8+size is pushed. The next call reads
    // "WAVE" at 8 as an id and the first sub-chunk's id at 12 as a size, reaching 16. The rewind
    // of 4 then puts the walk back at 12, the first sub-chunk.
    if (head.id == "RIFF" || head.id == "LIST") {
        // The end is clamped to the source, so a truncated file does not leave a container open
        // past its bytes.
        ends.push_back(std::min(ChunkOffset + head.size, SourceSize()));
    } else if (head.id == "WAVE") {
        ChunkOffset -= 4;
        ParseWaveChunks(limit);
    } else {
        ErrorText = Message::kUnknownFormat;
        // Jumping to the source end closes every container, and the walk stops.
        ChunkOffset = SourceSize();
    }
}

void TWaveFileFormat::ParseWaveChunks(std::int64_t end)
{
    while (ChunkOffset < end) {
        const std::int64_t chunkStart = ChunkOffset;
        const ChunkHead head = ReadChunkHead();
        const std::int64_t dataStart = ChunkOffset;
        if (head.id == "fmt ") {
            std::uint8_t record[TWaveFormatRecord::Size];
            // Up to TWaveFormatRecord::Size bytes are copied, fewer near the source end.
            const std::int64_t available = std::clamp<std::int64_t>(SourceSize() - dataStart, 0, TWaveFormatRecord::Size);
            ReadSource(dataStart, record, available);
            std::copy_n(record, available, Format.bytes.begin());
            ChunkOffset = SkipOffset(dataStart, head.size, true);
        } else if (head.id == "data") {
            // A negative size (2^31 or more as unsigned) is not converted and is shown as unsigned
            // hex. SkipOffset then ends the walk.
            if (head.size >= 0)
                ReadDataChunk(dataStart, head.size);
            else
                ErrorText = audioformat::Text(Message::kUnsupportedDataSize, static_cast<unsigned>(head.size));
            ChunkOffset = SkipOffset(dataStart, head.size, true);
        } else if (head.id == "cue ") {
            ReadCuePoints(dataStart, head.size);
            ChunkOffset = SkipOffset(dataStart, head.size, false);
        } else if (head.id == "fact") {
            ChunkOffset = SkipOffset(dataStart, head.size, true);
        } else if (head.id == "LIST") {
            char type[5] = {};
            ReadSource(dataStart, type, 4);
            // The walk resumes after the 4-byte list type. For types other than "adtl" and "INFO",
            // the next iteration therefore reads the list's contents as chunks of this level.
            ChunkOffset = dataStart + 4;
            // For "adtl" and "INFO", ReadList walks the sub-chunks up to this clamped end and
            // leaves ChunkOffset there or past it.
            const std::int64_t contentEnd = std::min(dataStart + head.size, SourceSize());
            if (std::string(type) == "adtl" || std::string(type) == "INFO")
                ReadList(contentEnd, std::string(type) == "adtl");
        } else {
            // An unknown id ends this WAVE walk; the message gives the chunk's start offset in hex
            // and its id.
            ChunkMessage = audioformat::Text(Message::kUnsupportedChunk, static_cast<unsigned>(chunkStart), head.id.c_str());
            ErrorText = ChunkMessage;
            ChunkOffset = end;
        }
    }
}

void TWaveFileFormat::ReadCuePoints(std::int64_t dataStart, std::int32_t size)
{
    // held counts the cue bytes after the 4-byte count field, within the source. With size 52 and
    // a count field of 5, held is 48, so at most 2 points are read. A negative count reads none.
    const std::int64_t held = std::min<std::int64_t>(size, SourceSize() - dataStart) - 4;
    const std::int64_t count = std::min<std::int64_t>(ReadInt32(dataStart), std::max<std::int64_t>(held, 0) / CuePointBytes);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = dataStart + 4 + i * CuePointBytes;
        const std::int32_t id = ReadInt32(at);
        const std::int32_t chunkCode = ReadInt32(at + 8);
        const std::int32_t sampleOffset = ReadInt32(at + 20);
        // A point already made by a label keeps its label and gets its chunk code and offset;
        // otherwise a new point is added with an empty label.
        const auto known = std::find_if(MarkPoints.begin(), MarkPoints.end(), [id](const TUserMarkPoint& p) { return p.CueId == id; });
        if (known == MarkPoints.end()) {
            MarkPoints.push_back({id, chunkCode, {}, sampleOffset});
            continue;
        }
        known->ChunkCode = chunkCode;
        known->SampleOffset = sampleOffset;
    }
}

void TWaveFileFormat::ReadList(std::int64_t contentEnd, bool labels)
{
    // "labl" is taken only in "adtl" lists and "ISFT" only in "INFO" lists; every sub-chunk is
    // skipped with padding.
    while (ChunkOffset < contentEnd) {
        const ChunkHead head = ReadChunkHead();
        const std::int64_t dataStart = ChunkOffset;
        if (labels && head.id == "labl")
            ReadLabel(dataStart, head.size);
        if (!labels && head.id == "ISFT")
            HasSoftwareTag = true;
        ChunkOffset = SkipOffset(dataStart, head.size, true);
    }
}

void TWaveFileFormat::ReadLabel(std::int64_t dataStart, std::int32_t size)
{
    const std::int32_t id = ReadInt32(dataStart);
    char text[LabelLimit + 1] = {};
    // The text follows the 4-byte cue id. A size under 4 reads no text, leaving an empty label.
    ReadSource(dataStart + 4, text, std::clamp<std::int64_t>(static_cast<std::int64_t>(size) - 4, 0, LabelLimit));
    const auto known = std::find_if(MarkPoints.begin(), MarkPoints.end(), [id](const TUserMarkPoint& p) { return p.CueId == id; });
    if (known != MarkPoints.end())
        known->Label = text;
    else
        MarkPoints.push_back({id, 0, text, 0});
}

// ---- conversions ------------------------------------------------------------------------------

bool TWaveFileFormat::IsFloatData() const
{
    return Format.FormatTag() == TagFloat || (Format.FormatTag() == TagExtensible && Format.SubFormatTag() == TagFloat);
}

void TWaveFileFormat::ReadDataChunk(std::int64_t dataStart, std::int32_t size)
{
    // DataSize is kept even when the format is then rejected.
    DataSize = size;
    const std::uint16_t tag = Format.FormatTag();
    const std::uint16_t valid = Format.ValidBits();
    // The extensible tag is taken only with 8, 16, 24 or 32 valid bits; this test puts no bit
    // condition on plain PCM and float tags.
    const bool validExtensible = tag == TagExtensible && (valid == 8 || valid == 16 || valid == 24 || valid == 32);
    if (tag != TagPcm && tag != TagFloat && !validExtensible) {
        ErrorText = audioformat::Text(Message::kUnsupportedWave, GetFormatName().c_str());
        return;
    }
    if (Format.Channels() == 0 || Format.SampleRate() == 0 || Format.BlockAlign() == 0) {
        ErrorText = Message::kNoFormatRecord;
        return;
    }
    // Only mono and stereo are converted.
    if (Format.Channels() >= 3) {
        ErrorText = audioformat::Text(Message::kTooManyChannels, static_cast<int>(Format.Channels()));
        return;
    }
    const std::uint32_t bits = GetBitsPerSample();
    if (bits % 8 != 0 || bits > 64) {
        ErrorText = audioformat::Text(Message::kUnsupportedBits, static_cast<int>(bits));
        return;
    }
    // The conversions run in this order. A demand for PcmS8 or PcmU16 throws out of the load after
    // any demanded PcmS16 and PcmU8 buffers have been made.
    if (Demands(TPcmKind::PcmS16))
        ConvertToPCM16S(dataStart);
    if (Demands(TPcmKind::PcmU8))
        ConvertToPCM8U(dataStart);
    if (Demands(TPcmKind::PcmS8))
        throw tw::Error(Message::kS8NotReady);
    if (Demands(TPcmKind::PcmU16))
        throw tw::Error(IsFloatData() ? Message::kFloatU16NotReady : Message::kPcmU16NotReady);
}

namespace {

// Streams the frames of a data chunk through a conversion in pieces of whole frames, appending
// each piece's output to the emptied buffer. A layout the conversion does not take converts nothing.
template <typename Out, typename Read, typename Convert>
bool ConvertFrames(Read read, std::int64_t sourceSize, std::int64_t dataStart, std::int64_t frames,
                   const pcmconvert::Layout& layout, TLargeFile& output, Convert convert)
{
    output.Open();
    output.SetLength(0);
    // A call with no frames asks only whether the layout is supported; on false the emptied buffer
    // stays empty.
    if (!convert(layout, nullptr, 0, nullptr))
        return false;
    const std::int64_t frameBytes = layout.FrameBytes();
    // With 4-byte frames, a piece holds 10240 frames.
    const std::int64_t pieceFrames = PieceBytes / frameBytes;
    // Only whole frames inside the source are converted, and the count is never negative.
    frames = std::clamp<std::int64_t>(std::min(frames, (sourceSize - dataStart) / frameBytes), 0, INT64_MAX);
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(pieceFrames * frameBytes));
    // One Out value is produced per frame, so the output holds one sample per frame whatever the
    // channel count.
    std::vector<Out> converted(static_cast<std::size_t>(pieceFrames));
    // The output is sized to its full length before the pieces are written.
    output.SetLength(frames * static_cast<std::int64_t>(sizeof(Out)));
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min(pieceFrames, frames - done);
        read(dataStart + done * frameBytes, piece.data(), count * frameBytes);
        convert(layout, piece.data(), count, converted.data());
        output.Write(converted.data(), static_cast<std::int32_t>(count * sizeof(Out)));
        done += count;
    }
    return true;
}

} // namespace

void TWaveFileFormat::ConvertToPCM16S(std::int64_t dataStart)
{
    const pcmconvert::Layout layout{GetBitsPerSample(), Format.Channels(), IsFloatData()};
    // Block align was checked as non-zero in ReadDataChunk: 1000 data bytes at block align 4 give
    // 250 frames.
    const std::int64_t frames = DataSize / Format.BlockAlign();
    if (ConvertFrames<std::int16_t>(SourceReader(), SourceSize(), dataStart, frames, layout, PcmS16Data, pcmconvert::ToPcmS16)) {
        Produced |= PcmKindBit(TPcmKind::PcmS16);
        return;
    }
    // A later data chunk that cannot be converted takes back what an earlier one produced.
    Produced &= ~PcmKindBit(TPcmKind::PcmS16);
    // A failed 16-bit conversion closes the buffer; the 8-bit path below only empties it.
    PcmS16Data.Close();
    ErrorText = audioformat::Text(layout.isFloat ? Message::kUnsupportedFloat : Message::kUnsupportedInteger, static_cast<int>(layout.bits));
}

void TWaveFileFormat::ConvertToPCM8U(std::int64_t dataStart)
{
    // Float input has no 8-bit path and throws instead of setting ErrorText.
    if (IsFloatData())
        throw tw::Error(Message::kFloatU8NotReady);
    const pcmconvert::Layout layout{GetBitsPerSample(), Format.Channels(), false};
    const std::int64_t frames = DataSize / Format.BlockAlign();
    if (ConvertFrames<std::uint8_t>(SourceReader(), SourceSize(), dataStart, frames, layout, PcmU8Data, pcmconvert::ToPcmU8)) {
        Produced |= PcmKindBit(TPcmKind::PcmU8);
        return;
    }
    Produced &= ~PcmKindBit(TPcmKind::PcmU8);
    PcmU8Data.SetLength(0);
    ErrorText = audioformat::Text(Message::kPcmU8NotReady, GetFormatName().c_str());
}

// ---- canonical writer -------------------------------------------------------------------------

std::string TWaveFileFormat::CanonicalHeader(std::uint32_t riffSize, std::uint32_t dataBytes) const
{
    // The buffer is zero-filled, so every field not written below is 0.
    std::uint8_t header[CanonicalHeaderBytes] = {};
    std::memcpy(header, "RIFF", 4);
    // The RIFF size is the file length minus its 8-byte head: 1000 data bytes give 1036 in a
    // 1044-byte file.
    audioformat::PutLE(header + 4, riffSize, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    // This is a 16-byte PCM record for mono 16-bit audio: block align 2 and a byte rate of twice
    // the sample rate, so 44100 Hz gives 88200.
    audioformat::PutLE(header + 16, 16, 4);
    audioformat::PutLE(header + 20, TagPcm, 2);
    audioformat::PutLE(header + 22, 1, 2);
    audioformat::PutLE(header + 24, GetSampleRate(), 4);
    audioformat::PutLE(header + 28, GetSampleRate() * 2, 4);
    audioformat::PutLE(header + 32, 2, 2);
    audioformat::PutLE(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    audioformat::PutLE(header + 40, dataBytes, 4);
    return std::string(reinterpret_cast<const char*>(header), CanonicalHeaderBytes);
}

bool TWaveFileFormat::SaveToLargeFile(TLargeFile& target)
{
    // The target is emptied and rewound, so the placeholder header lands at offset 0.
    target.SetLength(0);
    target.SetPosition(0);
    // The sizes are written as 0 and patched once the samples are in.
    const std::string empty = CanonicalHeader(0, 0);
    target.Write(empty.data(), CanonicalHeaderBytes);
    PcmS16Data.SaveToStream(target);
    const auto dataBytes = static_cast<std::uint32_t>(PcmS16Data.GetSize());
    const std::string header = CanonicalHeader(36 + dataBytes, dataBytes);
    // Only the data size at offset 40 and the RIFF size at offset 4 differ from the placeholder
    // header.
    target.SetPosition(40);
    target.Write(header.data() + 40, 4);
    target.SetPosition(4);
    target.Write(header.data() + 4, 4);
    // Format now describes the written 2-byte mono frames.
    Format.SetBlockAlign(2);
    return true;
}

bool TWaveFileFormat::SaveToFile(std::string_view path)
{
    try {
        platform::AtomicFileWriter file(platform::ResolvePath(path));
        const auto dataBytes = static_cast<std::uint32_t>(PcmS16Data.GetSize());
        bool written = file.Write(CanonicalHeader(36 + dataBytes, dataBytes));
        std::vector<char> piece(PieceBytes);
        // The samples are copied from the start in pieces. The loop stops at the first failed
        // write or when Read returns 0.
        PcmS16Data.SetPosition(0);
        for (std::int32_t n; written && (n = PcmS16Data.Read(piece.data(), PieceBytes)) > 0;)
            written = file.Write(std::string_view(piece.data(), static_cast<std::size_t>(n)));
        Format.SetBlockAlign(2);
        // The call succeeds only if every write succeeded and Commit returned true; otherwise it
        // returns false.
        if (written && file.Commit())
            return true;
        ErrorText = Message::kSaveFailed + ("\"" + std::string(path) + "\"");
    } catch (const std::exception& e) {
        // Exceptions from path resolution or from the writer become ErrorText.
        ErrorText = e.what();
    }
    return false;
}
