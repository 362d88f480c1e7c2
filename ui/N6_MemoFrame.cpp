/*
 * Shows one help browser that displays plain text, an .rtf file read into its document, or any
 * other page through Navigate. HideMemo hides the browser, and every Show call makes it visible
 * again.
 */
#include "ui/N6_MemoFrame.h"

#include "ui/HelpBrowser.h"
#include "ui/RtfReader.h"
#include "ui/TColor.h"
#include "ui/TwDialog.h"

#include <QFile>
#include <QVBoxLayout>

TN6_MemoFrame::TN6_MemoFrame(QWidget* parent) : QWidget(parent)
{
    resize(585, 388);
    Memo = new THelpBrowser(this);
    Memo->setPalette(InfoPalette(Memo->palette(), clBlack));
    QFont font = Memo->font();
    font.setPixelSize(16);
    Memo->setFont(font);
    Memo->setPlainText("Memo");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 4, 6);
    layout->addWidget(Memo);
}

void TN6_MemoFrame::ShowText(const std::string& text)
{
    Memo->setPlainText(QStr(text));
    Memo->show();
}

void TN6_MemoFrame::ShowPage(const std::string& path)
{
    Memo->show();
    // Any path not ending in .rtf, or an .rtf path that ProgramFileExists rejects, goes to
    // Navigate unchanged.
    if (!QStr(path).endsWith(".rtf", Qt::CaseInsensitive) || !ProgramFileExists(path)) {
        Memo->Navigate(path);
        return;
    }
    QFile file(LocalPath(path));
    // An .rtf file that cannot be opened also falls back to Navigate.
    if (!file.open(QIODevice::ReadOnly)) {
        Memo->Navigate(path);
        return;
    }
    // The old content is removed before ReadRtf writes into the browser's document.
    Memo->clear();
    ReadRtf(file.readAll().toStdString(), *Memo->document());
}

void TN6_MemoFrame::HideMemo()
{
    Memo->hide();
}
