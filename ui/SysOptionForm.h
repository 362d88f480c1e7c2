#pragma once

#include "ui/TwDialog.h"

#include <memory>
#include <string>

class TSYS_OptionFrame;
class TTreeStream;
class TXf_App;

// The system options: the rules of the build checks, edited in the system option frame over a
// working tree and kept in "config.pro" as "system.rules." + option name. A rule of 0 is kept
// as 255, since the profile cannot hold a number 0 with an empty text.
class TSysOptionForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TSysOptionForm(TXf_App& description, QWidget* parent = nullptr);
    ~TSysOptionForm() override;

    // Reads the description; reports a description that does not load.
    void FormCreate();
    void InitTexts();
    // Only the page type "option" is known.
    void SwitchFrame(const std::string& name, const std::string& type, const std::string& id);
    void LoadRulesFromProfile();
    void SaveRulesToProfile();

    // Closes, then writes the rules.
    void accept() override;

    TSYS_OptionFrame* Frame;
    QWidget* Panel_Options;
    TTreeStream& WorkTree() { return *workTree_; }

protected:
    void FormShow() override;

private:
    void ResetWorkTree();
    void After_OptionChanged();

    TXf_App& description_;
    std::unique_ptr<TTreeStream> workTree_;
    bool loaded_ = false;
};
