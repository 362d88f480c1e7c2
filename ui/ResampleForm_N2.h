#pragma once

#include "ui/TwDialog.h"

class QComboBox;
class QLabel;

// The new play rate of N2 sound files, from a fixed list in kHz; the last choice stays.
// Escape does not close it.
class TResampleForm_N2 : public TTwDialog {
    Q_OBJECT
public:
    explicit TResampleForm_N2(QWidget* parent = nullptr);

    void InitTexts();
    // The chosen rate in kHz, as the list writes it.
    QString SampleRateText() const;

    QLabel* txSR;
    QComboBox* cbSampleRate;
};
