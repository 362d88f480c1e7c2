/*
 * Builds and runs the main window: a start view with project buttons, and a project view with a
 * top bar, the sound file list and a vertical splitter for sentences, over a status bar whose
 * panels report on the open project. Whether a project is open is read from the enabled state of
 * the build item, which OpenProjectUI enables and CloseProjectUI disables. The encoder thread's
 * events and the section and trigger tables' change handlers call back into the window. They are
 * installed in FormCreate and removed at close and in the destructor. Language, splitter sizes and
 * geometry are kept in the profile and the global settings.
 */
#include "ui/MainForm.h"

#include "ui/Guard.h"
#include "ui/HelpContext.h"
#include "ui/Language.h"
#include "ui/SectionListModel.h"
#include "ui/SelectChipForm.h"
#include "ui/TwDialog.h"
#include "ui/TwWindows.h"
#include "ui/UiServices.h"

#include "audio/TwSectionTable.h"
#include "core/Cfgprofile.h"
#include "core/Debugger.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Uniprofile.h"
#include "platform/Version.h"
#include "project/Projecttw.h"
#include "project/Romidmap.h"
#include "project/TwModel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Both text files are found under the program's folder through ProgramPath; failing to load either
// makes FormCreate return false.
constexpr const char* kLanguagePackPath = "sys\\LanguagePack.msg";
constexpr const char* kMsgBookPath = "sys\\MsgBook.msg";
constexpr const char* kErrorListRule = "\n--------------------------\n";
// The first caption number of each list: column c of the file list takes language pack text 810 +
// c, and column c of the sentence table takes 820 + c.
constexpr int kFileColumnText = 810;
constexpr int kSentenceColumnText = 820;
// One panel per width, in the order UpdateStatusBar fills them: chip, file count, duration, space
// demand and flash size.
constexpr int kStatusPanelWidths[] = {60, 140, 140, 300, 80};
constexpr int kSolutionWidth = 347;
constexpr int kSolutionMinWidth = 100;
// The combo's items in index order; index 0 is automatic selection, and the sizes are padded so
// they line up in the monospace font.
constexpr const char* kFlashSizeItems[] = {"Auto Select",  "512Kb( 64KB)", "  1Mb(128KB)", "  2Mb(256KB)", "  4Mb(512KB)",
                                           "  8Mb(  1MB)", " 16Mb(  2MB)", " 32Mb(  4MB)", " 64Mb(  8MB)", "128Mb( 16MB)"};
// Bar and end colours of the usage gradient: the first pair is used above 100 percent, the second
// otherwise.
constexpr TColor kOverBar = 13000;
constexpr TColor kOverEnd = 6586623;
constexpr TColor kUsageBar = 6553600;
constexpr TColor kUsageEnd = 16744576;

// The system's install language as a Windows language id, from the locale.
std::string GetInstallLanguage()
{
    // An unset LANG counts as an empty locale, so it ends as 0409; zh_TW.UTF-8 gives tw and then
    // 0404.
    const char* locale = std::getenv("LANG");
    const std::string code = LanguageCodeOfLocale(locale != nullptr ? locale : "");
    if (code == "tw")
        return "0404";
    return code == "cn" ? "0804" : "0409";
}

// The inverse of GetInstallLanguage's mapping; any id other than 0804 and 0404 means English.
std::string LanguageOfInstallLanguage(const std::string& id)
{
    if (id == "0804")
        return "cn";
    return id == "0404" ? "tw" : "en";
}

QPushButton* Button(const char* caption, int helpContext, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(80, 29);
    button->setAutoDefault(false);
    SetHelpContext(button, helpContext);
    return button;
}

std::string PanelText(const char* key, const char* defaultText)
{
    // The status texts come from the system message book, with defaultText used in place of a
    // missing key.
    return SysMsgBook.Get(key, defaultText);
}

// A flat, multi-select, full-row list.
QTreeView* FlatList(QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->header()->setStretchLastSection(false);
    return tree;
}

} // namespace

