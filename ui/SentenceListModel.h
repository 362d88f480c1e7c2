#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class TTwGroup;
class TTwTrigger;
class TTwTriggerTable;

// The sentence table's rows: row i is sentence i of the last trigger, numbered from 0 in
// decimal or as "0x%02X", with the text rebuilt from its steps.
class TSentenceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 2;

    explicit TSentenceListModel(TTwTriggerTable& triggers, QObject* parent = nullptr);

    // Rebuilds every row from the trigger table.
    void Reset();
    // None outside the rows.
    TTwGroup* SentenceAt(int row) const;
    void SetHexNumbers(bool hex);
    bool HexNumbers() const { return hex_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    TTwTrigger* Trigger() const;
    QString NumberText(int row) const;

    TTwTriggerTable& triggers_;
    QStringList captions_{"No.", "Sentence"};
    bool hex_ = false;
};
