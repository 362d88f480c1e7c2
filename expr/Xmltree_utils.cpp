/*
 * Interprets small statement scripts that write integers into the symbol tree Stream. Text splits
 * at semicolons outside braces. "if (...) { ... }" runs its body when the condition holds, and an
 * assignment either sets a "$" variable in variables_ or writes "path/key = number" into a tree
 * node. Patch and the list-frame post-select events share RunAssign and RunIf; a Dialect picks
 * tracing, error reporting and condition syntax. References like "$($n,3)" expand to zero-padded
 * values before parsing, and bare "$n" tokens are replaced by their values in expressions.
 */
#include "expr/Xmltree_utils.h"

#include "core/Dbg.h"
#include "core/Global.h"
#include "core/St.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "expr/detail/Xmltree_messages.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <utility>

using namespace xmltreemsg;

namespace {

// The name in a reference keeps its "$", so "$($n,3)" looks up "$n"; with $n = 7 it becomes "007".
constexpr const char* kVarRefStart = "$($";

// A zero-padded width beyond the longest text a statement may hold is no width.
constexpr int MaxVarRefWidth = 254;
constexpr int StatementTraceLevel = 8;

// Both dialects get these; only the list frame also turns ".ne." and ".eq." into != and ==, so in
// Patch they stay as written.
const std::pair<const char*, const char*> PatchWordOperators[] = {
    {".and.", "&&"}, {".or.", "||"}, {".lt.", "<"}, {".gt.", ">"}, {".le.", "<="}, {".ge.", ">="}};
const std::pair<const char*, const char*> ListFrameWordOperators[] = {{".ne.", "!="}, {".eq.", "=="}};

// Blanks, tabs, line feeds and the operator characters end a variable token.
constexpr std::string_view SubstSeparators = " \t\n+-*/=!()<>";

std::string Trim(std::string_view text)
{
    return std::string(TrimText(text));
}

void Trace(const std::string& text)
{
    TraceSink.Send(StatementTraceLevel, text);
}

std::string ReplaceWordOperators(std::string condition, bool listFrame)
{
    for (const auto& [word, op] : PatchWordOperators)
        condition = StrReplace(condition, word, op, true);
    if (listFrame) {
        for (const auto& [word, op] : ListFrameWordOperators)
            condition = StrReplace(condition, word, op, true);
    }
    return condition;
}

} // namespace

// listFrame false is the Patch dialect: it traces each step, logs failures and evaluates
// conditions with EvalBoolExpr. True runs quietly, reports only through lastError_ and uses
// TestCondition. optionName only labels list-frame messages.
struct TXmlTree_Utils::Dialect {
    bool listFrame = false;
    std::string optionName;
};

const TXmlTree_Utils::Dialect TXmlTree_Utils::PatchDialect{};

// A function-local static, so Patch and the post-select runners share variables_, lastError_ and
// log_.
TXmlTree_Utils& XmlTreeUtils()
{
    static TXmlTree_Utils interpreter;
    return interpreter;
}

TXmlTree_Utils::TXmlTree_Utils()
{
    // ExpandVarRefs detects failures by the growth of log_'s count.
    log_.Enable();
    SetTraceCategory(2);
}

void TXmlTree_Utils::DbgPrint(int category, std::string_view text)
{
    TraceCategory(category, text);
}

// An empty text returns before variables_ is cleared, so earlier variables survive it. The result
// is always true; failures of single statements land in lastError_ and log_.
bool TXmlTree_Utils::Patch(std::string_view text)
{
    if (text.empty())
        return true;
    std::vector<std::string> statements;
    SplitStatements(text, statements);
    variables_.clear();
    for (const std::string& statement : statements) {
        Trace(" -----------------------");
        Trace(" patch :: " + statement);
        if (IsIfStatement(statement))
            Patch_If(statement);
        else
            Patch_Assign(statement);
    }
    return true;
}

// Semicolons inside braces do not split, so an if body stays whole. "a=1; if (x) { b=2; c=3 };
// d=4" gives three statements. A stray '}' makes the depth negative, and semicolons still split
// there. Blank pieces are dropped, and the count is returned.
int TXmlTree_Utils::SplitStatements(std::string_view text, std::vector<std::string>& statements)
{
    statements.clear();
    int depth = 0;
    std::string current;
    const auto flush = [&] {
        std::string statement = Trim(current);
        if (!statement.empty())
            statements.push_back(std::move(statement));
        current.clear();
    };
    for (const char c : text) {
        if (c == '{')
            ++depth;
        else if (c == '}')
            --depth;
        if (c == ';' && depth <= 0) {
            flush();
            continue;
        }
        current += c;
    }
    flush();
    return static_cast<int>(statements.size());
}

