/*
 * Keeps one installed services object in a file-level pointer, which UiServices hands out and
 * SetUiServices swaps. It also converts the program's pipe-separated filter text into the form Qt
 * expects.
 */
#include "ui/UiServices.h"

#include "core/Global.h"

#include <stdexcept>

namespace {
IUiServices* installed = nullptr;
}

IUiServices& UiServices()
{
    if (!installed)
        throw std::logic_error("UiServices() none installed !");
    return *installed;
}

IUiServices* SetUiServices(IUiServices* services)
{
    IUiServices* old = installed;
    installed = services;
    return old;
}

void InstallCoreErrorBox()
{
    // The services are looked up at each call, so whatever services are installed at that time are
    // used; the second argument is ignored.
    SetErrorBoxHandler([](const std::string& text, const std::string&) { UiServices().ShowError(QString::fromStdString(text)); });
}

QString QtFileFilter(const QString& filter)
{
    const QStringList pieces = filter.split('|');
    QStringList entries;
    // Pieces are read two at a time, and a trailing caption with no patterns is dropped; for
    // example "A|*.a;*.b" gives "A (*.a *.b)".
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString patterns = pieces[i + 1];
        patterns.replace(';', ' ');
        entries << pieces[i] + " (" + patterns + ")";
    }
    return entries.join(";;");
}
