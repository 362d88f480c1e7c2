/*
 * Runs generation for both chip families and holds the table writers they share. The pointer-table
 * writers branch on the family on every call. For N6 they align to 256, move to the laid-out
 * address and write plain addresses, and the gaps get 0xFF. For N2 they write right after the
 * previous table, set the top byte of each pointer to 0xFF and add the bytes to tailCount_. The
 * checksum is read back from the image file on disk.
 */
#include "project/Coder.h"

#include "audio/TwSectionTable.h"
#include "core/Chipfamily.h"
#include "core/FormatText.h"
#include "core/Largefile.h"
#include "core/Md5.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/detail/CoderBytes.h"
#include "project/detail/CoderTexts.h"

#include <vector>

using CoderBytes::Align256;

namespace {

// The chip id whose image is saved from the application base on.
constexpr TChipID kChipN6W40 = 6201;
// What the gaps between the areas of an N6 image hold: erased flash.
constexpr std::uint8_t kGapFill = 0xFF;

bool IsN2(TChipID chip, const char* notReadyText)
{
    return ChipFamilyOf(chip, notReadyText) == TChipFamily::N2;
}

} // namespace

int TCoder::GenerateROM()
{
    ClearCheckSum();
    const TChipID chip = ChipId();
    // Raises for a chip without image form before any image exists.
    const bool n2 = IsN2(chip, CoderText::kGenerateRomNotReady);
    try {
        if (n2)
            return GenerateROM_N2();
        return chip == kChipN6W40 ? GenerateROM_N6W40() : GenerateROM_N6();
    } catch (...) {
        // A failed generation leaves no image behind, and the exception goes on to the caller.
        image_.reset();
        throw;
    }
}

int TCoder::Write_Header()
{
    return IsN2(ChipId(), CoderText::kWriteHeaderNotReady) ? Write_Header_N2() : Write_Header_N6();
}

void TCoder::MoveTo(std::int32_t address)
{
    const std::int64_t size = image_->GetSize();
    // Only grows the image: with a size of 300, an address of 512 adds 212 fill bytes. An address
    // inside the image just sets the position.
    if (address > size) {
        const std::vector<std::uint8_t> fill(static_cast<std::size_t>(address - size), kGapFill);
        image_->SetPosition(size);
        image_->Write(fill.data(), static_cast<std::int32_t>(fill.size()));
    }
    image_->SetPosition(address);
}

void TCoder::Write_GroupPtr()
{
    const bool n2 = IsN2(ChipId(), CoderText::kWriteGroupPtrNotReady);
    if (!n2) {
        writePos_ = Align256(writePos_);
        MoveTo(layout_.GroupPtrs);
    }
    // N2 pointers carry 0xFF in the top byte: 0x001234 becomes 0xFF001234.
    const std::uint32_t top = n2 ? 0xFF000000u : 0u;
    const TTwTrigger* trigger = LastTrigger();
    for (int i = 0; trigger != nullptr && i < trigger->Count(); ++i) {
        CoderBytes::WriteU32(*image_, static_cast<std::uint32_t>(trigger->GetGroup(i)->Address) | top);
        writePos_ += 4;
        tailCount_ += n2 ? 4 : 0;
    }
}

void TCoder::Write_SectionPtr()
{
    const bool n2 = IsN2(ChipId(), CoderText::kWriteSectionPtrNotReady);
    if (n2) {
        // The N2 voices get their addresses again from the laid-out first voice before their
        // pointers are read.
        PlaceVoices(layout_.FirstSection);
    } else {
        writePos_ = Align256(writePos_);
        // A moved table is only logged; the pointers still go to the laid-out address.
        if (writePos_ != layout_.SectPtrs)
            layoutLog_.AddStrings({CoderText::kVoiceTableMoved});
        MoveTo(layout_.SectPtrs);
    }
    const std::uint32_t top = n2 ? 0xFF000000u : 0u;
    const int count = sections_->SectionCount();
    for (int i = 0; i < count; ++i) {
        CoderBytes::WriteU32(*image_, static_cast<std::uint32_t>(sections_->GetSection(i)->Address) | top);
        writePos_ += 4;
        tailCount_ += n2 ? 4 : 0;
    }
    if (n2)
        return;
    TTwSection* last = count == 0 ? nullptr : sections_->GetSection(count - 1);
    // The extra entry is the end of the last voice, or 0 without voices: a voice at 0x3000 with
    // 4096 coded bytes gives 0x4000.
    const std::int64_t end = last == nullptr ? 0 : last->Address + last->CodedData.GetSize();
    CoderBytes::WriteU32(*image_, static_cast<std::uint32_t>(end));
    writePos_ += 4;
}

void TCoder::Write_Groups()
{
    const bool n2 = IsN2(ChipId(), CoderText::kWriteGroupsNotReady);
    std::int32_t scratch = 0;
    // N6 sentence bytes are counted into a throwaway, so tailCount_ grows only for N2.
    std::int32_t& byteCount = n2 ? tailCount_ : scratch;
    TTwTrigger* trigger = LastTrigger();
    for (int i = 0; trigger != nullptr && i < trigger->Count(); ++i)
        trigger->GetGroup(i)->WriteToROM(*image_, byteCount, writePos_);
}

void TCoder::Write_Sections()
{
    ChipFamilyOf(ChipId(), CoderText::kWriteSectionsNotReady); // raises for a chip without image form
    // 64-bit copies for the section writer, narrowed back after the loop.
    std::int64_t byteCount = tailCount_;
    std::int64_t writePos = writePos_;
    for (int i = 0; i < sections_->SectionCount(); ++i)
        sections_->GetSection(i)->WriteToROM(*image_, &layoutLog_, byteCount, writePos);
    tailCount_ = static_cast<std::int32_t>(byteCount);
    writePos_ = static_cast<std::int32_t>(writePos);
}

int TCoder::SaveOutput(TLargeFile& file, std::int64_t offset, const std::string& path)
{
    if (offset == 0)
        return file.SaveToFile(path) ? 0 : SaveFailed(path);
    // Offset 0 saves the whole file; otherwise the bytes from offset on are copied out. A
    // 0x5000-byte image saved from 0x1000 gives 0x4000 bytes.
    std::string bytes(static_cast<std::size_t>(file.GetSize() - offset), '\0');
    file.SetPosition(offset);
    file.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return SaveOutput(bytes, path);
}

int TCoder::SaveOutput(std::string_view bytes, const std::string& path)
{
    return platform::WriteFileAtomically(platform::ResolvePath(path), bytes) ? 0 : SaveFailed(path);
}

int TCoder::SaveFailed(const std::string& path)
{
    // The failure text, followed by the path in quotes.
    return Report(CoderText::kSaveFailed + ("\"" + path + "\""));
}

void TCoder::TakeCheckSum()
{
    checkSum_ = FileChecksum(ImagePath);
    checkSumText_ = FormatText(CoderText::kCheckSum, checkSum_);
    // LastDigest is read right after the checksum of the image file is taken.
    md5Text_ = LastDigest;
}

void TCoder::ClearCheckSum()
{
    checkSum_ = 0;
    checkSumText_.clear();
    md5Text_.clear();
}
