/*
 * Reads a chip program's custom-step profile and its object library into one map of checked
 * definitions, then counts and reports the definitions that sentences use. ReloadProfile clears
 * everything, loads the profile file when it exists, and binds the library last. Library steps are
 * therefore checked against the profile's keys, and a clashing library step is dropped. Each
 * cleaned profile line is tried as a "$name = value" variable and otherwise split into a step
 * record. Profile and library definitions both pass through CheckAndStore, each with its own
 * message table; a definition is stored only when no check fails. CountUsed reads the used counts
 * left in the definitions since ResetUsed and renumbers the bound ones before SaveText or SaveHtml
 * report them.
 */
#include "project/Cststepprofile.h"

#include "core/Dbg.h"
#include "core/FormatText.h"
#include "core/Md5.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Utilities.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace Msg {
// The checks append the offending field text after the colon; numbered messages take the one-based
// line number.
constexpr const char* kSyntaxTokens = "[E052] line(%d) syntax error : ";
constexpr const char* kSyntaxSeparators = "[E070] line(%d) syntax error : ";
// These two take the error code first and the line second, which is the order ParseVariable passes
// them in.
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
// Library messages have no line, since library steps come from no profile line; Lead uses them
// unformatted.
constexpr const char* kLibEmptyName = "[E527] empty name is not allowed : ";
constexpr const char* kLibInvalidKey = "[E535] invalid step key : ";
constexpr const char* kLibReserved = "[E540] cannot redefine step : ";
constexpr const char* kLibDuplicatedKey = "[E546]  duplicated step key : ";
constexpr const char* kLibInvalidId = "[E555] invalid step id : ";
constexpr const char* kLibIdLowByte = "[E561] step id should be 0x??A8 : ";
constexpr const char* kLibInvalidCount = "[E169] invalid count : ";
constexpr const char* kLibCountAboveOne = "[E174] argument count  > 1 : ";
constexpr const char* kLibMinTooLarge = "[E195] min-value > 0xffff : ";
constexpr const char* kLibMaxTooLarge = "[E219] max-value > 0xffff : ";
constexpr const char* kLibFixedTooLarge = "[E219] fixed-value > 0xffff : ";
constexpr const char* kLibFixedMinNotNA = "[E279]  min of fixed-value step should be NA : ";
constexpr const char* kLibFixedMaxNotNA = "[E285] max of fixed-value step should be NA : ";
constexpr const char* kLibFixedCountNotOne = "[E285] argument_count of fixed-value step should be 1 : ";
constexpr const char* kLibNoArgMinNotNA = "[E299] min of step should be NA : ";
constexpr const char* kLibNoArgMaxNotNA = "[E305] max of step should be NA : ";
constexpr const char* kLibNoArgFixedNotNA = "[E310] fixed-value of step should be NA : ";
constexpr const char* kLibArgMinNA = "[E318] min of step cannot be NA : ";
constexpr const char* kLibArgMaxNA = "[E323] max of step cannot be NA : ";
constexpr const char* kLibMinAboveMax = "[E329] step.min(%d) > step.max(%d) : ";
constexpr const char* kLibMarkerMismatch = "[E339] step.min(%s) != step.max(%s) : ";
constexpr const char* kTrace = "reload_step_id: ";
constexpr const char* kCountTrace = "{ CstSteps + bUsed  }";
constexpr const char* kStepIdLine = "Step ID  : ";
constexpr const char* kStepIdRow = "lib_c1|.|Step ID    # lib_c2|.|";
} // namespace Msg

} // namespace

// The texts of one kind of definition check, in check order; a null text skips its check.
// Numbered texts take the line number as their first value.
struct TCstStepCheckTexts {
    // True for profile lines, so Lead and CheckCombinations put the line number first into each
    // message.
    bool Numbered;
    // The low byte every step id must have: 0xA5 for profile steps, 0xA8 for library steps. For
    // example, 0x12A5 passes the profile check.
    std::int32_t IdLowByte;
    const char* EmptyName;
    const char* UnknownType;
    const char* InvalidKey;
    const char* Reserved;
    const char* DuplicatedKey;
    const char* InvalidId;
    const char* IdLowByteWrong;
    const char* DuplicatedId;
    const char* InvalidCount;
    const char* CountAboveOne;
    const char* InvalidMin;
    const char* MinTooLarge;
    const char* InvalidMax;
    const char* MaxTooLarge;
    const char* InvalidFixed;
    const char* FixedTooLarge;
    const char* FixedMinNotNA;
    const char* FixedMaxNotNA;
    const char* FixedCountNotOne;
    const char* NoArgMinNotNA;
    const char* NoArgMaxNotNA;
    const char* NoArgFixedNotNA;
    const char* ArgMinNA;
    const char* ArgMaxNA;
    const char* MinAboveMax;
    const char* MarkerMismatch;
};

