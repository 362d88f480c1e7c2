#include "project/Cststepprofile.h"

#include "core/Md5.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Utilities.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

namespace Msg {
constexpr const char* kSyntaxTokens = "[E052] line(%d) syntax error : ";
constexpr const char* kSyntaxSeparators = "[E070] line(%d) syntax error : ";
constexpr const char* kVariableSyntax = "[E%03d] line(%d) variable syntax error ";
constexpr const char* kVariableRedefined = "[E%03d] line(%d) variable is redefined %s";
constexpr int VariableSyntaxCode = 107;
constexpr int VariableRedefinedCode = 115;
constexpr const char* kEmptyName = "[E126] line(%d) empty name is not allowed : ";
constexpr const char* kUnknownType = "[E126] line(%d) unknown step type : ";
constexpr const char* kInvalidKey = "[E126] line(%d) invalid step key : ";
constexpr const char* kSystemStep = "[E142] line(%d) cannot redefine system step : ";
constexpr const char* kDuplicatedKey = "[E133] line(%d) duplicated step key : ";
constexpr const char* kInvalidId = "[E149] line(%d) invalid step id : ";
constexpr const char* kIdLowByte = "[E155] line(%d) step id should be 0x??A5 : ";
constexpr const char* kDuplicatedId = "[E160] line(%d) duplicated step id : ";
constexpr const char* kInvalidCount = "[E169] line(%d) invalid count : ";
constexpr const char* kCountAboveOne = "[E174] line(%d) argument count  > 1 : ";
constexpr const char* kInvalidMin = "[E190] line(%d) invalid min-value : ";
constexpr const char* kMinTooLarge = "[E195] line(%d) min-value > 0xffff : ";
constexpr const char* kInvalidMax = "[E214] line(%d) invalid max-value : ";
constexpr const char* kMaxTooLarge = "[E219] line(%d) max-value > 0xffff : ";
constexpr const char* kInvalidFixed = "[E214] line(%d) invalid fixed-value : ";
constexpr const char* kFixedTooLarge = "[E219] line(%d) fixed-value > 0xffff : ";
constexpr const char* kFixedMinNotNA = "[E279] line(%d) min of fixed-value step should be NA : ";
constexpr const char* kFixedMaxNotNA = "[E285] line(%d) max of fixed-value step should be NA : ";
constexpr const char* kFixedCountNotOne = "[E285] line(%d) argument_count of fixed-value step should be 1 : ";
constexpr const char* kNoArgMinNotNA = "[E299] line(%d) min of step should be NA : ";
constexpr const char* kNoArgMaxNotNA = "[E305] line(%d) max of step should be NA : ";
constexpr const char* kNoArgFixedNotNA = "[E310] line(%d) fixed-value of step should be NA : ";
constexpr const char* kArgMinNA = "[E318] line(%d) min of step cannot be NA : ";
constexpr const char* kArgMaxNA = "[E323] line(%d) max of step cannot be NA : ";
constexpr const char* kMinAboveMax = "[E329] line(%d) step.min(%d) > step.max(%d) : ";
constexpr const char* kMarkerMismatch = "[E339] line(%d) step.min(%s) != step.max(%s) : ";
constexpr const char* kStepIdLine = "Step ID  : ";
constexpr const char* kStepIdRow = "lib_c1|.|Step ID    # lib_c2|.|";
} // namespace Msg

constexpr int StepTokenCount = 14;
constexpr std::int32_t ProfileIdLowByte = 0xA5;
constexpr std::int32_t BoundIdLowByte = 0xA8;
constexpr std::int32_t MaxValue = 0xFFFF;
const char* const ReservedNames[] = {"loop.begin", "loop.end", "play", "mute"};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// A profile number, or -1 when the text is none (a decimal text out of range included).
std::int32_t NumberOf(std::string_view text)
{
    return TryParseNumber(text).value_or(-1);
}

bool IsWord(std::string_view text, std::string_view word)
{
    return platform::SameTextIgnoreCase(text, word);
}

// "na", a marker when allowed, or a number; false when the text is none of them.
bool ReadValue(std::string_view text, bool markersAllowed, std::int32_t& value)
{
    if (IsWord(text, "na")) {
        value = TCstStepItem::NA;
        return true;
    }
    if (markersAllowed && IsWord(text, "$sectionindex")) {
        value = TCstStepItem::SectionIndex;
        return true;
    }
    if (markersAllowed && IsWord(text, "$sentenceindex")) {
        value = TCstStepItem::SentenceIndex;
        return true;
    }
    value = NumberOf(text);
    return value >= 0;
}

// The key up to its first ":".
std::string_view KeyHead(std::string_view key)
{
    return key.substr(0, key.find(':'));
}

// The line as the parser sees it: trimmed, without comments, trimmed again.
std::string PreparedLine(std::string_view raw)
{
    std::string line(TrimText(raw));
    StripComments(line);
    return std::string(TrimText(line));
}

} // namespace

