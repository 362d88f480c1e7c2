/*
 * A table model that holds only column captions. The column count is the caption count, and
 * horizontal headers show the captions and let them be renamed. Reset tells views to reload
 * everything.
 */
#include "ui/CaptionedTableModel.h"

TCaptionedTableModel::TCaptionedTableModel(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions))
{
}

void TCaptionedTableModel::Reset()
{
    beginResetModel();
    endResetModel();
}

int TCaptionedTableModel::columnCount(const QModelIndex& parent) const
{
    // A child index has no columns, as in any flat table.
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

bool TCaptionedTableModel::IsColumn(int section, Qt::Orientation orientation) const
{
    // Vertical headers and out-of-range sections get no caption.
    return orientation == Qt::Horizontal && section >= 0 && section < captions_.size();
}

QVariant TCaptionedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!IsColumn(section, orientation) || role != Qt::DisplayRole)
        return {};
    return captions_[section];
}

bool TCaptionedTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (!IsColumn(section, orientation) || role != Qt::EditRole)
        return false;
    captions_[section] = value.toString();
    // Tells views to redraw just this one header section.
    emit headerDataChanged(orientation, section, section);
    return true;
}
