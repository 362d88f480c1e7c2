#pragma once

#include <QHeaderView>
#include <QImage>

#include <vector>

// The header of the sound file list and of the sentence table, 24 high: each cell black with its
// caption centred in light grey, merged with a dark blue gradient, a grey line on its right. A
// column set to a minimum width is never narrower.
class TListHeader : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int Height = 24;

    explicit TListHeader(QWidget* parent);

    // Widens the column at once when it is narrower.
    void SetMinimumWidth(int column, int width);
    int MinimumWidth(int column) const;

    // One header cell as it is painted.
    QImage CellImage(QSize size, const QString& caption) const;

    QSize sizeHint() const override;

signals:
    // The header changed its size with its list.
    void Resized();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepMinimum(int column, int size);

    std::vector<int> minimumWidths_;
};
