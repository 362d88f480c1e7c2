#pragma once

#include "core/Largefile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Walks an MPEG audio file frame header by frame header, skipping ID3 tags, to find its rates,
// channel mode and duration and to tell whether the bit rate is constant. Decodes no audio.
class TMp3File {
public:
    TMp3File();

    // True when the walk reached the end, or stopped at a frame it cannot follow or at a change
    // of bit rate; false for a missing file or a block that is no frame and no tag.
    bool Scan(std::string_view path);

    bool Variable() const { return variable_; }
    // Of the last header that parsed; -1 before the first.
    std::int32_t BitRate() const { return bitRate_; }
    std::int32_t SampleRate() const { return sampleRate_; }
    float Duration() const { return duration_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::vector<std::string>& Report() const { return report_; }
    std::int32_t Channels() const { return channels_; }
    std::int64_t PayloadTotal() const { return payloadTotal_; }
    std::int64_t SampleTotal() const { return sampleTotal_; }
    std::int32_t LargestFrame() const { return largestFrame_; }
    std::int32_t LargestSampleCount() const { return largestSampleCount_; }

private:
    enum class Step { Next, Stop };

    // The header's four bytes at the position, zeros past the end.
    std::uint32_t ReadWord(std::int64_t at);
    bool ParseHeader(std::uint32_t header, bool quiet);
    std::int32_t FrameLength() const;
    bool NextFrameFollows();
    bool SkipTag();
    Step FrameStep();
    void AddLine(const std::string& line) { report_.push_back(line); }

    TLargeFile data_;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    std::int32_t version_ = 0;
    std::int32_t layer_ = 0;
    std::int32_t previousBitRate_ = -1;
    bool padding_ = false;
    std::int32_t channelMode_ = 0;
    std::int32_t largestFrame_ = 0;
    std::int32_t largestSampleCount_ = 0;
    std::vector<std::string> report_;
    std::string errorText_;
    bool variable_ = false;
    std::int32_t bitRate_ = -1;
    std::int32_t sampleRate_ = -1;
    std::int64_t payloadTotal_ = 0;
    std::int64_t sampleTotal_ = 0;
    std::int32_t channels_ = 0;
    float duration_ = 0;
};