// The views must exist before the menus, because the file list's popup menu is parented to FileVT.
// CloseProjectUI runs after BuildMenus because it disables menu items, so the window starts on the
// start view with the project commands off.
TMainForm::TMainForm(TTwModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model), project_(model.Project), sections_(model.Sections)
{
    setWindowTitle(QStr(AppName));
    resize(1175, 597);
    auto* central = new QWidget(this);
    // Views is made first because both view builders add their panels to it.
    Views = new QStackedWidget(central);
    BuildStartView();
    BuildProjectView();
    BuildStatusBars();
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Views, 1);
    layout->addWidget(EncStatusBar);
    setCentralWidget(central);
    BuildMenus();
    CloseProjectUI();
    ConnectCommands();
    // Moving the left splitter records its width and saves the profile. Each time the application
    // becomes active, the sound files are checked for changes on disk.
    connect(PanelResize, &QSplitter::splitterMoved, this, [this] { Guarded([this] { PanelResizeResize(); }); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Guarded([this] { CheckModifiedFiles(); });
    });
}

void TMainForm::BuildStartView()
{
    PanelStart = new QWidget(Views);
    auto* bar = new QHBoxLayout;
    btnNewProject = Button("New Project", 106, PanelStart);
    btnOpenProject = Button("Open Project", 601, PanelStart);
    bar->addWidget(btnNewProject);
    bar->addWidget(btnOpenProject);
    bar->addStretch();
    auto* layout = new QVBoxLayout(PanelStart);
    layout->addLayout(bar);
    layout->addStretch();
    Views->addWidget(PanelStart);
}

QWidget* TMainForm::BuildTopBar()
{
    auto* top = new QWidget(PanelMain);
    top->setFixedHeight(44);
    btnAddSound = Button("Add Sound", 602, top);
    btnSelectProgram = Button("Select Program", 603, top);
    edSolution = new QPlainTextEdit(top);
    edSolution->setReadOnly(true);
    // The note gives up width before the buttons do, so the window can be narrower than the bar.
    edSolution->setMinimumWidth(kSolutionMinWidth);
    edSolution->setMaximumWidth(kSolutionWidth);
    edSolution->setPalette(InfoPalette(edSolution->palette(), clNavy));
    Panel3 = new QLabel("Flash Size", top);
    cbFlashSize = new QComboBox(top);
    // A monospaced font keeps the padded flash sizes aligned in the list.
    QFont mono("Courier");
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(16);
    cbFlashSize->setFont(mono);
    for (const char* item : kFlashSizeItems)
        cbFlashSize->addItem(item);
    btnBuild = Button("Build", 605, top);
    btnDownload = Button("Download", 606, top);
    btnBackThTest = Button("Exit", 607, top);
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(4, 2, 4, 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{btnAddSound, btnSelectProgram, edSolution, Panel3, cbFlashSize,
                                                           btnBuild, btnDownload, btnBackThTest})
        layout->addWidget(widget, widget == edSolution ? 1 : 0);
    layout->addStretch();
    return top;
}

void TMainForm::BuildProjectView()
{
    PanelMain = new QWidget(Views);
    auto* layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BuildTopBar());

    PanelResize = new QSplitter(Qt::Horizontal, PanelMain);
    PanelResize->setHandleWidth(7);
    FileVT = FlatList(PanelResize);
    // The file list's model reads the sections table directly.
    FileList = new TSectionListModel(sections_, FileVT);
    FileVT->setModel(FileList);
    PanelResize_GroupTable = new QSplitter(Qt::Vertical, PanelResize);
    PanelResize_GroupTable->setHandleWidth(7);
    GroupVT = FlatList(PanelResize_GroupTable);
    BuildFileListView();
    BuildSentenceViews();
    // Extra width goes to the sound file list, whose path column takes it.
    PanelResize->setStretchFactor(0, 1);
    PanelResize->setStretchFactor(1, 0);
    // Dragging the sentence splitter remembers the height of its first pane, which is saved at
    // close.
    connect(PanelResize_GroupTable, &QSplitter::splitterMoved, this,
            [this] { editorHeight_ = PanelResize_GroupTable->sizes().value(0); });
    layout->addWidget(PanelResize, 1);
    Views->addWidget(PanelMain);
}

