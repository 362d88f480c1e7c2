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
#include <functional>
#include <iterator>
#include <vector>

namespace {

// The caption's room beside its text.
constexpr int kTextMargin = 4;
constexpr int kCaptionSpare = 16;
constexpr int kSentenceAutoSizeColumn = 1;
// The sound file list's columns as designed, before any fitting.
constexpr int kFileColumnWidths[] = {38, 100, 50, 34, 10, 65, 50, 65, 166};
// The sort key of each column of the sound file list; none for the columns that do not sort.
constexpr const char* kSortKeys[] = {nullptr,    "filename",  "type", "sample rate", "duration",
                                     "codec",    nullptr,     "play rate", "path"};

// Each column at least as wide as its caption and the margin, and the spare beside it while the
// list is wide enough to give every column its spare.
void SetCaptionMinimums(TListHeader& header, const QFontMetrics& metrics, int available)
{
    std::vector<int> captions;
    int total = 0;
    for (int column = 0; column < header.count(); ++column) {
        const QString caption = header.model()->headerData(column, Qt::Horizontal).toString();
        captions.push_back(metrics.horizontalAdvance(caption) + kTextMargin);
        total += captions.back();
    }
    const int spare = std::clamp((available - total) / header.count(), 0, kCaptionSpare);
    for (int column = 0; column < header.count(); ++column)
        header.SetMinimumWidth(column, captions[column] + spare);
}

int Sum(const QHeaderView& header, const std::function<int(int)>& width)
{
    int sum = 0;
    for (int column = 0; column < header.count(); ++column)
        sum += width(column);
    return sum;
}

// Widens (sign 1) or narrows (sign -1) the columns other than the auto-size one by amount in all,
// at most room(column) each, half the largest room at a time so that the rooms even out.
void Spread(QHeaderView& header, int autoSize, int amount, int sign, const std::function<int(int)>& room)
{
    while (amount > 0) {
        int most = autoSize == 0 ? 1 : 0;
        for (int column = most + 1; column < header.count(); ++column)
            most = column != autoSize && room(column) > room(most) ? column : most;
        const int step = std::min(amount, room(most) - room(most) / 2);
        if (step <= 0)
            return;
        header.resizeSection(most, header.sectionSize(most) + sign * step);
        amount -= step;
    }
}

// The auto-size column takes the width the others leave. While that is less than its minimum the
// others give way down to theirs, so that every column is in sight, if the list has room for all
// the minimums; a narrower list scrolls. As the list widens they get back to the widths they had
// (wanted, 0 for none).
void FitAutoSizeColumn(TListHeader& header, int autoSize, int available, std::vector<int>& wanted)
{
    wanted.resize(header.count(), 0);
    const auto others = [&] {
        return Sum(header, [&](int column) { return column == autoSize ? 0 : header.sectionSize(column); });
    };
    const int room = available - others() - header.MinimumWidth(autoSize);
    if (room > 0) {
        Spread(header, autoSize, room, 1, [&](int column) { return wanted[column] - header.sectionSize(column); });
    } else if (Sum(header, [&](int column) { return header.MinimumWidth(column); }) <= available) {
        for (int column = 0; column < header.count(); ++column)
            wanted[column] = std::max(wanted[column], header.sectionSize(column));
        Spread(header, autoSize, -room, -1,
               [&](int column) { return header.sectionSize(column) - header.MinimumWidth(column); });
    }
    for (int column = 0; column < header.count(); ++column)
        wanted[column] = header.sectionSize(column) < wanted[column] ? wanted[column] : 0;
    header.resizeSection(autoSize, std::max(header.MinimumWidth(autoSize), available - others()));
}

} // namespace

void TMainForm::BuildFileListView()
{
    for (QTreeView* tree : {FileVT, GroupVT}) {
        auto* header = new TListHeader(tree);
        tree->setHeader(header);
        connect(header, &TListHeader::Resized, this, [this, tree] { Guarded([this, tree] { AutoColumnWidth(tree); }); });
        connect(header, &QHeaderView::sectionResized, this, [this, tree] {
            if (!CfgProfile.Loaded || fittingColumns_)
                return;
            // The user's widths replace those the columns had before they gave way.
            wantedWidths_.erase(tree);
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
    const int available = tree->viewport()->width();
    SetCaptionMinimums(*header, QFontMetrics(tree->font()), available);
    FitAutoSizeColumn(*header, autoSize, available, wantedWidths_[tree]);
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
