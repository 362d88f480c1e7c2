#pragma once

#include <QWidget>

#include <string>

class THelpBrowser;

// The description page of the N6 program dialog: one read-only view that shows the program's
// description text, a rich text file or a help page (".htm", ".mht").
class TN6_MemoFrame : public QWidget {
    Q_OBJECT
public:
    explicit TN6_MemoFrame(QWidget* parent = nullptr);

    void SetName(const std::string& name) { pageName_ = name; }
    const std::string& PageName() const { return pageName_; }

    // A plain description text.
    void ShowText(const std::string& text);
    // A page below the program folder: ".rtf" as rich text, any other as a web page.
    void ShowPage(const std::string& path);
    // Page type "none": the view is hidden.
    void HideMemo();

    THelpBrowser* Memo;

private:
    std::string pageName_;
};
