#pragma once

#include "ui/MhtmlPage.h"

#include <QTextBrowser>

// A help page viewer: ".htm" pages as they are, ".mht" pages unpacked with their pictures,
// and a red "file not found : <path>" text of ours for a page that is missing.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);

    // The path as the program writes it.
    void Navigate(const std::string& path);
    const std::string& CurrentPath() const { return path_; }
    bool PageMissing() const { return missing_; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void ShowMissing();

    std::string path_;
    bool missing_ = false;
    TMhtmlPage page_;
};