namespace {

// Profile definitions run every check, and each message is numbered with the line.
constexpr TCstStepCheckTexts ProfileChecks{true, 0xA5, Msg::kEmptyName, Msg::kUnknownType, Msg::kInvalidKey, Msg::kSystemStep,
    Msg::kDuplicatedKey, Msg::kInvalidId, Msg::kIdLowByte, Msg::kDuplicatedId, Msg::kInvalidCount, Msg::kCountAboveOne,
    Msg::kInvalidMin, Msg::kMinTooLarge, Msg::kInvalidMax, Msg::kMaxTooLarge, Msg::kInvalidFixed, Msg::kFixedTooLarge,
    Msg::kFixedMinNotNA, Msg::kFixedMaxNotNA, Msg::kFixedCountNotOne, Msg::kNoArgMinNotNA, Msg::kNoArgMaxNotNA,
    Msg::kNoArgFixedNotNA, Msg::kArgMinNA, Msg::kArgMaxNA, Msg::kMinAboveMax, Msg::kMarkerMismatch};

// A library value is always a number: no type, duplicate-id or not-a-number tests.
constexpr TCstStepCheckTexts LibraryChecks{false, 0xA8, Msg::kLibEmptyName, nullptr, Msg::kLibInvalidKey, Msg::kLibReserved,
    Msg::kLibDuplicatedKey, Msg::kLibInvalidId, Msg::kLibIdLowByte, nullptr, Msg::kLibInvalidCount,
    Msg::kLibCountAboveOne, nullptr, Msg::kLibMinTooLarge, nullptr, Msg::kLibMaxTooLarge, nullptr,
    Msg::kLibFixedTooLarge, Msg::kLibFixedMinNotNA, Msg::kLibFixedMaxNotNA, Msg::kLibFixedCountNotOne,
    Msg::kLibNoArgMinNotNA, Msg::kLibNoArgMaxNotNA, Msg::kLibNoArgFixedNotNA, Msg::kLibArgMinNA, Msg::kLibArgMaxNA,
    Msg::kLibMinAboveMax, Msg::kLibMarkerMismatch};

// A step line splits into the key, "{", six fields, five commas and "}": 1 + 1 + 6 + 5 + 1 = 14
// tokens.
constexpr int StepTokenCount = 14;
// The low byte that CountUsed gives bound steps, matching what the library check demands.
constexpr std::int32_t BoundIdLowByte = 0xA8;
constexpr int TraceCategoryCstSteps = 7;
// The largest value a min, max or fixed field may hold; the markers are negative, so they never
// exceed it.
constexpr std::int32_t MaxValue = 0xFFFF;
// Keys no definition may take; the constructor normalizes them and adds an empty key.
const char* const ReservedNames[] = {"loop.begin", "loop.end", "play", "mute"};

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
    // The comparison ignores case, so "NA" and "Na" read as na too.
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
    // A number must be zero or more, so a negative or unreadable text fails and markers come only
    // from their words.
    value = NumberOf(text);
    return value >= 0;
}

// A check's message before its field: numbered with the line, or as it is.
std::string Lead(const TCstStepCheckTexts& texts, const char* message, int line)
{
    return texts.Numbered ? FormatText(message, line) : std::string(message);
}

// A library value as a definition holds it: a negative value means "na".
void SetLibraryValue(std::int32_t value, std::int32_t& stored, std::string& text)
{
    // For example, 300 is kept as 300 with the text "300", and -1 becomes NA with the text "na".
    stored = value < 0 ? TCstStepItem::NA : value;
    text = value < 0 ? "na" : std::to_string(value);
}

// The key up to its first ":".
std::string_view KeyHead(std::string_view key)
{
    // For example, "vol:2" gives "vol"; a key without ':' comes back whole, because find returns
    // npos and substr keeps the rest.
    return key.substr(0, key.find(':'));
}

// The line as the parser sees it: trimmed, without comments, trimmed again.
std::string PreparedLine(std::string_view raw)
{
    // The second trim drops blanks left in front of a stripped comment.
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
    // Because the empty key counts as reserved, an empty normalized key fails both the invalid-key
    // and the reserved check.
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
    // The library is emptied too, so its steps are known again only after BindObjLib.
    boundUsed_ = 0;
    unboundUsed_ = 0;
    library_.Clear();
}

