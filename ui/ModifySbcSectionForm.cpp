/*
 * Shows a dialog with one drop-down of zip rates. InitTexts fills the list from the message book,
 * and FormShow checks that it holds exactly ZipRateCount entries, then preselects ZipRateIndex.
 * The OK button is enabled only while an item is selected. The caller sets ZipRateIndex before
 * showing the dialog and reads GetZipRateIndex after it closes.
 */
#include "ui/ModifySbcSectionForm.h"

#include "ui/UiServices.h"

#include "core/Msgbook.h"
#include "core/Simplescanner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// FormShow reports an error when the translated list holds any other count, but still shows the
// dialog.
constexpr int ZipRateCount = 5;
}

TModifySbcSectionForm::TModifySbcSectionForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("SBC Parameter");
    txZipRate = new QLabel("Zip Rate", this);
    cbZipRate = new QComboBox(this);
    auto* line = new QHBoxLayout;
    line->addWidget(txZipRate);
    line->addWidget(cbZipRate, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    // Keeps OK enabled only while an item is chosen. Clearing the list in InitTexts moves the
    // index to -1 and so disables OK.
    connect(cbZipRate, &QComboBox::currentIndexChanged, this, [this] { btnOK->setEnabled(cbZipRate->currentIndex() >= 0); });
    // The combo box starts empty with no selection, so OK starts disabled.
    btnOK->setEnabled(false);
}

void TModifySbcSectionForm::InitTexts()
{
    setWindowTitle(BookText("ui.sbcparamwin", "SBC Parameter"));
    txZipRate->setText(BookText("ui.sbcparamwin.ziprate", "Zip Rate"));
    CaptionButtons();
    std::vector<std::string> items;
    // The list text is split at '|'. The default gives five entries, and only an entry's position
    // is returned, never its text.
    TokenizeToList(SysMsgBook.Get("ui.sbcparamwin.ziprate.list", "0|1|2|3|4"), items, "|", "");
    cbZipRate->clear();
    for (const std::string& item : items)
        cbZipRate->addItem(QStr(item));
}

void TModifySbcSectionForm::FormShow()
{
    InitTexts();
    if (cbZipRate->count() != ZipRateCount)
        UiServices().ShowError(BookText("err_ziprate_list", "the zip rate list must hold 5 entries !"));
    // An index outside the list, such as 7 with five items, leaves nothing selected. So does the
    // default -1.
    cbZipRate->setCurrentIndex(ZipRateIndex < cbZipRate->count() ? ZipRateIndex : -1);
    // Set again by hand because setCurrentIndex emits no signal when the index is already the
    // same.
    btnOK->setEnabled(cbZipRate->currentIndex() >= 0);
}

int TModifySbcSectionForm::GetZipRateIndex() const
{
    return cbZipRate->currentIndex();
}
