/*
 * Reads a WAVE file into memory, walks its RIFF chunk tree and keeps the format record, the data
 * size, the cue points with their labels, and whether an INFO software tag is present. Load clears
 * the state, loads the whole file into a large file and calls ParseFile. ParseChunk opens RIFF and
 * LIST containers on a stack of end offsets and hands a WAVE form to ParseWaveChunks, which
 * handles each sub-chunk. Every read goes through ReadSource at ChunkOffset, which each reader
 * moves forward. On a data chunk the demanded output kind is produced; only 16-bit signed mono is
 * converted, and the other kinds throw.
 */
#include "sbcenc/program/WaveFileFormat.h"

#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>

namespace n6sbc {
namespace {

constexpr const char* kNoDemand = "TWaveFileFormat no demand !";
constexpr const char* kUnknownFormat = "Unknown file format !";
constexpr const char* kUnsupportedChunk = "[E537]  Ofs=0x%08X not supported chunk type : %s";
constexpr const char* kUnsupportedWave = "not supported wave format ( %s )";
constexpr const char* kTooManyChannels = "too many channels ( %d )";
constexpr const char* kUnsupportedBits = "not supported bit rate ( %d )";
constexpr const char* kUnsupportedInteger = "ConvertToPCM16S():: unsupported  wave format ! BitRate=%d";
constexpr const char* kUnsupportedFloat = "ConvertToPCM16S():: unsupported format : floating %d ! ";
constexpr const char* kPcmU8NotReady = "ConvertPcmToPcmU8() not ready !";
constexpr const char* kFloatU8NotReady = "ConvertFloatToPcmU8() not ready !";
constexpr const char* kS8NotReady = "ConvertToPcmS8() not ready ";
constexpr const char* kPcmU16NotReady = "ConvertPcmToPcmU16() not ready !";
constexpr const char* kFloatU16NotReady = "ConvertFloatToPcmU16() not ready !";

constexpr std::uint16_t TagPcm = 1;
constexpr std::uint16_t TagFloat = 3;
constexpr std::uint16_t TagExtensible = 0xFFFE;
constexpr int LabelLimit = 128;

// Formats a message into a 256-byte buffer, so a longer message is cut to 255 characters.
template <typename... Args>
std::string Printf(const char* pattern, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The low 16 bits of a value truncated toward zero; there is no clipping.
template <typename Real>
std::int16_t WrapToInt16(Real value)
{
    // NaN and infinities give 0. A finite value keeps its low 16 bits: 49150.5 truncates to 49150,
    // which reads back as 49150 - 65536 = -16386.
    if (!std::isfinite(value))
        return 0;
    const double wrapped = std::fmod(std::trunc(static_cast<double>(value)), 65536.0);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(wrapped)));
}

// RIFF chunk data is padded to an even length, so an odd size such as 5 is followed by one pad
// byte and the next chunk starts 6 bytes on.
std::int64_t Pad(std::int32_t size) { return size % 2 != 0 ? 1 : 0; }

// Copies count bytes from the read position of one large file to the write position of another,
// a block at a time.
void CopyBytes(TLargeFile& from, TLargeFile& to, std::int64_t count)
{
    // A 64 KiB block on the stack, and the last piece is shorter: 70000 bytes go as 65536 and then
    // 4464.
    std::uint8_t block[1 << 16];
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t piece = std::min<std::int64_t>(count - done, sizeof block);
        from.ReadBytes(block, piece);
        to.WriteBytes(block, piece);
        done += piece;
    }
}

} // namespace

TWaveFileFormat::TWaveFileFormat()
    : PcmU8(std::make_unique<TLargeFile>()), PcmU16(std::make_unique<TLargeFile>()),
      PcmS8(std::make_unique<TLargeFile>()), PcmS16(std::make_unique<TLargeFile>())
{
    // Each output buffer starts as an empty large file, so a kind that is never produced reads as
    // size 0.
    for (TLargeFile* buffer : {PcmU8.get(), PcmU16.get(), PcmS8.get(), PcmS16.get()})
        buffer->SetSize(0);
}

