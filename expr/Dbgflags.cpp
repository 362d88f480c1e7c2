/*
 * Evaluates expressions on token lists with a shift-reduce scheme. Evaluate pushes tokens onto
 * stack_, and at each ")" ReduceGroup pops the innermost group. It runs unary operators, the ten
 * binary levels in kBinaryLevels order, then membership over it, putting each reduction back as a
 * decimal token until one is left. ValueOfToken resolves operands through numbers, true/false, the
 * symbol tree, the bound-list lookup and the project flag, recording them into leftTerm_ or
 * rightTerm_ through curTerm_. state_, errorText_, tokens_ and stack_ are shared members, so one
 * TDynaExpr holds one evaluation at a time.
 */
#include "expr/Dbgflags.h"

#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "expr/Eventgridtable.h"
#include "expr/detail/Dbgflags_messages.h"
#include "expr/ProjectFlagSource.h"
#include "platform/Error.h"

#include <algorithm>
#include <climits>

using namespace dbgflagsmsg;

namespace {

// Each first string cuts the text and each second names the separators kept as tokens, so blanks
// are dropped. The boolean set does not cut at "-", so "-1" stays one token there, while the
// integer sets cut it off.
constexpr const char* kBoolSeparators = " \n\t+~!<>()=";
constexpr const char* kBoolKept = "+~!<>()=";
constexpr const char* kPlainIntSeparators = " +-!=<>()";
constexpr const char* kPlainIntKept = "+-!=<>()";
constexpr const char* kSubstDelimiters = " +-|!=<>()";
constexpr const char* kSubstKept = "+-|!=<>()";
// Cuts a list kept as one token, such as "[1,2]", into its items.
constexpr const char* kListSeparators = "[, ]";
// Together these name the only project flag ValueOfToken accepts, the exact token
// "project.bSupMP3".
constexpr const char* kProjectPrefix = "project.";
constexpr const char* kProjectFlag = "bSupMP3";

using TokenSet = std::vector<dv::sstr>;

// Operators of the two-operand levels 2 to 11, strongest first.
struct BinaryLevel {
    int number;
    TokenSet operators;
};
// The order must stay as it is: Evaluate_Precedence finds a level's entry as kBinaryLevels[level -
// 2].
const BinaryLevel kBinaryLevels[] = {
    {2, {"*", "/", "%"}},
    {3, {"+", "-"}},
    {4, {"<<", ">>"}},
    {5, {"<", "<=", ">", ">="}},
    {6, {"==", "=", "!="}},
    {7, {"&"}},
    {8, {"^"}},
    {9, {"|"}},
    {10, {"&&"}},
    {11, {"||"}},
};
// Only at this level does each operand get the other's term as partner for the bound-list lookup.
constexpr int kEqualityLevel = 6;

// "+" and "-" are also binary at level 3; Evaluate_Precedence_L1 tells the two uses apart by the
// token before them.
const TokenSet kUnaryOperators = {"!", "~", "+", "-"};
// Tokens after which "!", "~", "+" and "-" take one operand.
const TokenSet kUnaryPredecessors = {"==", "!=", ">", ">=", "<", "<=", "(", "&&", "||"};
// Tokens that JoinCompareOperators merges with a following "=", rebuilding "==", "!=", ">=" and
// "<=" that the tokenizer cut apart.
const TokenSet kJoinableBeforeEquals = {"=", "!", ">", "<"};
const TokenSet kMembershipOperators = {"in", ".in."};
const dv::sstr kOpen = "(";
const dv::sstr kClose = ")";
const dv::sstr kEquals = "=";
const dv::sstr kListOpen = "[";
const dv::sstr kListClose = "]";
const dv::sstr kTrue = "true";
const dv::sstr kFalse = "false";
const dv::sstr kProjectFlagName = kProjectFlag;

// Never destroyed, so expressions evaluated while globals are destroyed still find it.
TDynaExpr::BindListLookup& InstalledBindListLookup()
{
    static auto* lookup = new TDynaExpr::BindListLookup(LookupBindListValue);
    return *lookup;
}

// Exact token comparison against each member of the set.
bool IsOneOf(const dv::sstr& token, const TokenSet& set)
{
    return std::any_of(set.begin(), set.end(), [&](const dv::sstr& member) { return token == member; });
}

std::string Quoted(const dv::sstr& token)
{
    return "\"" + token.Text() + "\"";
}

// Strips blanks only, not tabs; an all-blank text gives "", and "  fast " gives "fast".
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Sums, products and shifts wrap modulo 2^32.
std::int32_t Wrap(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

// Arithmetic goes through unsigned values, whose overflow is defined, and Wrap turns the result
// back.
std::uint32_t Bits(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

std::int32_t FromBool(bool value)
{
    return value ? 1 : 0;
}

// Puts the value's token in place of count tokens from first.
void Replace(std::vector<dv::sstr>& group, std::size_t first, std::size_t count, std::int32_t value)
{
    // count must be at least 1; for example, Replace(g, 0, 3, 5) turns [8, -, 3, x] into [5, x].
    group[first] = IntToSstr(value);
    const auto from = group.begin() + static_cast<std::ptrdiff_t>(first + 1);
    group.erase(from, from + static_cast<std::ptrdiff_t>(count - 1));
}

} // namespace

void TDynaExpr::SetBindListLookup(BindListLookup lookup)
{
    // A null function restores LookupBindListValue, so the installed lookup is never empty.
    InstalledBindListLookup() = lookup ? std::move(lookup) : BindListLookup(LookupBindListValue);
}

bool TDynaExpr::LookupValueFrom2DimList(const std::string& optionPath, const std::string& valueName, std::int32_t& value) const
{
    // Forwards to the lookup set by SetBindListLookup, which is LookupBindListValue until one is
    // set.
    return InstalledBindListLookup()(optionPath, valueName, value);
}

void TDynaExpr::RaiseError(const dv::sstr& message)
{
    // The message is kept before throwing, so ErrorText() still reports it after the exception is
    // caught.
    errorText_ = message;
    throw tw::Error(message.Text());
}

bool TDynaExpr::EvalBoolExpr(const dv::sstr& text)
{
    // The member tokens_ is refilled by each call and emptied again by Evaluate.
    const int count = Tokenize(text, tokens_, kBoolSeparators, kBoolKept);
    JoinCompareOperators(tokens_);
    if (count == 0 || !CheckParentheses(tokens_))
        RaiseError(dv::sstr(kIncorrectExpression + text.Text()));
    return Evaluate(tokens_) != 0;
}

bool TDynaExpr::TestCondition(std::string_view text)
{
    // Exact, case-sensitive words only: "True" is not matched here and goes to the evaluator.
    if (text.empty() || text == "true" || text == "show")
        return true;
    if (text == "false" || text == "hide")
        return false;
    // Any other text counts as false when no symbol tree is set, without being evaluated.
    if (symbolTree_ == nullptr)
        return false;
    const std::string withAnd = StrReplace(text, ".and.", "&&", true);
    return EvalBoolExpr(dv::sstr(StrReplace(withAnd, ".or.", "||", true)));
}

std::int32_t TDynaExpr::EvalIntExpr(std::string_view text)
{
    return EvalPlainIntExpr(dv::sstr(SubstTreeSymbols(text)));
}

std::int32_t TDynaExpr::EvalPlainIntExpr(const dv::sstr& text)
{
    state_ = StateReady;
    const int count = Tokenize(text, tokens_, kPlainIntSeparators, kPlainIntKept);
    JoinCompareOperators(tokens_);
    if (count == 0 || !CheckParentheses(tokens_))
        return -1;
    return Evaluate(tokens_);
}

bool TDynaExpr::EvalTokens(StrList& tokens)
{
    state_ = StateReady;
    // The list is taken as already cut: unlike the text evaluators, this path does not join "="
    // pairs.
    if (tokens.Count() == 0)
        RaiseError(kEmptyTokenList);
    if (!CheckParentheses(tokens))
        RaiseError(kParenthesesMismatched);
    return Evaluate(tokens) != 0;
}

// For example, a, <, =, b becomes a, <=, b, and =, = becomes ==. A leading "=" is kept as it is,
// and a "=" after "==" stays separate because "==" is not joinable.
void TDynaExpr::JoinCompareOperators(StrList& tokens)
{
    StrList joined;
    while (tokens.Count() > 0) {
        dv::sstr token = tokens.PopFront();
        if (joined.Count() > 0 && token == kEquals) {
            dv::sstr previous = joined.PopBack();
            if (IsOneOf(previous, kJoinableBeforeEquals)) {
                previous += token;
                joined.Add(previous);
                continue;
            }
            joined.Add(previous);
        }
        joined.Add(token);
    }
    tokens = std::move(joined);
}

bool TDynaExpr::CheckParentheses(const StrList& tokens)
{
    // A ")" at depth 0 fails at once, so ")(" is rejected although its counts match.
    int depth = 0;
    for (int i = 0; i < tokens.Count(); ++i) {
        const dv::sstr token = tokens.At(i);
        if (token == kOpen)
            ++depth;
        else if (token == kClose && depth-- == 0)
            return false;
    }
    return depth == 0;
}

std::string TDynaExpr::SubstTreeSymbols(std::string_view text) const
{
    std::vector<std::string> words;
    TokenizeToList(text, words, kSubstDelimiters, kSubstKept);
    std::string joined;
    for (const std::string& word : words) {
        const std::int32_t value = LookupTreeSymbol(word);
        // Names the tree holds become their decimal value; other words stay as written, and the
        // pieces are joined with nothing between them.
        joined += value >= 0 ? std::to_string(value) : word;
    }
    return joined;
}

std::int32_t TDynaExpr::LookupTreeSymbol(std::string_view name) const
{
    // Names resolve only through a tree; -1 means not found.
    if (!symbolTree_)
        return -1;
    // A negative value stored in the tree is taken as missing, since -1 marks absence.
    const std::int32_t value = symbolTree_->GetInt(name, -1);
    if (value >= 0 || name.find('.') == std::string_view::npos)
        return value;
    // Retries with "/" as path separator, so "cat.opt" is looked up as "cat/opt".
    std::string slashed(name);
    std::replace(slashed.begin(), slashed.end(), '.', '/');
    return symbolTree_->GetInt(slashed, -1);
}

std::optional<std::int32_t> TDynaExpr::ReadTreeSymbol(const dv::sstr& token)
{
    const std::int32_t value = LookupTreeSymbol(token.Text());
    // The name is recorded even when the lookup fails, so an equality partner can still use it for
    // the bound-list lookup.
    if (curTerm_)
        curTerm_->Name = token;
    if (value >= 0) {
        if (curTerm_) {
            curTerm_->Kind = 1;
            curTerm_->Value = value;
        }
        return value;
    }
    if (curTerm_) {
        curTerm_->Kind = 0;
        curTerm_->Value = 0;
    }
    std::string path = token.Text();
    std::replace(path.begin(), path.end(), '.', '/');
    // The failure is only recorded here; ValueOfToken may still find the token elsewhere and set
    // state_ back to ready.
    errorText_ = dv::sstr(path + kNotFound);
    state_ = StateFailed;
    return std::nullopt;
}

std::optional<std::int32_t> TDynaExpr::ValueOfProjectFlag(const dv::sstr& token) const
{
    const std::string& text = token.Text();
    const std::string_view prefix = kProjectPrefix;
    if (text.compare(0, prefix.size(), prefix) != 0 || !(dv::sstr(text.substr(prefix.size())) == kProjectFlagName))
        return std::nullopt;
    std::int32_t value = 0;
    if (!ReadProjectFlag(kProjectFlag, value))
        return std::nullopt;
    return value;
}

std::int32_t TDynaExpr::ValueOfToken(const dv::sstr& token)
{
    // Records the operand's kind in the current term, when there is one, and passes the value
    // through.
    const auto found = [this](std::int32_t kind, std::int32_t value) {
        if (curTerm_)
            curTerm_->Kind = kind;
        return value;
    };
    // The order settles ambiguous tokens: a number wins over a tree name, and a tree name wins
    // over a list item text or the project flag.
    const std::int32_t number = NumberOf(token);
    if (number >= 0)
        return found(1, number);
    std::int32_t signedValue = 0;
    if (IsSignedDecimal(token) && ParseSignedDecimal(token, signedValue))
        return found(1, signedValue);
    if (token == kTrue)
        return found(2, 1);
    if (token == kFalse)
        return found(2, 0);
    if (const auto value = ReadTreeSymbol(token))
        return found(1, *value);
    std::int32_t listValue = 0;
    // Only an equality operand has a partner, and the lookup is keyed by the partner's recorded
    // name. In "grid.col == fast", the right "fast" is looked up as an item of the list bound to
    // "grid.col".
    if (partnerTerm_ && LookupValueFrom2DimList(Trimmed(partnerTerm_->Name.Text()), Trimmed(token.Text()), listValue)) {
        // Clears the failure that ReadTreeSymbol recorded.
        state_ = StateReady;
        return found(1, listValue);
    }
    if (const auto flag = ValueOfProjectFlag(token)) {
        state_ = StateReady;
        return found(1, *flag);
    }
    if (curTerm_)
        curTerm_->Kind = 3;
    // Kind 3 marks a token that nothing resolved; the raise ends the whole evaluation.
    RaiseError(dv::sstr(kUndefinedSymbol + Quoted(token) + " "));
}

std::int32_t TDynaExpr::Resolve(TTermInfo& term, TTermInfo* partner, const dv::sstr& token)
{
    // curTerm_ and partnerTerm_ stay set after the call; Evaluate clears them before resolving the
    // final token.
    curTerm_ = &term;
    partnerTerm_ = partner;
    term.Value = ValueOfToken(token);
    return term.Value;
}

std::int32_t TDynaExpr::Evaluate(StrList& tokens)
{
    // Each call starts from an empty stack and consumes the token list.
    state_ = StateReady;
    stack_.Clear();
    while (tokens.Count() > 0) {
        const dv::sstr token = tokens.PopFront();
        stack_.Add(token);
        // Each ")" reduces its group at once, so the stack never holds a closed group.
        if (token == kClose)
            ReduceGroup();
    }
    // Once all groups are closed, the rest is flat and is reduced until one token is left.
    while (stack_.Count() > 1)
        ReduceGroup();
    if (state_ != StateReady)
        return 0;
    const dv::sstr last = stack_.PopBack();
    curTerm_ = nullptr;
    partnerTerm_ = nullptr;
    // A group of one token, as in "(x)" or "x", is pushed back unresolved. The last token may
    // therefore still be a name, and it is resolved here with no term recorded.
    return ValueOfToken(last);
}

void TDynaExpr::ReduceGroup()
{
    // The innermost parenthesised group, or everything on the stack; popped backwards.
    Group group;
    // A top that is not ")" happens only in Evaluate's final loop, where the whole stack is the
    // group.
    const dv::sstr top = stack_.PopBack();
    if (!(top == kClose))
        group.push_back(top);
    while (stack_.Count() > 0) {
        dv::sstr token = stack_.PopBack();
        if (top == kClose && token == kOpen)
            break;
        group.push_back(std::move(token));
    }
    // Popping reversed the order; this restores left-to-right order for the passes.
    std::reverse(group.begin(), group.end());

    // Each round runs every pass once, and rounds repeat while the group shrinks. A round that
    // removes nothing while other than one token remains raises; this includes an empty "()".
    for (;;) {
        const std::size_t count = group.size();
        // A unary operator needs at least two tokens, a binary or membership operator three.
        if (state_ == StateReady && group.size() >= 2)
            Evaluate_Precedence_L1(group);
        for (const BinaryLevel& level : kBinaryLevels) {
            if (state_ == StateReady && group.size() >= 3)
                Evaluate_Precedence(level.number, group);
        }
        if (state_ == StateReady && group.size() >= 3)
            Evaluate_InExpr(group);
        if (state_ != StateReady)
            return;
        if (group.size() == 1) {
            stack_.Add(group.front());
            return;
        }
        if (group.size() == count)
            RaiseError(kCannotEvaluate);
    }
}

void TDynaExpr::Evaluate_Precedence_L1(Group& group)
{
    // In [a, ==, -, 1], the "-" follows "==", so it is unary and the group becomes [a, ==, -1]. In
    // [3, -, 1], the "-" follows "3" and is left for level 3.
    for (std::size_t i = 0; i < group.size();) {
        const dv::sstr& op = group[i];
        if (!IsOneOf(op, kUnaryOperators)) {
            ++i;
            continue;
        }
        if (i + 1 == group.size())
            RaiseError(dv::sstr(kMissRightOperand + Quoted(op) + "  "));
        if (i != 0 && !IsOneOf(group[i - 1], kUnaryPredecessors)) {
            ++i;
            continue;
        }
        // A unary operand is resolved into rightTerm_ with no partner.
        const std::int32_t value = Resolve(rightTerm_, nullptr, group[i + 1]);
        Replace(group, i, 2, ComputeUnary(op, value));
        // Nothing before the result is an operator of this pass: go on after it.
        ++i;
    }
}

void TDynaExpr::Evaluate_Precedence(int level, Group& group)
{
    const BinaryLevel& operators = kBinaryLevels[level - 2];
    for (std::size_t i = 0; i < group.size();) {
        const dv::sstr& op = group[i];
        if (!IsOneOf(op, operators.operators)) {
            ++i;
            continue;
        }
        if (i == 0)
            RaiseError(dv::sstr(kMissLeftOperand + Quoted(op) + "  "));
        if (i + 1 == group.size())
            RaiseError(dv::sstr(kMissRightOperand + Quoted(op) + "  "));
        // An equality's right operand may be an item text of the list its left operand is bound to.
        const bool equality = level == kEqualityLevel;
        // For equality, each operand gets the other's term as partner, so the right one sees the
        // left operand's name recorded just before.
        const std::int32_t left = Resolve(leftTerm_, equality ? &rightTerm_ : nullptr, group[i - 1]);
        const std::int32_t right = Resolve(rightTerm_, equality ? &leftTerm_ : nullptr, group[i + 1]);
        if (state_ != StateReady)
            return;
        // Left-associative: nothing before the result is an operator of this level, so the
        // scan goes on after it.
        Replace(group, i - 1, 3, ComputeBinary(level, op, left, right));
    }
}

void TDynaExpr::Evaluate_InExpr(Group& group)
{
    for (std::size_t i = 0; i < group.size();) {
        const dv::sstr& op = group[i];
        if (!IsOneOf(op, kMembershipOperators)) {
            ++i;
            continue;
        }
        // The key is the token before the operator and is resolved to a number; list items are
        // then compared with it as decimal text.
        if (i == 0)
            RaiseError(dv::sstr(kMissTreeKey + Quoted(op) + "  "));
        if (i + 1 == group.size())
            RaiseError(dv::sstr(kMissEnumList + Quoted(op) + "  "));
        const std::int32_t key = Resolve(leftTerm_, nullptr, group[i - 1]);
        if (state_ != StateReady)
            return;
        const dv::sstr keyText = IntToSstr(key);
        const dv::sstr& list = group[i + 1];
        // A list kept as one token is split into items at "[", ",", blank and "]"; key 2 with
        // "[1,2]" gives 1.
        if (list.Length() > 0 && list[1] == '[' && list.LastChar() == ']') {
            StrList items;
            Tokenize(list, items, kListSeparators, "");
            Replace(group, i - 1, 3, FromBool(items.IndexOf(keyText) >= 0));
            continue;
        }
        // Otherwise the list must be spread over tokens from "[" to the next "]". If it is not,
        // the group is left as it is, and ReduceGroup raises when nothing else shrinks it.
        if (!(list == kListOpen))
            return;
        const auto close = std::find(group.begin() + static_cast<std::ptrdiff_t>(i + 2), group.end(), kListClose);
        if (close == group.end())
            return;
        const bool member = std::find(group.begin() + static_cast<std::ptrdiff_t>(i + 2), close, keyText) != close;
        // Removes everything from the key through the "]". For [x, in, [, 1, 2, ]], the "]" is at
        // 5, so 5 - 1 + 2 = 6 tokens become one.
        Replace(group, i - 1, static_cast<std::size_t>(close - group.begin()) - i + 2, FromBool(member));
    }
}

std::int32_t TDynaExpr::ComputeUnary(const dv::sstr& op, std::int32_t value)
{
    // "!" gives 1 only for 0, and "~" flips all bits, so ~0 is -1.
    if (op == "!")
        return FromBool(value == 0);
    if (op == "~")
        return ~value;
    if (op == "+")
        return value;
    // Negation through unsigned values wraps, so -(-2147483648) stays -2147483648.
    if (op == "-")
        return Wrap(0u - Bits(value));
    // Reached only for an operator outside kUnaryOperators.
    RaiseError(" System Error : Evaluate_Precedence_L1 : not ready !");
}

std::int32_t TDynaExpr::Divide(const dv::sstr& op, std::int32_t left, std::int32_t right)
{
    if (right == 0)
        RaiseError(dv::sstr(kDivisionByZero + Quoted(op) + "  "));
    // The one quotient that does not fit in 32 bits.
    if (left == INT32_MIN && right == -1)
        RaiseError(dv::sstr(kDivisionOverflow + Quoted(op) + "  "));
    // Division truncates toward zero: -7 / 2 is -3 and -7 % 2 is -1.
    return op == "/" ? left / right : left % right;
}

std::int32_t TDynaExpr::ComputeBinary(int level, const dv::sstr& op, std::int32_t left, std::int32_t right)
{
    switch (level) {
    case 2:
        if (op == "*")
            return Wrap(Bits(left) * Bits(right));
        if (op == "/" || op == "%")
            return Divide(op, left, right);
        break;
    case 3:
        if (op == "+")
            return Wrap(Bits(left) + Bits(right));
        if (op == "-")
            return Wrap(Bits(left) - Bits(right));
        break;
    case 4:
        // The shift count is masked to 0..31, so 1 << 33 gives 2.
        if (op == "<<")
            return Wrap(Bits(left) << (right & 31));
        if (op == ">>")
            return left >> (right & 31);
        break;
    case 5:
        // Comparisons and logical operators give 1 or 0, which later passes read as plain numbers.
        if (op == "<")
            return FromBool(left < right);
        if (op == "<=")
            return FromBool(left <= right);
        if (op == ">")
            return FromBool(left > right);
        if (op == ">=")
            return FromBool(left >= right);
        break;
    case 6:
        // A single "=" compares like "==" and does not assign.
        if (op == "==" || op == "=")
            return FromBool(left == right);
        if (op == "!=")
            return FromBool(left != right);
        break;
    case 7:
        if (op == "&")
            return left & right;
        break;
    case 8:
        if (op == "^")
            return left ^ right;
        break;
    case 9:
        if (op == "|")
            return left | right;
        break;
    case 10:
        // Both operands are evaluated before this point, with no short-circuit, so an undefined
        // name on either side raises.
        if (op == "&&")
            return FromBool(left != 0 && right != 0);
        break;
    case 11:
        if (op == "||")
            return FromBool(left != 0 || right != 0);
        break;
    }
    // Reached only for an operator that the level's case does not handle.
    RaiseError(dv::sstr(" System Error : Evaluate_Precedence_L" + std::to_string(level) + " : not ready !"));
}