TCstStepProfile::TCstStepProfile()
{
    errorLog_.Init();
    for (const char* name : ReservedNames)
        reserved_.push_back(NormalizeKey(name));
    reserved_.emplace_back();
}

void TCstStepProfile::Clear()
{
    lines_.clear();
    errorLog_.Clear();
    items_.clear();
    variables_.clear();
    identity_.clear();
    fileName_.clear();
    boundUsed_ = 0;
    unboundUsed_ = 0;
}

bool TCstStepProfile::LoadFromFile(std::string_view path)
{
    Clear();
    std::string error;
    if (!ReadTextLines(path, TextEncoding::Utf8, lines_, error)) {
        AddError(error);
        return false;
    }
    identity_ = FileMD5(path);
    fileName_ = path;
    return ParseLine(lines_);
}

bool TCstStepProfile::ParseLine(const std::vector<std::string>& lines)
{
    const int errorsBefore = errorLog_.Count();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = PreparedLine(lines[i]);
        if (line.empty())
            continue;
        std::vector<std::string> tokens;
        TokenizeToList(line, tokens, "=", "=");
        if (!ParseVariable(static_cast<int>(i), tokens))
            ParseStepLine(static_cast<int>(i), line);
    }
    return errorLog_.Count() == errorsBefore;
}

bool TCstStepProfile::ParseVariable(int index, const std::vector<std::string>& tokens)
{
    if (tokens.empty() || !TrimText(tokens[0]).starts_with('$'))
        return false;
    const int line = index + 1;
    if (tokens.size() != 3 || tokens[1] != "=") {
        AddError(Format(Msg::kVariableSyntax, Msg::VariableSyntaxCode, line));
        return true;
    }
    const std::string name(TrimText(tokens[0]));
    for (const auto& [known, value] : variables_) {
        if (platform::SameTextIgnoreCase(known, name)) {
            AddError(Format(Msg::kVariableRedefined, Msg::VariableRedefinedCode, line, name.c_str()));
            return true;
        }
    }
    variables_[name] = std::string(TrimText(tokens[2]));
    return true;
}

void TCstStepProfile::ParseStepLine(int index, const std::string& line)
{
    const int number = index + 1;
    std::vector<std::string> tokens;
    if (TokenizeToList(line, tokens, "{},", "{},") != StepTokenCount) {
        AddError(Format(Msg::kSyntaxTokens, number) + line);
        return;
    }
    const bool separatorsInPlace = tokens[1] == "{" && tokens[3] == "," && tokens[5] == "," && tokens[7] == "," &&
                                   tokens[9] == "," && tokens[11] == "," && tokens[13] == "}";
    if (!separatorsInPlace) {
        AddError(Format(Msg::kSyntaxSeparators, number) + line);
        return;
    }
    Fields fields;
    for (size_t f = 0; f < fields.size(); ++f)
        fields[f] = TrimText(tokens[2 + 2 * f]);
    ParseStepRecord(number, std::string(TrimText(tokens[0])), fields);
}

bool TCstStepProfile::ParseStepRecord(int line, const std::string& key, const Fields& fields)
{
    const int errorsBefore = errorLog_.Count();
    const auto check = [&](bool failed, const char* message, const std::string& field) {
        if (failed)
            AddError(Format(message, line) + field);
    };

    TCstStepItem item;
    item.TypeText = fields[0];
    item.IdText = fields[1];
    item.CountText = fields[2];
    item.MinText = fields[3];
    item.MaxText = fields[4];
    item.FixedText = fields[5];
    item.KeyText = key;
    item.Key = NormalizeKey(key);

    const std::string type = platform::FoldCase(item.TypeText);
    item.StepType = type == "option" ? 1 : 0;
    item.StepId = NumberOf(item.IdText);
    item.ArgCount = NumberOf(item.CountText);
    const bool minRead = ReadValue(item.MinText, true, item.Min);
    const bool maxRead = ReadValue(item.MaxText, true, item.Max);
    const bool fixedRead = ReadValue(item.FixedText, false, item.Fixed);

    check(key.empty(), Msg::kEmptyName, key);
    check(type != "typical" && type != "option", Msg::kUnknownType, item.TypeText);
    check(item.Key.empty(), Msg::kInvalidKey, key);
    check(IsReserved(item.Key), Msg::kSystemStep, key);
    check(items_.contains(item.Key), Msg::kDuplicatedKey, key);
    check(item.StepId < 0, Msg::kInvalidId, item.IdText);
    check((item.StepId & 0xFF) != ProfileIdLowByte, Msg::kIdLowByte, item.IdText);
    const TCstStepItem* sameId = GetStepNameById(item.StepId);
    check(sameId != nullptr && KeyHead(sameId->Key) != KeyHead(item.Key), Msg::kDuplicatedId, item.IdText);
    check(item.ArgCount < 0, Msg::kInvalidCount, item.CountText);
    check(item.ArgCount > 1, Msg::kCountAboveOne, item.CountText);
    check(!minRead, Msg::kInvalidMin, item.MinText);
    check(item.Min > MaxValue, Msg::kMinTooLarge, item.MinText);
    check(!maxRead, Msg::kInvalidMax, item.MaxText);
    check(item.Max > MaxValue, Msg::kMaxTooLarge, item.MaxText);
    check(!fixedRead, Msg::kInvalidFixed, item.FixedText);
    check(item.Fixed > MaxValue, Msg::kFixedTooLarge, item.FixedText);
    if (errorLog_.Count() != errorsBefore)
        return false;

    CheckCombinations(item, line);
    if (errorLog_.Count() != errorsBefore)
        return false;
    items_[item.Key] = std::move(item);
    return true;
}