void TMainForm::BuildStatusBars()
{
    // EncStatusBar is built here, but the constructor places it under the views.
    BuildEncStatusBar();
    // A bar of our own: the window ignores the width of the one statusBar() makes and gets
    // narrower than the panels.
    auto* bar = new QStatusBar(this);
    setStatusBar(bar);
    for (const int panelWidth : kStatusPanelWidths) {
        auto* panel = new QLabel(bar);
        panel->setMinimumWidth(panelWidth);
        bar->addWidget(panel);
        StatusPanels.push_back(panel);
    }
    // The progress bar shows flash usage and takes the status bar's remaining width.
    ProgressBar = new QProgressBar(bar);
    ProgressBar->setRange(0, 100);
    ProgressBar->setMinimumWidth(100);
    ProgressBar->setAlignment(Qt::AlignCenter);
    bar->addWidget(ProgressBar, 1);
}

QMenu* TMainForm::AddMenu(QMenu* parent, const char* caption, int helpContext)
{
    // A null parent puts the menu on the menu bar; otherwise it becomes a submenu. The help
    // context is set on the menu's own action.
    QMenu* menu = parent != nullptr ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    SetHelpContext(menu->menuAction(), helpContext);
    return menu;
}

QAction* TMainForm::AddItem(QMenu* menu, const char* caption, int helpContext)
{
    QAction* action = menu->addAction(caption);
    SetHelpContext(action, helpContext);
    return action;
}

