/*
 * Shows the help page of the command table for the chip named by ShortCode in an embedded help
 * browser, and keeps the window's geometry in the profile. FormShow restores the geometry, sets
 * the translated title and picks a page. It tries the message book's file name for the chip, then
 * that name with ".mht", then the fallback page. done stores the geometry and writes the profile
 * whichever way the dialog closes.
 */
#include "ui/CmdTableForm.h"

#include "ui/Guard.h"
#include "ui/HelpBrowser.h"

#include "core/Cfgprofile.h"
#include "core/Msgbook.h"

#include <QVBoxLayout>

namespace {

constexpr const char* GeometryPrefix = "cmdtab.win.";
constexpr const char* NoCmdTable = "NoCmdTable.htm";

std::string WithExtension(const std::string& path, const std::string& extension)
{
    // A dot counts as an extension only after the last slash, so "Help/a.htm" becomes "Help/a.mht"
    // while "Help.d/page" gets ".mht" appended.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

} // namespace

TCmdTableForm::TCmdTableForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("Command Table");
    resize(521, 538);
    WebBrowser = new THelpBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser);
}

void TCmdTableForm::FormShow()
{
    RestoreGeometry(*this, CfgProfile, GeometryPrefix);
    setWindowTitle(BookText("ui.cmdtablewin", "Command Table"));
    const std::string name = MsgText("file.cmdtable." + ShortCode, NoCmdTable);
    std::string path = ProgramPath("Help/" + name);
    if (!ProgramFileExists(path))
        path = WithExtension(path, ".mht");
    if (!ProgramFileExists(path))
        path = ProgramPath(std::string("Help/") + NoCmdTable);
    WebBrowser->Navigate(path);
}

void TCmdTableForm::FormClose()
{
    SaveGeometry(*this, CfgProfile, GeometryPrefix);
    CfgProfile.SaveToFile();
}

void TCmdTableForm::done(int result)
{
    // Guarded shows a failing save in the error box, and the dialog still closes.
    Guarded([this] { FormClose(); });
    TTwDialog::done(result);
}
