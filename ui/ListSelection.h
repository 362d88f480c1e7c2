#pragma once

#include <QAbstractItemView>
#include <QItemSelection>

#include <algorithm>
#include <vector>

// The items of a flat list's selected rows, in list order; itemAt(row) gives a row's item or null.
template <typename Item, typename ItemAt>
std::vector<Item*> SelectedItems(const QAbstractItemView& view, ItemAt itemAt)
{
    std::vector<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<Item*> items;
    for (const int row : rows) {
        if (Item* item = itemAt(row))
            items.push_back(item);
    }
    return items;
}

// Selects the whole rows whose item is one of the given ones.
template <typename Item, typename ItemAt>
void SelectItems(QAbstractItemView& view, const std::vector<Item*>& items, ItemAt itemAt,
                 QItemSelectionModel::SelectionFlags mode)
{
    const QAbstractItemModel& model = *view.model();
    const int lastColumn = model.columnCount() - 1;
    QItemSelection selection;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (std::find(items.begin(), items.end(), itemAt(row)) != items.end())
            selection.select(model.index(row, 0), model.index(row, lastColumn));
    }
    view.selectionModel()->select(selection, mode | QItemSelectionModel::Rows);
}