void TMainForm::BuildMenus()
{
    miFile = AddMenu(nullptr, "&File", 100);
    miNewProject = AddItem(miFile, "&New Project", 106);
    miOpenProject = AddItem(miFile, "&Open Project", 101);
    miSaveProject = AddItem(miFile, "&Save Project", 102);
    miSelectProgram = AddItem(miFile, "Select &Program", 103);
    miBuildProject = AddItem(miFile, "&Build Project", 104);
    miExit = AddItem(miFile, "E&xit", 105);

    miAudio = AddMenu(nullptr, "&Audio", 200);
    miAddAudioFile = AddItem(miAudio, "Add Audio File", 201);
    miRemoveAudioFile = AddItem(miAudio, "Remove Audio File", 202);
    miReplaceAudioFile = AddItem(miAudio, "Replace Audio File", 210);
    miCollectAllWaveFiles = AddItem(miAudio, "Collect All Wave Files", 211);
    miMP3Wave16bitmono = AddItem(miAudio, "File Convert ( MP3 -> Wave  16-bit mono ) ", 203);
    miWaveWave16bitmono = AddItem(miAudio, "File Convert ( Wave -> Wave  16-bit mono )", 204);
    miWaveToAD4 = AddItem(miAudio, "File Convert ( Wave -> AD4 )", 205);
    QMenu* filters = AddMenu(miAudio, "&Audio Filters", 206);
    miTrimMute = AddItem(filters, "Truncate Mute Automatically", 207);
    miNormalize = AddItem(filters, "Volume Normalization", 208);
    miQualityEnhanced = AddItem(filters, "Quality Enhanced", 209);
    // Trim and normalize start checked and quality enhancement starts disabled; OpenProjectUI then
    // sets all three from the project.
    for (QAction* item : {miTrimMute, miNormalize, miQualityEnhanced})
        item->setCheckable(true);
    miTrimMute->setChecked(true);
    miNormalize->setChecked(true);
    miQualityEnhanced->setEnabled(false);

    miDownload = AddMenu(nullptr, "&Download", 300);
    miDownloadImage = AddItem(miDownload, "&Download", 301);

    miTools = AddMenu(nullptr, "&Tools", 400);
    miOptions = AddItem(miTools, "Options ...", 403);
    miSPIWriter = AddItem(miTools, "SPI &Writer", 401);
    miCalculator = AddItem(miTools, "&Calculator", 402);

    miHelp = AddMenu(nullptr, "&Help", 500);
    miHelpHelp = AddItem(miHelp, "&Help", 501);
    miSizeTable = AddItem(miHelp, "&Size Table", 502);
    miCommandTable = AddItem(miHelp, "&Command Table", 509);
    QMenu* language = AddMenu(miHelp, "&Language", 503);
    miSimplifiedChinese = AddItem(language, "Simplified Chinese", 506);
    miTraditionalChinese = AddItem(language, "Traditional Chinese", 505);
    miEnglish = AddItem(language, "English", 504);
    // The group makes the three language items exclusive. The traditional check is only a starting
    // state until SelectLanguage marks the chosen one.
    auto* languages = new QActionGroup(language);
    for (QAction* item : {miSimplifiedChinese, miTraditionalChinese, miEnglish}) {
        item->setCheckable(true);
        languages->addAction(item);
    }
    miTraditionalChinese->setChecked(true);
    miVersion = AddItem(miHelp, "&About Tonewright", 507);

    // The file list's context menu; it shares help contexts with the Audio menu items it repeats.
    popFileVT = new QMenu(FileVT);
    popAddAudioFile = AddItem(popFileVT, "Add Audio File(s)", 201);
    popRemoveAudioFile = AddItem(popFileVT, "Remove Audio File(s)", 202);
    popReplaceAudioFile = AddItem(popFileVT, "Replace Audio File", 210);
    popReload = AddItem(popFileVT, "Reload", 906);
    popResample = AddItem(popFileVT, "Resample", 900);
    popEncodeParameters = AddItem(popFileVT, "Encode Parameters", 905);
    miSelectAD4 = AddItem(popFileVT, "Select AD4 Decoder", 901);
    popSelectPCM = AddItem(popFileVT, "Select PCM16 Decoder", 902);
    miSelectSBC = AddItem(popFileVT, "Select SBC Decoder", 903);
    miSelectMP3 = AddItem(popFileVT, "Select MP3 Decoder", 904);
    BuildFileCommands();

    // Each language item stores its code through SelectLanguage, and RefreshTexts then redraws the
    // texts that depend on the language.
    connect(miEnglish, &QAction::triggered, this, [this] { Guarded([this] { SelectLanguage("en"), RefreshTexts(); }); });
    connect(miTraditionalChinese, &QAction::triggered, this,
            [this] { Guarded([this] { SelectLanguage("tw"), RefreshTexts(); }); });
    connect(miSimplifiedChinese, &QAction::triggered, this,
            [this] { Guarded([this] { SelectLanguage("cn"), RefreshTexts(); }); });
}

// Encoder events and table handlers are installed before any project is open. A language pack that
// fails to load makes FormCreate return false before the GUI options hide anything.
bool TMainForm::FormCreate()
{
    DbgMon().Start();
    SetEncoderEvents(true);
    SetStatusPanelsVisible(false);
    Views->setCurrentWidget(PanelStart);
    AppGlobal().Init();
    SetTableHandlers(true);
    if (!LoadLanguagePack())
        return false;
    HideByGuiOptions();
    return true;
}

// destroying_ is set first. The table handlers are removed and the encoder thread is stopped
// before its events are cleared.
TMainForm::~TMainForm()
{
    destroying_ = true;
    SetTableHandlers(false);
    model_.EncThread.Stop();
    SetEncoderEvents(false);
}

