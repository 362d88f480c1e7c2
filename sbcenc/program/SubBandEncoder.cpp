/*
 * Turns a 16-bit WAV file into a coded file and decodes that back into a check WAV. Open checks
 * the source, picks the frame layout and fills the coded header. Encode writes that header, then
 * one run of little-endian words per frame from EncodeNextFrame, into a TLargeFile saved to the
 * destination. OpenCoded then reopens the coded file on the same sourceStream and rebuilds
 * waveHead from the header, and WriteDecodedWave writes it followed by each DecodeNextFrame's
 * samples. status, header, layout and destinationPath carry over from one step to the next, so the
 * steps must run in that order.
 */
#include "sbcenc/program/SubBandEncoder.h"

#include "platform/AtomicFile.h"
#include "platform/N6sbcStatus.h"
#include "platform/Utf8.h"
#include "sbcenc/codec/FrameDecoder.h"
#include "sbcenc/codec/FrameEncoder.h"
#include "sbcenc/codec/RmltToSamples.h"
#include "sbcenc/codec/SamplesToRmlt.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <sys/stat.h>

namespace n6sbc {

using namespace platform::n6sbc;

namespace {

// End of input; used only between the frame step and the frame loop.
constexpr int EndOfInput = 0x1002;

// Source sample rates outside this range are refused with StatusSampleRate.
constexpr int MinSampleRate = 6000;
constexpr int MaxSampleRate = 48000;
constexpr std::uint8_t Marker = 0xFF;
// The coded header's second byte is FormatTag plus the rate index, for example 0x23 for index 3;
// OpenCoded checks its high nibble and takes the index from the low one.
constexpr std::uint8_t FormatTag = 0x20;
// Besides the per-frame check in EncodeNextFrame, the frame loop looks at cancel every this many
// frames.
constexpr int CancelCheckInterval = 100;
// The check file is written in pieces of about this many bytes.
constexpr size_t CheckWriteBlock = 65536;

// Rows are sample rate bands and columns are rate indexes; For divides each entry by 50 to get
// bits per frame.
constexpr int BitRates[3][5] = {
    {6400, 8000, 9600, 12000, 16000},
    {12000, 16000, 20000, 24000, 32000},
    {24000, 32000, 40000, 48000, 64000},
};

void PutU16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value)
{
    PutU16(at, value & 0xffff);
    PutU16(at + 2, value >> 16);
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The path without its last four characters.
std::string CheckFileStem(const std::string& path)
{
    return std::string(platform::Utf8WithoutLast(path, 4));
}

// The check file's name for a path already cut by four characters.
std::string CheckFileName(const std::string& stem, int index)
{
    return stem + ".sbc" + std::to_string(index) + "_dec.wav";
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadAt(std::FILE* file, long offset, void* buffer, size_t count)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(buffer, 1, count, file) == count;
}

} // namespace

SbcFrameLayout SbcFrameLayout::For(std::uint32_t sampleRate, int rateIndex)
{
    // For example, 16000 Hz gives row 1: 14 regions, 320 samples per frame and, at index 3, 24000
    // / 50 = 480 bits. The index is clamped here, and callers check it.
    const int row = sampleRate < 12000 ? 0 : (sampleRate < 24000 ? 1 : 2);
    const int regions = 7 << row;
    return {static_cast<std::int16_t>(regions), static_cast<std::int16_t>(160 << row),
        static_cast<std::int16_t>(BitRates[row][std::clamp(rateIndex, 0, 4)] / 50)};
}

TSubBandEncoder::TSubBandEncoder() = default;

int TSubBandEncoder::Open(const std::string& source, const std::string& destination, int index)
{
    destinationPath = destination;
    // Neither output may replace the source, whatever name it is given by.
    if (platform::IsSameFile(source, destination)
        || platform::IsSameFile(source, CheckFileName(CheckFileStem(destination), index))) {
        status = StatusCodedFile;
        return status;
    }
    status = OpenSource(source, index);
    return status;
}

int TSubBandEncoder::CheckWaveHeader()
{
    std::uint8_t head[36] = {};
    std::FILE* file = sourceStream.get();
    // A short read leaves zeros, which fail the tag being checked.
    ReadAt(file, 0, head, sizeof head);
    if (std::memcmp(head, "RIFF", 4) != 0)
        return StatusNoRiff;
    if (std::memcmp(head + 8, "WAVE", 4) != 0)
        return StatusNoWave;
    if (std::memcmp(head + 12, "fmt ", 4) != 0)
        return StatusNoFmt;
    std::uint8_t dataHead[8] = {};
    // The data chunk is looked for right after the fmt chunk, so a fmt size of 16 puts it at 36.
    const std::uint64_t dataOffset = 20 + static_cast<std::uint64_t>(GetU32(head + 16));
    // An offset beyond long's range cannot be passed to fseek and counts as no data chunk.
    if (dataOffset > static_cast<std::uint64_t>(std::numeric_limits<long>::max())
        || !ReadAt(file, static_cast<long>(dataOffset), dataHead, sizeof dataHead) || std::memcmp(dataHead, "data", 4) != 0)
        return StatusNoData;
    // The first 36 bytes and the 8-byte data chunk head are kept together in waveHead, where the
    // sample rate is read from byte 24.
    std::copy(head, head + 36, waveHead.begin());
    std::copy(dataHead, dataHead + 8, waveHead.begin() + 36);
    return 0;
}

int TSubBandEncoder::OpenSource(const std::string& source, int index)
{
    try {
        // Samples are loaded before the header is checked, and registry.Start is then called even
        // for a source that is later refused.
        sourceWave.LoadFromFile(source, static_cast<int>(TPcmKind::PcmS16));
    } catch (const std::exception&) {
        // Whatever the reader could not do shows as missing samples below.
    }
    TLargeFile& samples = sourceWave.PcmS16Data();
    samples.SetPosition(0);
    registry.Start(samples.GetSize());

    sourceStream.reset(std::fopen(source.c_str(), "rb"));
    if (!sourceStream)
        return StatusSourceOpen;
    // Every refusal after this point closes the source stream before returning its code.
    const auto fail = [this](int code) {
        sourceStream.reset();
        return code;
    };
    if (const int headerStatus = CheckWaveHeader(); headerStatus != 0)
        return fail(headerStatus);
    if (samples.GetSize() == 0)
        return fail(StatusNoSamples);
    const std::uint32_t rate = GetU32(waveHead.data() + 24);
    if (rate < MinSampleRate || rate > MaxSampleRate)
        return fail(StatusSampleRate);
    if (index < 0 || index > 4)
        return fail(StatusRateIndex);

    compressionRateIndex = static_cast<std::int16_t>(index);
    layout = SbcFrameLayout::For(rate, index);
    framesDone = 0;
    // Only whole frames are coded: 100000 bytes at 320 samples per frame give 156 frames, leaving
    // 160 bytes uncoded.
    frameCount = samples.GetSize() / (2 * static_cast<std::int64_t>(layout.frameLength));
    header[0] = Marker;
    header[1] = static_cast<std::uint8_t>(FormatTag + index);
    // Half the rate fits in 16 bits (48000 gives 24000); OpenCoded and BuildCheckHeader double it
    // back.
    PutU16(header.data() + 2, rate / 2);
    PutU32(header.data() + 4, static_cast<std::uint32_t>(layout.frameLength * frameCount));
    std::fill(analysisHistory.begin(), analysisHistory.begin() + layout.frameLength, 0);
    return 0;
}

int TSubBandEncoder::EncodeNextFrame()
{
    TLargeFile& samples = sourceWave.PcmS16Data();
    std::uint8_t bytes[2 * 640];
    try {
        // Past the end the read gives zeros; the stretch that does not fill a frame is not coded.
        samples.ReadBytes(bytes, 2 * layout.frameLength);
    } catch (const std::exception& error) {
        messageText = error.what();
        status = StatusReadFailure;
        return StatusReadFailure;
    }
    // The frame is read before cancel is looked at, so the reported position includes it. The call
    // one past the last frame still reads, getting zeros, before returning EndOfInput.
    if (registry.CancelRequested()) {
        sourceStream.reset();
        return StatusCancelled;
    }
    registry.ReportPosition(samples.GetPosition());
    if (framesDone >= frameCount) {
        sourceStream.reset();
        return EndOfInput;
    }
    ++framesDone;
    for (int i = 0; i < layout.frameLength; ++i)
        frameInput[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    encoderMagShift = SamplesToRmltCoefs(frameInput.data(), analysisHistory.data(), coefficients.data(), layout.frameLength);
    EncodeFrame(layout.bitsPerFrame, layout.regions, coefficients.data(), encoderMagShift, codedWordsOut.data());
    return 0;
}

int TSubBandEncoder::Encode()
{
    const auto start = std::chrono::steady_clock::now();
    TLargeFile output;
    output.Prepare();
    output.WriteBytes(header.data(), static_cast<std::int64_t>(header.size()));

    int result = EncodeNextFrame();
    // frames counts the frames already coded; the loop ends on any non-zero result, or on a cancel
    // seen every CancelCheckInterval frames.
    for (int frames = 1; result == 0; ++frames) {
        std::uint8_t bytes[2 * 120];
        for (int i = 0; i < layout.WordsPerFrame(); ++i)
            PutU16(bytes + 2 * i, static_cast<std::uint16_t>(codedWordsOut[i]));
        output.WriteBytes(bytes, 2 * layout.WordsPerFrame());
        if (frames % CancelCheckInterval == 0 && registry.CancelRequested()) {
            // Here result stays 0, so none of the branches below changes this status.
            status = StatusCancelled;
            break;
        }
        result = EncodeNextFrame();
    }
    registry.Flush();
    if (result == EndOfInput) {
        status = 0;
    } else if (result == StatusCancelled) {
        status = StatusCancelled;
    } else if (result != 0) {
        registry.WriteError(messageText);
        status = StatusReadFailure;
    }
    // The coded output is saved only after a complete run; a cancelled or failed run writes no
    // destination file.
    if (status == 0) {
        try {
            output.SaveToFile(destinationPath);
        } catch (const std::exception&) {
            status = StatusCodedFile;
        }
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    // Minutes wrap at 60, so 3725 seconds prints 02:05.
    std::printf("%02d:%02d\n", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return status;
}

void TSubBandEncoder::BuildCheckHeader()
{
    // For example, a stored half rate of 8000 gives 16000 Hz and a byte rate of 32000; the data
    // bytes are twice the sample count in the header.
    const std::uint32_t rate = 2u * (header[2] | (header[3] << 8));
    const std::uint32_t dataBytes = 2u * GetU32(header.data() + 4);
    std::uint8_t* h = waveHead.data();
    // A 44-byte mono 16-bit PCM header: RIFF size of 36 plus the data, a fmt chunk of 16 bytes,
    // format 1, one channel and block align 2.
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, 1);
    PutU32(h + 24, rate);
    PutU32(h + 28, 2 * rate);
    PutU16(h + 32, 2);
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}

bool TSubBandEncoder::CheckFileFailed()
{
    sourceStream.reset();
    // An earlier status is kept. Otherwise a short coded file counts as a read failure and any
    // other check-file fault as StatusCodedFile. Always returns false, so callers can return it.
    if (status == 0)
        status = codedReadFailed ? StatusReadFailure : StatusCodedFile;
    return false;
}

bool TSubBandEncoder::OpenCoded(const std::string& path)
{
    codedReadFailed = false;
    // A device or pipe written through gives nothing to decode back.
    if (!IsRegularFile(path))
        return CheckFileFailed();
    sourceStream.reset(std::fopen(path.c_str(), "rb"));
    if (!sourceStream)
        return CheckFileFailed();
    // From here destinationPath holds the stem, which WriteDecodedWave turns into the check file
    // name: song.sbc with index 2 gives song.sbc2_dec.wav.
    destinationPath = CheckFileStem(path);
    if (std::fread(header.data(), 1, header.size(), sourceStream.get()) != header.size())
        return CheckFileFailed();
    BuildCheckHeader();
    const int index = header[1] & 0x0F;
    // The high nibble must match FormatTag's and the index must be 0 to 4; a header from another
    // format is refused.
    if ((header[1] >> 4) != (FormatTag >> 4) || index > 4)
        return CheckFileFailed();
    compressionRateIndex = static_cast<std::int16_t>(index);
    layout = SbcFrameLayout::For(2u * (header[2] | (header[3] << 8)), index);
    // The frame count comes from the header's sample count: 49920 samples at 320 per frame give
    // 156 frames.
    frameCount = GetU32(header.data() + 4) / static_cast<std::uint32_t>(layout.frameLength);
    framesDone = 0;
    // Decoder state starts fresh for each coded file, both the synthesis history and the random
    // state.
    std::fill(synthesisHistory.begin(), synthesisHistory.begin() + layout.frameLength / 2, 0);
    random = RandomState{};
    return true;
}

bool TSubBandEncoder::DecodeNextFrame()
{
    if (framesDone >= frameCount) {
        sourceStream.reset();
        return false;
    }
    std::uint8_t bytes[2 * 120];
    const size_t wanted = 2 * static_cast<size_t>(layout.WordsPerFrame());
    if (std::fread(bytes, 1, wanted, sourceStream.get()) != wanted) {
        // A coded file shorter than its header says is not decoded on from stale words.
        codedReadFailed = true;
        sourceStream.reset();
        return false;
    }
    ++framesDone;
    for (int i = 0; i < layout.WordsPerFrame(); ++i)
        codedWordsIn[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    bitReader.Start(codedWordsIn.data(), layout.bitsPerFrame);
    DecodeFrame(bitReader, random, layout.regions, decodedCoefficients.data(), decoderMagShift);
    RmltCoefsToSamples(decodedCoefficients.data(), synthesisHistory.data(), decodedSamples.data(), layout.frameLength,
        decoderMagShift);
    return true;
}

bool TSubBandEncoder::WriteCheckFile(platform::AtomicFileWriter& file)
{
    // The WAV header goes first in the same buffer; frames are added, and the buffer is handed to
    // the writer whenever it reaches CheckWriteBlock bytes.
    std::string pending(reinterpret_cast<const char*>(waveHead.data()), waveHead.size());
    pending.reserve(CheckWriteBlock + 2 * decodedSamples.size());
    while (DecodeNextFrame()) {
        std::uint8_t bytes[2 * 640];
        for (int i = 0; i < layout.frameLength; ++i)
            PutU16(bytes + 2 * i, static_cast<std::uint16_t>(decodedSamples[i]));
        pending.append(reinterpret_cast<const char*>(bytes), 2 * static_cast<size_t>(layout.frameLength));
        if (pending.size() < CheckWriteBlock)
            continue;
        if (!file.Write(pending))
            return false;
        pending.clear();
    }
    // A short coded file fails here before its remaining bytes are written, so the check file is
    // not committed.
    return !codedReadFailed && file.Write(pending);
}

// Written beside its final name and renamed into place when whole, so a run stopped halfway
// leaves no check file whose header claims more than it holds.
bool TSubBandEncoder::WriteDecodedWave()
{
    platform::AtomicFileWriter file(CheckFileName(destinationPath, compressionRateIndex));
    // Commit runs only when every frame was written.
    const bool written = WriteCheckFile(file) && file.Commit();
    sourceStream.reset();
    // A check file that cannot be written whole fails the run; the coded file stays.
    return written || CheckFileFailed();
}

} // namespace n6sbc
