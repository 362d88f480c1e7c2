/*
 * Presents the section table as a nine-column table model. Each cell's text is computed on demand
 * from the section at that row, so every repaint shows the table's current values. Two extra roles
 * expose each section's State and Used flags for colouring.
 */
#include "ui/SectionListModel.h"

#include "ui/TwDialog.h"

#include "audio/TwSectionTable.h"

namespace {

const QStringList kCaptions = {"Index", "Filename", "Type", "Sample Rate", "Duration", "Codec", "Bit Rate", "Play Rate", "Path"};
// One alignment per column, in the same order as kCaptions.
constexpr Qt::Alignment kAlignments[TSectionListModel::ColumnCount] = {
    Qt::AlignCenter, Qt::AlignLeft,  Qt::AlignCenter, Qt::AlignRight, Qt::AlignRight,
    Qt::AlignCenter, Qt::AlignRight, Qt::AlignRight,  Qt::AlignLeft};

std::string CodecText(const TTwSection& section)
{
    // SBC appends the compression rate after ".CR"; MP3 appends whole kilobits per second, so a
    // BitRate of 128000 shows ".128kbps".
    if (section.Model == enc::SBC)
        return section.GetModelStr() + ".CR" + std::to_string(section.GetCompressionRate());
    if (section.Model == enc::MP3)
        return section.GetModelStr() + "." + std::to_string(section.BitRate / 1000) + "kbps";
    return section.GetModelStr();
}

std::string CellText(const TTwSection& section, int row, int column)
{
    switch (column) {
    // The index column shows the zero-based row number.
    case 0: return std::to_string(row);
    case 1: return section.FileName.Get();
    case 2: return section.Ext.Get();
    case 3: return section.GetSampleRateText();
    case 4: return section.GetDurationText();
    case 5: return CodecText(section);
    case 6: return section.GetBitRateText();
    case 7: return section.GetPlayRateText();
    default: return section.SourcePath.Get();
    }
}

} // namespace

TSectionListModel::TSectionListModel(TTwSectionTable& sections, QObject* parent)
    : TCaptionedTableModel(kCaptions, parent), sections_(sections)
{
}

TTwSection* TSectionListModel::SectionAt(int row) const
{
    return sections_.GetSection(row);
}

int TSectionListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat list, so an item never has children.
    return parent.isValid() ? 0 : sections_.SectionCount();
}

QVariant TSectionListModel::data(const QModelIndex& index, int role) const
{
    const TTwSection* section = SectionAt(index.row());
    // A row with no section shows nothing in any role.
    if (section == nullptr)
        return {};
    if (role == Qt::DisplayRole)
        return QStr(CellText(*section, index.row(), index.column()));
    // Every column is also centred vertically.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kAlignments[index.column()] | Qt::AlignVCenter);
    // State and Used are atomics read with load.
    if (role == StateRole)
        return section->State.load();
    if (role == UsedRole)
        return section->Used.load();
    return {};
}
