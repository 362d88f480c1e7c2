#pragma once

#include "core/Stream.h"

#include <cstdint>
#include <vector>

// A stream held in memory. Reads and writes at a negative position do nothing; the gap left by
// a write past the end reads as zeros.
class TMemoryStream : public TStream {
public:
    std::int64_t GetSize() override;
    // Keeps the first bytes; a position past the new end moves to the end. A negative size raises.
    void SetSize64(std::int64_t size) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek64(std::int64_t offset, TSeekOrigin origin) override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};
