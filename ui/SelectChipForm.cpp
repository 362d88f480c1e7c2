/*
 * Lists the chip body names read from the body list file and returns the trimmed raw name of the
 * chosen row. FormCreate fills names_ and the list widget in the same order; InitTexts then
 * translates each shown item using its raw name. GetChipName maps the current row back through
 * names_, so it depends on that shared order.
 */
#include "ui/SelectChipForm.h"

#include "ui/UiServices.h"

#include "core/Msgbook.h"
#include "core/TextLines.h"
#include "core/Xmlfile.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr const char* BodyListPath = "Sys/xml/BodyList.exm";
constexpr int ItemHeight = 19;
}

TSelectChipForm::TSelectChipForm(QWidget* parent) : TTwDialog(parent)
{
    // Escape does not close the dialog.
    SetEscapeCloses(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Select Target Chip");
    resize(375, 180);
    lbBody = new QListWidget(this);
    QFont font = lbBody->font();
    font.setPointSize(12);
    lbBody->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbBody);
    layout->addLayout(ButtonRow(false));
    NoAutoDefaultButtons();
    connect(lbBody, &QListWidget::itemDoubleClicked, this, &TSelectChipForm::lbBodyDblClick);
}

void TSelectChipForm::FormCreate()
{
    const std::string path = ProgramPath(BodyListPath);
    names_.clear();
    // A missing file is recorded in LastError and shown; the form returns with names_ empty.
    if (!ProgramFileExists(path)) {
        LastError = "[X] System Error !\n\n" + SysMsgBook.Get("err_file_not_found", "file not found ") + " : " + path;
        UiServices().ShowError(QStr(LastError));
        return;
    }
    TXmlFile file;
    // If the file fails to load, names_ stays empty and the list below is emptied.
    if (file.LoadFromFile(path))
        file.ListChildren("BodyList", "body", names_, "name");
    lbBody->clear();
    for (const std::string& name : names_) {
        auto* item = new QListWidgetItem(QStr(name), lbBody);
        // Each item has a fixed height; a width of 0 leaves the width to the view.
        item->setSizeHint(QSize(0, ItemHeight));
    }
}

void TSelectChipForm::InitTexts()
{
    setWindowTitle(BookText("sel_ic", "Select Target Chip"));
    // Each raw name is both the message book key and its fallback text; the loop stops at
    // whichever is shorter, the list or names_.
    for (int i = 0; i < lbBody->count() && i < static_cast<int>(names_.size()); ++i)
        lbBody->item(i)->setText(BookText(names_[static_cast<size_t>(i)], names_[static_cast<size_t>(i)]));
}

void TSelectChipForm::FormShow()
{
    // The first row is preselected, so OK returns a chip without any click.
    if (lbBody->count() > 0)
        lbBody->setCurrentRow(0);
}

void TSelectChipForm::lbBodyDblClick(QListWidgetItem* item)
{
    // A double click picks its row and closes the dialog as accepted.
    lbBody->setCurrentItem(item);
    accept();
}

std::string TSelectChipForm::GetChipName() const
{
    const int row = lbBody->currentRow();
    if (row < 0 || row >= static_cast<int>(names_.size()))
        return {};
    // The trimmed raw name is returned, not the translated item text.
    return std::string(TrimText(names_[static_cast<size_t>(row)]));
}