// The condition runs from the first "(" to the first "{", the body up to the last "}". False when
// the braces are missing or the last "}" does not follow the first "{".
bool TXmlTree_Utils::SplitIf(const std::string& statement, std::string& condition, std::string& body)
{
    // The condition keeps its parentheses: "if (a>1) { b=2 }" gives "(a>1)" and "b=2". With no "("
    // before the "{", the condition is empty.
    const auto open = statement.find('{');
    const auto close = statement.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    const auto paren = statement.find('(');
    body = Trim(std::string_view(statement).substr(open + 1, close - open - 1));
    condition = paren < open ? Trim(std::string_view(statement).substr(paren, open - paren)) : std::string();
    return true;
}

// Only the exact lower-case word counts: "if(x){}" qualifies, "IF (x)" does not.
bool TXmlTree_Utils::IsIfStatement(std::string_view statement)
{
    const auto paren = statement.find('(');
    return paren != std::string_view::npos && TrimText(statement.substr(0, paren)) == "if";
}

bool TXmlTree_Utils::Patch_Assign(std::string_view statement)
{
    return RunAssign(PatchDialect, statement);
}

bool TXmlTree_Utils::Patch_If(std::string_view statement)
{
    return RunIf(PatchDialect, statement);
}

bool TXmlTree_Utils::Do_PosSelEvt_Assign(std::string_view optionName, std::string_view statement)
{
    return RunAssign(Dialect{true, std::string(optionName)}, statement);
}

bool TXmlTree_Utils::Do_PosSelEvt_ListFrame_If(std::string_view optionName, std::string_view statement)
{
    return RunIf(Dialect{true, std::string(optionName)}, statement);
}

void TXmlTree_Utils::Fail(std::string text, bool toLog)
{
    if (toLog)
        log_.Add(text);
    lastError_ = std::move(text);
}

// The steps run in order: expand references, split at the last '=', replace "$" variables on the
// right, then route by the left side. A "$" name stores the engine's value of the right side: "$n
// = 2+3" stores the engine's result under "$n". Any other name goes to WriteTreeValue.
bool TXmlTree_Utils::RunAssign(const Dialect& dialect, std::string_view text)
{
    std::string statement(text);
    if (!dialect.listFrame)
        Trace("  => patch(asign) : " + statement);
    if (!ExpandVarRefs(statement)) {
        if (dialect.listFrame)
            Fail(kListFrameAssignExpansionFailed, false);
        return false;
    }
    if (!dialect.listFrame)
        Trace("  => StrVar 代換後 : " + statement);
    const auto equals = statement.rfind('=');
    if (equals == std::string::npos) {
        if (dialect.listFrame)
            Fail("Option[" + dialect.optionName + "].post_select_events(" + statement + kNotAssignedTail, false);
        else
            Fail(kPatchNotAssigned + statement + kNotAssignedTail, true);
        return false;
    }
    std::string right = Trim(std::string_view(statement).substr(equals + 1));
    if (right.empty()) {
        Fail(kMissingValue + statement, true);
        return false;
    }
    SubstVarsInExpr(right);
    Trace("  => Var 代換後 : " + right);
    const std::string left = statement.substr(0, equals);
    const std::string name = Trim(left);
    if (name.empty()) {
        Fail(kMissingLValue + statement, true);
        return false;
    }
    if (name.front() != '$')
        return WriteTreeValue(left, right);
    TDynaExpr engine;
    engine.SetSymbolTree(Stream);
    const std::int32_t value = engine.EvalIntExpr(right);
    variables_[name] = value;
    Trace("    => Var[" + name + "] = " + right + "( " + std::to_string(value) + ")");
    return true;
}

// The right side must already be a non-negative number and is not evaluated. "a/b = $n" works
// because $n was replaced by its decimal. Errors go to ShowErrorBox and leave lastError_ as it
// was. A path with no node is passed over and still returns true.
bool TXmlTree_Utils::WriteTreeValue(const std::string& left, const std::string& right)
{
    const auto slash = left.rfind('/');
    const std::string path = slash == std::string::npos ? left : left.substr(0, slash);
    const std::string key = slash == std::string::npos ? std::string() : Trim(std::string_view(left).substr(slash + 1));
    if (key.empty()) {
        ShowErrorBox(kEmptyKey + path);
        return false;
    }
    const std::int32_t value = ParseNumber(right);
    if (value < 0) {
        ShowErrorBox(kInvalidValue + path);
        return false;
    }
    Trace("    => Key[" + key + "] = " + std::to_string(value));
    if (TTreeStream* node = Stream ? Stream->Find(path) : nullptr)
        node->SetInt(key, value);
    return true;
}

// The list frame expands references only in the head, up to the ")" that closes the first "(";
// body references expand later, in RunAssign for each assignment. Patch expands the whole
// statement at once. A false condition returns true; the results of the body's assignments are
// ignored.
bool TXmlTree_Utils::RunIf(const Dialect& dialect, std::string_view text)
{
    std::string statement(text);
    if (!dialect.listFrame)
        Trace("  => patch(if) : " + statement);
    if (dialect.listFrame ? !ExpandVarRefsInHead(statement) : !ExpandVarRefs(statement)) {
        if (dialect.listFrame)
            Fail(kListFrameIfExpansionFailed, false);
        return false;
    }
    if (!dialect.listFrame)
        Trace("  => VarStr 代換後 : " + statement);
    std::string condition;
    std::string body;
    if (!SplitIf(statement, condition, body)) {
        if (dialect.listFrame)
            Fail(kSyntaxError + statement, false);
        else
            Fail(kPatchIfWithoutBraces + statement, true);
        return false;
    }
    if (!EvalCondition(dialect, std::move(condition)))
        return true;
    std::vector<std::string> statements;
    SplitStatements(body, statements);
    for (const std::string& assignment : statements)
        RunAssign(dialect, assignment);
    return true;
}

