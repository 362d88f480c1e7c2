#pragma once

#include "ui/OptionListFrame.h"

#include <string>

class TXf_Cate;
struct TCateOptionItem;

// The option list page of the N6 program dialog: the options of one category of the chosen chip
// program. A choice of a "select" option runs the option's post-select statements, may show a
// warning window, tells the host about options with an event and may rebuild the list.
class TN6_OptionListFrame : public TOptionListFrame {
    Q_OBJECT
public:
    explicit TN6_OptionListFrame(TXf_App& description, QWidget* parent = nullptr);

    const std::string& LoadError() const { return loadError_; }

protected:
    std::vector<TVtOptNodeData> BuildRows() override;
    void LoadDescriptionOfCategory() override;
    TOptionValueRules RulesOf(const std::string& name, const char* where, int line) override;
    std::string DisplayStrOf(const std::string& name) override;
    bool IsOptionEnabled(const TVtOptNodeData& row) override;
    std::string Text(const char* key, const char* defaultText) const override;
    void AfterSelect(const std::string& rowName, const std::string& valueText) override;
    [[noreturn]] void RaiseFault(const char* where, int line, const std::string& detail) const override;

private:
    TXf_Cate& Category();
    const TCateOptionItem& OptionOf(const std::string& name, const char* where, int line);
    void Handle_PostSelectMessage(const std::string& rowName, const std::string& valueText);

    std::string loadError_;
};
