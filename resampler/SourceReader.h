#pragma once

#include "resampler/MediaSample.h"
#include "resampler/MediaStatus.h"
#include "resampler/MediaType.h"

#include <cstdint>
#include <memory>

namespace drovelsrc {

enum class ReaderStream { FirstAudio, All };

namespace reader_flags {
constexpr std::uint32_t EndOfStream = 0x1;
constexpr std::uint32_t CurrentMediaTypeChanged = 0x2;
}

// Decodes a media file stream by stream into samples of the stream's current media type.
class SourceReader {
public:
    virtual ~SourceReader() = default;

    virtual MediaStatus SetStreamSelection(ReaderStream stream, bool selected) = 0;
    // A partial type (major type and subtype) asks the reader to decode to that format.
    virtual MediaStatus SetCurrentMediaType(ReaderStream stream, const MediaType& type) = 0;
    // The complete type of the samples the stream delivers.
    virtual MediaStatus GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type) = 0;
    // The next sample, or none; flags tell the end of the stream or a change of its type.
    virtual MediaStatus ReadSample(ReaderStream stream, std::uint32_t& flags, std::shared_ptr<MediaSample>& sample) = 0;
};

} // namespace drovelsrc