bool TWaveFileFormat::LoadFromFile(const std::string& path, int kind)
{
    // The kind selects one bit of the demand mask. A kind outside 0..3 leaves the mask empty, and
    // Load then throws.
    Demand = kind >= 0 && kind <= 3 ? static_cast<std::uint8_t>(1u << kind) : 0;
    return Load(path);
}

void TWaveFileFormat::Reset()
{
    for (TLargeFile* buffer : {PcmU8.get(), PcmU16.get(), PcmS8.get(), PcmS16.get()})
        buffer->SetSize(0);
    HasSoftwareTag = false;
    DataSize = 0;
    Produced = 0;
    MarkPoints.clear();
    // A zero rate makes a data chunk that comes before any fmt chunk of the new file fail the
    // format check in ReadDataChunk.
    Format.SetSampleRate(0);
}

bool TWaveFileFormat::Load(const std::string& path)
{
    Reset();
    // Reset runs first, so the buffers of an earlier load are emptied even when this call throws.
    if (Demand == 0)
        throw tw::Error(kNoDemand);
    FileName = path;
    ErrorText.clear();
    std::error_code error;
    // A missing file returns false and leaves ErrorText empty.
    if (!std::filesystem::exists(path, error))
        return false;

    SourceData = std::make_unique<TLargeFile>();
    try {
        // A load the large file refuses leaves an empty source: nothing is found.
        SourceData->LoadFromFile(path);
    } catch (const std::exception& failure) {
        SourceData.reset();
        ErrorText = failure.what();
        return false;
    }
    Reset();
    ParseFile();
    // Success means at least one output kind was produced. A file whose chunks parse but whose
    // data is refused returns false, with the reason in ErrorText.
    return Produced != 0;
}

std::int64_t TWaveFileFormat::SourceSize() const
{
    return SourceData ? SourceData->GetSize() : 0;
}

void TWaveFileFormat::ReadSource(std::int64_t offset, void* buffer, std::int64_t count)
{
    // The buffer is zeroed first, and a request that runs past the end reads nothing at all rather
    // than a shorter prefix: 8 bytes at offset 96 of a 100-byte source give eight zeros.
    std::memset(buffer, 0, static_cast<size_t>(count));
    if (offset + count > SourceSize())
        return;
    SourceData->SetPosition(offset);
    SourceData->Read(buffer, count);
}

TWaveFileFormat::ChunkHead TWaveFileFormat::ReadChunkHead()
{
    char bytes[8];
    ReadSource(ChunkOffset, bytes, sizeof bytes);
    ChunkOffset += 8;
    ChunkHead head;
    // The id stops at the first zero byte within four bytes. A head read past the end therefore
    // gives an empty id, which no branch accepts.
    head.id.assign(bytes, strnlen(bytes, 4));
    // The size is a little-endian 32-bit value. Bytes FF FF FF FF read as -1, which
    // ParseWaveChunks and ReadList treat as the end of their walk.
    head.size = static_cast<std::int32_t>(static_cast<std::uint8_t>(bytes[4]) | (static_cast<std::uint8_t>(bytes[5]) << 8)
        | (static_cast<std::uint8_t>(bytes[6]) << 16) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[7])) << 24));
    return head;
}

std::int32_t TWaveFileFormat::ReadInt32()
{
    std::uint8_t bytes[4];
    ReadSource(ChunkOffset, bytes, sizeof bytes);
    ChunkOffset += 4;
    return static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
}

void TWaveFileFormat::ParseFile()
{
    Format.SetBlockAlign(1);
    ChunkOffset = 0;
    // The ends of the open "RIFF" and "LIST" chunks, innermost last: nesting costs no stack.
    std::vector<std::int64_t> ends;
    for (;;) {
        // Containers whose end has been reached are closed, innermost first, before the next head
        // is read.
        while (!ends.empty() && ChunkOffset >= ends.back())
            ends.pop_back();
        // The walk ends only when no container is open and the offset is at or past the end of the
        // source.
        if (ends.empty() && ChunkOffset >= SourceSize())
            return;
        ParseChunk(ends);
    }
}

