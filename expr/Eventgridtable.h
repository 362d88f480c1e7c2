#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TEventOption;

// The grid table of the chip program's description as the statement runners and the
// expression engine search it.
class TEventGridTable {
public:
    virtual ~TEventGridTable() = default;
    // The option of a "grid/option" path; null when none.
    virtual TEventOption* FindOptionByPath(std::string_view path) = 0;
};

// The chip program's grid table; null when none is installed.
TEventGridTable* ChipEventGrids();
void SetChipEventGrids(TEventGridTable* grids);

// The value of the item named valueName in the list that the column "grid/option/column"
// binds; a word of hex digits is its own value. False when there is none.
bool LookupBindListValue(const std::string& optionPath, const std::string& valueName, std::int32_t& value);