// Word operators are replaced before the "$" substitution. An empty condition skips the
// replacement but is still handed to the engine.
bool TXmlTree_Utils::EvalCondition(const Dialect& dialect, std::string condition)
{
    if (!condition.empty())
        condition = ReplaceWordOperators(std::move(condition), dialect.listFrame);
    SubstVarsInExpr(condition);
    if (!dialect.listFrame)
        Trace("  變數代換 => BoolExpr(" + condition + ")");
    TDynaExpr engine;
    engine.SetSymbolTree(Stream);
    return dialect.listFrame ? engine.TestCondition(condition) : engine.EvalBoolExpr(dv::sstr(condition));
}

// Each key is compared ignoring letter case, so "$N" finds "$n". UndefinedValue means the name has
// no value.
std::int32_t TXmlTree_Utils::GetVarValue(std::string_view name) const
{
    for (const auto& [key, value] : variables_) {
        if (platform::SameTextIgnoreCase(key, name))
            return value;
    }
    return UndefinedValue;
}

// Works on a copy and keeps it only if nothing new was logged, so on failure the text stays as
// received. The loop stops at the first reference that fails. Messages quote the text as received.
bool TXmlTree_Utils::ExpandVarRefs(std::string& text)
{
    const int errorsBefore = log_.Count();
    std::string expanded = text;
    while (expanded.find(kVarRefStart) != std::string::npos) {
        if (!ExpandFirstVarRef(expanded, text))
            break;
    }
    if (log_.Count() > errorsBefore)
        return false;
    text = std::move(expanded);
    return true;
}

// The name runs from after "$(" to the first comma, and the width from that comma to the next ")".
// The width must be 1 to MaxVarRefWidth. With $i = 5, "x=$($i,2)" becomes "x=05". The name must
// have a value.
bool TXmlTree_Utils::ExpandFirstVarRef(std::string& text, const std::string& received)
{
    const auto start = text.find(kVarRefStart);
    const auto nameStart = start + 2;
    const auto comma = text.find(',', nameStart);
    if (comma == std::string::npos) {
        log_.Add(kNoCommaInVarRef + received);
        return false;
    }
    const auto close = text.find(')', comma + 1);
    if (close == std::string::npos) {
        log_.Add(kNoCloseInVarRef + received);
        return false;
    }
    // A decimal too large for a number is no width either.
    const std::int32_t width = TryParseNumber(std::string_view(text).substr(comma + 1, close - comma - 1)).value_or(-1);
    if (width <= 0 || width > MaxVarRefWidth) {
        log_.Add(kBadWidthInVarRef + received);
        return false;
    }
    const std::string name = text.substr(nameStart, comma - nameStart);
    const std::int32_t value = GetVarValue(name);
    if (value == UndefinedValue) {
        log_.Add(kUndefinedInVarRef + name);
        return false;
    }
    text.replace(start, close - start + 1, IntToStrZeroPad(width, value));
    return true;
}

// Depth counting lets the references' own parentheses sit inside the condition. "if ($($a,2)>1) {
// b=$($c,1) }" expands only "if ($($a,2)>1)". An unclosed head runs to the end of the text; no "("
// at all fails.
bool TXmlTree_Utils::ExpandVarRefsInHead(std::string& text)
{
    const auto open = text.find('(');
    if (open == std::string::npos)
        return false;
    int depth = 1;
    std::size_t end = open + 1;
    for (; end < text.size() && depth > 0; ++end) {
        if (text[end] == '(')
            ++depth;
        else if (text[end] == ')')
            --depth;
    }
    std::string head = text.substr(0, end);
    if (!ExpandVarRefs(head))
        return false;
    text = head + text.substr(end);
    return true;
}

// Text between separators forms a token; a "$" token with a value becomes its decimal, and any
// other token stays. With $a = 2 and no $b, "$a+3*$b" becomes "2+3*$b". The result is always true.
bool TXmlTree_Utils::SubstVarsInExpr(std::string& text)
{
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (SubstSeparators.find(text[pos]) != std::string_view::npos) {
            result += text[pos++];
            continue;
        }
        const auto end = std::min(text.find_first_of(SubstSeparators, pos), text.size());
        const std::string token = text.substr(pos, end - pos);
        const std::int32_t value = token.front() == '$' ? GetVarValue(token) : UndefinedValue;
        result += value == UndefinedValue ? token : std::to_string(value);
        pos = end;
    }
    text = std::move(result);
    return true;
}
