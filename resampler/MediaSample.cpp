/*
 * Keeps a sample's buffers in order and merges them on demand into one buffer.
 */
#include "resampler/MediaSample.h"

#include <algorithm>

namespace drovelsrc {

MediaStatus MediaSample::AddBuffer(std::shared_ptr<MediaBuffer> buffer)
{
    if (!buffer)
        return status::InvalidArgument;
    buffers_.push_back(std::move(buffer));
    return status::Ok;
}

MediaStatus MediaSample::ConvertToContiguousBuffer(std::shared_ptr<MediaBuffer>& buffer)
{
    if (buffers_.empty())
        return status::InvalidArgument;
    // Only current lengths are copied, so buffers holding 100 and 40 bytes merge into 140. The
    // merged buffer replaces the list, so a later call returns it without copying.
    if (buffers_.size() > 1) {
        std::size_t total = 0;
        for (const auto& part : buffers_)
            total += part->CurrentLength();
        auto merged = std::make_shared<MediaBuffer>(total);
        std::uint8_t* out = merged->Data();
        for (const auto& part : buffers_)
            out = std::copy_n(part->Data(), part->CurrentLength(), out);
        merged->SetCurrentLength(total);
        buffers_.assign(1, std::move(merged));
    }
    buffer = buffers_.front();
    return status::Ok;
}

} // namespace drovelsrc
