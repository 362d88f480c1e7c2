#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Evaluates short word conditions: true/t, false/f, numbers, project flags ("project.bSupMP3",
// "prj.bSupMP3"), the one-term operators ~, !, not and the two-term operators and, or, xor,
// >, >=, <, <=, ne. A group is one term, an operator with a term, or two terms with an
// operator; longer chains need parentheses. Failures raise tw::Error.
class TExpression {
public:
    // True when the value is not 0.
    bool EvalBoolExpr(std::string_view text);
    static bool CheckParentheses(const std::vector<std::string>& tokens);
    std::int32_t EvaluateList(const std::vector<std::string>& tokens);
    // Reduces the innermost group on the stack and pushes its value.
    void EvaluateTerms();
    static std::int32_t GetTermValue(std::string_view term);

private:
    std::vector<std::string> tokens_;
    std::deque<std::string> stack_;
};

// The program's one evaluator, used by the system options' "display" conditions.
TExpression& Expression();

std::int32_t GetExprTermValue(std::string_view op, std::string_view operand);
std::int32_t GetExprTermValue(std::string_view left, std::string_view op, std::string_view right);
