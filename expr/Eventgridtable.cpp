/*
 * Holds the installed grid table in one file-level pointer and turns a bind-list item's text into
 * its value. A text that ParseNumber reads as non-negative wins before any lookup. A missing
 * slash, table, 2dim option, list-bound column or item gives false.
 */
#include "expr/Eventgridtable.h"

#include "core/Utilities.h"
#include "expr/Eventoption.h"

namespace {

TEventGridTable* InstalledGrids = nullptr;

} // namespace

TEventGridTable* ChipEventGrids()
{
    return InstalledGrids;
}

void SetChipEventGrids(TEventGridTable* grids)
{
    InstalledGrids = grids;
}

bool LookupBindListValue(const std::string& optionPath, const std::string& valueName, std::int32_t& value)
{
    const std::int32_t number = ParseNumber(valueName);
    if (number >= 0) {
        value = number;
        return true;
    }
    // The path splits at its last slash, so "g/o/c" looks up option "g/o" and column "c".
    const auto slash = optionPath.rfind('/');
    if (slash == std::string::npos || !InstalledGrids)
        return false;
    TEventOption* option = InstalledGrids->FindOptionByPath(std::string_view(optionPath).substr(0, slash));
    if (!option || option->EventOptionType() != "2dim")
        return false;
    const auto column = option->FindEventColumn(std::string_view(optionPath).substr(slash + 1));
    if (!column || column->BindType != "list")
        return false;
    const TEventList list = option->EventList(column->BindName);
    const TEventListItem* item = list.FindItemByText(valueName);
    if (!item)
        return false;
    value = item->Value;
    return true;
}
