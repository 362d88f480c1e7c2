#pragma once

#include "ui/TwDialog.h"

class QLabel;

// The About box: name, logo, version, build stamp and a line of the message book.
class TAboutForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // Loads "SYS\logo.bmp" below the program folder when it exists.
    void FormCreate();

    QLabel* Label1;
    QLabel* bmpLogo;
    QLabel* txVersion;
    QLabel* txBuildDate;
    QLabel* txNote;

protected:
    void FormShow() override;
};
