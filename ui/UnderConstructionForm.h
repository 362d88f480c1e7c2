#pragma once

#include "ui/TwDialog.h"

class QLabel;

// A picture window captioned "Under Construction !" that closes on a click on its picture.
// No command opens it.
class TUnderConstructionForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TUnderConstructionForm(QWidget* parent = nullptr);

    void InitTexts();

    QLabel* Image1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
