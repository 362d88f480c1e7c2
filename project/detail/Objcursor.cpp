/*
 * Reads an object file's bytes through a checked cursor. Seek and each read test their bounds
 * before they move the position, so a failing call throws tw::Error and leaves the position as it
 * was.
 */
#include "project/detail/Objcursor.h"

#include "core/FormatText.h"
#include "platform/Error.h"

void TObjCursor::Seek(std::uint32_t offset)
{
    // An offset equal to the size is allowed and points just past the end.
    if (offset > bytes_.size())
        throw tw::Error(FormatText("offset 0x%08X lies beyond the end (0x%08zX)", offset, bytes_.size()));
    position_ = offset;
}

std::uint32_t TObjCursor::ReadLittleEndian(std::uint32_t width)
{
    // Comparing the width with the bytes left, rather than adding it to the position, keeps the
    // sum from overflowing.
    if (width > bytes_.size() - position_) {
        throw tw::Error(FormatText("B[%04X] %u bytes needed, %zu left", position_, width, bytes_.size() - position_));
    }
    std::uint32_t value = 0;
    // The loop runs from the highest byte down. Example: 78 56 34 12 gives 0x12345678.
    for (std::uint32_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<std::uint8_t>(bytes_[position_ + i]);
    position_ += width;
    return value;
}

std::string TObjCursor::ReadText()
{
    // The search starts at the current position, so a NUL that lies before it does not count.
    const std::size_t end = bytes_.find('\0', position_);
    if (end == std::string_view::npos)
        throw tw::Error(FormatText("B[%04X] text without end", position_));
    std::string text(bytes_.substr(position_, end - position_));
    // The position moves past the NUL; a NUL at the position gives "" and a step of one byte.
    position_ = static_cast<std::uint32_t>(end + 1);
    return text;
}
