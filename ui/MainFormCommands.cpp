// The main window's commands on the project as a whole.

#include "ui/MainForm.h"

#include "ui/AboutForm.h"
#include "ui/BuildForm.h"
#include "ui/CmdTableForm.h"
#include "ui/Guard.h"
#include "ui/Hourglass.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SelectProgramForm_N6.h"
#include "ui/SizeTableForm.h"
#include "ui/SysOptionForm.h"
#include "ui/TwDialog.h"
#include "ui/TwWindows.h"
#include "ui/UiServices.h"

#include "appmodel/Xmlfile_appid.h"
#include "platform/Error.h"
#include "core/FileUtilities.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "project/TwModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Profile value under AppName that holds the folder of the last opened or saved project; PrjPath
// reads it and StorePrjPath writes it.
constexpr const char* kPrjPathValue = "PrjPath";
// Caption and pattern pairs, separated by '|', for the open and save dialogs.
constexpr const char* kProjectFilter = "Tonewright Projects|*.twp|All Files|*.*";
constexpr const char* kProjectExtension = ".twp";
// Title of the error list that ReloadCustomSteps shows when the custom-step profile logged errors.
constexpr const char* kCstStepErrorTitle = "Customized-Step Error(s)";
// Prefix only: the callers append the event name or decoder value and a closing ")".
constexpr const char* kEventHandlerNotReady = "System Error ! event_handler not ready:  cpd(";
// Thrown by btnSelectProgramClick for a chip id it does not list; Wire's guard shows it in the
// error box.
constexpr const char* kUnknownChip = "system error 1317 !";
// The only post event name DoSelectProgramEvents acts on.
constexpr const char* kPrimaryDecoderEvent = "ChangePrimaryDecoder";
// Tried in this order by miCalculatorClick, which launches the first one found; NoCalculatorText
// lists them all.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc", "qalculate-gtk"};
// Same order as the paths array in PrepareOutputs: data map, data ROM, image, module. The
// ".spi.bin" image is also the file btnDownloadClick hands to the writer tool.
constexpr const char* kOutputExtensions[] = {".data.map", ".data.ROM", ".spi.bin", ".ROM"};

std::string FileNotFound()
{
    return SysMsgBook.Get("err_file_not_found", "file not found ");
}

// Joins the names with ", " and no leading separator, e.g. "gnome-calculator, kcalc, …", after the
// message book's text.
std::string NoCalculatorText()
{
    std::string names;
    for (const char* name : kCalculators)
        names += std::string(names.empty() ? "" : ", ") + name;
    return SysMsgBook.Get("err_no_calculator", "No calculator program found !\n\nInstall one of : ") + names;
}

// Casting to unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
// which it does not accept; only ASCII letters change.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// AppPath is returned while no folder has been stored.
std::string PrjPath()
{
    return ReadRegString(AppName, kPrjPathValue, AppPath);
}

// Only the folder is kept, so the next dialog opens there rather than on the file.
void StorePrjPath(const QString& file)
{
    WriteRegString(AppName, kPrjPathValue, QFileInfo(file).absolutePath().toStdString());
}

// The project's output file: "output/" beside the project, its last extension replaced.
fs::path OutputPath(const std::string& projectFile, const char* extension)
{
    // Example: "/p/song.twp" with ".spi.bin" gives "/p/output/song.spi.bin". Only the last
    // extension goes, so "a.v1.twp" gives "a.v1.spi.bin". With "" the result's parent_path is the
    // output folder itself.
    const fs::path project(projectFile);
    return project.parent_path() / "output" / (project.stem().string() + extension);
}

} // namespace

