#pragma once

#include "ui/CaptionedTableModel.h"

class TTwSection;
class TTwSectionTable;

// The sound file list's rows: row i is the table's section i, in table order.
class TSectionListModel : public TCaptionedTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 9;
    // The last column: the sound's source path.
    static constexpr int PathColumn = 8;
    // The section's encoding state and whether a sentence or option uses it, for the row's colour.
    static constexpr int StateRole = Qt::UserRole;
    static constexpr int UsedRole = Qt::UserRole + 1;

    explicit TSectionListModel(TTwSectionTable& sections, QObject* parent = nullptr);

    TTwSection* SectionAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TTwSectionTable& sections_;
};
