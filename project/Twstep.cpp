/*
 * Models one sentence step: its command tokens, the command type read from them, and, for play,
 * mute and custom steps, the voice section, mute time or custom-step argument. ParseCmdType sets
 * the type and binds unknown words to the project's custom-step profile. LinkSection resolves a
 * play step's voice to a sound-table index, and CheckSyntax validates the step and stores a custom
 * step's argument. WriteToROM then encodes the step for the chip family using the values those
 * earlier calls left, and checks the written size against GetByteCnt. Only the tokens are saved
 * and loaded; the type is read again on load.
 */
#include "project/Twstep.h"

#include "core/Chipfamily.h"
#include "core/FoldedNameIndex.h"
#include "core/Stream.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "platform/Error.h"
#include "platform/TextCase.h"
#include "project/Cststepprofile.h"
#include "project/detail/Sentencetexts.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/Twtriggertable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// These are the highest mute values in milliseconds that CheckMute accepts. On N2 the written byte
// is a tenth of the milliseconds, so 2550 gives 255; on N6 the word is an eighth, so 510000 gives
// 63750, below 65535.
constexpr float MuteLimitN6 = 510000.0f;
constexpr float MuteLimitN2 = 2550.0f;

std::string Lower(const std::string& text)
{
    return platform::FoldCase(text);
}

// Digits with at most one ".", and at least one digit.
bool IsMuteNumber(std::string_view text)
{
    // "1.5", ".5" and "5." pass, while ".", "1.2.3", "-1" and "" fail; any other character fails
    // because digits plus dots must equal the size.
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto dots = std::count(text.begin(), text.end(), '.');
    return digits > 0 && dots <= 1 && static_cast<size_t>(digits + dots) == text.size();
}

// The seconds of a mute text, read with "." whatever the locale; a number too large to hold is infinite.
double MuteSeconds(std::string_view text)
{
    double seconds = 0;
    // from_chars leaves seconds untouched when out of range, so that case is decided below. A
    // non-zero whole part overflowed and becomes infinity, which CheckMute then reports as above
    // the limit; otherwise a tiny value underflowed and becomes 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc::result_out_of_range)
        return seconds;
    const std::string_view whole = text.substr(0, text.find('.'));
    const bool large = whole.find_first_not_of('0') != std::string_view::npos;
    return large ? std::numeric_limits<double>::infinity() : 0.0;
}

// A custom-step argument, or -1 when it is no number (a decimal out of range included).
std::int32_t ArgumentOf(std::string_view text)
{
    return TryParseNumber(text).value_or(-1);
}

std::uint16_t Clamp16(double value, double maximum)
{
    // The value is clamped to 0 through maximum before the cast, so the conversion cannot wrap.
    return static_cast<std::uint16_t>(std::clamp(value, 0.0, maximum));
}

