/*
 * Rebuilds the sound file list from the section table and stores the column widths of both lists
 * in the configuration profile. RefreshFileList checks for unused entries, resets the list model
 * and then applies the stored widths. Widths are saved as a comma-separated string under a key for
 * each list. They are read back while fittingColumns_ is set, so the header's resize handlers
 * neither refit nor save again during loading.
 */
#include "ui/MainForm.h"

#include "ui/ListSelection.h"
#include "ui/SectionListModel.h"
#include "ui/StoredValue.h"

#include "audio/TwSectionTable.h"
#include "core/Cfgprofile.h"

#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace {

bool AllDigits(const QString& piece)
{
    // An empty piece fails, and so does a sign or a space: "-3" and " 50" are passed over.
    return !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string TMainForm::ColumnWidthsKey(const QTreeView* tree) const
{
    return tree == FileVT ? "file_list.column_widths" : "group_list.column_widths";
}

void TMainForm::RefreshFileList()
{
    sections_.Check_UnusedSections();
    FileList->Reset();
    LoadColumnWidths(FileVT);
}

void TMainForm::RefreshFileListKeepingView()
{
    const auto sectionAt = [this](int row) { return FileList->SectionAt(row); };
    // The view is captured before the reset and restored on the rebuilt list by finding the same
    // entries again.
    const TListView<TTwSection> kept = KeepListView<TTwSection>(*FileVT, sectionAt);
    RefreshFileList();
    RestoreListView(*FileVT, kept, sectionAt);
}

void TMainForm::SaveColumnWidths(QTreeView* tree)
{
    QStringList widths;
    for (int column = 0; column < tree->header()->count(); ++column)
        widths << QString::number(tree->header()->sectionSize(column));
    CfgProfile[ColumnWidthsKey(tree)] = TVarItem(widths.join(',').toStdString());
    CfgProfile.SaveToFile();
}

void TMainForm::LoadColumnWidths(QTreeView* tree)
{
    const TVarItem* item = CfgProfile.Find(ColumnWidthsKey(tree));
    if (item == nullptr)
        return;
    // A single width reads as a number.
    const std::string value = item->Text.empty() && item->Number != 0 ? std::to_string(item->Number) : item->Text;
    const QStringList pieces = QString::fromStdString(value).split(',');
    // The earlier state is restored instead of being cleared, so a load started during a fit
    // leaves the fit's flag as it was.
    const bool wasFitting = fittingColumns_;
    fittingColumns_ = true;
    // Pieces beyond the header's column count are ignored, and missing ones leave their columns as
    // they are.
    for (int column = 0; column < std::min<int>(pieces.size(), tree->header()->count()); ++column) {
        if (AllDigits(pieces[column]))
            tree->header()->resizeSection(column, pieces[column].toInt());
    }
    fittingColumns_ = wasFitting;
}
