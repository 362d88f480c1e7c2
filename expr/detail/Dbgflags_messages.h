/*
 * Gathers the fixed message texts of the expression evaluator as named constants in one namespace,
 * in two groups: expression errors, and errors of conditions and option variables. Most end in a
 * colon or a space, and kNotFound starts with one.
 */
#pragma once

// The texts of the expression evaluator (TDynaExpr), in one place.
namespace dbgflagsmsg {

// Expressions.
inline constexpr const char* kIncorrectExpression = "Incorrect boolean expression : ";
inline constexpr const char* kEmptyTokenList = "Incorrect boolean expression : empty token list ";
inline constexpr const char* kParenthesesMismatched = "Incorrect boolean expression : parentheses mismatched !";
inline constexpr const char* kCannotEvaluate = "cannot evaluate the expression !";
inline constexpr const char* kMissLeftOperand = " invalid expression : miss left operand  ";
inline constexpr const char* kMissRightOperand = " invalid expression : miss right operand  ";
inline constexpr const char* kUndefinedSymbol = "[E472] undefined symbol : ";
inline constexpr const char* kMissTreeKey = "[E1327] invalid in-expr : miss tree-key  ";
inline constexpr const char* kMissEnumList = " [E1333] invalid in-expr : miss enum list ";
inline constexpr const char* kNotFound = " not found !";
inline constexpr const char* kDivisionByZero = "invalid expression : division by zero  ";
// The 32-bit minimum divided by -1 has no 32-bit result, just as division by zero has none, and
// each case has its own text.
inline constexpr const char* kDivisionOverflow = "invalid expression : -2147483648 divided by -1  ";

// Conditions and option variables.
inline constexpr const char* kTooDeep = "[E3211] system error !";
// These three texts read alike and differ only by their bracketed code.
inline constexpr const char* kTooFewTokens = "[E1323] Syntax Error : ";
inline constexpr const char* kNoInOperator = "[E1330] Syntax Error : ";
inline constexpr const char* kNoBrackets = "[E1341] Syntax Error : ";
inline constexpr const char* kCategoryNotReady = "category not ready :";
// The embedded newline puts the option part of this text on a second line.
inline constexpr const char* kOptionNotReady = " [X] TDynaExpr::TestEnumConditons(1651)\n option not ready :";
inline constexpr const char* kDollarZeroHead = "var($0) not supported by ";
inline constexpr const char* kDollarZeroTail = "-type option";

} // namespace dbgflagsmsg
