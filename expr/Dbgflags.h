#pragma once

#include "core/St.h"
#include "core/StrList.h"
#include "expr/Conditionsubject.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTreeStream;

// Operand record of the expression engine.
struct TTermInfo {
    // 1 a number or a resolved name, 2 true/false, 0 a name the symbol tree lacks, 3 nothing.
    std::int32_t Kind = 0;
    // The last name looked up in the symbol tree through this record.
    dv::sstr Name;
    std::int32_t Value = 0;
};

// Evaluates the integer and boolean expressions of the application descriptions: numbers,
// names resolved in an option value tree, C-like operators in eleven precedence levels and
// a final membership pass ("x in [1,2]"). Each reduction puts the result back as its decimal
// token. Failures raise tw::Error and keep the message in ErrorText().
class TDynaExpr {
public:
    static constexpr std::int32_t StateReady = 99;
    static constexpr std::int32_t StateFailed = 0;

    // Value of an item text of the list a 2dim option column is bound to ("g/o/c", "fast").
    using BindListLookup = std::function<bool(const std::string& optionPath, const std::string& valueName, std::int32_t& value)>;

    TDynaExpr() = default;

    // The node below which names are resolved; not owned.
    void SetSymbolTree(const TTreeStream* tree) { symbolTree_ = tree; }
    const TTreeStream* SymbolTree() const { return symbolTree_; }
    const dv::sstr& ErrorText() const { return errorText_; }
    std::int32_t State() const { return state_; }
    const TTermInfo& LeftTerm() const { return leftTerm_; }
    const TTermInfo& RightTerm() const { return rightTerm_; }

    // True when the value is not 0; an empty or unbalanced text raises.
    bool EvalBoolExpr(const dv::sstr& text);
    // Names the symbol tree holds are replaced by their values before the text is read.
    std::int32_t EvalIntExpr(std::string_view text);
    // A show condition: empty, "true" or "show" is true, "false" or "hide" false (exact words);
    // else a boolean expression with ".and." and ".or.", false without a symbol tree.
    bool TestCondition(std::string_view text);
    // -1 for a text without tokens or with unbalanced parentheses.
    std::int32_t EvalPlainIntExpr(const dv::sstr& text);
    // Evaluates (and empties) a list cut by TokenizeExpr; true when the value is not 0.
    bool EvalTokens(StrList& tokens);
    std::int32_t Evaluate(StrList& tokens);
    std::int32_t ValueOfToken(const dv::sstr& token);
    [[noreturn]] void RaiseError(const dv::sstr& message);

    // Replaces the lookup into the chip program's grid table; null puts that lookup back.
    static void SetBindListLookup(BindListLookup lookup);
    bool LookupValueFrom2DimList(const std::string& optionPath, const std::string& valueName, std::int32_t& value) const;

    // Conditions of grid columns: "$" is the column's name, "%1" its shift, and a word that names
    // one of the option's conditions counts as that condition's truth. Nests at most five deep.
    bool EvalCondition(const TConditionOption& option, const TConditionColumn& column, std::string_view text);
    // The text with every word that names a condition of the option replaced by " ( true)" or " ( false)".
    std::string ExpandNamedConditions(const TConditionOption& option, const TConditionColumn& column, std::string_view text);
    // "cat.opt in [1, 2]": whether the option's value below the symbol tree is in the list; a
    // missing category or value is shown in an error box and counts as true.
    bool TestEnumConditons(std::string_view text);
    // Rewrites a post-select statement: "$0" names the column of the previous radio selection,
    // "$" the given column, "%1" its group index (radio groups) or shift. An unknown previous
    // selection empties the text.
    static void ExpandOptionVariables(std::string& text, const TConditionOption& option, const TConditionColumn& column,
                                      std::int32_t previousValue, std::int32_t newValue);

private:
    using Group = std::vector<dv::sstr>;

    static void JoinCompareOperators(StrList& tokens);
    static bool CheckParentheses(const StrList& tokens);
    std::string SubstTreeSymbols(std::string_view text) const;
    std::int32_t LookupTreeSymbol(std::string_view name) const;
    std::optional<std::int32_t> ReadTreeSymbol(const dv::sstr& token);
    std::optional<std::int32_t> ValueOfProjectFlag(const dv::sstr& token) const;
    std::int32_t Resolve(TTermInfo& term, TTermInfo* partner, const dv::sstr& token);

    void ReduceGroup();
    void Evaluate_Precedence_L1(Group& group);
    void Evaluate_Precedence(int level, Group& group);
    void Evaluate_InExpr(Group& group);
    std::int32_t ComputeUnary(const dv::sstr& op, std::int32_t value);
    std::int32_t ComputeBinary(int level, const dv::sstr& op, std::int32_t left, std::int32_t right);
    std::int32_t Divide(const dv::sstr& op, std::int32_t left, std::int32_t right);

    StrList tokens_;
    TTermInfo leftTerm_;
    TTermInfo rightTerm_;
    TTermInfo* curTerm_ = nullptr;
    TTermInfo* partnerTerm_ = nullptr;
    const TTreeStream* symbolTree_ = nullptr;
    dv::sstr errorText_;
    std::int32_t state_ = StateReady;
    StrList stack_;
    // Nesting of EvalCondition through named conditions.
    int depth_ = 0;
};
