// The post-select events of radio groups, 2dim lists and category options.
#include "expr/Xmltree_utils.h"

#include "core/TextLines.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "expr/detail/Xmltree_messages.h"
#include "expr/Eventgridtable.h"
#include "expr/Eventoption.h"
#include "platform/Error.h"

using namespace xmltreemsg;

namespace {

// An assigned value written exactly as "%0" takes the column's Default instead of a list lookup.
constexpr const char* kDefaultValueText = "%0";
constexpr const char* kTwoDimType = "2dim";
constexpr const char* kListBindType = "list";
constexpr int EventTraceCategory = 1;

// Cuts at the separator, dropping empty pieces when asked.
std::vector<std::string> Split(std::string_view text, char separator, bool dropEmpty)
{
    // With '|' and dropEmpty, "0:a||*:b" gives "0:a" and "*:b". With ':' and no dropping, "a::b"
    // gives "a", "" and "b", which GetSubStrInList rejects.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty() || !dropEmpty)
            parts.emplace_back(part);
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string OptionText(const TEventOption& option)
{
    return "Option[" + option.EventOptionName() + "]";
}

} // namespace

// The detail is stored in messageText_ before the throw, so it can still be read after the error
// is caught. The thrown text carries the operation name and the source line.
void TXmlTree_Utils::Fault(std::string_view operation, const std::string& detail, int line)
{
    messageText_ = detail;
    throw tw::Error("System Error ! { TXmlTree_Utils::" + std::string(operation) + ", " + std::to_string(line) + "}\n\n" + detail);
}

// Entries are "key:statements" separated by '|'. A "*" key is kept only as a fallback, because the
// scan goes on looking for an exact number. For "0:a=1|*:a=2|1:a=3", value 1 gives "a=3", value 5
// gives "a=2", and with no "*" the result is empty. An entry with other than one colon raises; so
// does a key that is not a number, but only if it comes before the match.
std::string TXmlTree_Utils::GetSubStrInList(std::string_view eventList, std::int32_t value)
{
    std::string fallback;
    for (const std::string& entry : Split(eventList, '|', true)) {
        const std::vector<std::string> parts = Split(entry, ':', false);
        if (parts.size() != 2 || parts[0].empty() || parts[1].empty())
            Fault("GetSubStrInList", kInvalidEventFormat + entry, __LINE__);
        const std::string key(TrimText(parts[0]));
        if (key == "*") {
            fallback = parts[1];
            continue;
        }
        const std::int32_t number = ParseNumber(key);
        if (number < 0)
            Fault("GetSubStrInList", kInvalidEventKey + key, __LINE__);
        if (number == value)
            return parts[1];
    }
    return fallback;
}

// No group by that name sets lastError_ and returns false. An empty event only traces. Otherwise
// the part of the event chosen by newValue runs, and statements that expand to nothing are
// skipped.
bool TXmlTree_Utils::Do_PosSelEvt_RadioGroup(TEventOption& option, const TEventColumn& column, std::int32_t previousValue,
                                             std::int32_t newValue)
{
    const std::optional<std::string> event = option.EventRadioGroup(column.BindName);
    if (!event) {
        lastError_ = OptionText(option) + ".RadioGroups[" + column.BindName + "] not found !";
        return false;
    }
    if (event->empty()) {
        messageText_ = kNoStatement;
        DbgPrint(EventTraceCategory, messageText_);
        return true;
    }
    RunEventStatements(option, column, GetSubStrInList(*event, newValue), previousValue, newValue, true);
    return true;
}

// The index is the position of the selected item in the bound list. Its statements run with -1 as
// the previous value, and empty expansions are not skipped.
bool TXmlTree_Utils::Do_PosSelEvt_List(TEventOption& option, const TEventColumn& column, std::int32_t index)
{
    const TEventList list = option.EventList(column.BindName);
    if (index < 0 || index >= static_cast<std::int32_t>(list.Items.size())) {
        lastError_ = OptionText(option) + ".List[" + column.BindName + "].Items.Cnt <= " + std::to_string(index);
        return false;
    }
    const std::string& statements = list.Items[static_cast<std::size_t>(index)].PostSelectStatements;
    if (statements.empty()) {
        messageText_ = kNoStatement;
        DbgPrint(EventTraceCategory, messageText_);
        return true;
    }
    DbgPrint(EventTraceCategory, kStatementsTrace + statements);
    RunEventStatements(option, column, statements, -1, index, false);
    return true;
}

// Whether a statement is an if is decided on the raw text before variable expansion. The results
// of the statements are ignored; failures show only in lastError_ or as a raised error.
void TXmlTree_Utils::RunEventStatements(TEventOption& option, const TEventColumn& column, std::string_view text,
                                        std::int32_t previousValue, std::int32_t newValue, bool skipEmpty)
{
    std::vector<std::string> statements;
    SplitStatements(text, statements);
    for (const std::string& statement : statements) {
        const bool isIf = IsIfStatement(statement);
        const std::string expanded = option.ExpandEventVariables(column, statement, previousValue, newValue);
        if (expanded.empty() && skipEmpty)
            continue;
        if (isIf)
            Do_PosSelEvt_If(option, column, expanded, newValue);
        else
            Do_PosSelEvt_2dim_bind_list_Assign(option, column, expanded, newValue);
    }
}

// A false condition still returns true without running the body. Each assignment in the body gets
// 0 in the place of newValue.
bool TXmlTree_Utils::Do_PosSelEvt_If(TEventOption& option, const TEventColumn& column, std::string_view text, std::int32_t)
{
    const std::string statement(text);
    std::string condition;
    std::string body;
    if (!SplitIf(statement, condition, body)) {
        lastError_ = kSyntaxError + statement;
        return false;
    }
    TDynaExpr engine;
    engine.SetSymbolTree(Stream);
    if (!option.EvalEventCondition(engine, column, condition))
        return true;
    std::vector<std::string> statements;
    SplitStatements(body, statements);
    for (const std::string& assignment : statements)
        Do_PosSelEvt_2dim_bind_list_Assign(option, column, assignment, 0);
    return true;
}

// The statement splits at its last '='. In "grid/opt/col = Low", "grid/opt" is the path, "col" the
// column and "Low" the value text; with no slash, the column name is empty. A negative value
// returns true without writing. lastOption_ is reset first so that the node is written only when
// the lookup just found the option.
bool TXmlTree_Utils::Do_PosSelEvt_2dim_bind_list_Assign(TEventOption& option, const TEventColumn& column, std::string_view text,
                                                        std::int32_t)
{
    const std::string statement(text);
    const auto equals = statement.rfind('=');
    if (equals == std::string::npos) {
        option.EventList(column.BindName);
        lastError_ = OptionText(option) + ".List[" + column.BindName + "].post_select_events(" + statement + ")  is not assigned";
        return false;
    }
    const std::string valueText(TrimText(std::string_view(statement).substr(equals + 1)));
    const std::string left = statement.substr(0, equals);
    const auto slash = left.rfind('/');
    const std::string columnName = slash == std::string::npos ? std::string() : std::string(TrimText(std::string_view(left).substr(slash + 1)));
    const std::string path = slash == std::string::npos ? left : left.substr(0, slash);
    lastOption_ = nullptr;
    const std::int32_t value = valueText == kDefaultValueText ? GetDefaultValueFrom2DimObject(path, columnName)
                                                             : LookupValueFrom2DimList(path, columnName, valueText);
    if (value < 0)
        return true;
    TTreeStream* node = Stream && lastOption_ ? &Stream->FindOrCreate(path) : nullptr;
    if (!node) {
        lastError_ = path + kPathNotFound;
        Fault("Do_PosSelEvt_2dim_bind_list_Assign", lastError_, __LINE__);
    }
    node->SetInt(columnName, value);
    return true;
}

// The result is kept in lastOption_, which the assignment checks afterwards; it is null when no
// grid table is installed.
TEventOption* TXmlTree_Utils::FindChipOption(const std::string& path)
{
    TEventGridTable* grids = ChipEventGrids();
    lastOption_ = grids ? grids->FindOptionByPath(path) : nullptr;
    return lastOption_;
}

// FindChipOption runs before the literal-number return, so a plain number still sets lastOption_
// for the caller. Every other failure raises rather than returning a negative value. A negative
// result therefore comes only from an item whose Value is negative, such as the default -1, and
// the caller then skips the write.
std::int32_t TXmlTree_Utils::LookupValueFrom2DimList(const std::string& path, const std::string& columnName, const std::string& valueText)
{
    const std::int32_t number = ParseNumber(valueText);
    TEventOption* option = FindChipOption(path);
    if (number >= 0)
        return number;
    if (!option)
        Fault("LookupValueFrom2DimList", kOptionNotFound + path, __LINE__);
    if (option->EventOptionType() != kTwoDimType)
        Fault("LookupValueFrom2DimList", kCannotGetValue + valueText, __LINE__);
    const auto column = option->FindEventColumn(columnName);
    if (!column)
        Fault("LookupValueFrom2DimList", "cannot find \"" + valueText + "\" in \"" + option->EventOptionName() + "\"", __LINE__);
    if (column->BindType != kListBindType)
        Fault("LookupValueFrom2DimList", kBindTypeNotReady + column->BindType, __LINE__);
    const TEventList list = option->EventList(column->BindName);
    if (!list.Defined)
        Fault("LookupValueFrom2DimList", kBindListNotFound + column->BindName, __LINE__);
    const TEventListItem* item = list.FindItemByText(valueText);
    if (!item)
        Fault("LookupValueFrom2DimList", kUnknownListValue + valueText, __LINE__);
    return item->Value;
}

// Raises if the option is missing, is not 2dim, or lacks the column; otherwise the column's
// declared Default is the value.
std::int32_t TXmlTree_Utils::GetDefaultValueFrom2DimObject(const std::string& path, const std::string& columnName)
{
    TEventOption* option = FindChipOption(path);
    if (!option)
        Fault("GetDefaultValueFrom2DimObject", kOptionNotFound + path, __LINE__);
    if (option->EventOptionType() != kTwoDimType)
        Fault("GetDefaultValueFrom2DimObject", kNoDefaultFor2Dim + path + "/" + columnName, __LINE__);
    const auto column = option->FindEventColumn(columnName);
    if (!column)
        Fault("GetDefaultValueFrom2DimObject", kNoDefaultColumn + path + "/" + columnName, __LINE__);
    return column->Default;
}

// Only the entry chosen by value runs, picked as GetSubStrInList picks it. variables_ is cleared
// first, so "$" variables last for one event. Each statement runs in the list-frame dialect, which
// names the option in its messages.
bool TXmlTree_Utils::Do_PosSelEvt_ListFrame(std::string_view optionName, std::string_view postSelectEvent, std::int32_t value)
{
    const std::string event(TrimText(postSelectEvent));
    if (event.empty()) {
        messageText_ = kNoListFrameStatement;
        DbgPrint(EventTraceCategory, messageText_);
        return true;
    }
    std::vector<std::string> statements;
    SplitStatements(GetSubStrInList(event, value), statements);
    variables_.clear();
    for (const std::string& statement : statements) {
        if (IsIfStatement(statement))
            Do_PosSelEvt_ListFrame_If(optionName, statement);
        else
            Do_PosSelEvt_Assign(optionName, statement);
    }
    return true;
}
