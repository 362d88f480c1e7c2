/*
 * Runs the build checks and the usage marking of the section table, choosing by the chip family
 * the context reports. N2 chips get the common checks, N6 chips also get the option-reference and
 * primary-decoder checks, and other chips raise a not-ready error. Each check counts 1 per error
 * through ReportError, which also sets LastMessage, and 0 per warning through ReportWarning; both
 * send the text to OnMessage. Usage marking sets each section's Used flag, and on N6 it also fills
 * voiceRefs_, which Check_OptionFileRefs reads later.
 */
#include "audio/TwSectionTable.h"

#include "audio/detail/SectionTableChips.h"
#include "audio/detail/SectionTableTexts.h"

#include "core/Cfgprofile.h"
#include "core/Msgbook.h"

#include "platform/Error.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <array>

namespace texts = sectiontabletexts;
using sectiontablechips::IsN2;
using sectiontablechips::IsN6;

namespace {

constexpr std::uint32_t kWarningColour = 0xFF00FF;
// Check_SectionCount allows at most this many sections on N2 chips, and kMaxSectionsN6 on N6
// chips.
constexpr int kMaxSectionsN2 = 256;
constexpr int kMaxSectionsN6 = 65534;

[[noreturn]] void NotReady(const std::string& operation)
{
    // NotReady("CheckForBuild") throws "TTwSectionTable::CheckForBuild() not ready".
    throw tw::Error("TTwSectionTable::" + operation + "() not ready");
}

std::string VoiceFile(int index)
{
    return "VoiceFile(" + std::to_string(index) + ")";
}

// Option values that choose no sound on purpose.
bool NamesNoSound(const std::string& text)
{
    static const std::array<std::string_view, 3> words{"default", "no sound", "nosound"};
    // The whole text must match ignoring case, so "No Sound" matches and "nosound1" does not.
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return platform::SameTextIgnoreCase(text, word); });
}

// Absent means allowed; a number is taken as it is, so 0 forbids.
bool UnusedVoiceAllowed()
{
    const TVarItem* setting = CfgProfile.Find(texts::kAllowUnusedVoice);
    // Absent gives true, any text gives true, Number 1 gives true, and Number 0 or 2 with empty
    // text gives false.
    return setting == nullptr || !setting->Text.empty() || setting->Number == 1;
}

} // namespace

void TTwSectionTable::SetDefaultEncoder(EncType type)
{
    const TChipID chip = context_.GetChipId();
    // N2 accepts only AD4 and throws for anything else, without touching the sections.
    if (IsN2(chip)) {
        if (type != enc::AD4)
            throw tw::Error(texts::kDefaultEncoderError);
        DefaultEncoder = enc::AD4;
        return;
    }
    // For other chips the call does nothing.
    if (!IsN6(chip))
        return;
    if (type != enc::SBC && type != enc::MP3)
        throw tw::Error(texts::kDefaultEncoderError);
    // An unchanged default returns before ReplaceModel and the GUI notice.
    if (type == DefaultEncoder)
        return;
    const EncType old = DefaultEncoder;
    DefaultEncoder = type;
    // Sections still on the old default follow it to the new one.
    ReplaceModel(old, type);
    project_.GuiSync_DsChanged(texts::kPrimaryDecoderChanged);
}

void TTwSectionTable::Update_SectionUsage()
{
    const TChipID chip = context_.GetChipId();
    // A chip id of 0 leaves every Used flag as it is.
    if (chip == 0)
        return;
    if (IsN2(chip))
        return MarkUsedBySentences(FileNameIndex());
    if (IsN6(chip))
        return MarkUsedByOptions(FileNameIndex());
    NotReady("Update_SectionUsage");
}

void TTwSectionTable::MarkUsedBySentences(const TFoldedNameIndex& names)
{
    const auto steps = project_.LastTriggerPlaySteps();
    // Without steps, the Used flags are left as they are.
    if (!steps)
        return;
    // All flags are cleared first, so only sections named by a step end up used.
    for (int i = 0; i < Count(); ++i)
        GetSection(i)->Used = false;
    for (ISectionStep* step : *steps) {
        // Every section carrying the name is marked, including duplicates.
        const std::vector<int>& matches = names.All(step->GetVoiceName());
        for (const int i : matches)
            GetSection(i)->Used = true;
        const int first = matches.empty() ? -1 : matches.front();
        // The step is linked to the first match; with none, GetSection(-1) gives null and the
        // index is -1.
        step->SetSection(GetSection(first), first);
    }
}

