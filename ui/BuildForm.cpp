/*
 * Runs a project build in a modal log window. FormShow resets the window and starts a one-shot
 * timer, and the timer slot does the whole build on the GUI thread. It runs the check phases
 * through IBuildPhases, adds up their error counts and prints either the error total or the image
 * summary. Close is enabled only then. All output goes through AddLog, which prefixes error and
 * warning colours and indents each line by the global LogPrefix that SetIndent sets.
 */
#include "ui/BuildForm.h"

#include "ui/Guard.h"
#include "ui/IBuildPhases.h"
#include "ui/MsgConsole.h"
#include "ui/UiServices.h"

#include "core/FileUtilities.h"
#include "core/Global.h"
#include "core/Msgbook.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace {

constexpr int DashCount = 80;
// Gives the event loop time to show the window before the build, which runs on the GUI thread,
// blocks it.
constexpr int RunDelayMs = 100;
constexpr const char* PrjPathValue = "PrjPath";
constexpr const char* RtfFilter = "Rich Text Format (RTF)|*.rtf";
constexpr const char* RtfExtension = ".rtf";
constexpr const char* ConfirmExtension = ".confirm.txt";

constexpr const char* kErrorPrefix = "[X] ";
constexpr const char* kWarningPrefix = "[!] ";
constexpr const char* kPhaseLine = ">> %1 %2 ...";
constexpr const char* kGenerateLine = ">> %1 ROM ...";
constexpr const char* kCheckSum = "    CheckSum : ";
constexpr const char* kMd5 = "    MD5 : ";
constexpr const char* kSystemError = "System Error !";

QString PrefixOf(TColor colour)
{
    // Red marks errors and fuchsia warnings; every other colour gets no prefix.
    if (colour == clRed)
        return kErrorPrefix;
    if (colour == clFuchsia)
        return kWarningPrefix;
    return {};
}

} // namespace

