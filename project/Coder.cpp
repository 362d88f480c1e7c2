/*
 * Writes masked bit fields into the header_ bytes from store specifications "address,mask,shift",
 * while storeMask_ records which bits earlier stores already set so overlaps are reported. Attach
 * links the coder to a project and makes CalcCodeSize its code-size source, which the destructor
 * clears again. Bad input is logged through StoreError rather than thrown, except a field wider
 * than 32 bits.
 */
#include "project/Coder.h"

#include "core/Largefile.h"
#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "platform/Error.h"
#include "project/Projecttw.h"
#include "project/detail/CoderBytes.h"
#include "project/detail/CoderTexts.h"

namespace {

const char* OverlapMessage(int width)
{
    // Any width other than 1 or 2 gets the dword message.
    return width == 1 ? CoderText::kOverlapByte : width == 2 ? CoderText::kOverlapWord : CoderText::kOverlapDword;
}

} // namespace

TCoder::TCoder() = default;

TCoder::~TCoder()
{
    if (project_ != nullptr)
        project_->SetCodeSizeSource({});
}

void TCoder::Attach(TProjectTW& project, TTwSectionTable& sections, ISectionTableLock& lock, TXf_App& app)
{
    project_ = &project;
    sections_ = &sections;
    lock_ = &lock;
    app_ = &app;
    // The lambda captures this, so the project may call it only while the coder lives; the
    // destructor removes it.
    project.SetCodeSizeSource([this] { return CalcCodeSize(); });
}

void TCoder::ResetStoreMask()
{
    // Clearing the mask lets the same header bits be stored again without overlap errors.
    storeMask_.fill(0);
}

void TCoder::StoreError(std::string message)
{
    lastError_ = message;
    storeErrorLog_.push_back(std::move(message));
}

int TCoder::FieldWidth(std::uint64_t fieldMask) const
{
    // Example: mask 0xF with shift 4 gives field 0xF0, one byte; with shift 8 it gives 0xF00, two
    // bytes.
    if (fieldMask <= 0xFF)
        return 1;
    if (fieldMask <= 0xFFFF)
        return 2;
    if (fieldMask <= 0xFFFFFFFF)
        return 4;
    throw tw::Error(CoderText::kOutOfDataType);
}

void TCoder::SaveToROM_Store(std::string_view /*type*/, std::string_view store, std::int32_t value)
{
    std::vector<std::string> parts;
    // Exactly three comma-separated parts are needed, for example "16,15,4".
    if (TokenizeToList(store, parts, ",", "") != 3) {
        StoreError(CoderText::kInvalidStore + std::string(store));
        return;
    }
    const std::int32_t address = ParseNumber(parts[0]);
    const std::int64_t mask = ParseNumber64(parts[1]);
    const std::int32_t shift = ParseNumber(parts[2]);
    if (address < 0) {
        StoreError(CoderText::kInvalidAddress + parts[0]);
        return;
    }
    if (mask < 0) {
        StoreError(CoderText::kInvalidMask + parts[1]);
        return;
    }
    if (shift < 0 || shift > 31) {
        StoreError(CoderText::kInvalidShift + parts[2]);
        return;
    }
    // A zero mask stores nothing and is not an error.
    if (mask == 0)
        return;
    SaveToROM_StoreNode(address, shift, static_cast<std::uint32_t>(value), static_cast<std::uint64_t>(mask));
}

void TCoder::SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask)
{
    if (shift < 0 || shift > 31) {
        StoreError(CoderText::kInvalidShift + std::to_string(shift));
        return;
    }
    // The value is compared numerically with the unshifted mask, so mask 15 rejects 16.
    if (value > mask) {
        StoreError(CoderText::kOutOfRange);
        return;
    }
    // A mask wider than 32 bits never fits; testing it first keeps the 64-bit shift from wrapping.
    const std::uint64_t fieldMask = mask > 0xFFFFFFFFu ? mask : mask << shift;
    const int width = FieldWidth(fieldMask);
    // The whole field of width bytes must lie inside the header.
    if (address < 0 || address > N6HeaderSize - width) {
        StoreError(CoderText::kInvalidAddress + std::to_string(address));
        return;
    }
    const auto m = static_cast<std::uint32_t>(fieldMask);
    const std::uint32_t bits = (value & static_cast<std::uint32_t>(mask)) << shift;
    // Only the masked bits of the field change; its other bits keep their values.
    const std::uint32_t field = CoderBytes::GetLE(header_, address, width);
    CoderBytes::PutLE(header_, address, width, (field & ~m) | bits);

    const std::uint32_t used = CoderBytes::GetLE(storeMask_, address, width);
    // The header is written before this check, so an overlapping store still takes effect and is
    // also logged.
    if (used & m) {
        StoreError(OverlapMessage(width) + storeLabel_);
        return;
    }
    // Marks these bits as used for later stores.
    CoderBytes::PutLE(storeMask_, address, width, used | m);
}
