/*
 * Lists a fixed set of rate texts in a combo box and returns the chosen text without parsing it.
 * InitTexts replaces the default captions of the label, the window and the buttons through the
 * shared resample texts.
 */
#include "ui/ResampleForm_N2.h"

#include "ui/ResampleTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const char* const N2Rates[] = {"23.438", "15.625", "11.719", " 9.375", " 7.813", " 6.696", " 5.859", " 4.688", " 3.906", " 3.348", " 2.930"};
}

TResampleForm_N2::TResampleForm_N2(QWidget* parent) : TTwDialog(parent)
{
    SetEscapeCloses(false);
    setWindowTitle("Resample");
    txSR = new QLabel("New Sample Rate", this);
    cbSampleRate = new QComboBox(this);
    // The rows keep the table's order, so the first, 23.438, is selected by default.
    for (const char* rate : N2Rates)
        cbSampleRate->addItem(rate);
    auto* line = new QHBoxLayout;
    line->addWidget(txSR);
    line->addWidget(cbSampleRate, 1);
    line->addWidget(new QLabel("K Hz", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
}

void TResampleForm_N2::InitTexts()
{
    CaptionResampleForm(*this, *txSR);
    CaptionButtons();
}

QString TResampleForm_N2::SampleRateText() const
{
    // The text keeps the list's padding, so " 9.375" comes back with its leading blank.
    return cbSampleRate->currentText();
}