TBuildForm::TBuildForm(IBuildPhases& phases, QWidget* parent) : TTwDialog(parent), phases_(phases)
{
    SetEscapeCloses(false);
    // No close button in the title bar and no Escape, so a running build cannot be left.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Msg");
    setModal(true);
    Con = new TMsgConsole(this);
    Con->SetMaxLineCnt(10000);
    Con->SetHasTimeStamp(false);
    Con->bAppendMode = true;
    Con->setReadOnly(true);
    Con->setLineWrapMode(QTextEdit::WidgetWidth);
    Con->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Con->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PopupMenu = new QMenu(this);
    popSaveLogAs = PopupMenu->addAction("Save Log As");
    Con->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Con, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { PopupMenu->popup(Con->mapToGlobal(at)); });
    connect(popSaveLogAs, &QAction::triggered, this, [this] { Guarded([this] { popSaveLogAsClick(); }); });

    btnClose = new QPushButton("Close", this);
    // Disabled until the run ends; closeEvent takes this state as the sign that the build is still
    // on.
    btnClose->setEnabled(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    BuildTimer = new QTimer(this);
    BuildTimer->setSingleShot(true);
    BuildTimer->setInterval(RunDelayMs);
    connect(BuildTimer, &QTimer::timeout, this, [this] { Guarded([this] { BuildTimerTimer(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(Con);
    layout->addLayout(buttons);
    NoAutoDefaultButtons();
    resize(720, 520);
}

TBuildForm::~TBuildForm()
{
    SetHourglass(false);
}

void TBuildForm::InitTexts()
{
    // The values are set by position, so their order must match the fields of Texts; they are read
    // again at each show.
    texts_ = {
        BookText("ui.buildwin.build_prj", "Build Project"),
        BookText("build_check", "Checking ... "),
        BookText("build_start", "Build :"),
        BookText("build_fail", "total"),
        BookText("build_error", "error(s)"),
        BookText("build_success", "Project Built Successfully !"),
        BookText("build_result", "Output Result ... "),
        BookText("build_phase", "phase"),
        BookText("build_generate", "generate"),
        BookText("build_saved", " has been saved !"),
        QStr(MsgText("ui.close", "Close")),
    };
    setWindowTitle(texts_.BuildPrj);
    btnClose->setText(texts_.Close);
}

void TBuildForm::FormShow()
{
    InitTexts();
    SetHourglass(true);
    Con->Clear();
    btnClose->setEnabled(false);
    // The build starts from the timer, not here, so FormShow returns and the window appears first.
    BuildTimer->start();
}

void TBuildForm::closeEvent(QCloseEvent* event)
{
    // Any close request is ignored while the run is on.
    if (!btnClose->isEnabled()) {
        event->ignore();
        return;
    }
    TTwDialog::closeEvent(event);
}

void TBuildForm::AddLog(const QString& text, TColor colour)
{
    const QString indent = QStr(AppGlobal().LogPrefix);
    QString rest = PrefixOf(colour) + text;
    // Example: red "a\nb" at indent 9 gives the lines "         [X] a" and "         b". Only the
    // first line carries the prefix, a trailing line feed adds no empty line, and empty text in a
    // plain colour adds nothing.
    while (!rest.isEmpty()) {
        const qsizetype feed = rest.indexOf('\n');
        const QString line = feed < 0 ? rest : rest.left(feed);
        rest = feed < 0 ? QString() : rest.mid(feed + 1);
        Con->AddLine(indent + line, colour);
    }
}

TMsgCallback TBuildForm::Callback()
{
    // Captures this, so the callback is good only while the form lives; the 32-bit colour is taken
    // as a TColor.
    return [this](const std::string& text, std::uint32_t colour) { AddLog(QStr(text), colour); };
}

void TBuildForm::BuildTimerTimer()
{
    BuildTimer->stop();
    // Both parts run under Logged, so an exception in the phases still ends in a summary, and
    // Close is enabled below in every case.
    errorTotal_ = 0;
    Con->Clear();
    SetHourglass(true);
    Logged([this] { RunPhases(); });
    // Summary lines get a one-blank indent, whatever indent the phases left.
    SetIndent(1);
    Logged([this] { WriteSummary(); });
    Con->setFocus();
    Con->moveCursor(QTextCursor::End);
    Con->ensureCursorVisible();
    SetHourglass(false);
    btnClose->setEnabled(true);
}

void TBuildForm::Logged(const std::function<void()>& part)
{
    try {
        // Only std::exception is caught; each one adds one to the error total.
        part();
    } catch (const std::exception& error) {
        AddLog(QStr(error.what()), clRed);
        ++errorTotal_;
    }
}

void TBuildForm::RunPhases()
{
    // Runs before any check, so reports from an earlier build are gone even when this one stops at
    // phase 1.
    RemoveLastReports();
    Dashes(clNavy);
    SetIndent(1);
    AddLog(texts_.Start + QStr(phases_.ProjectPath()), clBlue);
    Dashes(clNavy);
    SetIndent(5);
    AddLog(texts_.Check, clTeal);
    SetIndent(9);
    // Phases 1 to 3 all run so that their errors are listed together. Phase 4 runs only when they
    // found none, and generation only when phase 4 found none.
    RunPhase(1, [this](const TMsgCallback& callback) { return phases_.CheckProject(callback); });
    RunPhase(2, [this](const TMsgCallback& callback) { return phases_.CheckSections(callback); });
    RunPhase(3, [this](const TMsgCallback& callback) { return phases_.CheckTriggers(callback); });
    if (errorTotal_ > 0)
        return;
    RunPhase(4, [this](const TMsgCallback& callback) { return phases_.CheckImage(callback); });
    if (errorTotal_ > 0)
        return;
    SetIndent(5);
    AddLog(texts_.Result, clTeal);
    SetIndent(9);
    AddLog(QString(kGenerateLine).arg(texts_.Generate), clBlack);
    // GenerateImage's return is counted as errors like a phase's.
    errorTotal_ += phases_.GenerateImage();
}

void TBuildForm::RunPhase(int number, const std::function<int(const TMsgCallback&)>& phase)
{
    // Example: Phase "phase" and number 2 give ">> phase 2 ...".
    AddLog(QString(kPhaseLine).arg(texts_.Phase).arg(number), clBlack);
    errorTotal_ += phase(Callback());
    // AddLine directly, because AddLog would add nothing for this empty text.
    Con->AddLine("", clNone);
}

void TBuildForm::WriteSummary()
{
    if (errorTotal_ == 0) {
        WriteSuccess();
        return;
    }
    Dashes(clRed);
    // Example: 3 errors give "[X] total 3 error(s)" in red between two red dash lines.
    AddLog(texts_.Fail + " " + QString::number(errorTotal_) + " " + texts_.Error, clRed);
    Dashes(clRed);
}

void TBuildForm::WriteSuccess()
{
    const std::string imagePath = phases_.ImagePath();
    Dashes(clNavy);
    AddLog(texts_.Success, clBlue);
    AddLog(QStr(imagePath), clBlue);
    AddLog("{", clNavy);
    AddLog(kCheckSum + QStr(phases_.CheckSumText()), clNavy);
    AddLog(kMd5 + QStr(phases_.Md5Text()), clGray);
    AddLog("}", clNavy);
    Dashes(clNavy);
    // Confirm reports are written only when the body name contains "N6".
    if (phases_.BodyName().find("N6") != std::string::npos)
        phases_.SaveConfirmReports(ConfirmReportPath(imagePath));
}

// A build that fails writes no reports, so none of an earlier build may stay beside its image.
void TBuildForm::RemoveLastReports()
{
    const std::string imagePath = phases_.ImagePath();
    // Without an image path there is no place where old reports could lie.
    if (!imagePath.empty())
        phases_.RemoveConfirmReports(ConfirmReportPath(imagePath));
}

std::string TBuildForm::ConfirmReportPath(const std::string& imagePath)
{
    // Example: "out/img.bin" gives "out/img.confirm.txt", "a.b.bin" gives "a.b.confirm.txt" and
    // "img" gives "img.confirm.txt".
    return std::filesystem::path(imagePath).replace_extension(ConfirmExtension).string();
}

void TBuildForm::Dashes(TColor colour)
{
    Con->AddLine(QString(DashCount, '-'), colour);
}

void TBuildForm::SetIndent(int blanks)
{
    // LogPrefix is global, so every later AddLog, including those from the phases' callbacks, uses
    // this indent until the next call.
    AppGlobal().LogPrefix = std::string(static_cast<std::size_t>(blanks), ' ');
}

void TBuildForm::SetHourglass(bool on)
{
    // Qt stacks override cursors, so the flag keeps each set paired with one restore; a second set
    // would leave the wait cursor up.
    if (on == hourglass_)
        return;
    hourglass_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TBuildForm::popSaveLogAsClick()
{
    // The dialog opens in the folder stored under PrjPath, the same value that is updated below.
    const std::string folder = ReadRegString(AppName, PrjPathValue, AppPath);
    QString path = UiServices().SaveFile(QStr(folder), RtfFilter, false);
    if (path.isEmpty())
        return;
    // A name without an extension gets ".rtf"; any other extension is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += RtfExtension;
    // Stored before the save, so the folder is remembered even when writing fails.
    WriteRegString(AppName, PrjPathValue, QFileInfo(path).absolutePath().toStdString());
    if (!Con->SaveRtf(path)) {
        UiServices().ShowError(kSystemError);
        return;
    }
    UiServices().ShowInfo(path + texts_.Saved);
}