void TWaveFileFormat::ParseChunk(std::vector<std::int64_t>& ends)
{
    // The end of the innermost open container, or 0 when none is open. It bounds the WAVE form's
    // sub-chunks.
    const std::int64_t limit = ends.empty() ? 0 : ends.back();
    const ChunkHead head = ReadChunkHead();
    if (head.id == "RIFF" || head.id == "LIST") {
        // The walk stops at the end of the file whatever the chunk claims.
        ends.push_back(std::min(ChunkOffset + head.size, SourceSize()));
        return;
    }
    if (head.id == "WAVE") {
        // The form type is only 4 bytes, but ReadChunkHead read 8 and moved on by 8. Stepping back
        // 4 leaves the offset at the id of the first sub-chunk.
        ChunkOffset -= 4;
        ParseWaveChunks(limit);
        return;
    }
    // Any other id at this level ends the whole walk by moving the offset to the end of the
    // source.
    ErrorText = kUnknownFormat;
    ChunkOffset = SourceSize();
}

void TWaveFileFormat::ParseWaveChunks(std::int64_t end)
{
    // Sub-chunks are read until the end of the enclosing container or of the file, whichever comes
    // first.
    while (ChunkOffset < std::min(end, SourceSize())) {
        const std::int64_t idOffset = ChunkOffset;
        const ChunkHead head = ReadChunkHead();
        const std::int64_t dataStart = ChunkOffset;
        if (head.size < 0) {
            // A negative size cannot move the walk forward: the walk ends.
            ChunkOffset = end;
            return;
        }
        const std::int64_t skipTo = dataStart + head.size + Pad(head.size);
        if (head.id == "fmt ") {
            // Bytes that follow a shorter chunk fill the rest of the record.
            ReadSource(dataStart, Format.bytes.data(), std::clamp<std::int64_t>(SourceSize() - dataStart, 0, 40));
            ChunkOffset = skipTo;
        } else if (head.id == "data") {
            ReadDataChunk(head.size);
            ChunkOffset = skipTo;
        } else if (head.id == "cue ") {
            ReadCuePoints();
            // The cue chunk's data is skipped by its size alone, with no pad byte added.
            ChunkOffset = dataStart + head.size;
        } else if (head.id == "fact") {
            ChunkOffset = skipTo;
        } else if (head.id == "LIST") {
            // ReadList sets the offset itself. For an adtl or INFO list it moves to the list's
            // end. For any other list it stops just past the list type, so that list's sub-chunks
            // are walked here as chunks of the form.
            ReadList(dataStart + head.size);
        } else {
            ErrorText = Printf(kUnsupportedChunk, static_cast<unsigned>(idOffset), head.id.c_str());
            // An unknown sub-chunk id ends the walk of this form and records its offset and id in
            // ErrorText.
            ChunkOffset = end;
        }
    }
}

void TWaveFileFormat::ReadCuePoints()
{
    // Each cue point is six 32-bit fields, 24 bytes in all. The loop also stops at the end of the
    // source, so a count larger than the data holds reads no further.
    const std::int32_t count = ReadInt32();
    for (std::int32_t i = 0; i < count && ChunkOffset < SourceSize(); ++i) {
        const std::int32_t id = ReadInt32();
        ReadInt32(); // position
        const std::int32_t chunkCode = ReadInt32();
        ReadInt32(); // chunk start
        ReadInt32(); // block start
        const std::int32_t sampleOffset = ReadInt32();
        // Cue points and labels are matched by id in either order: whichever comes first creates
        // the entry, and the other fills in its own fields.
        auto point = std::find_if(MarkPoints.begin(), MarkPoints.end(), [id](const TUserMarkPoint& p) { return p.CueId == id; });
        if (point == MarkPoints.end())
            point = MarkPoints.insert(MarkPoints.end(), TUserMarkPoint{id, 0, "", 0});
        point->ChunkCode = chunkCode;
        point->SampleOffset = sampleOffset;
    }
}