void TMainForm::SetEncoderEvents(bool set)
{
    // With set false each event is null. Otherwise the event calls the given member inside Guarded
    // and ignores the thread argument.
    const auto event = [this, set](void (TMainForm::*handler)()) -> TEncThread::TEvent {
        if (!set)
            return nullptr;
        return [this, handler](TEncThread*) { Guarded([this, handler] { (this->*handler)(); }); };
    };
    model_.EncThread.OnEncoded = event(&TMainForm::OnEncodeJobsDone);
    model_.EncThread.OnQueued = event(&TMainForm::OnEncodeStarted);
    model_.EncThread.OnIdle = event(&TMainForm::OnEncodeEnded);
}

void TMainForm::SetTableHandlers(bool set)
{
    // Unlike the encoder events, these handlers call the member without Guarded.
    const auto handler = [this, set](void (TMainForm::*changed)()) -> TVellItemEvent {
        if (!set)
            return nullptr;
        return [this, changed](TVellComponent*) { (this->*changed)(); };
    };
    model_.Project.TriggerTable().SetOnItemChange(handler(&TMainForm::OnTriggerTableChanged));
    model_.Sections.SetOnItemChange(handler(&TMainForm::OnSectionTableChanged));
}

void TMainForm::CheckModifiedFiles()
{
    // The question box itself deactivates and activates the application again.
    if (!isVisible() || askingReload_)
        return;
    // Nothing is asked when no section's file has changed.
    std::vector<int> indices;
    if (model_.Sections.CollectModifiedSections(indices) == 0)
        return;
    std::string text = indices.size() == 1 ? "reload modified file ? \n\n" : "reload all modified files ? \n\n";
    for (const int index : indices) {
        // Each listed section's file age is updated before the question, whatever the answer turns
        // out to be.
        TTwSection& section = *model_.Sections.GetSection(index);
        text += section.SourcePath.Get() + "\n";
        section.UpdateFileAge();
    }
    askingReload_ = true;
    const TAnswer answer = UiServices().Ask(QStr(text));
    askingReload_ = false;
    if (answer != TAnswer::Yes)
        return;
    GetSelectedSections();
    std::vector<TTwSection*> changed;
    for (const int index : indices)
        changed.push_back(model_.Sections.GetSection(index));
    QueueReloads(changed);
}

bool TMainForm::LoadLanguagePack()
{
    if (!SysLanguagePack.Load(ProgramPath(kLanguagePackPath))) {
        ShowError(SysLanguagePack.LastError);
        return false;
    }
    if (!SysMsgBook.Load(ProgramPath(kMsgBookPath))) {
        ShowError(SysMsgBook.LastError);
        return false;
    }
    // With no language stored, one is derived from LANG and stored by SelectLanguage; otherwise
    // the empty code makes SelectLanguage read the stored one. For example, LANG zh_HK gives tw,
    // then 0404, then tw again.
    if (AppGlobal().ReadLanguage().empty())
        SelectLanguage(LanguageOfInstallLanguage(GetInstallLanguage()));
    else
        SelectLanguage({});
    Banner = AppName + " " + platform::VersionText + "  " + BuildStamp + "  " + SysMsgBook.Get("copyright", "");
    setWindowTitle(QStr(Banner));
    return true;
}

void TMainForm::ShowError(const std::string& text)
{
    UiServices().ShowError(QStr(text));
}

void TMainForm::ShowWarning(const std::string& text)
{
    UiServices().ShowWarning(QStr(text));
}

void TMainForm::ShowInfo(const std::string& text)
{
    UiServices().ShowInfo(QStr(text));
}

void TMainForm::ShowErrorList(const std::string& title, const std::vector<std::string>& lines)
{
    // The title, a dashed rule, then one line per entry, all shown in one error box.
    std::string text = title + kErrorListRule;
    for (const std::string& line : lines)
        text += line + "\n";
    ShowError(text);
}

// An empty code reuses the stored language; any other code is written as the new one. The code
// also picks the Qt catalogue and, through LanguageNameOfCode, the section of the text books: tw
// selects traditional_chinese, and an unknown code gives an empty name.
bool TMainForm::SelectLanguage(const std::string& code)
{
    std::string chosen = code;
    if (chosen.empty())
        chosen = AppGlobal().ReadLanguage();
    else
        AppGlobal().WriteLanguage(chosen);
    miEnglish->setChecked(chosen == "en");
    miTraditionalChinese->setChecked(chosen == "tw");
    miSimplifiedChinese->setChecked(chosen == "cn");
    SelectQtLanguage(chosen);
    ApplyLanguage(LanguageNameOfCode(chosen));
    return true;
}

