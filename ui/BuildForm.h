#pragma once

#include "ui/TColor.h"
#include "ui/TwDialog.h"

#include "core/Msgcallback.h"

#include <functional>

class IBuildPhases;
class QAction;
class QMenu;
class QPushButton;
class QTimer;
class TMsgConsole;

// The modal window a project is built in: showing it starts a one-shot timer that runs the
// five build phases on the GUI thread, logs every message of theirs in the colour console and
// ends with the error total or the image's path, checksum and MD5. The window can always be
// closed once the run is over, whatever a phase raised.
class TBuildForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TBuildForm(IBuildPhases& phases, QWidget* parent = nullptr);
    // Gives the cursor back when the window goes before its run.
    ~TBuildForm() override;

    // The message sink of the phases: "[X] " before red texts, "[!] " before magenta ones,
    // then one console line per line feed, each behind the build-log indent.
    void AddLog(const QString& text, TColor colour);
    int ErrorTotal() const { return errorTotal_; }

    // The report path beside the image: its last extension replaced by ".confirm.txt".
    static std::string ConfirmReportPath(const std::string& imagePath);

    TMsgConsole* Con;
    QPushButton* btnClose;
    QTimer* BuildTimer;
    QMenu* PopupMenu;
    QAction* popSaveLogAs;

protected:
    void FormShow() override;
    // The window has no close box: only Close ends it, once the run is over.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Texts {
        QString BuildPrj, Check, Start, Fail, Error, Success, Result, Phase, Generate, Saved, Close;
    };

    void InitTexts();
    void BuildTimerTimer();
    void RunPhases();
    // Heads a phase with its number and adds its errors.
    void RunPhase(int number, const std::function<int(const TMsgCallback&)>& phase);
    void RemoveLastReports();
    void WriteSummary();
    void WriteSuccess();
    // Runs a part of the build; an exception it raises is logged in red and counted.
    void Logged(const std::function<void()>& part);
    void Dashes(TColor colour);
    void SetIndent(int blanks);
    void SetHourglass(bool on);
    void popSaveLogAsClick();
    TMsgCallback Callback();

    IBuildPhases& phases_;
    Texts texts_;
    int errorTotal_ = 0;
    bool hourglass_ = false;
};
