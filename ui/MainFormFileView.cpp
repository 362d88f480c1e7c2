// The sound file list's view: row colours, the painted headers of both lists, column fitting
// and sorting by a header click.

#include "ui/MainForm.h"

#include "ui/FileListDelegate.h"
#include "ui/Guard.h"
#include "ui/ListHeader.h"

#include "audio/TwSectionTable.h"
#include "core/Cfgprofile.h"

#include <QFontMetrics>
#include <QTreeView>

#include <algorithm>
#include <iterator>

namespace {

// The caption's room beside its text.
constexpr int kTextMargin = 4;
constexpr int kCaptionSpare = 16;
constexpr int kFileAutoSizeColumn = 8;
constexpr int kSentenceAutoSizeColumn = 1;
// The sound file list's columns as designed, before any fitting.
constexpr int kFileColumnWidths[] = {38, 100, 50, 34, 10, 65, 50, 65, 166};
// The sort key of each column of the sound file list; none for the columns that do not sort.
constexpr const char* kSortKeys[] = {nullptr,    "filename",  "type", "sample rate", "duration",
                                     "codec",    nullptr,     "play rate", "path"};

} // namespace

void TMainForm::BuildFileListView()
{
    for (QTreeView* tree : {FileVT, GroupVT}) {
        auto* header = new TListHeader(tree);
        tree->setHeader(header);
        connect(header, &TListHeader::Resized, this, [this, tree] { Guarded([this, tree] { AutoColumnWidth(tree); }); });
        connect(header, &QHeaderView::sectionResized, this, [this, tree] {
            if (CfgProfile.Loaded && !fittingColumns_)
                Guarded([this, tree] { AutoColumnWidth(tree); });
        });
    }
    for (int column = 0; column < static_cast<int>(std::size(kFileColumnWidths)); ++column)
        FileVT->header()->resizeSection(column, kFileColumnWidths[column]);
    FileVT->header()->setSectionsClickable(true);
    connect(FileVT->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Guarded([this, column] { FileVTHeaderClick(column); }); });
    FileVT->setItemDelegate(new TFileListDelegate(FileVT));
}

void TMainForm::AutoColumnWidth(QTreeView* tree)
{
    auto* header = qobject_cast<TListHeader*>(tree->header());
    const int autoSize = tree == FileVT ? kFileAutoSizeColumn : kSentenceAutoSizeColumn;
    if (!isVisible() || fittingColumns_ || header == nullptr || header->count() <= autoSize)
        return;
    fittingColumns_ = true;
    const QFontMetrics metrics(tree->font());
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        header->SetMinimumWidth(column, metrics.horizontalAdvance(caption) + kTextMargin + kCaptionSpare);
        total += header->sectionSize(column);
    }
    header->resizeSection(autoSize, std::max(header->MinimumWidth(autoSize),
                                             header->sectionSize(autoSize) + tree->viewport()->width() - total));
    fittingColumns_ = false;
    SaveColumnWidths(tree);
}

void TMainForm::FileVTHeaderClick(int column)
{
    if (column < 0 || column >= static_cast<int>(std::size(kSortKeys)) || kSortKeys[column] == nullptr)
        return;
    sortDescending_[column] = !sortDescending_[column];
    sections_.SortBy(kSortKeys[column], sortDescending_[column] ? "descending" : "ascending");
    RefreshFileList();
}
