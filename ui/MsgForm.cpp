/*
 * Builds a warning dialog that shows a red message above a diagram panel. On show it looks for the
 * bitmap named by DiagramName under the program's sys/diagram folder. When the bitmap loads, the
 * panel paints it at its top-left and the dialog grows to fit it; otherwise the panel paints a red
 * file-not-found text on white. The panel holds either a picture or a text, and each setter clears
 * the other.
 */
#include "ui/MsgForm.h"

#include "ui/TColor.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The missing-file text area starts here and runs to the panel's right and bottom edges.
constexpr QPoint MissingTextAt(10, 10);
constexpr int MessageHeight = 28;
} // namespace

void TDiagramPanel::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    missing_.clear();
    update();
}

void TDiagramPanel::SetMissingText(const QString& text)
{
    picture_ = QPixmap();
    missing_ = text;
    update();
}

void TDiagramPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fromTColor(clWhite));
    if (!picture_.isNull()) {
        painter.drawPixmap(0, 0, picture_);
        return;
    }
    painter.setPen(fromTColor(clRed));
    const QRect area(MissingTextAt, size() - QSize(MissingTextAt.x(), MissingTextAt.y()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, missing_);
}

TMsgForm::TMsgForm(QWidget* parent) : TTwDialog(parent)
{
    // A customized frame with only the title hint leaves out the title-bar buttons, so the dialog
    // closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Warning !");
    txMsg = new QLabel(this);
    txMsg->setMinimumHeight(MessageHeight);
    QFont font = txMsg->font();
    font.setPointSize(12);
    txMsg->setFont(font);
    QPalette palette = txMsg->palette();
    palette.setColor(QPalette::WindowText, fromTColor(clRed));
    txMsg->setPalette(palette);
    Panel_Image = new TDiagramPanel(this);
    Panel_Image->setMinimumSize(200, 100);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(txMsg);
    layout->addWidget(Panel_Image, 1);
    layout->addWidget(line);
    layout->addLayout(ButtonRow(false));
    NoAutoDefaultButtons();
    resize(619, 364);
}

void TMsgForm::FormShow()
{
    const std::string path = ProgramPath("sys/diagram/" + DiagramName + ".bmp");
    const QPixmap picture = ProgramFileExists(path) ? QPixmap(LocalPath(path)) : QPixmap();
    // A missing file and an unreadable one both end here, and the dialog keeps its current size.
    if (picture.isNull()) {
        Panel_Image->SetMissingText(FileNotFoundText(path));
        return;
    }
    // Activating the layout first makes the panel's size current before the margins are measured.
    layout()->activate();
    // Everything in the dialog beyond the panel. For example, a 619x364 dialog with a 600x250
    // panel gives 19x114, so an 800x400 picture resizes the dialog to 819x514.
    const QSize margins = size() - Panel_Image->size();
    Panel_Image->setMinimumSize(picture.size());
    Panel_Image->SetPicture(picture);
    resize(picture.size() + margins);
}