std::string FormatInt(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

TTwStep::TTwStep()
{
    SetKind("Step");
}

TTwGroup* TTwStep::Group() const
{
    return dynamic_cast<TTwGroup*>(Owner());
}

TProjectTW* TTwStep::Project() const
{
    const TTwGroup* group = Group();
    return group == nullptr ? nullptr : group->Project();
}

TCstStepProfile* TTwStep::Profile() const
{
    TProjectTW* project = Project();
    return project == nullptr ? nullptr : &project->CstStepProfile();
}

bool TTwStep::ParseCmdType()
{
    // Type and binding are reset first, so a failed parse leaves an unknown step with no custom
    // key.
    cmdType_ = CmdUnknown;
    cstStepKey_.clear();
    if (cmdTokens_.empty())
        return false;
    // Built-in words match with folded case, such as "PLAY", and win over a custom step of the
    // same name.
    const std::string word = Lower(cmdTokens_.front());
    if (word == "end")
        cmdType_ = CmdEnd;
    else if (word == "play")
        cmdType_ = CmdPlay;
    else if (word == "loop.begin")
        cmdType_ = CmdLoopBegin;
    else if (word == "loop.end")
        cmdType_ = CmdLoopEnd;
    else if (word == "mute")
        cmdType_ = CmdMute;
    else if (BindCstStep(cmdTokens_))
        cmdType_ = CmdCustom;
    return cmdType_ != CmdUnknown;
}

bool TTwStep::BindCstStep(const Tokens& tokens)
{
    const TCstStepProfile* profile = Profile();
    if (profile == nullptr || tokens.empty())
        return false;
    // The first token alone is looked up first, then all tokens joined, such as "a", ":", "b" as
    // "a:b". The key found is kept for checking and writing.
    std::string key = TCstStepProfile::NormalizeKey(tokens.front());
    if (profile->FindStep(key) == nullptr) {
        std::string joined;
        for (const std::string& token : tokens)
            joined += token;
        key = TCstStepProfile::NormalizeKey(joined);
        if (profile->FindStep(key) == nullptr)
            return false;
    }
    cstStepKey_ = key;
    return true;
}

void TTwStep::SetCmdType(std::int32_t type)
{
    // Only an end step can be made this way; any other type throws.
    if (type != CmdEnd)
        throw tw::Error(SentenceText::kSetCmdTypeFault);
    cmdType_ = CmdEnd;
    cmdTokens_ = {"end"};
}

std::string TTwStep::JoinedFrom(size_t first) const
{
    std::string text;
    for (size_t i = first; i < cmdTokens_.size(); ++i)
        text += cmdTokens_[i];
    return text;
}

std::string TTwStep::GetText() const
{
    switch (cmdType_) {
    case CmdEnd: return "<end> ";
    case CmdLoopBegin: return "<loop.begin> ";
    case CmdLoopEnd: return "<loop.end> ";
    // Other steps show their tokens joined without spaces, so "<play : x>" reads "<play:x> ",
    // which parses back to the same tokens.
    default: return "<" + JoinedFrom(0) + "> ";
    }
}

std::string TTwStep::GetVoiceName() const
{
    // The voice is every token from the third on, taking "play" and ":" to stand in front.
    return cmdType_ == CmdPlay ? JoinedFrom(2) : std::string();
}

void TTwStep::ReplaceVoiceName(const std::string& name)
{
    if (cmdType_ != CmdPlay)
        return;
    // The first two tokens are kept and the new name replaces the rest.
    cmdTokens_.resize(std::min<size_t>(cmdTokens_.size(), 2));
    cmdTokens_.push_back(name);
}

ITwSection* TTwStep::LinkSection()
{
    // The index is reset first, so a play step whose voice is not found, or any other step, ends
    // up unlinked.
    sectionIndex_ = -1;
    const std::string voice = GetVoiceName();
    const TProjectTW* project = Project();
    if (!voice.empty() && project != nullptr && project->SoundTable() != nullptr)
        sectionIndex_ = project->SoundTable()->IndexOfFileName(voice);
    return Section();
}

ITwSection* TTwStep::LinkSection(const TFoldedNameIndex& names)
{
    const std::string voice = GetVoiceName();
    // Links the same way, but through a prepared name index instead of the sound table's own
    // search.
    sectionIndex_ = voice.empty() ? -1 : names.First(voice);
    return Section();
}

ITwSection* TTwStep::Section() const
{
    const TProjectTW* project = Project();
    // Section only reads the index that a LinkSection call left; it never looks up the voice
    // itself.
    if (sectionIndex_ < 0 || project == nullptr || project->SoundTable() == nullptr)
        return nullptr;
    return project->SoundTable()->GetSection(sectionIndex_);
}

float TTwStep::GetMuteValue()
{
    if (cmdType_ != CmdMute)
        return -1;
    // The text is kept for the error message that CheckMute builds.
    muteText_ = JoinedFrom(2);
    if (!IsMuteNumber(muteText_)) {
        errorText_ = SentenceText::kInvalidFloat + muteText_;
        return -1;
    }
    // Seconds become milliseconds; for example, "1.5" gives 1500.
    return static_cast<float>(MuteSeconds(muteText_) * 1000.0);
}

std::string TTwStep::GetName() const
{
    return FormatInt(SentenceText::kStepName, IndexInOwner());
}

std::string TTwStep::GetFullName() const
{
    const TTwGroup* group = Group();
    // A step outside a sentence is named as if it were in sentence 0.
    return (group == nullptr ? FormatInt(SentenceText::kSentenceName, 0) : group->GetName()) + "." + GetName();
}

std::int32_t TTwStep::GetByteCnt() const
{
    const TProjectTW* project = Project();
    const TChipFamily family = ChipFamilyOf(project == nullptr ? 0 : project->ChipId(), SentenceText::kStepByteCntNotReady);
    // Each written step is one command word: four bytes on N6 and two otherwise.
    const std::int32_t wordSize = family == TChipFamily::N6 ? 4 : 2;
    switch (cmdType_) {
    case CmdPlay:
    case CmdEnd:
    case CmdMute:
    case CmdLoopEnd:
        return wordSize;
    case CmdCustom:
        if (family == TChipFamily::N2)
            throw tw::Error(SentenceText::kStepByteCntNotReady);
        return wordSize;
    // Loop begin and unknown steps write nothing, so they take no bytes.
    default:
        return 0;
    }
}

int TTwStep::Report(const TMsgCallback& callback, std::string message)
{
    // The message is kept in errorText_, and 1 is returned so callers can add up errors.
    errorText_ = std::move(message);
    ReportMessage(callback, errorText_, MsgColourError);
    return 1;
}

int TTwStep::CheckSyntax(const TMsgCallback& callback)
{
    switch (cmdType_) {
    case CmdPlay:
        // A play step passes only if an earlier LinkSection call found its voice.
        if (Section() != nullptr)
            return 0;
        return Report(callback, GetFullName() + SentenceText::kVoiceHead + GetVoiceName() + SentenceText::kVoiceNotIncluded);
    case CmdMute:
        return CheckMute(callback);
    case CmdCustom:
        return Check_Syntax_N6_CstStepId(callback);
    case CmdUnknown:
        return Report(callback, GetFullName() + SentenceText::kUnknownCommand + GetText());
    default:
        return 0;
    }
}

int TTwStep::CheckMute(const TMsgCallback& callback)
{
    const float milliseconds = GetMuteValue();
    if (milliseconds < 0)
        return Report(callback, GetFullName() + SentenceText::kInvalidMute + muteText_);
    const TProjectTW* project = Project();
    // The family here comes from the body name containing "N6", not from the chip id as in
    // GetByteCnt.
    const bool n6 = project != nullptr && project->GetBodyName().find("N6") != std::string::npos;
    if (milliseconds <= (n6 ? MuteLimitN6 : MuteLimitN2))
        return 0;
    return Report(callback, GetFullName() + (n6 ? SentenceText::kMuteAboveN6 : SentenceText::kMuteAboveN2));
}

int TTwStep::Check_Syntax_N6_CstStepId(const TMsgCallback& callback)
{
    cstArg_ = 0;
    TCstStepProfile* profile = Profile();
    TCstStepItem* item = profile == nullptr ? nullptr : profile->FindStep(cstStepKey_);
    if (item == nullptr)
        return Report(callback, GetFullName() + SentenceText::kCstMapping + GetText());
    // The use is counted whenever the mapping is found, even if the tokens then fail.
    ++item->UsedCount;
    const size_t tokens = cmdTokens_.size();
    if (item->ArgCount == 0) {
        // Without an argument only the name token may stand; a ":" followed by something is
        // reported as an argument the step does not take.
        if (tokens <= 1)
            return 0;
        const bool argument = cmdTokens_[1] == ":" && tokens > 2;
        return Report(callback, GetFullName() + (argument ? SentenceText::kCstNoArgument : SentenceText::kCstTooManyTokens) + GetText());
    }
    if (item->ArgCount > 1)
        throw tw::Error(SentenceText::kCstArgCountNotReady);
    // One argument needs exactly name, ":" and value, as in "<x:3>". One or two tokens are a
    // syntax error, and four or more are too many.
    if (tokens != 3)
        return Report(callback, GetFullName() + (tokens < 4 ? SentenceText::kCstSyntax : SentenceText::kCstTooManyTokens) + GetText());
    if (cmdTokens_[1] != ":")
        return Report(callback, GetFullName() + SentenceText::kCstSyntax + GetText());
    // A fixed value replaces whatever argument was written.
    if (item->HasFixedValue()) {
        cstArg_ = item->Fixed;
        return 0;
    }
    return CheckCstArgument(callback, *item);
}

int TTwStep::CheckCstArgument(const TMsgCallback& callback, const TCstStepItem& item)
{
    const std::string& arg = cmdTokens_[2];
    cstArg_ = ArgumentOf(arg);
    const TProjectTW* project = Project();
    // SectionIndex in Min marks an argument naming a voice section, given as a number or a voice
    // file name, which must be below the section count. Without a sound table the count is 0 and
    // every value fails.
    if (item.Min == TCstStepItem::SectionIndex) {
        const ITwSoundTable* sounds = project == nullptr ? nullptr : project->SoundTable();
        if (cstArg_ < 0 && sounds != nullptr)
            cstArg_ = sounds->IndexOfFileName(arg);
        if (cstArg_ < 0)
            return Report(callback, GetFullName() + SentenceText::kCstSectionNotFound + arg);
        if (cstArg_ >= (sounds == nullptr ? 0 : sounds->SectionCount()))
            return Report(callback, GetFullName() + SentenceText::kCstSectionRange + arg);
        return 0;
    }
    // SentenceIndex in Min marks a sentence number, checked against the first trigger's sentence
    // count.
    if (item.Min == TCstStepItem::SentenceIndex) {
        if (cstArg_ < 0)
            return Report(callback, GetFullName() + SentenceText::kCstSentenceInvalid + arg);
        const TTwTrigger* first = project == nullptr ? nullptr : project->TriggerTable().GetTrigger(0);
        if (cstArg_ >= (first == nullptr ? 0 : first->Count()))
            return Report(callback, GetFullName() + SentenceText::kCstSentenceRange + arg);
        return 0;
    }
    if (cstArg_ < 0)
        return Report(callback, GetFullName() + SentenceText::kCstInvalidArgument + arg);
    // Other arguments must lie between Min and Max inclusive; for example, with 0 and 10 the
    // argument 11 is reported.
    if (cstArg_ > item.Max || cstArg_ < item.Min) {
        char range[96];
        std::snprintf(range, sizeof range, SentenceText::kCstArgumentRange, item.Min, item.Max);
        return Report(callback, GetFullName() + range + arg);
    }
    return 0;
}

std::array<std::uint16_t, 2> TTwStep::GetCodeDWord_CstStepId() const
{
    const TCstStepProfile* profile = Profile();
    const TCstStepItem* item = profile == nullptr ? nullptr : profile->FindStep(cstStepKey_);
    if (item == nullptr)
        throw tw::Error(SentenceText::kCstNullId);
    std::int32_t argument = 0;
    // The argument is cstArg_ from the last check, so CheckSyntax must run before writing, and
    // steps without arguments write 0. Both values are cut to 16 bits.
    if (item->ArgCount != 0)
        argument = item->HasFixedValue() ? item->Fixed : cstArg_;
    return {static_cast<std::uint16_t>(item->StepId), static_cast<std::uint16_t>(argument)};
}

std::int32_t TTwStep::GetLoopSize() const
{
    const TTwGroup* group = Group();
    if (cmdType_ != CmdLoopEnd || group == nullptr)
        return 0;
    std::int32_t size = 0;
    // Sums ByteCnt, not GetByteCnt, of the earlier steps back to the nearest loop begin, not
    // counting the begin; without a begin it runs to the sentence start.
    for (int i = IndexInOwner() - 1; i >= 0; --i) {
        const TTwStep* step = group->GetStep(i);
        if (step->CmdType() == CmdLoopBegin)
            break;
        size += step->ByteCnt();
    }
    return size;
}

std::uint16_t TTwStep::PlayOpcode() const
{
    const TProjectTW* project = Project();
    // A play step without a linked section gets -1 and throws, like an unknown encoding.
    const std::int32_t encType = Section() == nullptr ? -1 : project->SoundTable()->EncTypeAt(sectionIndex_);
    switch (encType) {
    case 0: return 0x44;
    case 2: return 0x45;
    case 3: return 0x46;
    case 4: return 0x47;
    default: throw tw::Error(SentenceText::kPlayEncoderFault);
    }
}

std::int32_t TTwStep::WriteToROM(TStream& image, std::int32_t& counterA, std::int32_t& counterB)
{
    const TProjectTW* project = Project();
    const TChipFamily family = ChipFamilyOf(project == nullptr ? 0 : project->ChipId(), SentenceText::kStepWriteNotReady);
    // The count is zeroed first, so a write that throws leaves 0 behind.
    byteCnt_ = 0;
    byteCnt_ = family == TChipFamily::N6 ? WriteN6(image) : WriteN2(image);
    // Both counters advance by the written size before the size check.
    counterA += byteCnt_;
    counterB += byteCnt_;
    if (GetByteCnt() != byteCnt_)
        throw tw::Error(SentenceText::kStepSizeMismatch);
    return byteCnt_;
}

std::int32_t TTwStep::WriteN6(TStream& image)
{
    std::array<std::uint16_t, 2> words{};
    switch (cmdType_) {
    case CmdPlay:
        words = {PlayOpcode(), static_cast<std::uint16_t>(sectionIndex_)};
        break;
    case CmdEnd:
        words = {0xFFFF, 0};
        break;
    case CmdMute: {
        // Milliseconds become units as a tenth, times 1.25, rounded to nearest and clamped to 16
        // bits. For example, 1500 ms gives 150, then 187.5, which rounds to 188 because ties go to
        // even under the default rounding mode.
        const float tenths = static_cast<float>(static_cast<double>(GetMuteValue()) * 0.1);
        const float units = static_cast<float>(static_cast<double>(tenths) * 1.25);
        words = {0x80, Clamp16(std::nearbyint(static_cast<double>(units)), 0xFFFF)};
        break;
    }
    case CmdLoopEnd:
        // The loop size is given in 16-bit words here; for example, a play and a mute step take 8
        // bytes and give 4.
        words = {0xEC, static_cast<std::uint16_t>(GetLoopSize() / 2)};
        break;
    case CmdCustom:
        words = GetCodeDWord_CstStepId();
        break;
    default:
        return 0;
    }
    // Each word is stored low byte first.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(words[0]), static_cast<std::uint8_t>(words[0] >> 8),
                                   static_cast<std::uint8_t>(words[1]), static_cast<std::uint8_t>(words[1] >> 8)};
    image.Write(bytes, sizeof bytes);
    return sizeof bytes;
}

