#include "project/Coder.h"

#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "platform/Error.h"

namespace {

constexpr const char* kInvalidStore = "invalid store : ";
constexpr const char* kInvalidAddress = "System Error ! invalid Store.Address : ";
constexpr const char* kInvalidMask = "System Error ! invalid Store.Mask : ";
constexpr const char* kInvalidShift = "System Error ! invalid Store.Shift : ";
constexpr const char* kOutOfRange = "[E1382] out of value range !";
constexpr const char* kOutOfDataType = "SaveToROM_StoreNode() out of data type ! ";
constexpr const char* kOverlapByte = "System Error ! overlap byte fields : ";
constexpr const char* kOverlapWord = "System Error ! overlap word fields : ";
constexpr const char* kOverlapDword = "System Error ! overlap dword fields : ";

const char* OverlapMessage(int width)
{
    return width == 1 ? kOverlapByte : width == 2 ? kOverlapWord : kOverlapDword;
}

std::uint32_t ReadLittleEndian(const TCoder::N6Header& bytes, int address, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[static_cast<std::size_t>(address + i)];
    return value;
}

void WriteLittleEndian(TCoder::N6Header& bytes, int address, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        bytes[static_cast<std::size_t>(address + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TCoder::TCoder() = default;

void TCoder::ResetStoreMask()
{
    storeMask_.fill(0);
}

void TCoder::StoreError(std::string message)
{
    lastError_ = message;
    storeErrorLog_.push_back(std::move(message));
}

int TCoder::FieldWidth(std::uint64_t fieldMask) const
{
    if (fieldMask <= 0xFF)
        return 1;
    if (fieldMask <= 0xFFFF)
        return 2;
    if (fieldMask <= 0xFFFFFFFF)
        return 4;
    throw tw::Error(kOutOfDataType);
}

void TCoder::SaveToROM_Store(std::string_view /*type*/, std::string_view store, std::int32_t value)
{
    std::vector<std::string> parts;
    if (TokenizeToList(store, parts, ",", "") != 3) {
        StoreError(kInvalidStore + std::string(store));
        return;
    }
    const std::int32_t address = ParseNumber(parts[0]);
    const std::int64_t mask = ParseNumber64(parts[1]);
    const std::int32_t shift = ParseNumber(parts[2]);
    if (address < 0) {
        StoreError(kInvalidAddress + parts[0]);
        return;
    }
    if (mask < 0) {
        StoreError(kInvalidMask + parts[1]);
        return;
    }
    if (shift < 0 || shift > 31) {
        StoreError(kInvalidShift + parts[2]);
        return;
    }
    if (mask == 0)
        return;
    SaveToROM_StoreNode(address, shift, static_cast<std::uint32_t>(value), static_cast<std::uint64_t>(mask));
}

void TCoder::SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask)
{
    if (shift < 0 || shift > 31) {
        StoreError(kInvalidShift + std::to_string(shift));
        return;
    }
    if (value > mask) {
        StoreError(kOutOfRange);
        return;
    }
    // A mask wider than 32 bits never fits; testing it first keeps the 64-bit shift from wrapping.
    const std::uint64_t fieldMask = mask > 0xFFFFFFFFu ? mask : mask << shift;
    const int width = FieldWidth(fieldMask);
    if (address < 0 || address > N6HeaderSize - width) {
        StoreError(kInvalidAddress + std::to_string(address));
        return;
    }
    const auto m = static_cast<std::uint32_t>(fieldMask);
    const std::uint32_t bits = (value & static_cast<std::uint32_t>(mask)) << shift;
    const std::uint32_t field = ReadLittleEndian(header_, address, width);
    WriteLittleEndian(header_, address, width, (field & ~m) | bits);

    const std::uint32_t used = ReadLittleEndian(storeMask_, address, width);
    if (used & m) {
        StoreError(OverlapMessage(width) + storeLabel_);
        return;
    }
    WriteLittleEndian(storeMask_, address, width, used | m);
}