bool TCstStepProfile::ReloadProfile(std::string_view alias, std::string_view appId)
{
    Clear();
    // An empty program id leaves everything cleared, with no library bound, and still counts as
    // success.
    if (appId.empty())
        return true;
    const std::string path =
        platform::ResolvePath("SYS\\LIB\\CstStep_" + std::string(alias) + "." + std::string(appId) + ".ini").string();
    TraceText(Msg::kTrace + path);
    std::error_code error;
    // A missing profile, or an error from exists, is no error; only the library's definitions are
    // stored then.
    if (std::filesystem::exists(path, error))
        LoadFromFile(path);
    // Bound after loading because LoadFromFile clears the library; each library step then meets
    // the profile's keys in the duplicate-key check.
    BindObjLib(alias, appId);
    // Counts errors from both the profile and the library.
    return errorLog_.Count() == 0;
}

bool TCstStepProfile::BindObjLib(std::string_view alias, std::string_view appId)
{
    // Only the errors that this binding adds decide the result, unlike ReloadProfile, which counts
    // them all.
    const int errorsBefore = errorLog_.Count();
    library_.Reload(alias, appId);
    for (const TTwCstStep& step : library_.Steps())
        CheckLibStep(step);
    return errorLog_.Count() == errorsBefore;
}

bool TCstStepProfile::LoadFromFile(std::string_view path)
{
    Clear();
    std::string error;
    // A read failure logs the reader's message and leaves the cleared state, with identity and
    // file name empty.
    if (!ReadTextLines(path, TextEncoding::Utf8, lines_, error)) {
        AddError(error);
        return false;
    }
    // The digest of the file becomes the identity that is reported for unbound steps.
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
        // The '=' is kept as a token of its own, so a variable line gives name, '=' and value.
        TokenizeToList(line, tokens, "=", "=");
        // A line whose first token does not start with '$' is parsed again as a step line, from
        // the prepared text rather than the tokens; i is zero-based and the parsers report i + 1.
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
    // A malformed variable line still returns true, so it is not reparsed as a step line.
    if (tokens.size() != 3 || tokens[1] != "=") {
        AddError(FormatText(Msg::kVariableSyntax, Msg::VariableSyntaxCode, line));
        return true;
    }
    const std::string name(TrimText(tokens[0]));
    // Names are compared ignoring case, so "$Vol" after "$vol" is a redefinition; the map keeps
    // each name as written.
    for (const auto& [known, value] : variables_) {
        if (platform::SameTextIgnoreCase(known, name)) {
            AddError(FormatText(Msg::kVariableRedefined, Msg::VariableRedefinedCode, line, name.c_str()));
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
    // A wrong count stops the line here, before any separator is looked at.
    if (TokenizeToList(line, tokens, "{},", "{},") != StepTokenCount) {
        AddError(FormatText(Msg::kSyntaxTokens, number) + line);
        return;
    }
    // The separators are kept as tokens, so their places are fixed; a brace or comma in a field
    // position is caught here.
    const bool separatorsInPlace = tokens[1] == "{" && tokens[3] == "," && tokens[5] == "," && tokens[7] == "," &&
                                   tokens[9] == "," && tokens[11] == "," && tokens[13] == "}";
    if (!separatorsInPlace) {
        AddError(FormatText(Msg::kSyntaxSeparators, number) + line);
        return;
    }
    Fields fields;
    // Field f sits at token 2 + 2f: the type at 2, the id at 4, and so on up to fixed at 12.
    for (size_t f = 0; f < fields.size(); ++f)
        fields[f] = TrimText(tokens[2 + 2 * f]);
    ParseStepRecord(number, std::string(TrimText(tokens[0])), fields);
}

bool TCstStepProfile::ParseStepRecord(int line, const std::string& key, const Fields& fields)
{
    TCstStepItem item;
    item.TypeText = fields[0];
    item.IdText = fields[1];
    item.CountText = fields[2];
    item.MinText = fields[3];
    item.MaxText = fields[4];
    item.FixedText = fields[5];
    item.KeyText = key;
    // The normalized key indexes the map, while the written key is kept for messages and
    // GetStepNames.
    item.Key = NormalizeKey(key);

    const std::string type = platform::FoldCase(item.TypeText);
    // Any type but "option" stores 0; an unknown type is logged through reads.TypeKnown, not here.
    item.StepType = type == "option" ? 1 : 0;
    // An unreadable id or count becomes -1, which the invalid-id and invalid-count checks catch.
    item.StepId = NumberOf(item.IdText);
    item.ArgCount = NumberOf(item.CountText);
    ValueReads reads;
    reads.TypeKnown = type == "typical" || type == "option";
    // Min and max accept the index markers but fixed does not; each failed read is kept in reads
    // so that its check fires.
    reads.Min = ReadValue(item.MinText, true, item.Min);
    reads.Max = ReadValue(item.MaxText, true, item.Max);
    reads.Fixed = ReadValue(item.FixedText, false, item.Fixed);
    return CheckAndStore(std::move(item), reads, ProfileChecks, line);
}

bool TCstStepProfile::CheckLibStep(const TTwCstStep& step)
{
    TCstStepItem item;
    // A step with a fixed argument gets the key "name: arg", normalized to "name:arg", so steps
    // that share a name stay apart.
    item.KeyText = step.FixedArgText.empty() ? step.StepName : step.StepName + ": " + step.FixedArgText;
    item.Key = NormalizeKey(item.KeyText);
    item.TypeText = "option";
    item.StepType = 1;
    item.StepId = step.StepId;
    item.IdText = FormatText("0x%04X", static_cast<unsigned>(step.StepId));
    item.ArgCount = step.ArgCount;
    item.CountText = std::to_string(step.ArgCount);
    // Without an argument, min and max are stored as na whatever the library holds, so the
    // no-argument rules pass.
    const bool noArgument = step.ArgCount == 0;
    SetLibraryValue(noArgument ? -1 : step.Min, item.Min, item.MinText);
    SetLibraryValue(noArgument ? -1 : step.Max, item.Max, item.MaxText);
    // A negative fixed value becomes na, which marks a free argument.
    SetLibraryValue(step.Fixed, item.Fixed, item.FixedText);
    // A library position makes this a bound step for CountUsed.
    item.LibIndex = step.ListIndex;
    return CheckAndStore(std::move(item), ValueReads{}, LibraryChecks, 0);
}

bool TCstStepProfile::CheckAndStore(TCstStepItem item, const ValueReads& reads, const TCstStepCheckTexts& texts, int line)
{
    const int errorsBefore = errorLog_.Count();
    // A null message skips its check; this is how the library table drops the tests it cannot
    // fail.
    const auto check = [&](bool failed, const char* message, const std::string& field) {
        if (failed && message != nullptr)
            AddError(Lead(texts, message, line) + field);
    };
    // Every check in this group runs, so one definition can log several lines.
    check(item.KeyText.empty(), texts.EmptyName, item.KeyText);
    check(!reads.TypeKnown, texts.UnknownType, item.TypeText);
    check(item.Key.empty(), texts.InvalidKey, item.KeyText);
    check(IsReserved(item.Key), texts.Reserved, item.KeyText);
    // The key stored first wins; a later duplicate is logged and dropped.
    check(items_.contains(item.Key), texts.DuplicatedKey, item.KeyText);
    check(item.StepId < 0, texts.InvalidId, item.IdText);
    // An id of -1 has the low byte 0xFF, so an unreadable id also logs a wrong low byte.
    check((item.StepId & 0xFF) != texts.IdLowByte, texts.IdLowByteWrong, item.IdText);
    const TCstStepItem* sameId = texts.DuplicatedId == nullptr ? nullptr : GetStepNameById(item.StepId);
    // Ids may repeat only among keys with the same head: "vol:1" and "vol:2" may share 0x10A5, but
    // "vol" and "bass" may not.
    check(sameId != nullptr && KeyHead(sameId->Key) != KeyHead(item.Key), texts.DuplicatedId, item.IdText);
    check(item.ArgCount < 0, texts.InvalidCount, item.CountText);
    check(item.ArgCount > 1, texts.CountAboveOne, item.CountText);
    check(!reads.Min, texts.InvalidMin, item.MinText);
    check(item.Min > MaxValue, texts.MinTooLarge, item.MinText);
    check(!reads.Max, texts.InvalidMax, item.MaxText);
    check(item.Max > MaxValue, texts.MaxTooLarge, item.MaxText);
    check(!reads.Fixed, texts.InvalidFixed, item.FixedText);
    check(item.Fixed > MaxValue, texts.FixedTooLarge, item.FixedText);
    // The combination rules run only when every field was read, so their messages never show
    // unread values.
    if (errorLog_.Count() != errorsBefore)
        return false;

    CheckCombinations(item, texts, line);
    if (errorLog_.Count() != errorsBefore)
        return false;
    items_[item.Key] = std::move(item);
    return true;
}

// Every rule runs, so a step breaking two of them gets two lines.
void TCstStepProfile::CheckCombinations(const TCstStepItem& item, const TCstStepCheckTexts& texts, int line)
{
    // Numbered texts take the line before the values; library texts take only the values.
    const auto say = [&](const char* message, auto... values) {
        return texts.Numbered ? FormatText(message, line, values...) : FormatText(message, values...);
    };
    const auto check = [&](bool failed, const char* message, const std::string& field) {
        if (failed)
            AddError(Lead(texts, message, line) + field);
    };
    // With a fixed value, the sentence supplies no argument, so min and max must be na and the
    // count must be 1.
    const bool fixed = item.HasFixedValue();
    const bool freeArgument = item.ArgCount == 1 && !fixed;
    check(fixed && item.Min != TCstStepItem::NA, texts.FixedMinNotNA, item.MinText);
    check(fixed && item.Max != TCstStepItem::NA, texts.FixedMaxNotNA, item.MaxText);
    check(fixed && item.ArgCount != 1, texts.FixedCountNotOne, item.CountText);
    check(item.ArgCount == 0 && item.Min != TCstStepItem::NA, texts.NoArgMinNotNA, item.MinText);
    check(item.ArgCount == 0 && item.Max != TCstStepItem::NA, texts.NoArgMaxNotNA, item.MaxText);
    check(item.ArgCount == 0 && fixed, texts.NoArgFixedNotNA, item.FixedText);
    check(freeArgument && item.Min == TCstStepItem::NA, texts.ArgMinNA, item.MinText);
    check(freeArgument && item.Max == TCstStepItem::NA, texts.ArgMaxNA, item.MaxText);
    // Markers are negative and compare as numbers, so min 5 with max $sectionindex fails here and
    // in the next rule.
    if (freeArgument && item.Max < item.Min)
        AddError(say(texts.MinAboveMax, item.Min, item.Max));
    // A marker bound must be the same marker on both sides: $sectionindex for min and max passes,
    // but $sectionindex with 100 does not.
    if (freeArgument && (item.Min < 0 || item.Max < 0) && item.Min != item.Max)
        AddError(say(texts.MarkerMismatch, item.MinText.c_str(), item.MaxText.c_str()));
}

bool TCstStepProfile::IsReserved(const std::string& key) const
{
    return std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end();
}

TCstStepItem* TCstStepProfile::FindStep(std::string_view key)
{
    // Expects a normalized key; a key as written may find nothing.
    const auto found = items_.find(std::string(key));
    return found == items_.end() ? nullptr : &found->second;
}

const TCstStepItem* TCstStepProfile::FindStep(std::string_view key) const
{
    const auto found = items_.find(std::string(key));
    return found == items_.end() ? nullptr : &found->second;
}

// A linear scan; with shared ids, the definition with the lowest key comes back.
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
    // For example, " Vol Up:3 " becomes "volup:3".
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
    library_.ResetUsed();
}

bool TCstStepProfile::CountUsed()
{
    // The counts restart on each call, so the same used counts always give the same numbering.
    boundUsed_ = 0;
    unboundUsed_ = 0;
    TraceCategory(TraceCategoryCstSteps, Msg::kCountTrace);
    for (auto& [key, item] : items_) {
        if (item.UsedCount == 0)
            continue;
        // Used definitions without a library step are only counted and keep their own ids.
        if (item.LibIndex < 0) {
            ++unboundUsed_;
            continue;
        }
        library_.MarkUsed(item.LibIndex);
        // For example, the third bound used step in key order gets (2 << 8) + 0xA8 = 0x02A8,
        // replacing the id stored at binding.
        item.StepId = ((boundUsed_ & 0xFF) << 8) + BoundIdLowByte;
        ++boundUsed_;
    }
    // Called after every bound step is marked, so the library gets the final count.
    library_.SetUsedCount(boundUsed_);
    return boundUsed_ + unboundUsed_ > 0;
}

void TCstStepProfile::SaveText(TLogFile& log) const
{
    // The profile's digest is reported only when some used step comes from the profile alone.
    if (unboundUsed_ > 0)
        log.Add(Msg::kStepIdLine + identity_);
    if (boundUsed_ > 0)
        library_.SaveText(log);
}

void TCstStepProfile::SaveHtml(THtmlFile& html) const
{
    // The table, caption and header are written even when no custom step is used; only the rows
    // depend on the counts.
    html.BeginTable("lib_tab");
    html.Add_TableCaption("lib_title", "Customized Libraries", 2);
    html.Add_TableRow("lib_h", ".|.|Item # .|.|Value");
    if (unboundUsed_ > 0)
        html.Add_TableRow("", Msg::kStepIdRow + THtmlFile::CellText(identity_));
    if (boundUsed_ > 0)
        library_.SaveHtml(html);
    html.EndTable(1);
}
