/*
 * Evaluates the conditions and post-select statements of grid options by rewriting their text and
 * then handing it to the expression engine. EvalCondition substitutes the column's name and shift
 * and expands named conditions, and that expansion calls EvalCondition again for each named
 * condition; depth_ counts this nesting. TestEnumConditons reads a membership test itself against
 * the symbol tree instead of going through the evaluator. ExpandOptionVariables only rewrites text
 * and evaluates nothing.
 */
#include "expr/Dbgflags.h"

#include "core/Global.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/detail/Dbgflags_messages.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <vector>

using namespace dbgflagsmsg;

namespace {

constexpr int kMaxConditionDepth = 5;
constexpr const char* kRadioGroup = "radio_group";

bool IsTrueWord(std::string_view text)
{
    return text.empty() || text == "true" || text == "show";
}

bool IsFalseWord(std::string_view text)
{
    return text == "false" || text == "hide";
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replace)
{
    return StrReplace(text, find, replace, true);
}

int IndexOf(const std::vector<std::string>& tokens, std::string_view token)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == token)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool TDynaExpr::EvalCondition(const TConditionOption& option, const TConditionColumn& column, std::string_view text)
{
    // The top call counts 1, so named conditions may nest through five levels in all, and the
    // sixth raises.
    if (++depth_ > kMaxConditionDepth)
        throw tw::Error(kTooDeep);
    // "$" and "%1" are substituted before named conditions expand, and each nested call repeats
    // this with the same column. For column "c" with shift 3, "$ != %1" becomes "c != 3".
    std::string condition = ReplaceAll(text, ".and.", "&&");
    condition = ReplaceAll(condition, ".or.", "||");
    condition = ReplaceAll(condition, "$", column.Name);
    condition = ReplaceAll(condition, "%1", std::to_string(column.Shift));
    condition = ExpandNamedConditions(option, column, condition);
    // Lowered before evaluation, because nesting happens only inside the expansion.
    --depth_;
    return EvalBoolExpr(dv::sstr(condition));
}

std::string TDynaExpr::ExpandNamedConditions(const TConditionOption& option, const TConditionColumn& column, std::string_view text)
{
    std::vector<std::string> words;
    TokenizeToList(text, words, " ", "");
    for (std::string& word : words) {
        // Only words cut at blanks are matched, case-sensitively against the keys, so a name glued
        // to an operator stays as written. A named condition with an empty text leaves its word
        // unchanged.
        const auto named = option.NamedConditions.find(word);
        if (named == option.NamedConditions.end() || named->second.empty())
            continue;
        word = std::string(" ( ") + (EvalCondition(option, column, named->second) ? "true" : "false") + ")";
    }
    // Single blanks keep plain words apart from the operators next to them.
    return JoinStrings(words, " ");
}

bool TDynaExpr::TestEnumConditons(std::string_view text)
{
    if (IsTrueWord(text))
        return true;
    if (IsFalseWord(text))
        return false;
    // The whole text is lower-cased, key included, so the tree is searched with lower-case names.
    const std::string lower = platform::FoldCase(text);
    std::vector<std::string> tokens;
    TokenizeToList(TrimText(lower), tokens, " \t[]", "[]");
    // At least the key, the operator, "[", one item and "]".
    if (tokens.size() < 5)
        throw tw::Error(kTooFewTokens + std::string(text));
    // The operator must be the second token.
    if (IndexOf(tokens, "in") != 1 && IndexOf(tokens, ".in.") != 1)
        throw tw::Error(kNoInOperator + std::string(text));
    std::string key = tokens[0];
    tokens.erase(tokens.begin(), tokens.begin() + 2);
    if (tokens.front() != "[" || tokens.back() != "]")
        throw tw::Error(kNoBrackets + std::string(text));
    // The inner tokens are glued and re-split at "," and blank, so "[1, 2]" and "[1,2]" give the
    // same items.
    const std::vector<std::string> inner(tokens.begin() + 1, tokens.end() - 1);
    const std::string listText = JoinStrings(inner, "");

    key = ReplaceChar(key, '.', '/');
    // The part before the first "/" is the category and the rest the option path: "cat.opt" gives
    // "cat" and "opt".
    const std::string category = CutHeadToken(key, "/");
    const std::string optionName = key;
    const TTreeStream* node = symbolTree_ ? symbolTree_->Find(category) : nullptr;
    // A missing category or value does not block: it is reported, and the condition counts as
    // true.
    if (!node) {
        ShowErrorBox(kCategoryNotReady + category);
        return true;
    }
    const std::int32_t value = node->GetInt(optionName, -1);
    if (value < 0) {
        ShowErrorBox(kOptionNotReady + optionName);
        return true;
    }
    std::vector<std::string> pieces;
    TokenizeToList(listText, pieces, ", ", "");
    const std::string valueText = std::to_string(value);
    for (const std::string& piece : pieces) {
        // Items are compared as decimal text, so "02" does not match the value 2.
        if (platform::SameTextIgnoreCase(piece, valueText))
            return true;
    }
    return false;
}

void TDynaExpr::ExpandOptionVariables(std::string& text, const TConditionOption& option, const TConditionColumn& column,
                                      std::int32_t previousValue, std::int32_t /*newValue*/)
{
    // Only ".and." is rewritten here; ".or." is not.
    text = ReplaceAll(text, ".and.", "&&");
    const bool radio = option.Type == kRadioGroup;
    // "$0" must be replaced before "$"; replacing "$" first would turn it into the column name
    // followed by "0".
    if (text.find("$0") != std::string::npos) {
        if (!radio)
            throw tw::Error(kDollarZeroHead + option.Type + kDollarZeroTail);
        // previousValue is taken as an index within the radio group.
        const TConditionColumn* previous = option.FindColumnOfGroup(previousValue);
        if (!previous) {
            text.clear();
            return;
        }
        text = ReplaceAll(text, "$0", previous->Name);
    }
    text = ReplaceAll(text, "$", column.Name);
    // For a radio group "%1" is the column's group index, otherwise its shift.
    if (text.find("%1") != std::string::npos)
        text = ReplaceAll(text, "%1", std::to_string(radio ? column.GroupIndex : column.Shift));
}
