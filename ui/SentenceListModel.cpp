/*
 * Serves the sentence table from the last trigger of the trigger table, which is fetched again on
 * every call, so the rows follow whatever trigger is last at that moment. rowCount and data both
 * go through SentenceAt, which gives none when there is no trigger. SetHexNumbers only changes how
 * the number column is spelt.
 */
#include "ui/SentenceListModel.h"

#include "ui/TwDialog.h"

#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/Twtriggertable.h"

TSentenceListModel::TSentenceListModel(TTwTriggerTable& triggers, QObject* parent)
    : TCaptionedTableModel({"No.", "Sentence"}, parent), triggers_(triggers)
{
}

TTwTrigger* TSentenceListModel::Trigger() const
{
    return triggers_.GetLastTrigger();
}

TTwGroup* TSentenceListModel::SentenceAt(int row) const
{
    const TTwTrigger* trigger = Trigger();
    return trigger == nullptr ? nullptr : trigger->GetGroup(row);
}

void TSentenceListModel::SetHexNumbers(bool hex)
{
    hex_ = hex;
    // Only column 0 is repainted, since the sentence text does not depend on the number spelling;
    // with no rows, index(-1, 0) would be invalid, hence the check.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

QString TSentenceListModel::NumberText(int row) const
{
    if (!hex_)
        return QString::number(row);
    // Row 10 becomes "0x0A"; rows past 255 get more digits, as %02X only sets a minimum width.
    return QString::asprintf("0x%02X", static_cast<unsigned>(row));
}

int TSentenceListModel::rowCount(const QModelIndex& parent) const
{
    const TTwTrigger* trigger = Trigger();
    return parent.isValid() || trigger == nullptr ? 0 : trigger->Count();
}

QVariant TSentenceListModel::data(const QModelIndex& index, int role) const
{
    const TTwGroup* sentence = SentenceAt(index.row());
    if (sentence == nullptr)
        return {};
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? NumberText(index.row()) : QStr(sentence->GetStepsText());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((index.column() == 0 ? Qt::AlignCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}
