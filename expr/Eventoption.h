#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDynaExpr;

// What the post-select runners read of a grid column.
struct TEventColumn {
    std::int32_t Index = -1; // position among the option's columns
    std::string Name;
    std::int32_t Default = 0;
    std::string BindType; // "list", "range" or empty
    std::string BindName;
};

// One choice of a 2dim list.
struct TEventListItem {
    std::string Text;
    std::int32_t Value = -1;
    std::string PostSelectStatements;
};

// A 2dim list of a grid option.
struct TEventList {
    // The first item whose text equals the given one ignoring letter case; null when none.
    const TEventListItem* FindItemByText(std::string_view text) const;

    std::string Name;
    bool Defined = false; // the description defines the list
    std::vector<TEventListItem> Items;
};

// A grid option as the post-select runners and bind-list values see it. The grid model
// implements it; its radio groups and lists are looked up by name, and a name the option
// lacks gets an empty entry, as the model's own lookups do.
class TEventOption {
public:
    virtual ~TEventOption() = default;

    virtual std::string EventOptionName() const = 0;
    // "flag", "flags", "2dim" or "radio_group".
    virtual std::string EventOptionType() const = 0;
    // The last column of exactly this name.
    virtual std::optional<TEventColumn> FindEventColumn(std::string_view name) const = 0;
    virtual TEventList EventList(const std::string& name) = 0;
    // The post_select_event of the radio group; none when the group has no name.
    virtual std::optional<std::string> EventRadioGroup(const std::string& name) = 0;
    // The statement with the option variables of the column rewritten ("$0", "$", "%1").
    virtual std::string ExpandEventVariables(const TEventColumn& column, const std::string& statement,
                                             std::int32_t previousValue, std::int32_t newValue) const = 0;
    // A column condition of the option, evaluated by the engine.
    virtual bool EvalEventCondition(TDynaExpr& engine, const TEventColumn& column, const std::string& condition) const = 0;
};
