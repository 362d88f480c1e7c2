#pragma once

#include "ui/UiServices.h"

#include <QList>
#include <QStringList>

// The desktop services as the tests see them: every call is recorded as "kind: text", and
// questions and file dialogs answer from scripted queues (No and "" when empty).
class RecordingUiServices : public IUiServices {
public:
    void ShowError(const QString& text) override { Calls << "error: " + text; }
    void ShowWarning(const QString& text) override { Calls << "warning: " + text; }
    void ShowInfo(const QString& text) override { Calls << "info: " + text; }
    TAnswer Ask(const QString& text) override;
    QString OpenFile(const QString& folder, const QString& filter) override;
    // Takes every queued path.
    QStringList OpenFiles(const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& folder, const QString& filter, bool askOverwrite, const QString& title) override;
    bool LaunchDetached(const QStringList& argv) override;
    bool OpenWithDesktop(const QString& path) override;
    void Beep() override { Calls << "beep"; }

    QStringList Calls;
    QList<TAnswer> Answers;
    QStringList Paths;
    // The titles given to the save dialogs, in order.
    QStringList SaveTitles;
    // What OpenWithDesktop answers: false as when no program could open the file.
    bool DesktopOpens = true;
};

// The services every test of this program talks to.
RecordingUiServices& Recorder();