void TTwSectionTable::MarkUsedByOptions(const TFoldedNameIndex& names)
{
    // Sentence marking runs first, and the option references then add to its flags.
    MarkUsedBySentences(names);
    voiceRefs_ = project_.CollectVoiceRefs();
    for (TSoundRef& ref : voiceRefs_) {
        // An empty reference counts as found but marks no section.
        const int index = ref.text.empty() ? -1 : names.First(ref.text);
        ref.found = ref.text.empty() || index >= 0;
        if (index >= 0)
            GetSection(index)->Used = true;
    }
}

void TTwSectionTable::LoadMessageTexts()
{
    // The message book's texts replace the defaults, which remain when a key is absent.
    NotUsedText = SysMsgBook.Get("build_not_used", "is not used !");
    FileNotIncludedText = SysMsgBook.Get("msg_file_not_included", "file not included : ");
    OptionText = SysMsgBook.Get("ui.prgwin.option", "Option");
}

int TTwSectionTable::ReportError(const std::string& text)
{
    LastMessage = text;
    ReportMessage(OnMessage, text, MsgColourError);
    return 1;
}

int TTwSectionTable::ReportWarning(const std::string& text) const
{
    ReportMessage(OnMessage, text, kWarningColour);
    return 0;
}

int TTwSectionTable::CheckForBuild()
{
    const TChipID chip = context_.GetChipId();
    if (IsN2(chip))
        return CheckForBuild_Common();
    if (IsN6(chip))
        return CheckForBuild_N6();
    NotReady("CheckForBuild");
}

int TTwSectionTable::CheckForBuild_Common()
{
    LoadMessageTexts();
    // All three checks run and their error counts add up.
    int errors = Check_UnusedSections() + Check_DuplicateNames() + Check_ZeroSizeOfPCM();
    // When the project's dynamic flag allows no section, the count check is skipped.
    if (!project_.EvalDynamicFlag(texts::kAllowNoSection))
        errors += Check_SectionCount();
    return errors;
}

int TTwSectionTable::CheckForBuild_N6()
{
    return CheckForBuild_Common() + Check_OptionFileRefs() + Check_PrimaryDecoder();
}

int TTwSectionTable::Check_UnusedSections()
{
    // Whether unused sections are warnings or errors is read before usage is refreshed.
    const bool allowed = UnusedVoiceAllowed();
    Update_SectionUsage();
    int errors = 0;
    for (int i = 0; i < Count(); ++i) {
        const TTwSection& section = *GetSection(i);
        if (section.Used)
            continue;
        const std::string text = VoiceFile(i) + " " + section.FileName.Get() + " " + NotUsedText;
        errors += allowed ? ReportWarning(text) : ReportError(text);
    }
    return errors;
}

int TTwSectionTable::Check_DuplicateNames()
{
    const TFoldedNameIndex names = FileNameIndex();
    int errors = 0;
    for (int i = 0; i < Count(); ++i) {
        const std::string name = GetSection(i)->FileName.Get();
        // first is the lowest index with the same folded name. For "A.wav", "b.wav", "a.wav", i =
        // 2 gives first = 0 and one error; three copies give two errors.
        const int first = names.First(name);
        if (first < i)
            errors += ReportError(VoiceFile(first) + " and " + VoiceFile(i) + texts::kSameFileName + name + " !");
    }
    return errors;
}

// An MP3 section may have no current wave: its coded data alone counts, and a failed encoding
// has none. The other models need the current wave as well.
bool TTwSectionTable::HasAudio(TTwSection& section, int index)
{
    // Coded data and the current wave are read once; the warning is reported only when a wave
    // exists.
    const bool coded = section.CodedData.GetSize() > 0;
    TWaveFileFormat* wave = section.GetCurrentWave();
    if (wave != nullptr && !section.WarningText.Empty())
        ReportWarning(VoiceFile(index) + " " + section.FileName.Get() + " : " + section.WarningText.Get());
    const EncType model = section.Model;
    // An MP3 section has audio when it has coded data and its state is not Failed.
    if (model == enc::MP3)
        return coded && section.State != sectionstate::Failed;
    if (wave == nullptr)
        return false;
    // A non-MP3 model that does not code a wave throws rather than being counted.
    if (!CodesWave(model))
        throw tw::Error("Check_ZeroSizeOfPCM(" + std::to_string(model) + ") not ready !");
    return coded && wave->PcmS16Data.GetSize() > 0;
}

