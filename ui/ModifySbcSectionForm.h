#pragma once

#include "ui/TwDialog.h"

class QComboBox;
class QLabel;

// The SBC compression ("zip") rate of the selected sound files.
class TModifySbcSectionForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TModifySbcSectionForm(QWidget* parent = nullptr);

    void InitTexts();
    // The chosen rate index 0 to 4; -1 when none.
    int GetZipRateIndex() const;

    int ZipRateIndex = -1;
    QLabel* txZipRate;
    QComboBox* cbZipRate;

protected:
    void FormShow() override;
};
