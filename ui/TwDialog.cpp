/*
 * Gives the dialogs their shared behaviour, plus small helpers for texts, paths and window
 * geometry in the profile. The show event runs the derived FormShow inside the guard. ButtonRow
 * creates btnOK and btnCancel, which CaptionButtons later captions from the message book.
 */
#include "ui/TwDialog.h"

#include "ui/Guard.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "platform/PathResolver.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <filesystem>

TTwDialog::TTwDialog(QWidget* parent) : QDialog(parent)
{
}

void TTwDialog::keyPressEvent(QKeyEvent* event)
{
    // With Escape turned off, the key is consumed here, so QDialog never turns it into reject.
    if (event->key() == Qt::Key_Escape && !escapeCloses_) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTwDialog::showEvent(QShowEvent* event)
{
    // The base show runs first, so FormShow sees the dialog already shown; an exception from it is
    // reported without stopping the show.
    QDialog::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TTwDialog::NoAutoDefaultButtons()
{
    // Only buttons that are already children when this is called are changed, so it must be called
    // after ButtonRow and every other button is built.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

QHBoxLayout* TTwDialog::ButtonRow(bool withCancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    btnOK = new QPushButton("OK", this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(btnOK);
    if (withCancel) {
        btnCancel = new QPushButton("Cancel", this);
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(btnCancel);
    }
    return row;
}

void TTwDialog::CaptionButtons()
{
    btnOK->setText(BookText("ui.ok", "OK"));
    // btnCancel stays null when the row was built without Cancel.
    if (btnCancel)
        btnCancel->setText(BookText("ui.cancel", "Cancel"));
}

QString BookText(std::string_view key, std::string_view defaultText)
{
    return QStr(SysMsgBook.Get(key, defaultText));
}

QString QStr(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileNotFoundText(std::string_view path)
{
    return "file not found : " + QStr(path);
}

std::string ProgramPath(std::string_view relative)
{
    // Plain concatenation with no separator added; the relative part is appended exactly as given.
    return AppPath + std::string(relative);
}

bool ProgramFileExists(std::string_view path)
{
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a path reads
    // as false.
    return std::filesystem::is_regular_file(platform::ResolvePath(path), error);
}

QString LocalPath(std::string_view path)
{
    return QString::fromStdString(platform::ResolvePath(path).string());
}

void RestoreGeometry(QWidget& window, TCfgProfile& profile, const std::string& prefix)
{
    const QRect at = window.geometry();
    const int left = profile.GetInt(prefix + "left", at.x());
    const int top = profile.GetInt(prefix + "top", at.y());
    const int width = profile.GetInt(prefix + "width", at.width());
    const int height = profile.GetInt(prefix + "height", at.height());
    window.setGeometry(left, top, width, height);
}

void SetProfileNumber(TCfgProfile& profile, const std::string& key, int value)
{
    TVarItem& item = profile[key];
    // The text is cleared so the entry holds only the number.
    item.Text.clear();
    item.Number = value;
}

void SaveGeometry(const QWidget& window, TCfgProfile& profile, const std::string& prefix)
{
    const QRect at = window.geometry();
    SetProfileNumber(profile, prefix + "left", at.x());
    SetProfileNumber(profile, prefix + "top", at.y());
    SetProfileNumber(profile, prefix + "width", at.width());
    SetProfileNumber(profile, prefix + "height", at.height());
}
