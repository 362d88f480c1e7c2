/*
 * Implements the bounds-checked reads. Every read goes through Require, which throws before the
 * position moves, so a failed read leaves the reader where it was.
 */
#include "core/ByteReader.h"

#include "platform/Error.h"

#include <string>

void ByteReader::Require(std::size_t count) const
{
    if (count > Remaining()) {
        throw tw::Error("unexpected end of data at byte " + std::to_string(position_) + ": " + std::to_string(count)
                        + " bytes needed, " + std::to_string(Remaining()) + " left");
    }
}

std::uint8_t ByteReader::PeekByte() const
{
    Require(1);
    return static_cast<std::uint8_t>(data_[position_]);
}

std::uint8_t ByteReader::ReadByte()
{
    const std::uint8_t value = PeekByte();
    ++position_;
    return value;
}

std::uint32_t ByteReader::ReadUInt32()
{
    const std::string_view bytes = ReadBytes(4);
    std::uint32_t value = 0;
    // Builds the value from the last byte backwards, shifting left eight bits each step, so the
    // bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

std::string_view ByteReader::ReadBytes(std::size_t count)
{
    Require(count);
    // The view points into the caller's data and stays valid only as long as that data does.
    const std::string_view bytes = data_.substr(position_, count);
    position_ += count;
    return bytes;
}
