/*
 * Takes a typed rate in hertz and recolours it on each edit. It is red when ParseNumber gives a
 * negative value, fuchsia when the value lies outside 6000 to 48000, and blue inside that range.
 * OK is enabled only inside the range.
 */
#include "ui/ResampleForm_N6.h"

#include "ui/Guard.h"
#include "ui/ResampleTexts.h"
#include "ui/TColor.h"

#include "core/Utilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LowestRate = 6000;
constexpr int HighestRate = 48000;
constexpr int MaxDigits = 6;
}

TResampleForm_N6::TResampleForm_N6(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("Resample");
    txSR = new QLabel("New Sample Rate", this);
    edSampleRate = new QLineEdit(this);
    // Six characters hold any accepted rate, the highest being the five digits of 48000.
    edSampleRate->setMaxLength(MaxDigits);
    auto* line = new QHBoxLayout;
    line->addWidget(txSR);
    line->addWidget(edSampleRate, 1);
    line->addWidget(new QLabel(" Hz", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    connect(edSampleRate, &QLineEdit::textChanged, this, [this] { Guarded([this] { edSampleRateChange(); }); });
    // Runs once at construction, so the colour and OK match the initial empty text before any
    // edit.
    edSampleRateChange();
}

void TResampleForm_N6::InitTexts()
{
    CaptionResampleForm(*this, *txSR);
    CaptionButtons();
}

void TResampleForm_N6::edSampleRateChange()
{
    const int rate = ParseNumber(edSampleRate->text().trimmed().toStdString());
    const bool inRange = rate >= LowestRate && rate <= HighestRate;
    // Example: "5000" shows fuchsia with OK disabled, while "44100" shows blue with OK enabled.
    const TColor colour = rate < 0 ? clRed : inRange ? clBlue : clFuchsia;
    QPalette palette = edSampleRate->palette();
    palette.setColor(QPalette::Text, fromTColor(colour));
    edSampleRate->setPalette(palette);
    btnOK->setEnabled(inRange);
}