// The three text books are switched in order. The first refusal shows its error and stops, which
// leaves the later books in their previous language.
bool TMainForm::ApplyLanguage(const std::string& sectionName)
{
    const auto refused = [&](auto& texts) {
        if (texts.SetLanguage(sectionName))
            return false;
        ShowError(texts.LastError);
        return true;
    };
    if (refused(SysLanguagePack) || refused(SysMsgBook) || refused(AppMsgBook))
        return false;
    // Column c of a list takes the pack text first + c, so the file list's captions start at 810.
    // The column widths are then fitted to the new captions.
    const auto caption = [](QTreeView* view, int first) {
        if (QAbstractItemModel* model = view->model()) {
            for (int column = 0; column < model->columnCount(); ++column)
                model->setHeaderData(column, Qt::Horizontal, QStr(SysLanguagePack.Get(first + column)));
        }
    };
    caption(FileVT, kFileColumnText);
    AutoColumnWidth(FileVT);
    caption(GroupVT, kSentenceColumnText);
    AutoColumnWidth(GroupVT);
    ApplyLanguagePackTexts(this);
    return true;
}

void TMainForm::RefreshTexts()
{
    // The chip selection form's texts are refreshed only when the windows exist. The status bar is
    // refreshed only while a project is open, which the enabled save item marks.
    if (windows_ != nullptr)
        windows_->SelectChipForm->InitTexts();
    ShowSolution(project_.GetAppNote(""));
    if (miSaveProject->isEnabled())
        UpdateStatusBar();
}

void TMainForm::ShowSolution(const std::string& text)
{
    edSolution->setPlainText(QStr(text));
    // The cursor is moved to the start so that the note is shown from its first line.
    QTextCursor cursor = edSolution->textCursor();
    cursor.setPosition(0);
    edSolution->setTextCursor(cursor);
}

void TMainForm::SetStatusPanelsVisible(bool visible)
{
    for (QLabel* panel : StatusPanels)
        panel->setVisible(visible);
    ProgressBar->setVisible(visible);
}

void TMainForm::CloseProjectUI()
{
    for (QAction* item : {miSelectProgram, miSaveProject, miBuildProject})
        item->setEnabled(false);
    miAudio->setEnabled(false);
    Views->setCurrentWidget(PanelStart);
    SetStatusPanelsVisible(false);
    ShowBanner();
}

void TMainForm::OpenProjectUI()
{
    for (QAction* item : {miSaveProject, miSelectProgram, miBuildProject})
        item->setEnabled(true);
    miAudio->setEnabled(true);
    // The project view is shown before ApplySplitters, which does nothing while the view is
    // hidden.
    Views->setCurrentWidget(PanelMain);
    ApplySplitters();
    RefreshFileList();
    edGroup->clear();
    RefreshSentenceList();
    // The combo first takes the project's density. A positive default flash size from the GUI
    // options then overrides it through the project.
    cbFlashSize->setCurrentIndex(project_.Density());
    SetStatusPanelsVisible(true);
    UpdateStatusBar();
    miNormalize->setChecked(project_.FilterNormalize);
    miQualityEnhanced->setChecked(project_.FilterQualityEnhanced);
    miTrimMute->setChecked(project_.FilterTrimMute);
    ShowSolution(project_.GetAppNote(""));
    ShowDecoderItems();
    const std::int32_t megabits = AppGlobal().GuiOptions.DefaultFlashSizeMB;
    if (megabits > 0)
        cbFlashSize->setCurrentIndex(project_.SetDensityMbit(megabits));
}