int TTwSectionTable::Check_ZeroSizeOfPCM()
{
    int errors = 0;
    for (int i = 0; i < Count(); ++i) {
        TTwSection& section = *GetSection(i);
        if (HasAudio(section, i))
            continue;
        const std::string error = section.ErrorText.Get();
        // The section's own error text is preferred; otherwise the generic no-audio text follows
        // the file name.
        errors += ReportError(error.empty() ? VoiceFile(i) + " " + section.FileName.Get() + texts::kNoAudio : VoiceFile(i) + " " + error);
    }
    return errors;
}

int TTwSectionTable::Check_SectionCount()
{
    const TChipID chip = context_.GetChipId();
    if (!IsN2(chip) && !IsN6(chip))
        NotReady("Check_SectionCount");
    // An empty table is one error.
    if (Count() == 0)
        return ReportError(SysMsgBook.Get("err_no_sound_file", "no sound file !"));
    // For example, 257 sections on an N2 chip exceed 256 and give one error.
    const int maximum = IsN2(chip) ? kMaxSectionsN2 : kMaxSectionsN6;
    if (Count() <= maximum)
        return 0;
    return ReportError(SysMsgBook.Get("err_too_many_sound_files",
                                      "too many voice files, cannot use more than " + std::to_string(maximum) + " files."));
}

int TTwSectionTable::Check_OptionFileRefs()
{
    int errors = 0;
    for (const TSoundRef& ref : voiceRefs_) {
        // Found references and deliberate no-sound values are skipped.
        if (ref.found || NamesNoSound(ref.text))
            continue;
        errors += ReportError(OptionText + " \"" + ref.option + "\" -- " + FileNotIncludedText + "  " + ref.text);
    }
    return errors;
}

std::int32_t TTwSectionTable::GetAppPrimaryDecoder() const
{
    // N2 gives -1; otherwise the app's setting is used, and 0 when it is absent.
    if (IsN2(context_.GetChipId()))
        return -1;
    return project_.GetAppInt("function/PrimaryDecoder").value_or(0);
}

int TTwSectionTable::Check_PrimaryDecoder()
{
    const TChipID chip = context_.GetChipId();
    if (IsN2(chip))
        return 0;
    if (!IsN6(chip) || (DefaultEncoder != enc::SBC && DefaultEncoder != enc::MP3))
        NotReady("Check_PrimaryDecoder");
    const bool sbc = DefaultEncoder == enc::SBC;
    int errors = 0;
    // The app's decoder number must equal the default encoder's value, or one error is counted.
    if (GetAppPrimaryDecoder() != DefaultEncoder) {
        errors += ReportError(sbc ? SysMsgBook.Get("err_sbc_dec_not_available", "SBC decoder is not available for the current solution !")
                                  : SysMsgBook.Get("err_mp3_dec_not_available", "MP3 decoder is not available for the current solution !"));
    }
    const std::string decoder = sbc ? "SBC" : "MP3";
    // Availability is checked by the name "SBC" or "MP3" and may add a second error.
    if (!project_.IsDecoderAvailable(decoder)) {
        errors += ReportError(SysMsgBook.Get("err_decoder_not_supported", decoder + texts::kDecoderNotSupported + project_.GetBodyAlias() + "." +
                                                                              project_.GetAppName() + texts::kSolution));
    }
    return errors;
}

void TTwSectionTable::CheckPlayRateLimit(std::int32_t limit, std::vector<std::string>& lines) const
{
    lines.clear();
    for (int i = 0; i < Count(); ++i) {
        const TTwSection& section = *GetSection(i);
        // MP3 sections are skipped, and a rate equal to the limit passes; limit 16000 with
        // PlayRate 22050 gives one line.
        if (section.Model == enc::MP3 || section.PlayRate <= limit)
            continue;
        lines.push_back(texts::kPlayRateTooHigh + std::to_string(limit) + " Hz : " + section.FileName.Get() + " @ " +
                        std::to_string(section.PlayRate) + " Hz");
    }
}

int TTwSectionTable::CollectModifiedSections(std::vector<int>& indices) const
{
    // Indices are appended without clearing, so the returned size includes anything the vector
    // held before.
    for (int i = 0; i < Count(); ++i) {
        if (GetSection(i)->IsSourceModified())
            indices.push_back(i);
    }
    return static_cast<int>(indices.size());
}