void TWaveFileFormat::ReadList(std::int64_t contentEnd)
{
    char type[4];
    ReadSource(ChunkOffset, type, sizeof type);
    ChunkOffset += 4;
    const std::string listType(type, strnlen(type, 4));
    if (listType != "adtl" && listType != "INFO")
        return; // its sub-chunks are met as chunks of the form
    while (ChunkOffset < std::min(contentEnd, SourceSize())) {
        const ChunkHead head = ReadChunkHead();
        if (head.size < 0) {
            ChunkOffset = contentEnd;
            return;
        }
        const std::int64_t dataStart = ChunkOffset;
        if (head.id == "labl" && listType == "adtl")
            ReadLabel(dataStart + head.size);
        if (head.id == "ISFT" && listType == "INFO")
            HasSoftwareTag = true;
        ChunkOffset = dataStart + head.size + Pad(head.size);
    }
}

void TWaveFileFormat::ReadLabel(std::int64_t dataEnd)
{
    const std::int32_t id = ReadInt32();
    // The text is zero-filled and at most 128 bytes. The label ends at the first zero byte or at
    // the chunk's end, whichever comes first.
    char text[LabelLimit] = {};
    const std::int64_t length = std::clamp<std::int64_t>(std::min(dataEnd, SourceSize()) - ChunkOffset, 0, LabelLimit);
    ReadSource(ChunkOffset, text, length);
    const std::string label(text, strnlen(text, static_cast<size_t>(length)));
    auto point = std::find_if(MarkPoints.begin(), MarkPoints.end(), [id](const TUserMarkPoint& p) { return p.CueId == id; });
    if (point == MarkPoints.end())
        MarkPoints.push_back(TUserMarkPoint{id, 0, label, 0});
    else
        point->Label = label;
}

void TWaveFileFormat::ReadDataChunk(std::int32_t size)
{
    // A damaged size cannot claim more bytes than the file holds.
    DataSize = static_cast<std::int32_t>(std::clamp<std::int64_t>(size, 0, std::max<std::int64_t>(SourceSize() - ChunkOffset, 0)));
    const std::uint16_t tag = Format.FormatTag();
    const std::uint16_t valid = Format.ValidBits();
    // Extensible records are accepted only when their valid bits are 8, 16, 24 or 32.
    const bool accepted = tag == TagPcm || tag == TagFloat
        || (tag == TagExtensible && (valid == 8 || valid == 16 || valid == 24 || valid == 32));
    // A record without channels, rate or block align (no fmt chunk yet) is refused the same way.
    if (!accepted || Format.Channels() == 0 || Format.SampleRate() == 0 || Format.BlockAlign() == 0) {
        ErrorText = Printf(kUnsupportedWave, GetFormatName().c_str());
        return;
    }
    // Mono and stereo are accepted; three or more channels are refused.
    if (Format.Channels() >= 3) {
        ErrorText = Printf(kTooManyChannels, static_cast<int>(Format.Channels()));
        return;
    }
    const std::uint32_t bits = GetBitsPerSample();
    if (bits % 8 != 0 || bits > 64) {
        ErrorText = Printf(kUnsupportedBits, static_cast<int>(bits));
        return;
    }
    const bool isFloat = tag == TagFloat;
    // The U8, S8 and U16 kinds throw when demanded; only the S16 demand converts.
    if (Demands(TPcmKind::PcmU8))
        throw tw::Error(isFloat ? kFloatU8NotReady : kPcmU8NotReady);
    if (Demands(TPcmKind::PcmS8))
        throw tw::Error(kS8NotReady);
    if (Demands(TPcmKind::PcmU16))
        throw tw::Error(isFloat ? kFloatU16NotReady : kPcmU16NotReady);
    if (Demands(TPcmKind::PcmS16))
        ConvertToPCM16S();
}

