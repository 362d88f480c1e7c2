#include "project/Lib_n2kw8re.h"

#include "core/Largefile.h"
#include "platform/Error.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

namespace Message {
constexpr const char* kTooShort = "System Error ! N2 image has no code after its lead block";
constexpr const char* kTooLarge = "System Error ! N2 image too large";
} // namespace Message

constexpr std::size_t kModeByte = 2046;
constexpr std::size_t kFillEnd = 2046; // the fills read from here on
constexpr std::size_t kLeadClearFrom = 2016; // 2016 to 2045 become 0xFF
constexpr std::size_t kLeadDataFrom = 32;
constexpr std::size_t kHeaderSize = 12;
constexpr std::uint8_t kHeader[kHeaderSize] = {3, 'N', '2', 'K', 'W', '8', 'R', 'e', 0, 1, 2, 3};

std::uint8_t PermuteBits(std::uint8_t value, const TLib_8Re::BitOrder& order)
{
    std::uint8_t result = 0;
    for (std::size_t bit = 0; bit < order.size(); ++bit)
        if (value & (1u << bit))
            result = static_cast<std::uint8_t>(result | (1u << order[bit]));
    return result;
}

// The code byte for each value: XOR with NOT k, then, when bit 0 of the mode is clear, the
// bit order of the offset's parity.
using ScrambleTable = std::array<std::uint8_t, 256>;

ScrambleTable ScrambleTableFor(std::uint16_t mode, const TLib_8Re::BitOrder& order)
{
    const auto notKey = static_cast<std::uint8_t>(~((mode >> 1) & 0x7F));
    ScrambleTable table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        const auto v = static_cast<std::uint8_t>(value ^ notKey);
        table[value] = (mode & 1) ? v : PermuteBits(v, order);
    }
    return table;
}

void ScrambleCode(const Bytes& image, Bytes& out, std::uint16_t mode)
{
    const ScrambleTable tables[2] = {ScrambleTableFor(mode, TLib_8Re::EvenBitOrder), ScrambleTableFor(mode, TLib_8Re::OddBitOrder)};
    for (std::size_t i = TLib_8Re::LeadSize; i < image.size(); ++i)
        out[i] = tables[i % 2][image[i]];
}

// Bytes 2016 to 2045 become 0xFF and bit 7 of byte 2046 is cleared, in the caller's image too.
void ClearLeadTail(TLargeFile& in, Bytes& image)
{
    std::fill(image.begin() + kLeadClearFrom, image.begin() + kModeByte, std::uint8_t{0xFF});
    image[kModeByte] = static_cast<std::uint8_t>(image[kModeByte] & 0x7F);
    for (std::size_t offset = kLeadClearFrom; offset <= kModeByte; ++offset)
        in.SetByte(image[offset], static_cast<std::int64_t>(offset));
}

// 1 + the last byte from 2016 down to 32 that is not 0xFF; 32 when there is none.
std::size_t LeadEnd(const Bytes& image)
{
    for (std::size_t offset = kLeadClearFrom; offset >= kLeadDataFrom; --offset)
        if (image[offset] != 0xFF)
            return offset + 1;
    return kLeadDataFrom;
}

// The source runs from byte 2046 and wraps at the image's end.
void FillLead(const Bytes& image, Bytes& out, std::size_t leadEnd)
{
    std::size_t p = kFillEnd;
    for (std::size_t h = leadEnd; h < kFillEnd; ++h) {
        const auto low = static_cast<std::uint8_t>(h & 0xFF);
        out[h] = h % 2 == 1 ? static_cast<std::uint8_t>(image[p] ^ low)
                            : static_cast<std::uint8_t>(image[p] + low + TLib_8Re::LeadFillOffset);
        if (++p == image.size())
            p = kFillEnd;
    }
}

void StampMode(Bytes& out, std::uint16_t mode)
{
    for (std::size_t j = 0; j < TLib_8Re::ModeStamps.size(); ++j) {
        std::uint8_t& byte = out[TLib_8Re::ModeStamps[j]];
        byte = static_cast<std::uint8_t>((byte & 0xFE) | ((mode >> j) & 1));
    }
}

Bytes ReadImage(TLargeFile& in, std::size_t size)
{
    Bytes image(size);
    in.SetPosition(0);
    in.ReadFully(image.data(), static_cast<std::int32_t>(size));
    return image;
}

} // namespace

int TLib_8Re::Transform(TLargeFile& in, const std::string& path)
{
    lastError_.clear();
    try {
        TransformImage(in, path, Mode);
        return 0;
    } catch (const std::exception& error) {
        lastError_ = error.what();
        return 8;
    }
}

void TLib_8Re::TransformImage(TLargeFile& in, const std::string& path, std::uint16_t mode)
{
    const std::int64_t size = in.GetSize();
    if (size <= LeadSize)
        throw tw::Error(Message::kTooShort);
    if (size > std::numeric_limits<std::int32_t>::max())
        throw tw::Error(Message::kTooLarge);

    Bytes image = ReadImage(in, static_cast<std::size_t>(size));
    ClearLeadTail(in, image);

    // Bytes 32 to 2047 as they are; the code area is overwritten by its scrambled bytes.
    Bytes out = image;
    std::fill_n(out.begin(), kLeadDataFrom, std::uint8_t{0});
    ScrambleCode(image, out, mode);
    std::copy(std::begin(kHeader), std::end(kHeader), out.begin());
    FillLead(image, out, LeadEnd(image));
    StampMode(out, mode);

    TLargeFile file(false);
    file.Write(out.data(), static_cast<std::int32_t>(out.size()));
    if (!file.SaveToFile(path))
        throw tw::Error(file.ErrorText());
}
