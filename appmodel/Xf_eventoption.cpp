/*
 * Presents a grid option to the expression engine's event-option interface. A column is identified
 * by its position in the option's Columns. Names and types are read straight from the option.
 * Lists and radio groups are looked up with operator[] on the option's maps, so asking for an
 * unknown name adds an empty entry to the option. Variable expansion and condition evaluation hand
 * the option and the column's bit item to TDynaExpr.
 */
#include "appmodel/Xf_eventoption.h"

#include "appmodel/Xf_gridoption.h"
#include "expr/Dbgflags.h"

// A column of another option gets the index -1, which no column answers to.
TEventColumn TXf_EventOption::EventColumn(const TBitItem& column) const
{
    std::int32_t index = -1;
    // Columns are matched by address, not by name, so only the very element passed in can match;
    // two columns with equal names stay distinct.
    for (std::size_t i = 0; i < option_.Columns.size(); ++i) {
        if (&option_.Columns[i] == &column)
            index = static_cast<std::int32_t>(i);
    }
    return TEventColumn{index, column.Name, column.Default, column.BindType, column.BindName};
}

// Raises std::out_of_range for a column that is not the option's.
const TBitItem& TXf_EventOption::Bit(const TEventColumn& column) const
{
    return option_.Columns.at(static_cast<std::size_t>(column.Index));
}

std::string TXf_EventOption::EventOptionName() const
{
    return option_.Name;
}

std::string TXf_EventOption::EventOptionType() const
{
    return option_.Type;
}

std::optional<TEventColumn> TXf_EventOption::FindEventColumn(std::string_view name) const
{
    const TBitItem* column = option_.FindColumnByName(name);
    if (!column)
        return std::nullopt;
    return EventColumn(*column);
}

// A list that only a lookup added has no name: the description does not define it.
TEventList TXf_EventOption::EventList(const std::string& name)
{
    // operator[] adds an empty list to the option when the name is unknown.
    const T2DimListObject& list = option_.Lists[name];
    TEventList view{list.Name, !list.Name.empty(), {}};
    view.Items.reserve(list.SelectItems.size());
    for (const T2DimListItem& item : list.SelectItems)
        view.Items.push_back({item.Text, item.Value, item.PostSelectStatements});
    return view;
}

std::optional<std::string> TXf_EventOption::EventRadioGroup(const std::string& name)
{
    // An unknown name adds an empty group here, and that group's empty name is what produces
    // nullopt.
    const TRadioGroupObject& group = option_.Groups[name];
    if (group.Name.empty())
        return std::nullopt;
    return group.PostSelectEventText;
}

std::string TXf_EventOption::ExpandEventVariables(const TEventColumn& column, const std::string& statement,
                                                  std::int32_t previousValue, std::int32_t newValue) const
{
    // The statement is copied because ExpandOptionVariables rewrites its text argument in place.
    std::string text = statement;
    TDynaExpr::ExpandOptionVariables(text, option_, Bit(column), previousValue, newValue);
    return text;
}

bool TXf_EventOption::EvalEventCondition(TDynaExpr& engine, const TEventColumn& column, const std::string& condition) const
{
    return engine.EvalCondition(option_, Bit(column), condition);
}
