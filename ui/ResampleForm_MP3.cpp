/*
 * Offers the MP3 play rates in a combo box whose rows match the Rates table index for index, so
 * the chosen row maps straight back to a number.
 */
#include "ui/ResampleForm_MP3.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace {
const char* const RateTexts[] = {"  8000 Hz", "11025 Hz", "12000 Hz", "16000 Hz", "22050 Hz", "24000 Hz", "32000 Hz", "44100 Hz", "48000 Hz"};
constexpr int Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Keeps both tables the same length, which SetRate and GetRate rely on when they index Rates by
// row.
static_assert(std::size(RateTexts) == std::size(Rates));
} // namespace

TResampleForm_MP3::TResampleForm_MP3(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("Resample");
    txSR = new QLabel("New Sample Rate", this);
    cbSR = new QComboBox(this);
    for (const char* rate : RateTexts)
        cbSR->addItem(rate);
    auto* line = new QHBoxLayout;
    line->addWidget(txSR);
    line->addWidget(cbSR, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
}

void TResampleForm_MP3::SetRate(int rate)
{
    // Starts at the last row, so a rate above every entry, say 96000, selects 48000; otherwise
    // 22000 selects 22050, the first rate not below it.
    int index = static_cast<int>(std::size(Rates)) - 1;
    for (int i = 0; i < static_cast<int>(std::size(Rates)); ++i) {
        if (Rates[i] >= rate) {
            index = i;
            break;
        }
    }
    cbSR->setCurrentIndex(index);
}

int TResampleForm_MP3::GetRate() const
{
    const int index = cbSR->currentIndex();
    // currentIndex is -1 when no row is selected, and that case maps to the first rate.
    return Rates[index < 0 ? 0 : index];
}
