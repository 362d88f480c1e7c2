#pragma once

#include <QWidget>

#include <string>

class QPushButton;
class TTreeStream;
class TXf_App;

// The parameter page of the N6 program dialog: one button that, once confirmed, writes the
// chip program's default values into the option tree.
class TN6_ParamFrame : public QWidget {
    Q_OBJECT
public:
    explicit TN6_ParamFrame(TXf_App& description, QWidget* parent = nullptr);

    void InitTexts();
    // Any text is a page name.
    void SetName(const std::string& name) { pageName_ = name; }
    const std::string& PageName() const { return pageName_; }

    // The host sets the tree before the page shows; not owned.
    TTreeStream* OptionTree = nullptr;
    QPushButton* btnLoadDefault;

    void btnLoadDefaultClick();

private:
    TXf_App& description_;
    std::string pageName_;
};
