#pragma once

#include "ui/TwDialog.h"

#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;

// The chip models of the body list; returns the raw model name of the chosen one. There is
// no Cancel button, and Escape does nothing; a window manager's close is Cancel.
class TSelectChipForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TSelectChipForm(QWidget* parent = nullptr);

    // Reads "Sys\xml\BodyList.exm" below the program folder; a missing file is reported.
    void FormCreate();
    void InitTexts();
    // The raw model name of the selected row, trimmed; empty when the list has none.
    std::string GetChipName() const;

    QListWidget* lbBody;
    std::string LastError;

protected:
    void FormShow() override;

private:
    void lbBodyDblClick(QListWidgetItem* item);

    std::vector<std::string> names_;
};
