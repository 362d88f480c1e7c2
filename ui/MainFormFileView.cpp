// The sound file list's view: row colours, the painted headers of both lists, column fitting
// and sorting by a header click.

#include "ui/MainForm.h"

#include "ui/FileListDelegate.h"
#include "ui/Guard.h"
#include "ui/ListHeader.h"
#include "ui/SectionListModel.h"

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
constexpr int kSentenceAutoSizeColumn = 1;
// The sound file list's columns before any fitting: the captions' minimums widen all but the path
// column, which at the design size keeps its head in sight.
constexpr int kFileColumnWidths[] = {38, 64, 40, 34, 10, 50, 50, 65, 166};
// The sort key of each column of the sound file list; none for the columns that do not sort.
constexpr const char* kSortKeys[] = {nullptr,    "filename",  "type", "sample rate", "duration",
                                     "codec",    nullptr,     "play rate", "path"};

// Each column at least as wide as its caption, the text margin and the spare.
void SetCaptionMinimums(TListHeader& header, const QFontMetrics& metrics)
{
    for (int column = 0; column < header.count(); ++column) {
        const QString caption = header.model()->headerData(column, Qt::Horizontal).toString();
        header.SetMinimumWidth(column, metrics.horizontalAdvance(caption) + kTextMargin + kCaptionSpare);
    }
}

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
    const int autoSize = tree == FileVT ? TSectionListModel::PathColumn : kSentenceAutoSizeColumn;
    if (!isVisible() || fittingColumns_ || header == nullptr || header->count() <= autoSize)
        return;
    fittingColumns_ = true;
    SetCaptionMinimums(*header, QFontMetrics(tree->font()));
    const int others = header->length() - header->sectionSize(autoSize);
    header->resizeSection(autoSize, std::max(header->MinimumWidth(autoSize), tree->viewport()->width() - others));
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
