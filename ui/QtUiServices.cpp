/*
 * Implements the UI services with Qt's stock dialogs. Each box and file dialog is modal, parented
 * to the active window and titled with the program name, so each call returns only after the user
 * answers.
 */
#include "ui/QtUiServices.h"

#include "core/Global.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

QWidget* ActiveWindow()
{
    return QApplication::activeWindow();
}

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QString::fromStdString(AppName), text, QMessageBox::Ok, ActiveWindow());
    box.exec();
}

} // namespace

void QtUiServices::ShowError(const QString& text)
{
    ShowBox(QMessageBox::Critical, text);
}

void QtUiServices::ShowWarning(const QString& text)
{
    ShowBox(QMessageBox::Warning, text);
}

void QtUiServices::ShowInfo(const QString& text)
{
    ShowBox(QMessageBox::Information, text);
}

TAnswer QtUiServices::Ask(const QString& text)
{
    // Yes is the default button. Any result other than Yes or No, such as closing the box, counts
    // as Cancel.
    const auto button = QMessageBox::question(ActiveWindow(), QString::fromStdString(AppName), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return TAnswer::Yes;
    return button == QMessageBox::No ? TAnswer::No : TAnswer::Cancel;
}

QString QtUiServices::OpenFile(const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(ActiveWindow(), QString(), folder, QtFileFilter(filter));
}

QStringList QtUiServices::OpenFiles(const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(ActiveWindow(), QString(), folder, QtFileFilter(filter));
}

QString QtUiServices::SaveFile(const QString& folder, const QString& filter, bool askOverwrite, const QString& title)
{
    // When askOverwrite is false, the dialog is told not to confirm replacing an existing file.
    const QFileDialog::Options options = askOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(ActiveWindow(), title, folder, QtFileFilter(filter), nullptr, options);
}

bool QtUiServices::LaunchDetached(const QStringList& argv)
{
    // The first entry is the program and the rest are its arguments; an empty list starts nothing
    // and reports failure.
    if (argv.isEmpty())
        return false;
    return QProcess::startDetached(argv.first(), argv.mid(1));
}

bool QtUiServices::OpenWithDesktop(const QString& path)
{
    // The path is made a local file URL, so the desktop opens it with the application set for its
    // type.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUiServices::Beep()
{
    QApplication::beep();
}
