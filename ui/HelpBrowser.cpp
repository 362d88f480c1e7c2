/*
 * Displays help pages in a text browser. Plain pages load by URL, while ".mht" pages are unpacked
 * into page_ and served to the browser through loadResource. A missing or unreadable page shows a
 * red not-found text instead. Navigate resets page_ first, so the resources of an earlier archive
 * are not served for a new page.
 */
#include "ui/HelpBrowser.h"

#include "ui/TColor.h"
#include "ui/TwDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setOpenExternalLinks(false);
}

void THelpBrowser::Navigate(const std::string& path)
{
    path_ = path;
    missing_ = false;
    page_ = TMhtmlPage();
    const QString local = LocalPath(path);
    if (!ProgramFileExists(path)) {
        ShowMissing();
        return;
    }
    if (!local.endsWith(".mht", Qt::CaseInsensitive)) {
        setSource(QUrl::fromLocalFile(local));
        return;
    }
    QFile file(local);
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !page_.Unpack(file.readAll(), error)) {
        ShowMissing();
        return;
    }
    // Resources that are not in the archive resolve next to the .mht file.
    setSearchPaths({QFileInfo(local).absolutePath()});
    setHtml(page_.Html);
}

void THelpBrowser::ShowMissing()
{
    missing_ = true;
    clear();
    setTextColor(fromTColor(clRed));
    insertPlainText(FileNotFoundText(path_));
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    if (const QByteArray* bytes = page_.Resource(name.toString()))
        return *bytes;
    return QTextBrowser::loadResource(type, name);
}
