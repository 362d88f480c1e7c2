#pragma once

#include "ui/TwDialog.h"

class THelpBrowser;

// The flash size table of the chosen language, a help page shown beside the main window.
class TSizeTableForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TSizeTableForm(QWidget* parent = nullptr);

    THelpBrowser* WebBrowser;

protected:
    void FormShow() override;
};
