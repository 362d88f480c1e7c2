/*
 * Generates the N6 image. Write_Header_N6 works out the table addresses again from the sizes of
 * the custom steps and sentences, checks them against the layout and fills the fixed fields. It
 * then lets the chip program pack its option values into the header through this coder's store
 * methods. WriteImage_N6 builds the image in memory with file offsets equal to chip addresses. One
 * generator saves it from offset 0 together with the module file; the other saves it from the
 * application base on, with no module file.
 */
#include "project/Coder.h"

#include "appmodel/Xf_app.h"
#include "core/Dbg.h"
#include "core/FormatText.h"
#include "core/Fileversion.h"
#include "core/Largefile.h"
#include "platform/ProgramFolder.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twtrigger.h"
#include "project/detail/CoderBytes.h"
#include "project/detail/CoderTexts.h"

using CoderBytes::Align256;
using CoderBytes::PutLE;

namespace {

constexpr int kTraceCstSteps = 7;
constexpr std::uint32_t kSignature = 0xAA55;

} // namespace

// Reported, not counted: the header still points where the writers put the tables.
int TCoder::ReportHeaderAddress(std::int32_t address, std::int32_t laidOut, const char* mismatch, const char* tooHigh)
{
    if (address != laidOut)
        Report(FormatText(mismatch, static_cast<unsigned>(address), static_cast<unsigned>(laidOut)));
    // The header field is 16 bits of address >> 8, so any address from 0x1000000 up is too high:
    // 0x1000000 >> 8 is 0x10000.
    if ((address >> 8) > 0xFFFF)
        Report(tooHigh);
    return address >> 8;
}

int TCoder::Write_Header_N6()
{
    header_.fill(0);
    std::uint32_t version = 0;
    GetFileVersionNumber(platform::ProgramPath().string(), version);
    for (int i = 0; i < 4; ++i)
        header_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(version >> (24 - 8 * i));
    PutLE(header_, 256, 2, static_cast<std::uint32_t>(layout_.Sentences));
    PutLE(header_, 258, 2, static_cast<std::uint32_t>(layout_.Voices));
    // Stored in 256-byte units: a rounded end of 0x13000 is stored as 0x130.
    PutLE(header_, 22, 2, static_cast<std::uint32_t>(layout_.RoundedEnd) >> 8);
    header_[264] = static_cast<std::uint8_t>(layout_.CstSteps);

    std::int32_t cursor = static_cast<std::int32_t>(project_->AppBase) + N6HeaderSize;
    TTwCstStepObjFile& library = project_->CstStepProfile().Library();
    // Without used steps, the field at 266 stays 0 and the sentence table follows the header at
    // the next 256-byte boundary.
    if (library.UsedCount() > 0) {
        const std::int32_t table = Align256(cursor);
        PutLE(header_, 266, 2, static_cast<std::uint32_t>(
                                   ReportHeaderAddress(table, layout_.CstPtrs, CoderText::kCstTableMismatch, CoderText::kCstTableTooHigh)));
        TraceCategory(kTraceCstSteps, CoderText::kCstByteCountTrace);
        // The steps' code follows their table, so the sentence table comes after both.
        cursor = table + library.GetRomSize();
    }
    const std::int32_t groups = Align256(cursor);
    PutLE(header_, 262, 2, static_cast<std::uint32_t>(
                               ReportHeaderAddress(groups, layout_.GroupPtrs, CoderText::kGroupTableMismatch, CoderText::kGroupTableTooHigh)));
    const TTwTrigger* trigger = LastTrigger();
    const std::int32_t voices = Align256(groups + (trigger == nullptr ? 0 : trigger->GetRomSize()));
    PutLE(header_, 260, 2, static_cast<std::uint32_t>(ReportHeaderAddress(
                               voices, layout_.SectPtrs, CoderText::kSectionTableMismatch, CoderText::kSectionTableTooHigh)));
    PutLE(header_, 4, 2, kSignature);
    PutLE(header_, 254, 2, kSignature);

    // Cleared before the chip program stores its options, so the log holds only this header's
    // overlaps. Each line of it, and each line of the program's log, counts as one error.
    storeErrorLog_.clear();
    app_->SaveToROM(project_->GetAppXmlNode(), *this, project_->SoundTable());
    int errors = 0;
    for (const std::string& line : app_->Log().Lines())
        errors += Report(line);
    for (const std::string& line : storeErrorLog_)
        errors += Report(line);

    const std::int64_t position = image_->GetPosition();
    image_->Write(header_.data(), N6HeaderSize);
    // The header starts at base, so the next write position is the first 256-byte boundary after
    // the header.
    writePos_ = Align256(static_cast<std::int32_t>(position) + N6HeaderSize);
    return errors;
}

void TCoder::Write_CstStepPtr()
{
    writePos_ = Align256(writePos_);
    MoveTo(layout_.CstPtrs);
    // The library returns where its pointer table ends, which is where the step code goes on.
    writePos_ = static_cast<std::int32_t>(project_->CstStepProfile().Library().Write_PtrTable(*image_));
}

void TCoder::Write_CstSteps()
{
    writePos_ = static_cast<std::int32_t>(project_->CstStepProfile().Library().Write_CodeWords(*image_));
}

int TCoder::WriteImage_N6(std::int32_t base)
{
    image_ = std::make_unique<TLargeFile>(false);
    // Erased flash up to the end in one piece: the gaps keep it, and the image never regrows.
    MoveTo(layout_.End);
    // The header goes at base; the offsets below it keep the fill.
    image_->SetPosition(base);
    const int errors = Write_Header();
    Write_CstStepPtr();
    Write_CstSteps();
    Write_GroupPtr();
    Write_Groups();
    Write_SectionPtr();
    Write_Sections();
    return errors;
}

// The image from the header on is saved; the checksum is taken only from a file this build wrote.
int TCoder::SaveImage(std::int64_t offset)
{
    const int errors = SaveOutput(*image_, offset, ImagePath);
    image_.reset();
    if (errors == 0)
        TakeCheckSum();
    return errors;
}

int TCoder::GenerateROM_N6()
{
    // Both files are saved even when the header had errors. The image saved from offset 0 includes
    // the fill in front of the application base.
    const int errors = WriteImage_N6(static_cast<std::int32_t>(project_->AppBase)) + SaveImage(0);
    const std::vector<std::uint8_t>& module = project_->AppImage;
    return errors + SaveOutput(std::string_view(reinterpret_cast<const char*>(module.data()), module.size()), ModulePath);
}

int TCoder::GenerateROM_N6W40()
{
    const auto base = static_cast<std::int32_t>(project_->AppBase);
    // Only the image from the application base on is saved, and no module file is written.
    return WriteImage_N6(base) + SaveImage(base);
}
