#pragma once

#include "core/Logfile.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TEventOption;
class TTreeStream;
struct TEventColumn;

// The interpreter of the statements that descriptions carry: the action lists of the patches
// that run after a project is loaded and the post-select events of category options. Statements
// compute integers into "$name" variables and write integers into the target value tree.
// Two dialects share the grammar: the patch dialect (Patch) and the list-frame dialect of the
// category options (Do_PosSelEvt_*). Radio groups and 2dim lists of grid options run the
// bind-list dialect, which writes list values by item text. Failing statements are skipped;
// evaluator errors and internal faults raise tw::Error.
class TXmlTree_Utils {
public:
    // The value of a variable that was never assigned.
    static constexpr std::int32_t UndefinedValue = -9999;

    TXmlTree_Utils();
    TXmlTree_Utils(const TXmlTree_Utils&) = delete;
    TXmlTree_Utils& operator=(const TXmlTree_Utils&) = delete;

    // The target option value tree; not owned. Without one, tree writes write nothing.
    TTreeStream* Stream = nullptr;

    const std::string& MessageText() const { return messageText_; }
    const std::string& LastError() const { return lastError_; }
    const TLogFile& Log() const { return log_; }
    const std::map<std::string, std::int32_t>& Variables() const { return variables_; }
    // The option of the last 2dim lookup; null when it found none.
    const TEventOption* LastOption() const { return lastOption_; }

    // Runs one action list in the patch dialect; variables are cleared first. Always true.
    bool Patch(std::string_view text);
    // Cuts at ";" outside braces; trimmed, empty statements dropped. The statement count.
    static int SplitStatements(std::string_view text, std::vector<std::string>& statements);
    // A statement whose trimmed text before its first "(" is "if".
    static bool IsIfStatement(std::string_view statement);

    bool Patch_Assign(std::string_view statement);
    bool Patch_If(std::string_view statement);
    // The list-frame twins; the option name appears in their messages.
    bool Do_PosSelEvt_Assign(std::string_view optionName, std::string_view statement);
    bool Do_PosSelEvt_ListFrame_If(std::string_view optionName, std::string_view statement);

    // Reading ignores letter case and takes the first name in map order; UndefinedValue when none.
    std::int32_t GetVarValue(std::string_view name) const;
    // Replaces every "$($name,width)" by the zero-padded value. On failure the text stays
    // unchanged and the reason is in the log.
    bool ExpandVarRefs(std::string& text);
    // The same, only up to the ")" that closes the first "(".
    bool ExpandVarRefsInHead(std::string& text);
    // Replaces each defined "$name" token by its value; the rest of the text stays as written.
    bool SubstVarsInExpr(std::string& text);
    // Post-select events. The radio group's or list's statements run against Stream; the
    // options they name are searched in the chip program's grid table (ChipEventGrids).
    // newValue is 0 when the choice was cleared.
    bool Do_PosSelEvt_RadioGroup(TEventOption& option, const TEventColumn& column, std::int32_t previousValue, std::int32_t newValue);
    bool Do_PosSelEvt_List(TEventOption& option, const TEventColumn& column, std::int32_t index);
    // The event of a category option, list-frame dialect; always true.
    bool Do_PosSelEvt_ListFrame(std::string_view optionName, std::string_view postSelectEvent, std::int32_t value);
    // The statements of the entry for the value in "value:statements|...|*:statements"; "" when none.
    std::string GetSubStrInList(std::string_view eventList, std::int32_t value);
    bool Do_PosSelEvt_If(TEventOption& option, const TEventColumn& column, std::string_view statement, std::int32_t value);
    // "grid/option/column = item text", or "= %0" for the column's default.
    bool Do_PosSelEvt_2dim_bind_list_Assign(TEventOption& option, const TEventColumn& column, std::string_view statement, std::int32_t value);
    std::int32_t LookupValueFrom2DimList(const std::string& path, const std::string& columnName, const std::string& valueText);
    std::int32_t GetDefaultValueFrom2DimObject(const std::string& path, const std::string& columnName);

    // Sends the text to the trace when the category (0 to 10) is switched on.
    static void DbgPrint(int category, std::string_view text);

private:
    struct Dialect;
    static const Dialect PatchDialect;

    static bool SplitIf(const std::string& statement, std::string& condition, std::string& body);
    void RunEventStatements(TEventOption& option, const TEventColumn& column, std::string_view statements,
                            std::int32_t previousValue, std::int32_t newValue, bool skipEmpty);
    TEventOption* FindChipOption(const std::string& path);
    // Raises the internal-fault text naming the operation and the source line.
    [[noreturn]] void Fault(std::string_view operation, const std::string& detail, int line);
    bool RunAssign(const Dialect& dialect, std::string_view statement);
    bool RunIf(const Dialect& dialect, std::string_view statement);
    bool WriteTreeValue(const std::string& left, const std::string& right);
    bool EvalCondition(const Dialect& dialect, std::string condition);
    bool ExpandFirstVarRef(std::string& text, const std::string& received);
    void Fail(std::string text, bool toLog);

    std::string messageText_;
    TEventOption* lastOption_ = nullptr;
    std::map<std::string, std::int32_t> variables_;
    std::string lastError_;
    TLogFile log_;
};

// The one interpreter of the program.
TXmlTree_Utils& XmlTreeUtils();
