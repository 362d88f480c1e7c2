#pragma once

#include "ui/TColor.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QTreeView;
class QWidget;
class TProjectTW;
class TSectionListModel;
class TTwModel;
class TTwSectionTable;
class TTwWindows;

// The main window: the start view while no project is open, the project view with the sound
// file list on the left and the sentence editor over the sentence table on the right, the
// menu, the status bar and the encoder status bar.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TTwModel& model, QWidget* parent = nullptr);
    // Stops the encoding thread before the window's lists go, serving its events meanwhile.
    ~TMainForm() override;

    // The windows the commands show; none before they are created.
    void SetWindows(TTwWindows* windows) { windows_ = windows; }

    // Reads the language pack and the general message book, chooses the language and
    // captions the window. False when a file failed: its error was shown and the program ends.
    bool FormCreate();

    // Message boxes captioned AppName.
    void ShowError(const std::string& text);
    void ShowWarning(const std::string& text);
    void ShowInfo(const std::string& text);
    void ShowErrorList(const std::string& title, const std::vector<std::string>& lines);

    // Language: an empty code takes the stored one, another code is stored.
    bool SelectLanguage(const std::string& code);
    bool ApplyLanguage(const std::string& sectionName);
    void RefreshTexts();
    void ShowSolution(const std::string& text);

    // Start view and project view.
    void OpenProjectUI();
    void CloseProjectUI();
    bool ProjectOpen() const;
    void HideByGuiOptions();

    void UpdateStatusBar();
    void SetModifiedAndRefresh();
    // Item-change handlers of the section and trigger tables; they act only while a project is open.
    void OnSectionTableChanged();
    void OnTriggerTableChanged();
    // The encoding thread's events: a job queued, the queue idle, jobs finished (each failure
    // and warning shown with its file).
    void OnEncodeStarted();
    void OnEncodeEnded();
    void OnEncodeJobsDone();
    // On activation: asks once per change whether sound files changed on disk are reloaded.
    void CheckModifiedFiles();

    void LoadSplitters();

    // The sound file list rebuilt from the table, usage marks updated first.
    void RefreshFileList();
    // Column widths of either list in the profile ("file_list.column_widths", "group_list.column_widths").
    void SaveColumnWidths(QTreeView* tree);
    void LoadColumnWidths(QTreeView* tree);

    // Project commands.
    void btnNewProjectClick();
    void miOpenProjectClick();
    void miSaveProjectClick();
    void miBuildProjectClick();
    void btnSelectProgramClick();
    void SelectProgram_N6();
    void SelectProgram_N2();
    // The post events of the N6 program dialog, in key order; the event name ends at the first ':'.
    void DoSelectProgramEvents(const std::map<std::string, std::string>& events);
    void SetPrimaryDecoderByEvent(const std::string& value);
    void ReloadCustomSteps(bool reload);
    void cbFlashSizeChange();
    void btnDownloadClick();
    void SPIWriter1Click();
    void miHelpHelpClick();
    void miSizeTableClick();
    void miCommandTableClick();
    void miVersionClick();
    void miOptionsClick();
    void miCalculatorClick();
    void miExitClick();

    // The flash usage bar's colours: (bar, end) for the usage percent.
    static std::pair<TColor, TColor> UsageColours(float percent);

    // Views and controls, named as the commands refer to them.
    QStackedWidget* Views;
    QWidget* PanelStart;
    QWidget* PanelMain;
    QPushButton* btnNewProject;
    QPushButton* btnOpenProject;
    QPushButton* btnAddSound;
    QPushButton* btnSelectProgram;
    QPlainTextEdit* edSolution;
    QLabel* Panel3;
    QComboBox* cbFlashSize;
    QPushButton* btnBuild;
    QPushButton* btnDownload;
    QPushButton* btnBackThTest;
    QSplitter* PanelResize;
    QSplitter* PanelResize_GroupTable;
    QTreeView* FileVT;
    TSectionListModel* FileList;
    QWidget* SentenceEditor;
    QTreeView* GroupVT;
    QWidget* EncStatusBar;
    std::vector<QLabel*> StatusPanels;
    QProgressBar* ProgressBar;

    QMenu* miFile;
    QMenu* miAudio;
    QMenu* miDownload;
    QMenu* miTools;
    QMenu* miHelp;
    QAction* miNewProject;
    QAction* miOpenProject;
    QAction* miSaveProject;
    QAction* miSelectProgram;
    QAction* miBuildProject;
    QAction* miExit;
    QAction* miDownloadImage;
    QAction* miOptions;
    QAction* miSPIWriter;
    QAction* miCalculator;
    QAction* miHelpHelp;
    QAction* miSizeTable;
    QAction* miCommandTable;
    QAction* miVersion;
    QAction* miTrimMute;
    QAction* miNormalize;
    QAction* miQualityEnhanced;
    QAction* miEnglish;
    QAction* miTraditionalChinese;
    QAction* miSimplifiedChinese;
    QAction* miSelectAD4;
    QAction* miSelectSBC;
    QAction* miSelectMP3;

    // The banner caption made at start-up: name, version, build stamp and copyright.
    std::string Banner;

    // The sound file list's view: column fitting of either list, sorting by a header click and
    // the progress of the background encoding.
    // Fits the columns to the list's width, each at least as wide as its caption, the last
    // but one ("Path") or the second ("Sentence") taking the rest; the widths are saved.
    void AutoColumnWidth(QTreeView* tree);
    void FileVTHeaderClick(int column);
    void WaitEncoderTimerTimer();
    QProgressBar* ProgressBar_EncFile;
    QProgressBar* ProgressBar_EncFiles;
    QLabel* EncFilePanel;
    QTimer* WaitEncoderTimer;
    // Above 0 while sounds are being encoded: the space demand stays as it is.
    int WaitEncoderTag = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetEncoderEvents(bool set);
    void SetTableHandlers(bool set);
    void BuildStartView();
    void BuildProjectView();
    QWidget* BuildTopBar();
    void BuildStatusBars();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* caption, int helpContext);
    QMenu* AddMenu(QMenu* parent, const char* caption, int helpContext);
    void FormShow();
    // After the first show every move of the left splitter saves the profile.
    void PanelResizeResize();
    void ApplySplitters();
    void KeepSplitters();
    bool LoadLanguagePack();
    void ShowChipName();
    void ShowTotalFiles();
    void ShowTotalDuration();
    void ShowSpaceDemand();
    void ShowFlashUsage();
    void ShowDecoderItems();
    void SetStatusPanelsVisible(bool visible);
    void ConnectCommands();
    // Asks to save a modified project; false when the command stops.
    bool LeaveModifiedProject();
    // Cancels the encoding thread and waits until it has dropped its queues.
    void StopEncoder();
    void ResetModel();
    // Saves to the project's own path; false after the error was shown.
    bool SaveToOwnPath();
    // The four output paths of the image builder, old files of those names deleted.
    void PrepareOutputs();
    std::string WriterToolPath() const;
    bool WriterToolMissing(const char* messageId);
    void ShowCaption(const std::string& path);
    std::string ColumnWidthsKey(const QTreeView* tree) const;
    // The sound file list's view.
    void BuildFileListView();
    void BuildEncStatusBar();
    void ShowEncoderActivity();
    void ShowEncodeProgress();
    void ShowEncodingFile();

    TTwModel& model_;
    TProjectTW& project_;
    TTwSectionTable& sections_;
    TTwWindows* windows_ = nullptr;
    bool shown_ = false;
    bool askingReload_ = false;
    // Set while column widths are fitted or loaded.
    bool fittingColumns_ = false;
    // The sound file list's last sort direction per column, ascending before the first click.
    std::array<bool, 9> sortDescending_{};
    // The flash bar's percent while it shows the encoder's activity.
    int encoderActivity_ = 0;
    bool destroying_ = false;
    // The first panes' sizes of the two splitters, kept while the project view is hidden.
    int leftWidth_ = 588;
    int editorHeight_ = 301;
};
