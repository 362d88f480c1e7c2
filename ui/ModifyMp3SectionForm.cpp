/*
 * A dialog for choosing an MP3 section's bit rate from a fixed list. SetBitRate maps a rate in bps
 * to its list item, with 0 clearing the choice. GetBitRate maps the chosen item back to bps, or
 * gives -1 when nothing is chosen. OK is enabled only while an item is chosen.
 */
#include "ui/ModifyMp3SectionForm.h"

#include "platform/Error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rates are padded to the same width for display. Lookups trim that padding before comparing.
const char* const BitRates[] = {"  8K bps", " 16K bps", " 24K bps", " 32K bps", " 40K bps", " 48K bps", " 56K bps", " 64K bps",
    " 80K bps", " 96K bps", "112K bps", "128K bps", "144K bps", "160K bps", "192K bps", "224K bps", "256K bps", "320K bps"};

constexpr const char* InvalidBitRate = "TModifyMp3SectionForm::SetBitRate() invalid bit rate !";

} // namespace

TModifyMp3SectionForm::TModifyMp3SectionForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("MP3 Parameter");
    txBitRate = new QLabel("Bit Rate", this);
    cbBitRate = new QComboBox(this);
    for (const char* rate : BitRates)
        cbBitRate->addItem(rate);
    auto* line = new QHBoxLayout;
    line->addWidget(txBitRate);
    line->addWidget(cbBitRate, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(line);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    connect(cbBitRate, &QComboBox::currentIndexChanged, this, [this] { cbBitRateChange(); });
    // Adding items selects the first one, so the selection is cleared here. The handler is also
    // called directly so that OK starts out disabled.
    cbBitRate->setCurrentIndex(-1);
    cbBitRateChange();
}

void TModifyMp3SectionForm::SetBitRate(int bitRate)
{
    if (bitRate == 0) {
        cbBitRate->setCurrentIndex(-1);
        return;
    }
    // Only whole kbps values are accepted. For example, 128000 looks for "128K bps".
    if (bitRate % 1000 != 0)
        throw tw::Error(InvalidBitRate);
    // The whole trimmed item must match: "20K bps" is no rate of the list, though "320K bps" holds it.
    const QString wanted = QString("%1K bps").arg(bitRate / 1000);
    for (int i = 0; i < cbBitRate->count(); ++i) {
        if (cbBitRate->itemText(i).trimmed() == wanted) {
            cbBitRate->setCurrentIndex(i);
            return;
        }
    }
    throw tw::Error(InvalidBitRate);
}

int TModifyMp3SectionForm::GetBitRate() const
{
    const QString text = cbBitRate->currentText().trimmed().toUpper();
    if (cbBitRate->currentIndex() < 0 || text.isEmpty())
        return -1;
    // For example, " 96K bps" becomes "96K BPS", and the text before "K" gives 96, so the result
    // is 96000.
    return text.left(text.indexOf('K')).toInt() * 1000;
}

void TModifyMp3SectionForm::InitTexts()
{
    setWindowTitle(BookText("ui.mp3paramwin", "MP3 Parameter"));
    txBitRate->setText(BookText("ui.mp3paramwin.bitrate", "Bit Rate"));
    CaptionButtons();
}

void TModifyMp3SectionForm::FormShow()
{
    InitTexts();
}

void TModifyMp3SectionForm::cbBitRateChange()
{
    btnOK->setEnabled(cbBitRate->currentIndex() >= 0);
}
