#pragma once

#include "ui/TwDialog.h"

#include <string>

class THelpBrowser;

// The command table of the project's chip, a help page shown beside the main window. Its
// position and size persist in the profile.
class TCmdTableForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TCmdTableForm(QWidget* parent = nullptr);

    // The project's short chip code, set before the window is shown.
    std::string ShortCode;
    THelpBrowser* WebBrowser;

protected:
    void FormShow() override;
    // Closing by any way ends here: the geometry is stored and the profile saved.
    void done(int result) override;

private:
    void FormClose();
};