// Every command is connected through Wire, so an exception it throws ends in the error box instead
// of leaving the slot. Escape and btnBackThTest both lead to miExitClick.
void TMainForm::ConnectCommands()
{
    Wire(btnNewProject, &QPushButton::clicked, &TMainForm::btnNewProjectClick);
    Wire(btnOpenProject, &QPushButton::clicked, &TMainForm::miOpenProjectClick);
    Wire(btnBuild, &QPushButton::clicked, &TMainForm::miBuildProjectClick);
    Wire(btnSelectProgram, &QPushButton::clicked, &TMainForm::btnSelectProgramClick);
    Wire(btnDownload, &QPushButton::clicked, &TMainForm::btnDownloadClick);
    Wire(btnBackThTest, &QPushButton::clicked, &TMainForm::miExitClick);
    Wire(miNewProject, &QAction::triggered, &TMainForm::btnNewProjectClick);
    Wire(miOpenProject, &QAction::triggered, &TMainForm::miOpenProjectClick);
    Wire(miSaveProject, &QAction::triggered, &TMainForm::miSaveProjectClick);
    Wire(miBuildProject, &QAction::triggered, &TMainForm::miBuildProjectClick);
    Wire(miSelectProgram, &QAction::triggered, &TMainForm::btnSelectProgramClick);
    Wire(miExit, &QAction::triggered, &TMainForm::miExitClick);
    Wire(miDownloadImage, &QAction::triggered, &TMainForm::btnDownloadClick);
    Wire(miOptions, &QAction::triggered, &TMainForm::miOptionsClick);
    Wire(miSPIWriter, &QAction::triggered, &TMainForm::SPIWriter1Click);
    Wire(miCalculator, &QAction::triggered, &TMainForm::miCalculatorClick);
    Wire(miHelpHelp, &QAction::triggered, &TMainForm::miHelpHelpClick);
    Wire(miSizeTable, &QAction::triggered, &TMainForm::miSizeTableClick);
    Wire(miCommandTable, &QAction::triggered, &TMainForm::miCommandTableClick);
    Wire(miVersion, &QAction::triggered, &TMainForm::miVersionClick);
    // activated fires only when the user picks an entry, so setting the index in code does not
    // change the density.
    Wire(cbFlashSize, &QComboBox::activated, &TMainForm::cbFlashSizeChange);
    Wire(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, &TMainForm::miExitClick);
}

// "Yes" saves through the save dialog. If that dialog is cancelled or the save fails, the project
// is still modified and the command stops. "No" goes on without saving.
bool TMainForm::LeaveModifiedProject()
{
    if (!project_.Modified())
        return true;
    const TAnswer answer =
        UiServices().Ask(BookText("prj_leave_ask", "current project has been modified,do you want to save it ?"));
    if (answer == TAnswer::Cancel)
        return false;
    if (answer == TAnswer::Yes)
        miSaveProjectClick();
    return answer == TAnswer::No || !project_.Modified();
}

