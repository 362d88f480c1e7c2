#pragma once

#include "ui/TwDialog.h"

class QComboBox;
class QLabel;

// The MP3 bit rate of the selected sound files.
class TModifyMp3SectionForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TModifyMp3SectionForm(QWidget* parent = nullptr);

    // 0 selects nothing; a rate that is no item raises an error.
    void SetBitRate(int bitRate);
    // Bits per second of the selected item; -1 when none.
    int GetBitRate() const;
    void InitTexts();

    QLabel* txBitRate;
    QComboBox* cbBitRate;

protected:
    void FormShow() override;

private:
    void cbBitRateChange();
};
