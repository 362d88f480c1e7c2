#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads little-endian fields and NUL-terminated texts from an object file's bytes, at offsets
// into them. Every read is checked: a field or text that does not lie wholly inside the bytes
// raises tw::Error naming the offset, and the position stays where it was.
class TObjCursor {
public:
    explicit TObjCursor(std::string_view bytes)
        : bytes_(bytes)
    {
    }

    std::uint32_t Position() const { return position_; }
    // Offsets up to the size are allowed; the next read there fails.
    void Seek(std::uint32_t offset);

    std::uint8_t ReadU8() { return static_cast<std::uint8_t>(ReadLittleEndian(1)); }
    std::uint16_t ReadU16() { return static_cast<std::uint16_t>(ReadLittleEndian(2)); }
    std::uint32_t ReadU32() { return ReadLittleEndian(4); }
    std::string ReadText();

private:
    std::uint32_t ReadLittleEndian(std::uint32_t width);

    std::string_view bytes_;
    std::uint32_t position_ = 0;
};