std::int32_t TTwStep::WriteN2(TStream& image)
{
    std::uint8_t bytes[2] = {};
    switch (cmdType_) {
    case CmdPlay:
        bytes[0] = static_cast<std::uint8_t>(PlayOpcode());
        // The section index is cut to one byte.
        bytes[1] = static_cast<std::uint8_t>(sectionIndex_);
        break;
    case CmdEnd:
        bytes[0] = 0xFF;
        bytes[1] = 0xFF;
        break;
    case CmdMute: {
        // On N2 the byte is a tenth of the milliseconds, rounded and capped at 255; for example,
        // 1500 ms gives 150.
        const long double units = std::nearbyint(static_cast<long double>(GetMuteValue()) * 0.1L);
        bytes[0] = 0x80;
        bytes[1] = static_cast<std::uint8_t>(std::clamp(units, 0.0L, 255.0L));
        break;
    }
    case CmdLoopEnd:
        bytes[0] = 0xEC;
        // On N2 the loop size stays in bytes and is cut to 8 bits, so a play and a mute step give
        // 4.
        bytes[1] = static_cast<std::uint8_t>(GetLoopSize());
        break;
    case CmdCustom:
        // Custom steps are written only in the N6 encoding; here they throw, as in GetByteCnt.
        throw tw::Error(SentenceText::kStepByteCntNotReady);
    default:
        return 0;
    }
    image.Write(bytes, sizeof bytes);
    return sizeof bytes;
}

bool TTwStep::SaveToTree(TTreeStream& sentenceNode, int index) const
{
    // Only the tokens are stored; the type and links are derived again after loading.
    sentenceNode.AddChild("Step" + std::to_string(index + 1)).SetStrings("CmdTokens", cmdTokens_);
    return true;
}

bool TTwStep::LoadFromTree(const TTreeStream& sentenceNode, int index)
{
    const TTreeStream* node = sentenceNode.FindChild("Step" + std::to_string(index + 1));
    if (node == nullptr)
        return false;
    node->GetStrings("CmdTokens", cmdTokens_);
    // The type is read against the current custom-step profile, so a custom step binds only when
    // the step already sits in a sentence of a project.
    ParseCmdType();
    return true;
}
