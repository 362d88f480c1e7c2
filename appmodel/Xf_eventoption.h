#pragma once

#include "expr/Eventoption.h"

class TGridOptionItem;
struct TBitItem;

// A grid option of a description as the post-select runners and the bind-list values see it.
class TXf_EventOption : public TEventOption {
public:
    explicit TXf_EventOption(TGridOptionItem& option) : option_(option) {}

    // The runners' view of one of the option's columns.
    TEventColumn EventColumn(const TBitItem& column) const;

    std::string EventOptionName() const override;
    std::string EventOptionType() const override;
    std::optional<TEventColumn> FindEventColumn(std::string_view name) const override;
    TEventList EventList(const std::string& name) override;
    std::optional<std::string> EventRadioGroup(const std::string& name) override;
    std::string ExpandEventVariables(const TEventColumn& column, const std::string& statement, std::int32_t previousValue,
                                     std::int32_t newValue) const override;
    bool EvalEventCondition(TDynaExpr& engine, const TEventColumn& column, const std::string& condition) const override;

private:
    const TBitItem& Bit(const TEventColumn& column) const;

    TGridOptionItem& option_;
};