void TMainForm::ShowDecoderItems()
{
    // Chip 2300 shows only the AD4 item. Chips 6001, 6101 to 6103 and 6201 hide AD4, show SBC, and
    // show MP3 when it is supported. Any other chip leaves the items as they were.
    const TChipID chip = project_.ChipId();
    if (chip == 2300) {
        miSelectAD4->setVisible(true);
        miSelectSBC->setVisible(false);
        miSelectMP3->setVisible(false);
        return;
    }
    if (chip != 6001 && (chip < 6101 || chip > 6103) && chip != 6201)
        return;
    miSelectAD4->setVisible(false);
    miSelectSBC->setVisible(true);
    if (project_.SupportsMp3())
        miSelectMP3->setVisible(true);
}

bool TMainForm::ProjectOpen() const
{
    // The enabled build item serves as the open flag: OpenProjectUI enables it and CloseProjectUI
    // disables it.
    return miBuildProject->isEnabled();
}

void TMainForm::HideByGuiOptions()
{
    // The options only disable or hide; a false option leaves its item as it is.
    const TGuiOptions& options = AppGlobal().GuiOptions;
    if (options.FlashSizeFixed)
        cbFlashSize->setEnabled(false);
    if (options.HideAudioMenu)
        miAudio->menuAction()->setVisible(false);
    if (options.HideDownloadMenu)
        miDownload->menuAction()->setVisible(false);
    if (options.HideToolsMenu)
        miTools->menuAction()->setVisible(false);
    if (options.HideDownloadButton)
        btnDownload->hide();
}

// The calls fill the panels from left to right.
void TMainForm::UpdateStatusBar()
{
    ShowChipName();
    ShowTotalFiles();
    ShowTotalDuration();
    ShowSpaceDemand();
    ShowFlashUsage();
}

void TMainForm::ShowChipName()
{
    const std::string model = project_.GetBodyName();
    // The model name is both the key in the message book and its fallback text.
    StatusPanels[0]->setText(QStr(" " + SysMsgBook.Get(model, model)));
}

void TMainForm::ShowTotalFiles()
{
    StatusPanels[1]->setText(QStr(" " + PanelText("status_total", "Total :") + " " + std::to_string(sections_.SectionCount()) +
                                  " " + PanelText("status_total_unit", "Files")));
}

void TMainForm::ShowTotalDuration()
{
    char seconds[64];
    // Two decimals are shown; for example, 3.5 seconds appears as 3.50.
    std::snprintf(seconds, sizeof seconds, "%.2f", sections_.GetTotalDuration());
    StatusPanels[2]->setText(QStr(" " + PanelText("status_duration", "Total Duration : ") + " " + seconds + " " +
                                  PanelText("status_duration_unit", " sec")));
}

void TMainForm::ShowSpaceDemand()
{
    // While WaitEncoderTag is positive, the panel keeps its last text.
    if (WaitEncoderTag > 0)
        return;
    const std::int64_t bytes = project_.GetCodeSize();
    // The bits are eight times the code size; 1000 bytes gives 8000 for the bits part.
    StatusPanels[3]->setText(QStr(" " + PanelText("status_space", "Space Demand :") + " " + FormatSize(8 * bytes, 3) +
                                  " bits ( " + FormatSize(bytes, 2) + " Bytes ) "));
}

std::pair<TColor, TColor> TMainForm::UsageColours(float percent)
{
    // Exactly 100 percent still counts as in range.
    if (percent > 100)
        return {kOverBar, kOverEnd};
    return {kUsageBar, kUsageEnd};
}

