#pragma once

#include "ui/Guard.h"
#include "ui/TColor.h"

#include "audio/EncType.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <map>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QTreeView;
class QWidget;
class TProjectTW;
class TSectionListModel;
class TSentenceListModel;
class TTwModel;
class TTwGroup;
class TTwSection;
class TTwSectionTable;
class TTwTrigger;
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

    // Starts the debug monitor's client, hooks the encoding thread and the tables, reads the
    // language pack and the general message book, chooses the language and captions the window.
    // False when a file failed: its error was shown and the program ends.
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
    // A project is open and has changes that no file holds.
    bool ProjectModified() const;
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
    // The same, keeping the selected rows, the current row and the scroll position.
    void RefreshFileListKeepingView();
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

    // Sound file list commands (MainFormFileCommands.cpp). Row i of the list is section i.
    // The selected entries in list order into SelectedSections; gives their count.
    int GetSelectedSections();
    // Selects again the rows of the entries in SelectedSections.
    void ReselectSections();
    // At least one row selected and every selected entry of this encoder type.
    bool AllSelectedHaveCodec(EncType type);
    // Adds the files in list order; false when one was refused (each refusal shown).
    bool AddSectionList(const std::vector<std::string>& files);
    // N2 only: the play rate of the files' entries brought down to 23438.
    void LimitSampleRate(const std::vector<std::string>& files);
    bool ReplaceSection(TTwSection& section, const std::string& path, bool rename);
    // Files dropped on the list: sound files added in the given order, others skipped.
    void FileVTWindowProc(const QStringList& dropped);
    void btnAddSoundClick();
    void popReplaceAudioFileClick();
    void miRemoveAudioFileClick();
    void popReloadClick();
    void popResampleClick();
    void popEncodeParametersClick();
    void EditSbcParameters();
    void EditMp3Parameters();
    void popSelDecoder_AD4Click();
    void popSelDecoder_PCMClick();
    void popSelDecoder_SBCClick();
    void popSelDecoder_MP3Click();
    void SelectSbcAsPrimary();
    void SelectSbcDecoder();
    void popFileVTPopup();
    void miCollectAllWaveFilesClick();
    void miTrimMuteClick();
    void miNormalizationClick();
    void miQualityEnhancedClick();
    void miMP3Wave16bitmonoClick();
    void miWaveWave16bitmonoClick();
    void miWaveToAD4Click();

    std::vector<TTwSection*> SelectedSections;
    QMenu* popFileVT;
    QAction* miAddAudioFile;
    QAction* miRemoveAudioFile;
    QAction* miReplaceAudioFile;
    QAction* miCollectAllWaveFiles;
    QAction* miMP3Wave16bitmono;
    QAction* miWaveWave16bitmono;
    QAction* miWaveToAD4;
    QAction* popAddAudioFile;
    QAction* popRemoveAudioFile;
    QAction* popReplaceAudioFile;
    QAction* popReload;
    QAction* popResample;
    QAction* popEncodeParameters;
    QAction* popSelectPCM;
    // Sentence editor and sentence table.
    // Puts the token at the end of the editor's text, wherever the caret is.
    void AppendSentenceText(const QString& token);
    // The table rebuilt from the last trigger's sentences.
    void RefreshSentenceList();
    // SelectedSentences filled with the sentences of the selected rows in list order; the count.
    int GetSelectedSentences();
    // Selects again every row whose sentence is in SelectedSentences.
    void ReselectSentences();
    // The mute durations of the project's chip.
    void FillMuteList();
    void btnAddAudioStepClick();
    void cbCmdCloseUp(int index);
    void cbPrgCmdCloseUp(int index);
    void cbMuteCloseUp(int index);
    void btnBackClick();
    void btnClearClick();
    void btnNextClick();
    void btnPlayClick();
    void btnModifyClick();
    void btnInsertGroupClick();
    void btnDeleteGroupClick();
    void btnMoveGroupUpClick();
    void btnMoveDownClick();
    void btnAutoClick();
    void GroupVTDblClick();
    void popAsIntClick();
    void asHexClick();
    // The table's popup and its header's popup, requested at a point of the list or the header.
    void GroupVTContextPopup(const QPoint& pos);
    void GroupVTHeaderPopup(const QPoint& pos);

    QWidget* Panel_CurGroup;
    QPlainTextEdit* edGroup;
    QWidget* Panel_StepBtns;
    QPushButton* btnAddAudioStep;
    QComboBox* cbCmd;
    QGroupBox* gbPrgCmdList;
    QComboBox* cbPrgCmd;
    QComboBox* cbMute;
    QPushButton* btnBack;
    QPushButton* btnClear;
    QPushButton* btnNext;
    QWidget* Panel_GroupBtn;
    QPushButton* btnPlay;
    QPushButton* btnModify;
    QPushButton* btnInsertGroup;
    QPushButton* btnDeleteGroup;
    QPushButton* btnMoveGroupUp;
    QPushButton* btnMoveDown;
    QPushButton* btnAuto;
    TSentenceListModel* GroupList;
    QMenu* popGroupVT;
    QAction* miGroupMoveUp;
    QAction* miGroupMoveDown;
    QAction* miGroupDelete;
    QAction* miGroupInsert;
    QAction* miExportSentences;
    QMenu* popGroupVtHeader;
    QAction* asHex;
    QAction* popAsInt;
    std::vector<TTwGroup*> SelectedSentences;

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
    // Fits the columns to the list's width: each at least as wide as its caption, the last
    // ("Path") or the second ("Sentence") taking the rest, down to its own minimum; the others keep
    // their widths. The widths are saved.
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
    // Connects a signal to a command; an exception of the command is shown in the error box.
    template <typename Sender, typename Signal>
    void Wire(Sender* sender, Signal signal, void (TMainForm::*handler)())
    {
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    }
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
    // The user moved the left splitter: its width is kept; after the first show the profile is saved.
    void PanelResizeResize();
    void ApplySplitters();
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
    // The chip of a new project: the fixed one, else the chip dialog's choice; empty when the
    // dialog was closed.
    std::string ChooseChip();
    // Saves to the project's own path; false after the error was shown.
    bool SaveToOwnPath();
    // The four output paths of the image builder, old files of those names deleted.
    void PrepareOutputs();
    std::string WriterToolPath() const;
    bool WriterToolMissing(const char* messageId);
    void ShowCaption(const std::string& path);
    void ShowBanner();
    std::string ColumnWidthsKey(const QTreeView* tree) const;
    // The sound file list's view.
    void BuildFileListView();
    void BuildEncStatusBar();
    void ShowEncoderActivity();
    void ShowEncodeProgress();
    void ShowEncodingFile();
    // Sound file list commands.
    void BuildFileCommands();
    // The N2 and N6 ways of AddSectionList.
    bool AddSoundFiles(const std::vector<std::string>& files, bool n6);
    // Shows the invalid-format error of a file that is no sound file; false for such a file.
    bool CheckSoundFileType(const std::string& path);
    void Resample_N2();
    void Resample_N6();
    // Refreshes the list and selects the entries of SelectedSections again.
    void RefreshAndReselect();
    // Queues a reload of each entry in one batch, then refreshes and re-selects.
    void QueueReloads(const std::vector<TTwSection*>& sections);
    // Sentence editor and sentence table.
    void BuildSentenceViews();
    QWidget* BuildSentenceEditor();
    QWidget* BuildSentenceTable();
    void BuildSentencePopups();
    void ConnectSentenceCommands();
    // The program commands of the custom-step profile in their combo, its box hidden when none.
    void FillProgramCommands();
    // The editor's lines, none when it is empty.
    std::vector<std::string> EditorLines() const;
    // False after the missing selection was reported.
    bool SentencesSelected();
    // The trigger that holds the sentences, made when the project has none.
    TTwTrigger& SentenceTrigger(bool first);
    // Sound usage marks and the sound file list follow the sentences.
    void SentencesChanged();
    void SetSentencePopupItems();
    void HookGroupVTHeader();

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
    // The first panes' sizes of the two splitters: as loaded, or as the user last moved them.
    // A pane squeezed or widened by the window's size does not change them.
    int leftWidth_ = 588;
    int editorHeight_ = 301;
    // The header whose popup requests are connected.
    QPointer<QObject> hookedHeader_;
};
