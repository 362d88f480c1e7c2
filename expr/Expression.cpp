/*
 * Evaluates word conditions by splitting the text into tokens_ and reducing them on the deque
 * stack_. Each ")" immediately collapses the tokens back to its "(" into one value. Whatever
 * remains then collapses as one last group. Each reduced value goes back on the stack as decimal
 * text, so the next reduction reads it again through GetTermValue. A group may hold only one to
 * three tokens, so chained operators need parentheses.
 */
#include "expr/Expression.h"

#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "expr/ProjectFlagSource.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <cstdint>

namespace {

constexpr const char* kIncorrectExpression = "Incorrect boolean expression : ";
constexpr const char* kEvaluateTerms = "TExpression::EvaluateTerms(";
constexpr const char* kGetTermValue = " TExpression::GetTermValue(";
constexpr const char* kGetExprTermValue = "TExpression::GetExprTermValue(";

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Joins the quoted parts with commas after the prefix; parts {"xx","1"} give
// TExpression::GetExprTermValue("xx","1" ) .
[[noreturn]] void RaiseUnknownOperator(std::initializer_list<std::string_view> parts)
{
    std::string message = kGetExprTermValue;
    const char* separator = "";
    for (std::string_view part : parts) {
        message += separator + Quoted(part);
        separator = ",";
    }
    throw tw::Error(message + " ) ");
}

std::int32_t FromBool(bool value)
{
    return value ? 1 : 0;
}

// The value of a "project." or "prj." term; false when the term names no known flag.
bool ReadProjectTerm(const std::string& term, std::int32_t& value)
{
    // GetTermValue passes an already case-folded term, so the flag name reaches the source in
    // lower case, e.g. "prj.bsupmp3" asks for "bsupmp3".
    const auto dot = term.find('.');
    if (dot == std::string::npos)
        return false;
    const std::string_view owner = std::string_view(term).substr(0, dot);
    if (owner != "project" && owner != "prj")
        return false;
    return ReadProjectFlag(std::string_view(term).substr(dot + 1), value);
}

} // namespace

// A function-local static, built on the first call; every caller shares its token and stack
// buffers.
TExpression& Expression()
{
    static TExpression evaluator;
    return evaluator;
}

bool TExpression::EvalBoolExpr(std::string_view text)
{
    // tokens_ is overwritten on each call. An empty token list or unbalanced parentheses raises
    // with the original text appended.
    TokenizeToList(text, tokens_, " ~!()", "~!()");
    if (tokens_.empty() || !CheckParentheses(tokens_))
        throw tw::Error(kIncorrectExpression + std::string(text));
    return EvaluateList(tokens_) != 0;
}

// The post-decrement test rejects a ")" that comes before any "(": ")(" fails at its first token
// even though its final depth would be 0.
bool TExpression::CheckParentheses(const std::vector<std::string>& tokens)
{
    int depth = 0;
    for (const std::string& token : tokens) {
        if (token == "(")
            ++depth;
        else if (token == ")" && depth-- == 0)
            return false;
    }
    return depth == 0;
}

// Reducing at each ")" removes every parenthesis before the final loop. For "a and ( b or c )",
// the ")" reduces "b or c" to one value. The stack is then a, and, value, and the loop reduces
// that as a three-token group.
std::int32_t TExpression::EvaluateList(const std::vector<std::string>& tokens)
{
    stack_.clear();
    for (const std::string& token : tokens) {
        stack_.push_back(token);
        if (token == ")")
            EvaluateTerms();
    }
    while (stack_.size() > 1)
        EvaluateTerms();
    return GetTermValue(stack_.empty() ? std::string() : stack_.back());
}

// push_front keeps the tokens in their original order. Without a ")" on top, the whole stack forms
// one group. "()" gives an empty group, and "a and b or c" gives five tokens; both raise, showing
// the size.
void TExpression::EvaluateTerms()
{
    std::deque<std::string> group;
    std::string top = stack_.back();
    stack_.pop_back();
    if (top == ")") {
        while (!stack_.empty()) {
            std::string text = std::move(stack_.back());
            stack_.pop_back();
            if (text == "(")
                break;
            group.push_front(std::move(text));
        }
    } else {
        group.push_front(std::move(top));
        while (!stack_.empty()) {
            group.push_front(std::move(stack_.back()));
            stack_.pop_back();
        }
    }

    std::int32_t value = 0;
    switch (group.size()) {
    case 1:
        value = GetTermValue(group[0]);
        break;
    case 2:
        value = GetExprTermValue(group[0], group[1]);
        break;
    case 3:
        value = GetExprTermValue(group[0], group[1], group[2]);
        break;
    default:
        throw tw::Error(kEvaluateTerms + std::to_string(group.size()) + ")");
    }
    stack_.push_back(std::to_string(value));
}

// Checks run in this order: boolean words, then a non-negative number, then a project flag.
// Anything else raises.
std::int32_t TExpression::GetTermValue(std::string_view term)
{
    const std::string lower = platform::FoldCase(term);
    if (lower == "true" || lower == "t")
        return 1;
    if (lower == "false" || lower == "f")
        return 0;
    const std::int32_t number = ParseNumber(lower);
    if (number >= 0)
        return number;
    std::int32_t flag = 0;
    if (ReadProjectTerm(lower, flag))
        return flag;
    throw tw::Error(kGetTermValue + Quoted(lower) + " )");
}

// The operand is read first, so a bad term raises before the operator is checked. "~" is a bitwise
// complement, so ~0 gives -1; "!" and "not" give 1 only for 0.
std::int32_t GetExprTermValue(std::string_view op, std::string_view operand)
{
    const std::int32_t value = TExpression::GetTermValue(operand);
    const std::string lower = platform::FoldCase(op);
    if (lower == "~")
        return ~value;
    if (lower == "!" || lower == "not")
        return FromBool(value == 0);
    RaiseUnknownOperator({lower, operand});
}

// "and", "or" and "xor" are bitwise, not logical: 2 and 1 gives 0 although both are non-zero. The
// comparisons give 1 or 0.
std::int32_t GetExprTermValue(std::string_view left, std::string_view op, std::string_view right)
{
    const std::int32_t a = TExpression::GetTermValue(left);
    const std::int32_t b = TExpression::GetTermValue(right);
    const std::string lower = platform::FoldCase(op);
    if (lower == "and")
        return a & b;
    if (lower == "or")
        return a | b;
    if (lower == "xor")
        return a ^ b;
    if (lower == ">")
        return FromBool(a > b);
    if (lower == ">=")
        return FromBool(a >= b);
    if (lower == "<")
        return FromBool(a < b);
    if (lower == "<=")
        return FromBool(a <= b);
    if (lower == "ne")
        return FromBool(a != b);
    RaiseUnknownOperator({left, lower, right});
}
