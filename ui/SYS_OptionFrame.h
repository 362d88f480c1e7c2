#pragma once

#include "ui/OptionListFrame.h"

#include <string>

class TXf_Cate;

// The option list of the system options dialog: the options of one category of the system
// options' description, rows built by the frame itself with their range hints, its own list
// test for enable conditions, texts from the general message book only; a "select" option with
// an event tells the host, and nothing else runs.
class TSYS_OptionFrame : public TOptionListFrame {
    Q_OBJECT
public:
    explicit TSYS_OptionFrame(TXf_App& description, QWidget* parent = nullptr);

    // "  ( lo ~ hi )" of the option's range; the range as written when it has no comma.
    std::string GetRangeHint(const std::string& name) const;
    // "category.option in [a,b,...]" against the option tree; true when the text is no such test.
    bool IsOptionEnabled(const std::string& enable);

protected:
    std::vector<TVtOptNodeData> BuildRows() override;
    void LoadDescriptionOfCategory() override {}
    TOptionValueRules RulesOf(const std::string& name, const char* where, int line) override;
    std::string DisplayStrOf(const std::string& name) override;
    bool IsOptionEnabled(const TVtOptNodeData& row) override { return IsOptionEnabled(row.Enable); }
    std::string Text(const char* key, const char* defaultText) const override;
    void AfterSelect(const std::string& rowName, const std::string& valueText) override;
    [[noreturn]] void RaiseFault(const char* where, int line, const std::string& detail) const override;

private:
    const TXf_Cate* Category() const;
    std::string Attribute(const std::string& name, const char* property, const char* defaultText) const;
    bool NotEnabled(const std::string& message);
};
