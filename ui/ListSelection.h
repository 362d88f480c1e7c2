#pragma once

#include <QAbstractItemView>
#include <QItemSelection>
#include <QScrollBar>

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

// What the user sees of a flat list: the items of the selected rows, the current row's item and
// the scroll position.
template <typename Item>
struct TListView {
    std::vector<Item*> selected;
    Item* current = nullptr;
    int vertical = 0;
    int horizontal = 0;
};

template <typename Item, typename ItemAt>
TListView<Item> KeepListView(const QAbstractItemView& view, ItemAt itemAt)
{
    const QModelIndex current = view.currentIndex();
    return {SelectedItems<Item>(view, itemAt), current.isValid() ? itemAt(current.row()) : nullptr,
            view.verticalScrollBar()->value(), view.horizontalScrollBar()->value()};
}

// Gives the list back what the user saw, after its model was reset; items that are gone drop out.
template <typename Item, typename ItemAt>
void RestoreListView(QAbstractItemView& view, const TListView<Item>& kept, ItemAt itemAt)
{
    SelectItems(view, kept.selected, itemAt, QItemSelectionModel::ClearAndSelect);
    const QAbstractItemModel& model = *view.model();
    for (int row = 0; kept.current != nullptr && row < model.rowCount(); ++row) {
        if (itemAt(row) == kept.current) {
            view.selectionModel()->setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
            break;
        }
    }
    view.verticalScrollBar()->setValue(kept.vertical);
    view.horizontalScrollBar()->setValue(kept.horizontal);
}
