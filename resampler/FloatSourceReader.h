#pragma once

#include "resampler/SourceReader.h"

#include <cstdint>
#include <optional>

namespace drovelsrc {

// A source reader of one audio stream decoded to interleaved 32-bit float at the file's own
// rate and channel count, in samples of a fixed number of frames.
class FloatSourceReader : public SourceReader {
public:
    MediaStatus SetStreamSelection(ReaderStream stream, bool selected) override;
    MediaStatus SetCurrentMediaType(ReaderStream stream, const MediaType& type) override;
    MediaStatus GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type) override;
    MediaStatus ReadSample(ReaderStream stream, std::uint32_t& flags, std::shared_ptr<MediaSample>& sample) override;

protected:
    // frames: the length the file's header gives.
    FloatSourceReader(std::uint32_t channels, std::uint32_t rate, std::int64_t frames)
        : channels_(channels), rate_(rate), frames_(frames)
    {
    }

    // Reads up to count frames into out; the frames read (0 at the end), none on a read failure.
    virtual std::optional<std::int64_t> ReadFrames(float* out, std::int64_t count) = 0;

private:
    MediaStatus ReadBlock(std::uint32_t& flags, std::shared_ptr<MediaSample>& sample);

    std::uint32_t channels_;
    std::uint32_t rate_;
    std::int64_t frames_;
    bool selected_ = true;
    std::int64_t framesRead_ = 0;
};

} // namespace drovelsrc
