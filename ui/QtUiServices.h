/*
 * Declares the Qt implementation of IUiServices. Each method overrides its interface counterpart,
 * and the class holds no data members, so one instance can serve every caller.
 */
#pragma once

#include "ui/UiServices.h"

class QWidget;

// The desktop's own boxes, file dialogs, detached processes and desktop opener.
class QtUiServices : public IUiServices {
public:
    void ShowError(const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowInfo(const QString& text) override;
    TAnswer Ask(const QString& text) override;
    QString OpenFile(const QString& folder, const QString& filter) override;
    QStringList OpenFiles(const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& folder, const QString& filter, bool askOverwrite, const QString& title) override;
    bool LaunchDetached(const QStringList& argv) override;
    bool OpenWithDesktop(const QString& path) override;
    void Beep() override;
};
