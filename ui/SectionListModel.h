#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class TTwSection;
class TTwSectionTable;

// The sound file list's rows: row i is the table's section i, in table order.
class TSectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 9;
    // The section's encoding state and whether a sentence or option uses it, for the row's colour.
    static constexpr int StateRole = Qt::UserRole;
    static constexpr int UsedRole = Qt::UserRole + 1;

    explicit TSectionListModel(TTwSectionTable& sections, QObject* parent = nullptr);

    // Rebuilds every row from the table.
    void Reset();
    TTwSection* SectionAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    TTwSectionTable& sections_;
    QStringList captions_;
};
