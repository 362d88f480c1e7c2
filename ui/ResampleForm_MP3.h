#pragma once

#include "ui/TwDialog.h"

class QComboBox;
class QLabel;

// The new play rate of MP3 sound files, from the MP3 rates.
class TResampleForm_MP3 : public TTwDialog {
    Q_OBJECT
public:
    explicit TResampleForm_MP3(QWidget* parent = nullptr);

    // Selects the first rate at least as high; above 48000 the last.
    void SetRate(int rate);
    // The selected rate; the first when none is selected.
    int GetRate() const;

    QLabel* txSR;
    QComboBox* cbSR;
};
