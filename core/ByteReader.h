#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads little-endian fields forwards from a block of bytes. Every read is checked against
// the bytes left: reading past the end raises tw::Error, so a length field read from the data
// can never make the caller allocate more than the data holds.
class ByteReader {
public:
    explicit ByteReader(std::string_view data)
        : data_(data)
    {
    }

    std::uint8_t PeekByte() const;
    std::uint8_t ReadByte();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    // A view of the next count bytes of the data.
    std::string_view ReadBytes(std::size_t count);

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return data_.size() - position_; }
    bool AtEnd() const { return position_ == data_.size(); }

private:
    void Require(std::size_t count) const;

    std::string_view data_;
    std::size_t position_ = 0;
};
