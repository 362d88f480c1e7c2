#pragma once

#include "resampler/MediaBuffer.h"
#include "resampler/MediaStatus.h"

#include <memory>
#include <vector>

namespace drovelsrc {

// A unit of media data: one or more buffers in order.
class MediaSample {
public:
    virtual ~MediaSample() = default;

    virtual MediaStatus AddBuffer(std::shared_ptr<MediaBuffer> buffer);
    // One buffer holding all the sample's bytes; several buffers are merged into one.
    virtual MediaStatus ConvertToContiguousBuffer(std::shared_ptr<MediaBuffer>& buffer);

    std::size_t BufferCount() const { return buffers_.size(); }
    MediaBuffer& Buffer(std::size_t index) const { return *buffers_[index]; }

private:
    std::vector<std::shared_ptr<MediaBuffer>> buffers_;
};

} // namespace drovelsrc
