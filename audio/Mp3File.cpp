/*
 * Reads an MPEG audio file into memory and walks it by position_. At each step it parses a frame
 * header, or else skips an ID3v2 or ID3v1 tag, and stops at a block that is neither. Per frame it
 * adds the payload and an estimated sample count to the totals, and it stops at the first change
 * of bit rate. At the end it derives the duration from the payload bits and the last bit rate, and
 * puts a statistics line at the head of the report.
 */
#include "audio/Mp3File.h"

#include "audio/detail/AudioFormat.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

namespace Message {
constexpr const char* kScanStart = ">>>>>";
constexpr const char* kFileNotFound = "[X] file not found : ";
constexpr const char* kId3v2 = "%06X: [ID3v2]";
constexpr const char* kId3v1 = "%06X: [ID3v1]";
constexpr const char* kUnknownFormat = "%06X: [X] unknown format !";
constexpr const char* kBitRateLine = "\t BR : %d { BitRate = %d K } ";
constexpr const char* kVbrNotSupported = "[X] VBR not supported !";
constexpr const char* kStatistics = "Statistics( MaxSmpleCnt : %d  , MaxFrameSize ; %d bytes )";
} // namespace Message

constexpr std::int32_t VersionMpeg25 = 0;
constexpr std::int32_t VersionReserved = 1;
constexpr std::int32_t VersionMpeg1 = 3;
constexpr std::int32_t LayerIII = 1;
constexpr std::int32_t LayerI = 3;
constexpr std::int64_t Id3v2HeaderBytes = 10;
constexpr std::int64_t Id3v1Bytes = 128;

// kbit/s by bit-rate index; 0 marks the free-format and the forbidden index.
constexpr std::int32_t BitRates[4][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // MPEG-1 Layer III
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},          // MPEG-2/2.5 Layer III
};

// Hz by version (2.5, reserved, 2, 1) and sample-rate index.
constexpr std::int32_t SampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

// The layer field counts backwards, so the value 1 is Layer III and 3 is Layer I. Only Layer III
// has a separate row for MPEG-2 and MPEG-2.5.
const std::int32_t* BitRateRow(std::int32_t version, std::int32_t layer)
{
    if (layer == LayerIII)
        return BitRates[version == VersionMpeg1 ? 2 : 3];
    return BitRates[layer == LayerI ? 0 : 1];
}

// A frame sync is the top 11 bits all set.
bool IsSync(std::uint32_t word) { return (word >> 21) == 0x7FF; }
// Compares the three high bytes of the word with the tag's first three characters.
bool IsTag(std::uint32_t word, const char* tag)
{
    return static_cast<char>(word >> 24) == tag[0] && static_cast<char>(word >> 16) == tag[1] &&
           static_cast<char>(word >> 8) == tag[2];
}

} // namespace

TMp3File::TMp3File() : data_(false) {}

std::uint32_t TMp3File::ReadWord(std::int64_t at)
{
    std::uint8_t bytes[4] = {};
    // Near the end only the bytes that exist are read and the rest stay zero. A word starting 2
    // bytes before the end has zeros in its low half, so it can never pass as a tag or a sync.
    if (at >= 0 && at < size_) {
        data_.SetPosition(at);
        data_.Read(bytes, static_cast<std::int32_t>(std::min<std::int64_t>(4, size_ - at)));
    }
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

bool TMp3File::ParseHeader(std::uint32_t header, bool quiet)
{
    if (!IsSync(header))
        return false;
    const auto version = static_cast<std::int32_t>((header >> 19) & 3);
    const auto layer = static_cast<std::int32_t>((header >> 17) & 3);
    // The fields are stored only after every check passes, so a rejected header leaves the
    // previous frame's values in place.
    if (version == VersionReserved || layer == 0)
        return false;
    const auto bitRateIndex = static_cast<std::int32_t>((header >> 12) & 15);
    const std::int32_t bitRate = BitRateRow(version, layer)[bitRateIndex];
    const auto rateIndex = static_cast<std::int32_t>((header >> 10) & 3);
    if (bitRate == 0 || rateIndex == 3)
        return false;
    version_ = version;
    layer_ = layer;
    bitRate_ = bitRate;
    sampleRate_ = SampleRates[version][rateIndex];
    padding_ = ((header >> 9) & 1) != 0;
    channelMode_ = static_cast<std::int32_t>((header >> 6) & 3);
    // The quiet form only records the fields. The loud form also sets channels_ and reports a bit
    // rate that differs from the last frame's.
    if (quiet)
        return true;
    // Channel modes 0 and 2 count as two channels; modes 1 and 3 count as one.
    channels_ = channelMode_ == 0 || channelMode_ == 2 ? 2 : 1;
    if (bitRate != previousBitRate_)
        AddLine(audioformat::Text(Message::kBitRateLine, bitRateIndex, bitRate));
    return true;
}

std::int32_t TMp3File::FrameLength() const
{
    const std::int64_t coefficient = version_ == VersionMpeg1 ? 144 : 72;
    // Example: MPEG-1 at 128 kbit/s and 44100 Hz gives 144 x 128000 / 44100 = 417, or 418 with
    // padding.
    return static_cast<std::int32_t>(coefficient * bitRate_ * 1000 / sampleRate_) + (padding_ ? 1 : 0);
}

bool TMp3File::NextFrameFollows()
{
    const std::int64_t next = position_ + FrameLength();
    // A frame that ends at or past the end of the file counts as followed.
    if (next >= size_)
        return true;
    const std::uint32_t word = ReadWord(next);
    return IsTag(word, "TAG") || IsTag(word, "ID3") || IsSync(word);
}

bool TMp3File::Scan(std::string_view path)
{
    variable_ = false;
    previousBitRate_ = -1;
    bitRate_ = -1;
    sampleRate_ = -1;
    payloadTotal_ = 0;
    sampleTotal_ = 0;
    duration_ = 0;
    report_.clear();
    AddLine(Message::kScanStart);
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::ResolvePath(path), error)) {
        AddLine(Message::kFileNotFound + std::string(path));
        return false;
    }
    data_.LoadFromFile(path);
    size_ = data_.GetSize();
    position_ = 0;
    largestFrame_ = 0;
    largestSampleCount_ = 0;
    bool ok = true;
    // Each pass either consumes a frame, skips a tag, or breaks, so position_ always moves forward
    // or the loop ends.
    while (position_ < size_) {
        if (ParseHeader(ReadWord(position_), true)) {
            if (FrameStep() == Step::Stop)
                break;
            continue;
        }
        if (!SkipTag()) {
            AddLine(audioformat::Text(Message::kUnknownFormat, static_cast<unsigned>(position_)));
            ok = false;
            break;
        }
    }
    // Duration is payload bits over bits per second. For example, 100000 bytes at 128 kbit/s gives
    // 6.25 s, halved for two channels.
    if (bitRate_ > 0) {
        duration_ = static_cast<float>(payloadTotal_ * 8) / static_cast<float>(bitRate_ * 1000);
        if (channels_ > 1)
            duration_ /= static_cast<float>(channels_);
    }
    report_.insert(report_.begin(), audioformat::Text(Message::kStatistics, largestSampleCount_, largestFrame_));
    return ok;
}

