#pragma once

#include <QString>
#include <QStringList>

// The answer of a question box; only Yes acts.
enum class TAnswer { Yes, No, Cancel };

// What the windows ask of the desktop: message boxes captioned AppName, file dialogs, outside
// programs and the beep. The program installs the Qt implementation; tests install a double.
class IUiServices {
public:
    virtual ~IUiServices() = default;

    virtual void ShowError(const QString& text) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowInfo(const QString& text) = 0;
    // Yes, No and Cancel.
    virtual TAnswer Ask(const QString& text) = 0;
    // The filter is written "caption|patterns|caption|patterns"; empty when the user cancels.
    virtual QString OpenFile(const QString& folder, const QString& filter) = 0;
    // Several existing files at once, in the order the dialog gives them; empty when cancelled.
    virtual QStringList OpenFiles(const QString& folder, const QString& filter) = 0;
    // The dialog's title, when given, replaces the desktop's own.
    virtual QString SaveFile(const QString& folder, const QString& filter, bool askOverwrite,
                             const QString& title = {}) = 0;
    // Starts argv[0] with the other elements as its arguments, not waited for.
    virtual bool LaunchDetached(const QStringList& argv) = 0;
    virtual bool OpenWithDesktop(const QString& path) = 0;
    virtual void Beep() = 0;
};

// The installed services; none installed is a programming fault.
IUiServices& UiServices();
// The services stay owned by the caller; returns the ones installed before.
IUiServices* SetUiServices(IUiServices* services);
// Routes core's error box to the installed services.
void InstallCoreErrorBox();

// "Wave Files|*.wav|All Files|*.*" as Qt writes it: "Wave Files (*.wav);;All Files (*.*)".
QString QtFileFilter(const QString& filter);
