#pragma once

#include "ui/TwDialog.h"

#include <map>
#include <memory>
#include <string>

class TN6_MemoFrame;
class TN6_OptionGridFrame;
class TN6_OptionListFrame;
class TN6_ParamFrame;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class ITwSectionTable;
class TProjectTW;
class TTreeStream;
class TXf_App;

// The program of an N6 project and its options: a working copy of the chip model's option
// values that OK hands back to the project and Cancel drops, a tree of the program's pages
// (description, parameters, categories, grids) and one page frame at a time. Choosing a program
// loads its module into the project at once. The option-changed events that the main window
// must run after OK are collected in PostEvents. The option list's voice editor offers the
// sounds of the given table.
class TSelectProgramForm_N6 : public TTwDialog {
    Q_OBJECT
public:
    TSelectProgramForm_N6(TProjectTW& project, TXf_App& description, const ITwSectionTable* sections,
                          QWidget* parent = nullptr);
    ~TSelectProgramForm_N6() override;

    void InitTexts();
    void cbProgramChange(bool fromCombo);
    void BuildConfigTree();
    // Raises tw::Error for a page type it does not know.
    void SwitchFrame(const std::string& name, const std::string& type, const std::string& id);
    void ShowProgramHelp(const std::string& programId);
    // OK: the working copy replaces the project's chip model values.
    void accept() override;
    void done(int result) override;

    std::string LastError;
    std::string ProgramName;
    // "ChangePrimaryDecoder:" + value node path -> the option's shown value.
    std::map<std::string, std::string> PostEvents;
    TTreeStream* ProgramTree = nullptr;
    TTreeStream& WorkTree() { return *workTree_; }
    // The page shown; none when no page is.
    QWidget* CurrentFrame() const { return currentFrame_; }

    QComboBox* cbProgram;
    QLabel* txFwVersion;
    QWidget* Panel_Client;
    QTreeWidget* CfgVT;
    QWidget* Panel_Options;
    TN6_ParamFrame* ParamFrame;
    TN6_OptionGridFrame* GridFrame;
    TN6_OptionListFrame* ListFrame;
    TN6_MemoFrame* MemoFrame = nullptr;

protected:
    void FormShow() override;

private:
    QLabel* txProgram;
    QLabel* txVer;

    void FillProgramList();
    void ShowPage(QWidget* frame);
    void After_OptionChanged();
    void CfgVTClick(QTreeWidgetItem* item);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& name, const std::string& type, const std::string& id,
                             const std::string& caption);

    TProjectTW& project_;
    TXf_App& description_;
    std::unique_ptr<TTreeStream> workTree_;
    QWidget* currentFrame_ = nullptr;
    int savedHeight_ = 0;
    TTreeStream* savedTarget_ = nullptr;
};
