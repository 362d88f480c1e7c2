#pragma once

#include "ui/CaptionedTableModel.h"

class TTwGroup;
class TTwTrigger;
class TTwTriggerTable;

// The sentence table's rows: row i is sentence i of the last trigger, numbered from 0 in
// decimal or as "0x%02X", with the text rebuilt from its steps.
class TSentenceListModel : public TCaptionedTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 2;

    explicit TSentenceListModel(TTwTriggerTable& triggers, QObject* parent = nullptr);

    // None outside the rows.
    TTwGroup* SentenceAt(int row) const;
    void SetHexNumbers(bool hex);
    bool HexNumbers() const { return hex_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TTwTrigger* Trigger() const;
    QString NumberText(int row) const;

    TTwTriggerTable& triggers_;
    bool hex_ = false;
};