// Events are served in 10 ms slices while waiting, so the thread's queued events can still be
// delivered before the cancel completes. This blocks until IsCancelPending turns false.
void TMainForm::StopEncoder()
{
    const THourglass hourglass;
    model_.EncThread.Cancel();
    while (model_.EncThread.IsCancelPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The profile, project file, project body and section table are all emptied, leaving no chip, file
// name or sounds.
void TMainForm::ResetModel()
{
    project_.CstStepProfile().Clear();
    model_.ProjectFile.Clear();
    project_.ResetProject();
    sections_.Clear();
}

void TMainForm::ShowCaption(const std::string& path)
{
    setWindowTitle(LocalPath(path));
}

void TMainForm::ShowBanner()
{
    setWindowTitle(QStr(Banner.empty() ? AppName : Banner));
}

void TMainForm::btnNewProjectClick()
{
    // Read before the save question, because saving clears the flag.
    const bool modified = project_.Modified();
    if (!LeaveModifiedProject())
        return;
    // No chip taken: the command stops and the open project stays as it is.
    const std::string name = ChooseChip();
    // Empty when the chip dialog was cancelled.
    if (name.empty())
        return;
    if (modified)
        CloseProjectUI();
    // The encoding thread has dropped its queues before ResetModel clears the sections it worked
    // on.
    StopEncoder();
    ResetModel();
    project_.SetBody(name);
    OpenProjectUI();
    // No file holds the new project yet.
    ShowBanner();
    FillMuteList();
    ReloadCustomSteps(true);
}

std::string TMainForm::ChooseChip()
{
    // A fixed chip in the GUI options skips the dialog entirely.
    const std::string& fixed = AppGlobal().GuiOptions.FixedChipBody;
    if (!fixed.empty())
        return fixed;
    // Closing the dialog is Cancel. Without a chip list there is no name to take: the list's
    // error was shown when it was read.
    if (windows_->ShowModal(*windows_->SelectChipForm) != QDialog::Accepted)
        return {};
    return windows_->SelectChipForm->GetChipName();
}

void TMainForm::miOpenProjectClick()
{
    if (!LeaveModifiedProject())
        return;
    // An empty path means the dialog was cancelled; the current project then stays open.
    const QString path = UiServices().OpenFile(QStr(PrjPath()), kProjectFilter);
    if (path.isEmpty())
        return;
    // The old project is emptied and both lists are redrawn empty before loading, so a failed load
    // shows none of the old project's entries.
    CloseProjectUI();
    StopEncoder();
    ResetModel();
    RefreshFileList();
    RefreshSentenceList();
    StorePrjPath(path);
    const THourglass hourglass;
    const bool loaded = model_.ProjectFile.LoadFromFile(path.toStdString());
    // On failure, whatever was loaded is kept when its chip is known; the project view then opens
    // on it, without a caption or a file name.
    if (!loaded) {
        ShowError(model_.ProjectFile.LastError);
        // A partly loaded project must not be saved over the file it came from; without its chip
        // no command can work on it, so the start view stays.
        project_.SetFileName({});
        model_.ProjectFile.FileName.clear();
        if (project_.GetBodyName().empty()) {
            ResetModel();
            return;
        }
    }
    OpenProjectUI();
    FillMuteList();
    ReloadCustomSteps(false);
    RefreshFileList();
    RefreshSentenceList();
    RefreshTexts();
    if (!loaded)
        return;
    ShowCaption(path.toStdString());
    ShowInfo(QFileInfo(path).fileName().toStdString() + SysMsgBook.Get("file_loaded", " has been loaded !"));
}

void TMainForm::miSaveProjectClick()
{
    // A path is asked for on every save, even when the project already has a file.
    QString path = UiServices().SaveFile(QStr(PrjPath()), kProjectFilter, false, "Save Project");
    if (path.isEmpty())
        return;
    // ".twp" is added only when the name has no suffix at all: "song" becomes "song.twp", while
    // "song.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += kProjectExtension;
    StorePrjPath(path);
    if (!model_.ProjectFile.SaveToFile(path.toStdString())) {
        ShowError(model_.ProjectFile.LastError);
        return;
    }
    ShowInfo(QFileInfo(path).fileName().toStdString() + " " + SysMsgBook.Get("file_saved", " has been saved !"));
    ShowCaption(path.toStdString());
}

// Used by the build command to store a modified project silently under its existing name.
bool TMainForm::SaveToOwnPath()
{
    if (model_.ProjectFile.SaveToFile(project_.FileName()))
        return true;
    ShowError(model_.ProjectFile.LastError);
    return false;
}

void TMainForm::miBuildProjectClick()
{
    // A project without a file goes through the save dialog first; cancelling it or a failed save
    // leaves the name empty and the build stops.
    if (project_.FileName().empty()) {
        miSaveProjectClick();
        if (project_.FileName().empty())
            return;
    } else if (project_.Modified() && !SaveToOwnPath()) {
        return;
    }
    // Building is refused while the encoder still has jobs.
    if (model_.EncThread.IsBusy()) {
        ShowError(SysMsgBook.Get("err_audio_encoding", "Audio file are encoding ! \n\nPlease wait a moment !"));
        return;
    }
    PrepareOutputs();
    AppIdList().Load();
    windows_->ShowModal(*windows_->BuildForm);
    // Redrawn after the build dialog closes.
    RefreshSentenceList();
}

void TMainForm::PrepareOutputs()
{
    const std::string& project = project_.FileName();
    std::error_code error;
    // A failed folder creation throws; the guard shows the message with the folder's path.
    fs::create_directories(OutputPath(project, "").parent_path(), error);
    if (error)
        throw tw::Error(error.message() + " : " + OutputPath(project, "").parent_path().string());
    std::string* paths[] = {&model_.Coder.DataMapPath, &model_.Coder.DataRomPath, &model_.Coder.ImagePath,
                            &model_.Coder.ModulePath};
    // Entry i of paths takes extension i. Removal errors go into error and are not checked, so a
    // missing or locked old file does not stop the build.
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        *paths[i] = OutputPath(project, kOutputExtensions[i]).string();
        fs::remove(*paths[i], error);
    }
}

void TMainForm::btnSelectProgramClick()
{
    if (!AppIdList().Load()) {
        ShowError(AppIdList().LastError());
        return;
    }
    // Chip 2300 uses the N2 program dialog and the 6xxx chips listed use the N6 one.
    switch (project_.ChipId()) {
    case 2300:
        SelectProgram_N2();
        return;
    case 6001:
    case 6101:
    case 6102:
    case 6103:
    case 6201:
        SelectProgram_N6();
        return;
    default:
        throw tw::Error(kUnknownChip);
    }
}

void TMainForm::SelectProgram_N6()
{
    TSelectProgramForm_N6& dialog = *windows_->SelectProgramForm_N6;
    // A cancelled dialog calls LoadAppProgram with no program and returns without marking the
    // project modified.
    if (windows_->ShowModal(dialog) != QDialog::Accepted) {
        project_.LoadAppProgram(nullptr, "");
        return;
    }
    project_.SetSolution(dialog.ProgramName);
    // After the solution is set: the tree is synced to the data, the post events applied, the
    // custom steps reloaded for the new program, then the note and space figures redrawn.
    project_.GuiSync_TreeToDs();
    DoSelectProgramEvents(dialog.PostEvents);
    project_.SetModified(true);
    ReloadCustomSteps(true);
    ShowSolution(project_.GetAppNote(""));
    ShowSpaceDemand();
    ShowFlashUsage();
}

void TMainForm::DoSelectProgramEvents(const std::map<std::string, std::string>& events)
{
    // std::map yields the events in key order. A key "ChangePrimaryDecoder:2" names
    // "ChangePrimaryDecoder"; a key without ':' is taken whole, since find gives npos.
    for (const auto& [key, value] : events) {
        const std::string name = key.substr(0, key.find(':'));
        if (name == kPrimaryDecoderEvent)
            SetPrimaryDecoderByEvent(value);
        else
            ShowError(kEventHandlerNotReady + name + ")");
    }
}

void TMainForm::SetPrimaryDecoderByEvent(const std::string& value)
{
    // Substring match, case-insensitive: "SBC_dec" becomes "sbc_dec" and picks SBC. "sbc" is
    // tested first, so a value holding both names picks SBC. The error shows the lowered value.
    const std::string decoder = Lower(value);
    if (decoder.find("sbc") != std::string::npos)
        sections_.SetDefaultEncoder(enc::SBC);
    else if (decoder.find("mp3") != std::string::npos)
        sections_.SetDefaultEncoder(enc::MP3);
    else
        ShowError(kEventHandlerNotReady + decoder + ")");
}

void TMainForm::SelectProgram_N2()
{
    TSelectProgramForm_N2& dialog = *windows_->SelectProgramForm_N2;
    // The dialog's texts are set up again before each show.
    dialog.InitTexts();
    if (windows_->ShowModal(dialog) != QDialog::Accepted)
        return;
    project_.SetModified(true);
    // The memo's line breaks are removed, so the solution is shown as one line.
    ShowSolution(dialog.Memo->toPlainText().remove('\n').toStdString());
    ShowSpaceDemand();
    ShowFlashUsage();
}

void TMainForm::ReloadCustomSteps(bool reload)
{
    TCstStepProfile& profile = project_.CstStepProfile();
    // With false, the profile is used as it stands, e.g. as the project load left it; its error
    // log is shown either way.
    if (reload)
        profile.ReloadProfile(project_.GetBodyAlias(), project_.GetAppId());
    if (profile.ErrorLog().Count() > 0)
        ShowErrorList(kCstStepErrorTitle, profile.ErrorLog().Lines());
    FillProgramCommands();
    // Done after the program combo is filled, so the trigger steps are parsed again against the
    // profile just loaded.
    project_.TriggerTable().ReparseSteps();
}

void TMainForm::cbFlashSizeChange()
{
    // currentIndex is -1 when nothing is chosen; that is clamped to density 0.
    project_.SetDensity(std::max(0, cbFlashSize->currentIndex()));
    ShowFlashUsage();
}

std::string TMainForm::WriterToolPath() const
{
    // The tool's file name comes from the message book, falling back to the literal.
    return LocalPath(ProgramPath(SysMsgBook.Get("file.spi_writer", "PromLoaderV3.exe"))).toStdString();
}

bool TMainForm::WriterToolMissing(const char* messageId)
{
    if (ProgramFileExists(WriterToolPath()))
        return false;
    // Reads e.g. "[E1131] file not found  : <tool path>".
    ShowError(messageId + FileNotFound() + " : " + WriterToolPath());
    return true;
}

void TMainForm::btnDownloadClick()
{
    if (WriterToolMissing("[E1131] "))
        return;
    QStringList argv{QStr(WriterToolPath())};
    // The enabled Audio menu stands for an open project. Only then is the project's ".spi.bin"
    // image required and passed after the program path; otherwise the tool starts alone.
    if (miAudio->isEnabled()) {
        const std::string image = OutputPath(project_.FileName(), ".spi.bin").string();
        if (!ProgramFileExists(image)) {
            ShowError(FileNotFound() + " : " + image);
            return;
        }
        argv << QStr(image);
    }
    UiServices().LaunchDetached(argv);
}

void TMainForm::SPIWriter1Click()
{
    if (WriterToolMissing("[E3188] "))
        return;
    // Always starts the tool without an image, unlike btnDownloadClick.
    UiServices().LaunchDetached({QStr(WriterToolPath())});
}

void TMainForm::miHelpHelpClick()
{
    const QString path = LocalPath(ProgramPath("Help\\" + MsgText("file.help", "Tonewright.pdf")));
    const std::string named = " : \n\n" + path.toStdString();
    // A missing file and a file the desktop could not open get separate messages.
    if (!ProgramFileExists(path.toStdString())) {
        ShowError("[E1608] " + SysMsgBook.Get("file_not_found", "file not found") + named);
        return;
    }
    if (!UiServices().OpenWithDesktop(path))
        ShowError(SysMsgBook.Get("err_open_help", "the document could not be opened") + named);
}

void TMainForm::miSizeTableClick()
{
    // Shown modeless, so the main window stays usable.
    windows_->SizeTableForm->show();
}

void TMainForm::miCommandTableClick()
{
    // Both a chip and an application program are required; ShortCode is set before each show.
    if (project_.GetBodyName().empty()) {
        ShowError("unknown target chip !");
        return;
    }
    if (project_.Solution().empty()) {
        ShowError("application program not selected !");
        return;
    }
    windows_->CmdTableForm->ShortCode = project_.GetBodyShortName();
    windows_->CmdTableForm->show();
}

void TMainForm::miVersionClick()
{
    windows_->ShowModal(*windows_->AboutForm);
}

void TMainForm::miOptionsClick()
{
    windows_->ShowModal(*windows_->SysOptionForm);
}

void TMainForm::miCalculatorClick()
{
    for (const char* name : kCalculators) {
        // findExecutable searches the PATH and gives an empty string when the name is not found.
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty()) {
            UiServices().LaunchDetached({program});
            return;
        }
    }
    ShowError(NoCalculatorText());
}

void TMainForm::miExitClick()
{
    // Closing asks about a modified project instead.
    if (ProjectModified() || UiServices().Ask(BookText("ask_for_quit", "Quit Tonewright ?")) == TAnswer::Yes)
        close();
}
