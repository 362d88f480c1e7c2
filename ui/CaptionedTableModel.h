#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table model whose column captions are set from outside (the language switch), one per column.
class TCaptionedTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TCaptionedTableModel(QStringList captions, QObject* parent);

    // Every row rebuilt from the data behind the model.
    void Reset();

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    bool IsColumn(int section, Qt::Orientation orientation) const;

    QStringList captions_;
};
