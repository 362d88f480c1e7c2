#pragma once

#include "resampler/MediaStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace drovelsrc {

// A block of memory with a maximum and a current length; producers fill it through Data().
class MediaBuffer {
public:
    // The bytes are left uninitialised: producers write before they set the current length.
    explicit MediaBuffer(std::size_t maxLength)
        : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(maxLength)), maxLength_(maxLength)
    {
    }
    virtual ~MediaBuffer() = default;

    virtual MediaStatus GetCurrentLength(std::size_t& length) const
    {
        length = current_;
        return status::Ok;
    }

    virtual MediaStatus Lock(std::uint8_t*& data, std::size_t& maxLength, std::size_t& currentLength)
    {
        data = bytes_.get();
        maxLength = maxLength_;
        currentLength = current_;
        return status::Ok;
    }

    virtual MediaStatus Unlock() { return status::Ok; }

    std::uint8_t* Data() { return bytes_.get(); }
    const std::uint8_t* Data() const { return bytes_.get(); }
    std::size_t MaxLength() const { return maxLength_; }
    std::size_t CurrentLength() const { return current_; }
    void SetCurrentLength(std::size_t length) { current_ = length; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t maxLength_;
    std::size_t current_ = 0;
};

} // namespace drovelsrc
