#pragma once

#include "MediaStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resampler {

// A block of memory with a maximum and a current length; producers fill it through Data().
class MediaBuffer {
public:
    explicit MediaBuffer(std::size_t maxLength) : bytes_(maxLength) {}
    virtual ~MediaBuffer() = default;

    virtual MediaStatus GetCurrentLength(std::size_t& length) const
    {
        length = current_;
        return status::Ok;
    }

    virtual MediaStatus Lock(std::uint8_t*& data, std::size_t& maxLength, std::size_t& currentLength)
    {
        data = bytes_.data();
        maxLength = bytes_.size();
        currentLength = current_;
        return status::Ok;
    }

    virtual MediaStatus Unlock() { return status::Ok; }

    std::uint8_t* Data() { return bytes_.data(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t MaxLength() const { return bytes_.size(); }
    std::size_t CurrentLength() const { return current_; }
    void SetCurrentLength(std::size_t length) { current_ = length; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t current_ = 0;
};

} // namespace resampler
