#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QHBoxLayout;
class QPushButton;
class TCfgProfile;

// The dialogs' common ground: created once, captioned from the books at every show, closed
// with Cancel on Escape unless told otherwise, and no button turns Enter into OK by itself.
class TTwDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTwDialog(QWidget* parent = nullptr);

    void SetEscapeCloses(bool closes) { escapeCloses_ = closes; }
    QPushButton* OkButton() const { return btnOK; }
    bool EscapeCloses() const { return escapeCloses_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Runs inside the exception guard each time the dialog is shown.
    virtual void FormShow() {}
    // Turns off auto-default on every push button built so far.
    void NoAutoDefaultButtons();
    // A row with OK (accepts) and, when asked, Cancel (rejects), at the right.
    QHBoxLayout* ButtonRow(bool withCancel);
    void CaptionButtons();

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    bool escapeCloses_ = true;
};

// The text of a key of the general message book, else the default.
QString BookText(std::string_view key, std::string_view defaultText);

// A message-book text: its key and the text used when the book has none.
struct TBookText {
    const char* key;
    const char* defaultText;
};
QString QStr(std::string_view text);
// "file not found : " and the path: the text a window shows in place of a missing picture or page.
QString FileNotFoundText(std::string_view path);

// A path below the program folder as shown to the user: AppPath followed by the relative path.
std::string ProgramPath(std::string_view relative);
// True when the program's path names an existing file (letter case of the folders ignored).
bool ProgramFileExists(std::string_view path);
// The path of this file system for a program path.
QString LocalPath(std::string_view path);

// Window position and size in the profile under prefix + "left", "top", "width", "height":
// the window's own area without the frame, on saving and restoring alike, since the frame is
// not known before the window is first shown. A stored 0 or an absent key keeps the present value.
void RestoreGeometry(QWidget& window, TCfgProfile& profile, const std::string& prefix);
void SaveGeometry(const QWidget& window, TCfgProfile& profile, const std::string& prefix);
// Stores a number under the key, the entry's text emptied.
void SetProfileNumber(TCfgProfile& profile, const std::string& key, int value);
