#pragma once

#include "ui/RowHeightDelegate.h"
#include "ui/TColor.h"

#include "audio/EncType.h"

// Draws the sound file list's rows 22 high, their text coloured by the entry's encoding state,
// its use and the row's selection; a path too long for its column loses its middle.
class TFileListDelegate : public TRowHeightDelegate {
    Q_OBJECT
public:
    static constexpr int RowHeight = 22;

    explicit TFileListDelegate(QObject* parent = nullptr) : TRowHeightDelegate(RowHeight, parent) {}

    // Raises "FileVTPaintText()" for a state that has no colour.
    static TColor TextColour(SectionState state, bool used, bool selected);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
