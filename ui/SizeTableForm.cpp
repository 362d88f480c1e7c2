/*
 * Builds a help browser above an OK-only button row, and at each show points it at the size-table
 * page for the language read from the global settings.
 */
#include "ui/SizeTableForm.h"

#include "ui/HelpBrowser.h"

#include "core/Global.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSizeTableForm::TSizeTableForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("Flash Size Table");
    resize(1093, 395);
    WebBrowser = new THelpBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser, 1);
    layout->addLayout(ButtonRow(false));
    NoAutoDefaultButtons();
}

void TSizeTableForm::FormShow()
{
    // Read at every show, so a language changed since the last show takes effect.
    WebBrowser->Navigate(ProgramPath("Help/size_table_" + AppGlobal().ReadLanguage() + ".mht"));
}
