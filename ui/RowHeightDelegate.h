#pragma once

#include <QStyledItemDelegate>

// Gives every row of its view one height, whatever the font, the language and the style.
class TRowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TRowHeightDelegate(int rowHeight, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight_;
};