void TWaveFileFormat::ConvertToPCM16S()
{
    const bool isFloat = Format.FormatTag() == TagFloat;
    const std::uint32_t bits = GetBitsPerSample();
    // With bits already a multiple of 8, this accepts integers of 8, 16, 24 or 32 bits and floats
    // of 32 or 64 bits. Any other size leaves the S16 buffer empty.
    const bool supported = isFloat ? (bits == 32 || bits == 64) : (bits >= 8 && bits <= 32);
    if (!supported) {
        PcmS16->SetSize(0);
        ErrorText = Printf(isFloat ? kUnsupportedFloat : kUnsupportedInteger, static_cast<int>(bits));
        return;
    }
    // A trailing partial frame is dropped: 1000 bytes of 16-bit stereo with a block align of 4
    // give 250 frames and a 500-byte output.
    const std::int64_t frames = DataSize / Format.BlockAlign();
    // ChunkOffset still points at the first data byte here, because ParseWaveChunks moves it past
    // the chunk only after ReadDataChunk returns.
    const std::int64_t dataStart = ChunkOffset;
    PcmS16->Prepare();
    PcmS16->SetSize(frames * 2);
    PcmS16->SetPosition(0);
    PcmS16->BeginWrite();
    SourceData->SetPosition(dataStart);
    SourceData->BeginRead();
    ConvertFrames(frames, isFloat, bits);
    PcmS16->EndWrite();
    // This produced bit is what makes Load report success.
    Produced |= 1u << static_cast<int>(TPcmKind::PcmS16);
}

void TWaveFileFormat::ConvertFrames(std::int64_t frames, bool isFloat, std::uint32_t bits)
{
    TLargeFile& in = *SourceData;
    const bool stereo = Format.Channels() == 2;
    // 16-bit mono samples are taken over as they are.
    if (!isFloat && bits == 16 && !stereo) {
        CopyBytes(in, *PcmS16, frames * 2);
        return;
    }
    // One channel's value: the top 16 bits of an integer sample, or a float sample.
    const auto readInteger = [&]() -> std::int32_t {
        std::int16_t value = 0;
        std::uint8_t byte = 0;
        // An 8-bit sample is unsigned and is returned as 0 to 255, for the caller to centre.
        if (bits == 8) {
            in.ReadUInt8(byte);
            return byte;
        }
        // With little-endian order the low bytes come first. A 24-bit sample drops its low byte
        // and a 32-bit sample its low 16 bits, and the read that follows takes the high 16 bits.
        if (bits == 24)
            in.ReadUInt8(byte);
        else if (bits == 32)
            in.ReadInt16(value);
        in.ReadInt16(value);
        return value;
    };
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        std::int32_t sample = 0;
        if (isFloat && bits == 32) {
            float left = 0, right = 0;
            in.ReadFloat(left);
            if (stereo)
                in.ReadFloat(right);
            // Stereo channels are averaged and then scaled by 32767: a left of 0.5 and a right of
            // 1.0 give 0.75 * 32767 = 24575.25, which is written as 24575.
            sample = WrapToInt16(stereo ? (right + left) * 0.5f * 32767.0f : left * 32767.0f);
        } else if (isFloat) {
            double left = 0, right = 0;
            in.ReadDouble(left);
            if (stereo)
                in.ReadDouble(right);
            sample = WrapToInt16(stereo ? (right + left) * 0.5 * 32767.0 : left * 32767.0);
        } else if (bits == 8) {
            const std::int32_t left = readInteger();
            // Both 8-bit forms centre on 128 and scale to 16 bits. Mono 255 gives (255 - 128) *
            // 256 = 32512, and stereo 255 and 255 give (510 - 256) * 128 = 32512.
            sample = stereo ? (left + readInteger() - 256) * 128 : (left - 128) * 256;
        } else {
            const std::int32_t left = readInteger();
            // Wider stereo integers are summed in 32 bits before halving, so 30000 and 30000 give
            // 30000 without overflow.
            sample = stereo ? (left + readInteger()) >> 1 : left;
        }
        // Each frame yields one 16-bit sample; the cast through uint16 keeps its low 16 bits.
        PcmS16->WriteInt16(static_cast<std::int16_t>(static_cast<std::uint16_t>(sample)));
    }
}

} // namespace n6sbc
