/*
 * Builds the picture dialog and closes it when a mouse button is released over the picture, while
 * Escape is switched off. InitTexts later replaces the fixed caption with the book's text.
 */
#include "ui/UnderConstructionForm.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
constexpr const char* PicturePath = "SYS/logo.bmp";
}

TUnderConstructionForm::TUnderConstructionForm(QWidget* parent) : TTwDialog(parent)
{
    SetEscapeCloses(false);
    setWindowTitle("Under Construction !");
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(240, 120);
    // Sends the label's events to eventFilter below, which closes the window on a release.
    Image1->installEventFilter(this);
    const std::string path = ProgramPath(PicturePath);
    // Without the file the label stays empty but keeps its 240 by 120 minimum.
    if (ProgramFileExists(path))
        Image1->setPixmap(QPixmap(LocalPath(path)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
}

void TUnderConstructionForm::InitTexts()
{
    setWindowTitle(BookText("under_construct", "Under Construction !"));
}

bool TUnderConstructionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        close();
        return true;
    }
    return TTwDialog::eventFilter(watched, event);
}