void TMainForm::ShowFlashUsage()
{
    StatusPanels[4]->setText(QStr(" Flash: " + project_.GetDensityText()));
    // The flash text is always updated, but the bar only when WaitEncoderTimer is idle.
    if (WaitEncoderTimer->isActive())
        return;
    const float percent = project_.GetUsagePercent();
    // The bar is full above the flash size; its text tells the real demand.
    ProgressBar->setValue(std::clamp(static_cast<int>(percent), 0, 100));
    // For example, 135.7 percent sets the bar to 100 and the text to 135%, in the over colours;
    // the cast drops the fraction.
    ProgressBar->setFormat(QString::number(static_cast<int>(percent)) + "%");
    const auto [bar, end] = UsageColours(percent);
    // The chunk's gradient runs left to right, from the bar colour to the end colour.
    ProgressBar->setStyleSheet(
        QString("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
            .arg(fromTColor(bar).name(), fromTColor(end).name()));
}

void TMainForm::SetModifiedAndRefresh()
{
    project_.SetModified(true);
    UpdateStatusBar();
}

void TMainForm::OnSectionTableChanged()
{
    // Table events are ignored while no project is open. A section change also rebuilds the file
    // list before the status bar is refreshed.
    if (!ProjectOpen())
        return;
    RefreshFileList();
    SetModifiedAndRefresh();
}

void TMainForm::OnTriggerTableChanged()
{
    if (ProjectOpen())
        SetModifiedAndRefresh();
}

void TMainForm::LoadSplitters()
{
    // Stored values win; the current members are the defaults when a key is missing.
    leftWidth_ = CfgProfile.GetInt("v_spliter.width", leftWidth_);
    editorHeight_ = CfgProfile.GetInt("h_spliter.height", editorHeight_);
    ApplySplitters();
}

void TMainForm::ApplySplitters()
{
    // A splitter lays out its panes only while it is shown: the project view applies them.
    if (!PanelMain->isVisible())
        return;
    // The first pane gets the stored size and the second gets the rest of their total, never below
    // zero. A total of 1000 with 347 gives 347 and 653; with 1200 it gives 1200 and 0.
    const auto apply = [](QSplitter* splitter, int first) {
        QList<int> sizes = splitter->sizes();
        const int total = sizes[0] + sizes[1];
        splitter->setSizes({first, std::max(0, total - first)});
    };
    apply(PanelResize, leftWidth_);
    apply(PanelResize_GroupTable, editorHeight_);
}

void TMainForm::PanelResizeResize()
{
    // The width is kept for closeEvent; nothing is written to the profile file before the first
    // show.
    leftWidth_ = PanelResize->sizes().value(0);
    if (shown_)
        CfgProfile.SaveToFile();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Guarded([this] { FormShow(); });
}

void TMainForm::FormShow()
{
    // Every show refreshes the texts and restores geometry, splitters and column widths. Only the
    // first show also loads the ROM id map, and a failure there is shown but does not stop the
    // show.
    fittingColumns_ = false;
    RefreshTexts();
    RestoreGeometry(*this, CfgProfile, "window.");
    LoadSplitters();
    // The lists' stored widths, before the first fitting of a list that is shown stores others.
    LoadColumnWidths(FileVT);
    LoadColumnWidths(GroupVT);
    const bool first = !shown_;
    shown_ = true;
    if (first && !RomIdMap().LoadFromFile())
        ShowError(RomIdMap().LastError);
}

bool TMainForm::ProjectModified() const
{
    // A closed project never counts as modified.
    return ProjectOpen() && project_.Modified();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The program ends only once a modified project is saved or given up.
    bool leave = false;
    // leave starts false, so the window stays open unless the check finishes with true.
    Guarded([&] { leave = !ProjectModified() || LeaveModifiedProject(); });
    if (!leave) {
        event->ignore();
        return;
    }
    Guarded([this] {
        // The program ends: a job that still runs reports to nobody.
        SetEncoderEvents(false);
        SetTableHandlers(false);
        // Geometry and both splitter sizes are stored, and the profile is saved, before the event
        // is accepted.
        SaveGeometry(*this, CfgProfile, "window.");
        SetProfileNumber(CfgProfile, "v_spliter.width", leftWidth_);
        SetProfileNumber(CfgProfile, "h_spliter.height", editorHeight_);
        CfgProfile.SaveToFile();
    });
    event->accept();
}