bool TMp3File::SkipTag()
{
    const std::uint32_t word = ReadWord(position_);
    if (IsTag(word, "ID3")) {
        AddLine(audioformat::Text(Message::kId3v2, static_cast<unsigned>(position_)));
        std::uint8_t head[Id3v2HeaderBytes] = {};
        data_.SetPosition(position_);
        data_.Read(head, static_cast<std::int32_t>(std::min(Id3v2HeaderBytes, size_ - position_)));
        // The ID3v2 size is stored in four 7-bit groups. Bytes 00 00 02 01 give 2 << 7 | 1 = 257,
        // so the walk moves on by 10 + 257 = 267 bytes.
        const std::int64_t tagSize = ((head[6] & 0x7F) << 21) | ((head[7] & 0x7F) << 14) | ((head[8] & 0x7F) << 7) | (head[9] & 0x7F);
        position_ += Id3v2HeaderBytes + tagSize;
        return true;
    }
    if (IsTag(word, "TAG")) {
        AddLine(audioformat::Text(Message::kId3v1, static_cast<unsigned>(position_)));
        position_ += Id3v1Bytes;
        return true;
    }
    return false;
}

TMp3File::Step TMp3File::FrameStep()
{
    const std::uint32_t header = ReadWord(position_);
    // A non-MPEG-1 frame that is not followed by a frame, a tag or the end stops the walk. An
    // MPEG-1 frame goes on regardless.
    if (!NextFrameFollows() && version_ != VersionMpeg1) {
        ParseHeader(header, true);
        if (!NextFrameFollows())
            return Step::Stop;
    }
    if (!ParseHeader(header, false))
        return Step::Stop;
    // The payload is the frame length less its 4-byte header.
    const std::int32_t payload = FrameLength() - 4;
    position_ += 4;
    payloadTotal_ += payload;
    // The estimate is payload x 8 x sampleRate / (bitRate x 1000 x channels). For example, 414
    // bytes, 128 kbit/s, 44100 Hz and stereo give 570 samples.
    const std::int32_t divisorChannels = channels_ < 1 ? 2 : channels_;
    const double divisor = static_cast<double>(bitRate_) * divisorChannels * 1000;
    const double samples = divisor == 0 ? 0 : static_cast<double>(payload) * 8 * sampleRate_ / divisor;
    const auto wholeSamples = static_cast<std::int32_t>(samples);
    sampleTotal_ += wholeSamples;
    largestSampleCount_ = std::max(largestSampleCount_, wholeSamples);
    largestFrame_ = std::max(largestFrame_, payload);
    position_ += payload;
    // The frame that changes the bit rate is already counted when the walk stops on it.
    if (previousBitRate_ > 0 && previousBitRate_ != bitRate_)
        variable_ = true;
    previousBitRate_ = bitRate_;
    if (!variable_)
        return Step::Next;
    errorText_ = Message::kVbrNotSupported;
    AddLine(errorText_);
    return Step::Stop;
}
