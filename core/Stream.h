#pragma once

#include <cstdint>

enum class TSeekOrigin : std::uint16_t { Beginning = 0, Current = 1, End = 2 };

// A random-access byte stream with a position.
class TStream {
public:
    virtual ~TStream() = default;

    virtual std::int64_t GetSize() = 0;
    virtual void SetSize64(std::int64_t size) = 0;
    // Bytes read, fewer at the end of the content.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    // Bytes written; writing at or past the end extends the content.
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
    // The new position; a position past the end is allowed.
    virtual std::int64_t Seek64(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t GetPosition() { return Seek64(0, TSeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek64(position, TSeekOrigin::Beginning); }
};