// Every rule runs, so a step breaking two of them gets two lines.
void TCstStepProfile::CheckCombinations(const TCstStepItem& item, int line)
{
    const auto check = [&](bool failed, const char* message, const std::string& field) {
        if (failed)
            AddError(Format(message, line) + field);
    };
    const bool fixed = item.HasFixedValue();
    const bool freeArgument = item.ArgCount == 1 && !fixed;
    check(fixed && item.Min != TCstStepItem::NA, Msg::kFixedMinNotNA, item.MinText);
    check(fixed && item.Max != TCstStepItem::NA, Msg::kFixedMaxNotNA, item.MaxText);
    check(fixed && item.ArgCount != 1, Msg::kFixedCountNotOne, item.CountText);
    check(item.ArgCount == 0 && item.Min != TCstStepItem::NA, Msg::kNoArgMinNotNA, item.MinText);
    check(item.ArgCount == 0 && item.Max != TCstStepItem::NA, Msg::kNoArgMaxNotNA, item.MaxText);
    check(item.ArgCount == 0 && fixed, Msg::kNoArgFixedNotNA, item.FixedText);
    check(freeArgument && item.Min == TCstStepItem::NA, Msg::kArgMinNA, item.MinText);
    check(freeArgument && item.Max == TCstStepItem::NA, Msg::kArgMaxNA, item.MaxText);
    if (freeArgument && item.Max < item.Min)
        AddError(Format(Msg::kMinAboveMax, line, item.Min, item.Max));
    if (freeArgument && (item.Min < 0 || item.Max < 0) && item.Min != item.Max)
        AddError(Format(Msg::kMarkerMismatch, line, item.MinText.c_str(), item.MaxText.c_str()));
}

bool TCstStepProfile::IsReserved(const std::string& key) const
{
    return std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end();
}

TCstStepItem* TCstStepProfile::FindStep(std::string_view key)
{
    const auto found = items_.find(std::string(key));
    return found == items_.end() ? nullptr : &found->second;
}

const TCstStepItem* TCstStepProfile::FindStep(std::string_view key) const
{
    const auto found = items_.find(std::string(key));
    return found == items_.end() ? nullptr : &found->second;
}

const TCstStepItem* TCstStepProfile::GetStepNameById(std::int32_t stepId) const
{
    for (const auto& [key, item] : items_) {
        if (item.StepId == stepId)
            return &item;
    }
    return nullptr;
}

std::string TCstStepProfile::NormalizeKey(std::string_view text)
{
    std::string key;
    for (char c : platform::FoldCase(TrimText(text))) {
        if (c != ' ' && c != '\t')
            key += c;
    }
    return key;
}

int TCstStepProfile::GetStepNames(std::vector<std::string>& names) const
{
    names.clear();
    for (const auto& [key, item] : items_)
        names.push_back(item.ArgCount == 1 && !item.HasFixedValue() ? item.KeyText + ": n" : item.KeyText);
    return static_cast<int>(names.size());
}

void TCstStepProfile::ResetUsed()
{
    for (auto& [key, item] : items_)
        item.UsedCount = 0;
}

bool TCstStepProfile::CountUsed()
{
    boundUsed_ = 0;
    unboundUsed_ = 0;
    for (auto& [key, item] : items_) {
        if (item.UsedCount == 0)
            continue;
        if (item.LibIndex < 0) {
            ++unboundUsed_;
            continue;
        }
        item.StepId = ((boundUsed_ & 0xFF) << 8) + BoundIdLowByte;
        ++boundUsed_;
    }
    return boundUsed_ + unboundUsed_ > 0;
}

void TCstStepProfile::SaveText(TLogFile& log) const
{
    if (unboundUsed_ > 0)
        log.Add(Msg::kStepIdLine + identity_);
}

void TCstStepProfile::SaveHtml(THtmlFile& html) const
{
    html.BeginTable("lib_tab");
    html.Add_TableCaption("lib_title", "Customized Libraries", 2);
    html.Add_TableRow("lib_h", ".|.|Item # .|.|Value");
    if (unboundUsed_ > 0)
        html.Add_TableRow("", Msg::kStepIdRow + identity_);
    html.EndTable(1);
}
