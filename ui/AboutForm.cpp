/*
 * Builds the About dialog. The constructor puts a logo label spanning four rows beside the bold
 * name and the coloured version and build-stamp labels. FormCreate sets the logo only when its
 * file exists. FormShow refills the version from the program file, the build stamp and the note
 * each time the box is shown.
 */
#include "ui/AboutForm.h"

#include "ui/TColor.h"

#include "core/Fileversion.h"
#include "core/Global.h"
#include "platform/ProgramFolder.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* LogoPath = "SYS/logo.bmp";

// Only the WindowText palette entry changes, so the text takes the colour and the background does
// not.
QLabel* ColouredLabel(QWidget* parent, TColor colour)
{
    auto* label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fromTColor(colour));
    label->setPalette(palette);
    return label;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("About Tonewright");
    setMinimumWidth(514);
    Label1 = new QLabel("Tonewright", this);
    QFont font = Label1->font();
    font.setBold(true);
    font.setPointSize(16);
    Label1->setFont(font);
    bmpLogo = new QLabel(this);
    txVersion = ColouredLabel(this, clBlue);
    txBuildDate = ColouredLabel(this, clPurple);
    txNote = new QLabel(this);
    txNote->setWordWrap(true);
    auto* grid = new QGridLayout;
    // The logo takes rows 0 to 3 of column 0; column 1 stretches, so any extra width goes to the
    // text.
    grid->addWidget(bmpLogo, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(txVersion, 1, 1);
    grid->addWidget(txBuildDate, 2, 1);
    grid->addWidget(txNote, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(16);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow(false));
    NoAutoDefaultButtons();
}

void TAboutForm::FormCreate()
{
    const std::string path = ProgramPath(LogoPath);
    // With no file the label stays empty and keeps no space for a picture.
    if (ProgramFileExists(path))
        bmpLogo->setPixmap(QPixmap(LocalPath(path)));
}

void TAboutForm::FormShow()
{
    txVersion->setText(QStr(GetFileVersionText(platform::ProgramPath().string())));
    // The leading blank separates the stamp from the label's edge.
    txBuildDate->setText(QStr(" " + BuildStamp + " built"));
    txNote->setText(BookText("about.note", "Builds the serial-flash image of the N2 and N6 voice-playback chips."));
}
