/*
 * Places every area of the image at its chip address and checks that the result fits the flash.
 * PerformCheckRules picks the family, loads the chip program's module, runs PlaceN6 or PlaceN2 and
 * keeps the result in layout_, which CheckFlashSize and the generators then use. Placing changes
 * state: the custom steps, sentences and voices take their addresses from it, so CalcCodeSize also
 * moves them, even though it does not keep the layout. Both placements hold the section table lock
 * for their whole run.
 */
#include "project/Coder.h"

#include "audio/SectionTableLockHold.h"
#include "audio/TwSectionTable.h"
#include "core/Chipfamily.h"
#include "core/FormatText.h"
#include "core/Global.h"
#include "core/Utilities.h"
#include "platform/Error.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/detail/CoderBytes.h"
#include "project/detail/CoderTexts.h"

#include <optional>

using CoderBytes::Align256;

namespace {

// The family of a chip id; none for an id without image form.
std::optional<TChipFamily> FamilyOrNone(TChipID chip)
{
    // ChipFamilyOf raises tw::Error for a chip without image form. That becomes none here, so
    // CalcCodeSize answers 0 instead of raising.
    try {
        return ChipFamilyOf(chip, {});
    } catch (const tw::Error&) {
        return std::nullopt;
    }
}

std::uint32_t WordSum(const std::vector<std::uint8_t>& module)
{
    std::uint32_t sum = 0;
    // Sums little-endian 32-bit words modulo 2^32 and leaves out a tail shorter than 4 bytes. For
    // example, the bytes 01 00 00 00 02 00 00 00 sum to 3.
    for (std::size_t i = 0; i + 4 <= module.size(); i += 4)
        sum += static_cast<std::uint32_t>(module[i]) | static_cast<std::uint32_t>(module[i + 1]) << 8 |
               static_cast<std::uint32_t>(module[i + 2]) << 16 | static_cast<std::uint32_t>(module[i + 3]) << 24;
    return sum;
}

} // namespace

std::int32_t TCoder::ChipId() const
{
    // 0 while no project is attached.
    return project_ == nullptr ? 0 : project_->ChipId();
}

TTwTrigger* TCoder::LastTrigger() const
{
    return project_->TriggerTable().GetLastTrigger();
}

std::int32_t TCoder::SentenceCount() const
{
    const TTwTrigger* trigger = LastTrigger();
    return trigger == nullptr ? 0 : trigger->Count();
}

// The image carries the last trigger: its sentences are counted, placed and written.
std::int32_t TCoder::PlaceSentences(std::int32_t base)
{
    TTwTrigger* trigger = LastTrigger();
    // Without a trigger the sentence area is empty, so its end is base.
    return trigger == nullptr ? base : trigger->AssignAddresses(base);
}

std::int32_t TCoder::PlaceVoices(std::int32_t base)
{
    // The hold releases the lock when it goes out of scope, after the voices have their addresses.
    TSectionTableLockHold hold(*lock_);
    return sections_->LayoutSections(base);
}

int TCoder::Report(std::string message)
{
    // Returns 1 so that callers can add each report to their error count.
    lastError_ = std::move(message);
    ReportMessage(MsgCallback, lastError_, MsgColourError);
    return 1;
}

void TCoder::LayoutLine(const char* format, std::int32_t value)
{
    layoutLog_.AddStrings({FormatText(format, static_cast<unsigned>(value))});
}

TCoder::TLayout TCoder::PlaceN6(bool logged)
{
    const auto log = [&](const char* format, std::int32_t value) {
        // Only the pass from PerformCheckRules writes layout lines; CalcCodeSize leaves the log as
        // it is.
        if (logged)
            LayoutLine(format, value);
    };
    TSectionTableLockHold hold(*lock_);
    TLayout at;
    const std::int32_t headerEnd = static_cast<std::int32_t>(project_->AppBase) + N6HeaderSize;
    log(CoderText::kHeaderEnd, headerEnd);
    TCstStepProfile& profile = project_->CstStepProfile();
    // Counts the used steps before BoundUsedCount reads them.
    profile.CountUsed();
    at.CstPtrs = Align256(headerEnd);
    log(CoderText::kCstPtrsBegin, at.CstPtrs);
    at.CstSteps = profile.BoundUsedCount();
    // The step pointer table holds one 4-byte entry per step plus one more, and it is empty
    // without steps. With AppBase 0 the header ends at 268 and the table starts at 512; 3 steps
    // then put the first step at 512 + 16 = 528.
    at.FirstCst = at.CstSteps > 0 ? at.CstPtrs + 4 * (at.CstSteps + 1) : at.CstPtrs;
    log(CoderText::kCstPtrsEnd, at.FirstCst);
    log(CoderText::kCstStepsBegin, at.FirstCst);
    const std::int32_t cstEnd = profile.Library().AssignAddresses(at.CstPtrs);
    log(CoderText::kCstStepsEnd, cstEnd);

    at.GroupPtrs = Align256(cstEnd);
    log(CoderText::kGroupPtrsBegin, at.GroupPtrs);
    at.Sentences = SentenceCount();
    // One pointer per sentence, with no extra entry: a table at 1024 with 5 sentences ends at
    // 1044.
    at.FirstGroup = at.GroupPtrs + 4 * at.Sentences;
    log(CoderText::kGroupPtrsEnd, at.FirstGroup);
    log(CoderText::kGroupsBegin, at.FirstGroup);
    const std::int32_t groupsEnd = PlaceSentences(at.FirstGroup);
    log(CoderText::kGroupsEnd, groupsEnd);

    at.SectPtrs = Align256(groupsEnd);
    log(CoderText::kSectPtrsBegin, at.SectPtrs);
    at.Voices = sections_->SectionCount();
    // The voice table has one entry more than there are voices; Write_SectionPtr fills it with the
    // end of the last voice.
    at.FirstSection = at.SectPtrs + 4 * (at.Voices + 1);
    log(CoderText::kSectPtrsEnd, at.FirstSection);
    log(CoderText::kSectionsBegin, at.FirstSection);
    at.End = sections_->LayoutSections(at.FirstSection);
    // Rounded up to a multiple of 4096: an end of 0x12345 gives 0x13000.
    at.RoundedEnd = static_cast<std::int32_t>((static_cast<std::uint32_t>(at.End) + 0xFFFu) & ~0xFFFu);
    return at;
}

