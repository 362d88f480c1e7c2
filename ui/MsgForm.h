#pragma once

#include "ui/TwDialog.h"

#include <QPixmap>

class QLabel;

// The picture area of the warning window: the diagram, or a red "file not found" text.
class TDiagramPanel : public QWidget {
public:
    using QWidget::QWidget;

    void SetPicture(const QPixmap& picture);
    void SetMissingText(const QString& text);
    const QString& MissingText() const { return missing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QString missing_;
};

// A warning with a diagram picture, filled and shown by the option pages.
class TMsgForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TMsgForm(QWidget* parent = nullptr);

    // The picture "sys\diagram\" + DiagramName + ".bmp" below the program folder.
    std::string DiagramName;
    QLabel* txMsg;
    TDiagramPanel* Panel_Image;

protected:
    void FormShow() override;
};
