#pragma once

#include "ui/TwDialog.h"

class QLabel;
class QLineEdit;

// The new play rate of N6 sound files, typed in Hz: red for no number, magenta outside
// 6000 to 48000, blue with OK enabled otherwise.
class TResampleForm_N6 : public TTwDialog {
    Q_OBJECT
public:
    explicit TResampleForm_N6(QWidget* parent = nullptr);

    void InitTexts();

    QLabel* txSR;
    QLineEdit* edSampleRate;

private:
    void edSampleRateChange();
};
