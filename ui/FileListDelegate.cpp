/*
 * Picks each file row's text colour from the model's state and use roles and elides long paths in
 * the middle. The colour is set as both normal and highlighted text. Each pair holds the
 * unselected colour first and the selected one second. An unknown state throws, and paint then
 * keeps the style's colours.
 */
#include "ui/FileListDelegate.h"

#include "ui/SectionListModel.h"

#include "platform/Error.h"

namespace {

constexpr const char* kNoStateColour = "FileVTPaintText()";

// (not selected, selected)
constexpr TColor kPending[] = {clTeal, 13172680};
constexpr TColor kFailed[] = {clRed, 13158655};
constexpr TColor kUsed[] = {clBlack, clWhite};
constexpr TColor kUnused[] = {clGray, 13158600};

const TColor* ColoursOf(SectionState state, bool used)
{
    switch (state) {
    case sectionstate::Pending:
    case 2: return kPending;
    case sectionstate::Failed: return kFailed;
    // Only an encoded entry depends on use: black when used, grey when not.
    case sectionstate::Encoded: return used ? kUsed : kUnused;
    default: throw tw::Error(kNoStateColour);
    }
}

} // namespace

TColor TFileListDelegate::TextColour(SectionState state, bool used, bool selected)
{
    // For example, a failed entry on a selected row gets kFailed[1].
    return ColoursOf(state, used)[selected ? 1 : 0];
}

void TFileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row(option);
    // A row without a colour keeps the style's: painting never raises into the event loop.
    try {
        const QColor colour = fromTColor(TextColour(index.data(TSectionListModel::StateRole).toInt(),
                                                    index.data(TSectionListModel::UsedRole).toBool(),
                                                    option.state.testFlag(QStyle::State_Selected)));
        row.palette.setColor(QPalette::Text, colour);
        // HighlightedText is set too, so a selected row keeps its state colour instead of the
        // style's.
        row.palette.setColor(QPalette::HighlightedText, colour);
    } catch (const tw::Error&) {
    }
    TRowHeightDelegate::paint(painter, row, index);
}

void TFileListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    TRowHeightDelegate::initStyleOption(option, index);
    // The folder's start and the file's name both stay in sight.
    if (index.column() == TSectionListModel::PathColumn)
        option->textElideMode = Qt::ElideMiddle;
}