TCoder::TLayout TCoder::PlaceN2(std::int32_t moduleEnd)
{
    TSectionTableLockHold hold(*lock_);
    TLayout at;
    at.ModuleEnd = moduleEnd;
    at.Sentences = SentenceCount();
    at.Voices = sections_->SectionCount();
    // No alignment here. The sentence pointers, the voice pointers (with no extra entry), the
    // sentences and the voices follow the 48-byte header back to back. A module end of 1000 with 2
    // sentences and 3 voices gives 1048, then 1056, then a first sentence at 1068.
    at.GroupPtrs = moduleEnd + N2HeaderSize;
    at.SectPtrs = at.GroupPtrs + 4 * at.Sentences;
    at.FirstGroup = at.SectPtrs + 4 * at.Voices;
    at.FirstSection = PlaceSentences(at.FirstGroup);
    at.End = sections_->LayoutSections(at.FirstSection);
    return at;
}

int TCoder::PerformCheckRules()
{
    // Raises for a chip without image form before the log is cleared.
    const TChipFamily family = ChipFamilyOf(ChipId(), CoderText::kPerformCheckRulesNotReady);
    layoutLog_.Clear();
    return family == TChipFamily::N2 ? PerformCheckRules_N2() : PerformCheckRules_N6();
}

int TCoder::PerformCheckRules_N6()
{
    const int errors = LoadModule();
    layout_ = PlaceN6(true);
    // Reads layout_, so the placement has to be stored first.
    const int flashErrors = CheckFlashSize();
    layoutLog_.AddStrings({CoderText::kGenRomLine});
    return errors + flashErrors;
}

int TCoder::PerformCheckRules_N2()
{
    const int errors = LoadModule();
    const auto moduleSize = static_cast<std::int32_t>(project_->AppImage.size());
    // The module end is rounded up to 4: a 1001-byte module puts the header at 1004.
    layout_ = PlaceN2((moduleSize + 3) & ~3);
    return errors + CheckFlashSize();
}

int TCoder::LoadModule()
{
    int errors = 0;
    // A failed load is reported, and the check goes on with whatever AppImage holds.
    if (!project_->LoadAppProgram(nullptr, {}))
        errors += Report(project_->LastError());
    const std::vector<std::uint8_t>& module = project_->AppImage;
    if (module.size() % 4 != 0)
        errors += Report(CoderText::kInvalidRomSize);
    // Kept for the checksum word of the N2 header.
    wordSum_ = WordSum(module);
    return errors;
}

int TCoder::CheckFlashSize()
{
    const std::int64_t flash = project_->GetFlashSize();
    const std::int64_t difference = flash - layout_.End;
    // The layout fits when its end is at most the flash size. A 1,048,576-byte flash with an end
    // of 1,050,000 reports a difference of -1,424.
    if (difference >= 0)
        return 0;
    return Report(FormatText(CoderText::kFlashTooSmall, FormatThousands(static_cast<std::int32_t>(flash)).c_str(),
                             FormatThousands(layout_.End).c_str(), static_cast<int>(difference),
                             FormatSize(-difference, 2).c_str()));
}

std::int32_t TCoder::CalcCodeSize()
{
    const std::optional<TChipFamily> family = FamilyOrNone(ChipId());
    if (!family)
        return 0;
    if (*family == TChipFamily::N2)
        return PlaceN2(static_cast<std::int32_t>(project_->AppImage.size())).End;
    return PlaceN6(false).End;
}
