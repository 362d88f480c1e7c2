#pragma once

#include <cstdint>
#include <map>
#include <string>

// What a column condition reads of a grid column: its name, bit position and index in its radio group.
struct TConditionColumn {
    std::string Name;
    std::int32_t Shift = 0;
    std::int32_t GroupIndex = 0;
};

// What a column condition reads of a grid option: its type, its named conditions and its columns.
class TConditionOption {
public:
    TConditionOption() = default;
    TConditionOption(const TConditionOption&) = default;
    TConditionOption(TConditionOption&&) = default;
    TConditionOption& operator=(const TConditionOption&) = default;
    TConditionOption& operator=(TConditionOption&&) = default;
    virtual ~TConditionOption() = default;

    // The last column whose index within its radio group is the given one; null when none.
    virtual const TConditionColumn* FindColumnOfGroup(std::int32_t groupIndex) const = 0;

    std::string Type;
    // Lower-case name -> boolean expression.
    std::map<std::string, std::string> NamedConditions;
};
