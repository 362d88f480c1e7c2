// Shows each window of the kit under a display and writes it as a PNG, its caption drawn
// above it, in the language of the registry value "language" or else of LANG.
// Usage: ui_screenshots <output folder>   (TONEWRIGHT_HOME names the program folder)

#include "tests/ui/SampleProject.h"
#include "tests/ui/Shooter.h"

#include "ui/AboutForm.h"
#include "ui/BuildForm.h"
#include "ui/CmdTableForm.h"
#include "ui/HScrollBar.h"
#include "ui/IBuildPhases.h"
#include "ui/Language.h"
#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/ModifyMp3SectionForm.h"
#include "ui/ModifySbcSectionForm.h"
#include "ui/MsgConsole.h"
#include "ui/MsgForm.h"
#include "ui/ModelBuildPhases.h"
#include "ui/N6_MemoFrame.h"
#include "ui/N6_OptionGridFrame.h"
#include "ui/N6_OptionListFrame.h"
#include "ui/N6_ParamFrame.h"
#include "ui/OwnerDrawGrid.h"
#include "ui/PlayForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/QtUiServices.h"
#include "ui/ReplaceAudioFileForm.h"
#include "ui/ResampleForm_MP3.h"
#include "ui/ResampleForm_N2.h"
#include "ui/ResampleForm_N6.h"
#include "ui/SectionListModel.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N6.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SizeTableForm.h"
#include "ui/SysOptionForm.h"
#include "ui/TwApplication.h"
#include "ui/TwWindows.h"
#include "ui/UnderConstructionForm.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "audio/NullWaveOut.h"
#include "audio/TwSection.h"
#include "core/FileUtilities.h"
#include "core/Global.h"
#include "core/ITwSectionTable.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "project/Projecttw.h"
#include "project/Romidmap.h"
#include "project/TwModel.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/Twstep.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A single section with a fixed path and address zero, enough for the forms that show or replace
// one sound.
class OneSection : public ITwSection {
public:
    std::string GetFileName() const override { return "/home/user/voice/hello.wav"; }
    std::int32_t GetImageAddress() const override { return 0; }
};

// Returns its one section for any index; the const_cast gives a non-const pointer from the const
// method.
class OneSectionTable : public ITwSectionTable {
public:
    int SectionCount() const override { return 1; }

protected:
    ITwSection* SectionAt(int) const override { return const_cast<OneSection*>(&section_); }

private:
    OneSection section_;
};

// A build with a warning in the sound check and a clean image.
class DemoPhases : public IBuildPhases {
public:
    std::string ProjectPath() const override { return "/home/user/voice/demo.twp"; }
    std::string BodyName() const override { return "N2C08"; }
    int CheckProject(const TMsgCallback&) override { return 0; }
    // Reports one warning in fuchsia through the callback, its text taken from the system book
    // with an English fallback, yet returns 0 like every other phase here.
    int CheckSections(const TMsgCallback& callback) override
    {
        callback("hello.wav" + SysMsgBook.Get("build_not_used", " is not used !"), clFuchsia);
        return 0;
    }
    int CheckTriggers(const TMsgCallback&) override { return 0; }
    int CheckImage(const TMsgCallback&) override { return 0; }
    int GenerateImage() override { return 0; }
    std::string ImagePath() const override { return "/home/user/voice/output/demo.spi.bin"; }
    std::string CheckSumText() const override { return "0x0003F2A6"; }
    std::string Md5Text() const override { return "9e107d9d372bb6826bd81d3542a419d6"; }
    void SaveConfirmReports(const std::string&) override {}
    void RemoveConfirmReports(const std::string&) override {}
};

// Two short sounds.
class DemoSounds : public IPlaySoundSource {
public:
    // Only hello.wav is found: 800 zero samples at 16000 Hz, a twentieth of a second of silence.
    // Any other name returns false, which the sentence's missing.wav relies on.
    bool FindSound(TTwStep& step, TPlaySound& sound) override
    {
        if (step.GetVoiceName() != "hello.wav")
            return false;
        sound.SampleRate = 16000;
        sound.Samples.assign(800, 0);
        return true;
    }
};

// Loads the system message book from the program folder and selects the language named by the
// code.
void LoadBooks(const std::string& code)
{
    SysMsgBook.Load(AppPath + "SYS/MsgBook.msg");
    SysMsgBook.SetLanguage(LanguageNameOfCode(code));
}

// Console and scroll bar share one frame for the first shot, and the bar is then magnified alone.
// The console appends without time stamps, so lines appear in call order with one colour per
// piece.
void ShootConsoleAndScrollBar(Shooter& shooter)
{
    QWidget frame;
    frame.setWindowTitle("TMsgConsole / THScrollBar");
    auto* console = new TMsgConsole(&frame);
    console->bAppendMode = true;
    console->SetHasTimeStamp(false);
    console->AddLine(BookText("ui.mp3paramwin", "MP3 Parameter") + " : 128K bps", clNavy);
    console->AddLine("[X] " + BookText("err_file_not_found", "file not found") + " : hello.wav", clRed);
    console->AddLine(BookText("err_no_sound_file", "no sound file !"), clFuchsia);
    console->AddLine("Checksum : ", clTeal);
    console->Add("0x3F2A", clBlue);
    auto* bar = new THScrollBar(&frame);
    bar->setFixedHeight(17);
    bar->SetMax(1000);
    bar->SetPageSize(120);
    // Position 300 of a maximum 1000 with a page of 120 puts the thumb partway along instead of at
    // an end.
    bar->SetPosition(300);
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(console);
    layout->addWidget(bar);
    frame.resize(520, 200);
    shooter.Shoot(frame, "console");
    shooter.Magnify(*bar, "scrollbar");
}

// Each sound dialog gets a typical state before its shot: 128K bps, zip rate index 2, rate text
// 16000 for N6 and 22050 Hz for MP3.
void ShootSoundDialogs(Shooter& shooter)
{
    TModifyMp3SectionForm mp3;
    mp3.SetBitRate(128000);
    shooter.Shoot(mp3, "mp3_bitrate");
    TModifySbcSectionForm sbc;
    sbc.ZipRateIndex = 2;
    shooter.Shoot(sbc, "sbc_ziprate");
    TResampleForm_N2 n2;
    n2.InitTexts();
    shooter.Shoot(n2, "resample_n2");
    TResampleForm_N6 n6;
    n6.InitTexts();
    n6.edSampleRate->setText("16000");
    shooter.Shoot(n6, "resample_n6");
    TResampleForm_MP3 mp3Rate;
    mp3Rate.SetRate(22050);
    shooter.Shoot(mp3Rate, "resample_mp3");
    OneSectionTable table;
    TReplaceAudioFileForm replace;
    replace.SetSection(&table, 0);
    // Shown before the path is set so the form's check runs on it, showing its error text for a
    // file that does not exist.
    replace.show();
    replace.edNewPath->setText("/home/user/voice/missing.wav");
    shooter.Shoot(replace, "replace_audio");
}

// The message form is shot twice with the same text, first with diagram pic0 and then with pic9 as
// message_missing.
void ShootSmallWindows(Shooter& shooter)
{
    TSelectChipForm chip;
    chip.FormCreate();
    chip.InitTexts();
    shooter.Shoot(chip, "select_chip");
    TAboutForm about;
    about.FormCreate();
    shooter.Shoot(about, "about");
    TCmdTableForm commands;
    commands.ShortCode = "6c31";
    shooter.Shoot(commands, "command_table");
    TSizeTableForm sizes;
    shooter.Shoot(sizes, "size_table");
    TMsgForm message;
    message.setWindowTitle("Warning !");
    message.txMsg->setText(BookText("err_sbc_dec_not_available", "SBC decoder is not available for the current solution !"));
    message.DiagramName = "pic0";
    shooter.Shoot(message, "message_diagram");
    message.DiagramName = "pic9";
    shooter.Shoot(message, "message_missing");
    TUnderConstructionForm construction;
    construction.InitTexts();
    shooter.Shoot(construction, "under_construction");
}

// The chips of the program's chip table, as the main window hands them to a project.
TProjectTW::ChipMap ChipsOfTheTable()
{
    TProjectTW::ChipMap chips;
    for (const TChipDetails& chip : ChipTable) {
        // Entries with Id 0 are left out, and a later entry with the same Id replaces an earlier
        // one.
        if (chip.Id != 0)
            chips[chip.Id] = chip;
    }
    return chips;
}

// A page frame in a window of its own, captioned with the frame's name and its page.
template <class Frame>
Frame& OnPage(QWidget& page, Frame* frame, const QString& caption, QSize size)
{
    // The layout reparents the frame to page, so the frame is destroyed with page; zero margins
    // make the shot show only the frame.
    page.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    page.resize(size);
    return *frame;
}

void ShootOptionLists(Shooter& shooter, TTreeStream& tree, const ITwSectionTable& sections)
{
    // One page per category, all on the same tree and sections; each is shown and given time to
    // lay out before row 1 is put into edit, so the shot includes the open editor.
    for (const char* category : {"function", "power", "sound"}) {
        QWidget page;
        TN6_OptionListFrame& list = OnPage(page, new TN6_OptionListFrame(ChipAppXf), QString("TN6_OptionListFrame : ") + category, {585, 388});
        list.OptionTree = &tree;
        list.Sections = &sections;
        list.InitTexts();
        list.OpenCategory(category);
        page.show();
        QTest::qWait(50);
        list.StartEdit(1);
        shooter.Shoot(page, QString("option_list_") + category);
    }
}

// A window with the drop-down list of one of its combo boxes open, in one picture.
void ShootDropDown(Shooter& shooter, QWidget& window, QComboBox& combo, const QString& name)
{
    combo.showPopup();
    QTest::qWait(100);
    // The drop-down list lives in its own top-level window, found from the combo's view, so a grab
    // of the window alone would miss it.
    QWidget& popup = *combo.view()->window();
    const QPixmap under = window.grab();
    // The list's rectangle is taken in window coordinates. United with the window's own rectangle,
    // it sizes the canvas, and both images are shifted by minus its top-left corner so a list
    // hanging above or left of the window still fits. Uncovered parts stay dark grey.
    const QRect list(popup.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), popup.size());
    const QRect whole = under.rect().united(list);
    QPixmap picture(whole.size());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(-whole.topLeft(), under);
    painter.drawPixmap(list.topLeft() - whole.topLeft(), popup.grab());
    painter.end();
    // The list is closed once its picture is taken, before the composed image is shot.
    combo.hidePopup();
    QLabel shot;
    shot.setWindowTitle(window.windowTitle() + " : drop-down");
    shot.setPixmap(picture);
    shooter.Shoot(shot, name);
}

// An option list page shown with one of its rows in edit.
struct OptionListPage {
    QWidget page;
    // page is declared before list, so it already exists when the initializer gives it the frame;
    // the reference stays valid while the struct lives.
    TN6_OptionListFrame& list;

    OptionListPage(TN6_OptionListFrame* frame, const char* category, TTreeStream& tree, const ITwSectionTable& sections)
        : list(OnPage(page, frame, QString("TN6_OptionListFrame : ") + category, {585, 388}))
    {
        list.OptionTree = &tree;
        list.Sections = &sections;
        list.InitTexts();
        list.OpenCategory(category);
    }

    // Shows the page and waits before StartEdit so the named row is laid out; calling it again
    // reopens the editor on that row.
    void Edit(const char* option)
    {
        page.show();
        QTest::qWait(50);
        list.StartEdit(list.RowOf(option));
    }
};

// Rows of three indents, as a list with nested options draws them.
class IndentedOptionList : public TN6_OptionListFrame {
public:
    using TN6_OptionListFrame::TN6_OptionListFrame;

protected:
    // Sets indents 0, 12 and 24 in turn by row position: row 4 gets 4 % 3 × 12 = 12.
    std::vector<TVtOptNodeData> BuildRows() override
    {
        std::vector<TVtOptNodeData> rows = TN6_OptionListFrame::BuildRows();
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].Indent = static_cast<int>(i % 3) * 12;
        return rows;
    }
};

// The sound editor with a name that is no sound of the project, its list dropped down, the
// drop-down of a choice, and rows of different indents.
void ShootOptionEditors(Shooter& shooter, TTreeStream& tree, const ITwSectionTable& sections)
{
    OptionListPage sound(new TN6_OptionListFrame(ChipAppXf), "sound", tree, sections);
    sound.Edit("PowerOnSound");
    sound.list.cbVoiceList->setEditText("missing.wav");
    shooter.Shoot(sound.page, "option_voice_typed");
    // The editor is reopened and the name typed again so the drop-down shot starts from the same
    // state as the shot before it.
    sound.Edit("PowerOnSound");
    sound.list.cbVoiceList->setEditText("missing.wav");
    ShootDropDown(shooter, sound.page, *sound.list.cbVoiceList, "option_voice_dropdown");

    OptionListPage function(new TN6_OptionListFrame(ChipAppXf), "function", tree, sections);
    function.Edit("PrimaryDecoder");
    ShootDropDown(shooter, function.page, *function.list.cbValue, "option_select_dropdown");

    // IndentedOptionList only changes BuildRows, so it opens the same function category as a plain
    // list.
    OptionListPage indented(new IndentedOptionList(ChipAppXf), "function", tree, sections);
    indented.page.setWindowTitle("TN6_OptionListFrame : function, indented rows");
    shooter.Shoot(indented.page, "option_list_indented");
    indented.page.show();
    shooter.Magnify(*indented.list.PropVT->viewport(), "option_list_indented");
}

// After the first layout the page height is fitted to the grid's content plus 8 pixels.
void ShootOptionGrid(Shooter& shooter, TTreeStream& tree)
{
    QWidget page;
    TN6_OptionGridFrame& grid = OnPage(page, new TN6_OptionGridFrame(ChipAppXf), "TN6_OptionGridFrame : keys", {616, 300});
    grid.SetValueTree(&tree);
    page.show();
    grid.ShowGrid("keys");
    QTest::qWait(50);
    page.resize(616, grid.ContentHeight() + 8);
    QTableWidget* play = grid.TableOf("Play");
    // A press on row 3, column 1 of the Play table shows a selected cell; the step is skipped if
    // that table is missing.
    if (play != nullptr)
        QTest::mousePress(play->viewport(), Qt::LeftButton, {}, grid.CellRect(*play, 3, 1).center());
    shooter.Shoot(page, "option_grid");
    // The profile's choice sets the play mode and speed of the table above it.
    QTableWidget* profile = grid.TableOf("Profile");
    if (profile == nullptr)
        return;
    page.show();
    QTest::qWait(50);
    // A click, then a double click, on row 2, column 1 of the Profile table makes a choice, whose
    // effect on the table above shows in the second shot.
    const QPoint choice = grid.CellRect(*profile, 2, 1).center();
    QTest::mouseClick(profile->viewport(), Qt::LeftButton, {}, choice);
    QTest::mouseDClick(profile->viewport(), Qt::LeftButton, {}, choice);
    shooter.Shoot(page, "option_grid_after_choice");
}

void ShootOptionPages(Shooter& shooter, const std::string& code)
{
    // Every later step needs the N6V73KT description; if it fails to load, the error is printed
    // and no option page is shot.
    if (!ChipAppXf.LoadFromFile("N6V73KT", AppPath + "SYS/xml/app.N6V73KT.03.exm")) {
        std::fprintf(stderr, "the sample program does not load: %s\n", ChipAppXf.LastError().c_str());
        return;
    }
    TTreeStream tree;
    ChipAppXf.InitOptionValues(tree);
    // One section table and one value tree serve all option pages, so their values agree.
    const OneSectionTable sections;
    ShootOptionLists(shooter, tree, sections);
    ShootOptionEditors(shooter, tree, sections);
    ShootOptionGrid(shooter, tree);

    QWidget paramPage;
    TN6_ParamFrame& param = OnPage(paramPage, new TN6_ParamFrame(ChipAppXf), "TN6_ParamFrame", {585, 388});
    param.InitTexts();
    shooter.Shoot(paramPage, "param_page");

    QWidget memoPage;
    TN6_MemoFrame& memo = OnPage(memoPage, new TN6_MemoFrame, "TN6_MemoFrame", {585, 388});
    const std::string help = AppPath + "SYS/APP/help/N6V73KT.03." + code;
    // The help page is RTF for cn and HTML for the other codes, named after the program and
    // language code.
    memo.ShowPage(help + (code == "cn" ? ".rtf" : ".htm"));
    shooter.Shoot(memoPage, "memo_page");

    TSysOptionForm options(SysOptionXf);
    options.FormCreate();
    shooter.Shoot(options, "system_options");

    // chips is declared before project, which keeps only its address, so it outlives the project.
    const TProjectTW::ChipMap chips = ChipsOfTheTable();
    TProjectTW project;
    project.SetChipMap(&chips);
    // If SetBody throws, its message is printed and nothing further in this function runs.
    try {
        project.SetBody("N6V73KT");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no N6 project: %s\n", error.what());
        return;
    }
    project.SetSolution("Buttons");
    RomIdMap().LoadFromFile();
    AppIdList().Load();
    project.InitAppOptions();
    project.LoadAppProgram(nullptr, "");
    TSelectProgramForm_N6 program(project, ChipAppXf, nullptr);
    program.show();
    QTest::qWait(50);
    // Finds Power anywhere in the tree, selects it and emits itemClicked, so the form reacts as it
    // would to a user's click; without a Power item the shot shows the form as it opened.
    const QList<QTreeWidgetItem*> power = program.CfgVT->findItems("Power", Qt::MatchExactly | Qt::MatchRecursive);
    if (!power.isEmpty()) {
        program.CfgVT->setCurrentItem(power.first());
        emit program.CfgVT->itemClicked(power.first(), 0);
    }
    shooter.Shoot(program, "select_program_n6");
    // The same dialog is shot again after the project's solution is cleared.
    project.SetSolution("");
    shooter.Shoot(program, "select_program_n6_none");
}

// Each window runs on its own once shown. The waits poll up to 5 seconds for the button that
// enables when the run ends, and a timeout only prints a notice, so the shot is still taken.
void ShootBuildAndPlay(Shooter& shooter)
{
    DemoPhases phases;
    TBuildForm build(phases);
    build.show();
    if (!QTest::qWaitFor([&] { return build.btnClose->isEnabled(); }, 5000))
        std::fprintf(stderr, "the build window did not finish its run\n");
    shooter.Shoot(build, "build_window");

    DemoSounds sounds;
    TNullWaveOut device;
    TTwGroup sentence;
    // Plays hello.wav, mutes for 0.2, then names missing.wav, which DemoSounds does not find.
    sentence.SetText("<play: hello.wav> <mute: 0.2> <play: missing.wav> <loop.end> <end>");
    TPlayForm play(device, sounds);
    play.SetSentence(&sentence);
    play.show();
    if (!QTest::qWaitFor([&] { return play.btnPlay->isEnabled(); }, 5000))
        std::fprintf(stderr, "the play window did not finish its sentence\n");
    shooter.Shoot(play, "play_window");

    // The same sentence and sounds on a device built with true, shot as play_no_device once its
    // play button enables.
    TNullWaveOut noDevice(true);
    TPlayForm silent(noDevice, sounds);
    silent.SetSentence(&sentence);
    silent.show();
    if (!QTest::qWaitFor([&] { return silent.btnPlay->isEnabled(); }, 5000))
        std::fprintf(stderr, "the play window without a device did not stop\n");
    shooter.Shoot(silent, "play_no_device");
}

// Qt's own save dialog and question box in the chosen language, titled as the project's Save
// and the questions title them.
void ShootQtDialogs(Shooter& shooter)
{
    // Opens in the program folder, with the project filter converted to Qt's form by QtFileFilter.
    QFileDialog save(nullptr, "Save Project", QString::fromStdString(AppPath),
                     QtFileFilter("Tonewright Projects|*.twp|All Files|*.*"));
    save.setAcceptMode(QFileDialog::AcceptSave);
    shooter.Shoot(save, "save_project_dialog");
    QMessageBox question(QMessageBox::Question, QString::fromStdString(AppName),
                         BookText("prj_leave_ask", "current project has been modified,do you want to save it ?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    shooter.Shoot(question, "question_box");
}

// An N2 project on the buttons program, one pin on each trigger mode, and on serial1.
void ShootN2ProgramDialog(Shooter& shooter)
{
    // chips is declared before project, so the map outlives the project that keeps its address.
    const TProjectTW::ChipMap chips = ChipsOfTheTable();
    TProjectTW project;
    project.SetChipMap(&chips);
    project.ResetProject();
    project.SetBody("N2KW8Re");
    project.SetSolution("buttons");
    project.PullHigh = 0x0D;
    project.AutoIncrement = 0x08;
    // Cycles trigger modes over the pins: pin p gets p mod (MaxTgMode + 1), so each mode from 0 to
    // MaxTgMode appears before the cycle restarts.
    for (int pin = 0; pin < TProjectTW::PinCount; ++pin)
        project.SetTgMode(pin, pin % (TProjectTW::MaxTgMode + 1));
    TSelectProgramForm_N2 dialog(project);
    dialog.InitTexts();
    shooter.Shoot(dialog, "n2_program_buttons");
    // P02's trigger mode in edit, then taken: no editor is left open elsewhere.
    dialog.show();
    QTest::qWait(50);
    // One click on cell (3, 3) of the settings grid opens its editor for the first shot.
    const QPoint p02 = dialog.sgSetting->CellRect(3, 3).center();
    QTest::mouseClick(dialog.sgSetting->viewport(), Qt::LeftButton, {}, p02);
    shooter.Shoot(dialog, "n2_program_editing");
    dialog.show();
    QTest::qWait(50);
    // The second pass clicks the same cell, picks item 2 and emits activated, committing the
    // choice as a user's pick would.
    QTest::mouseClick(dialog.sgSetting->viewport(), Qt::LeftButton, {}, p02);
    dialog.cbValue2->setCurrentIndex(2);
    emit dialog.cbValue2->activated(2);
    shooter.Shoot(dialog, "n2_program_taken");
    // Shot again after the project's solution changes to serial1, without recreating the dialog.
    project.SetSolution("serial1");
    shooter.Shoot(dialog, "n2_program_serial1");
}

// The program's model and main window, the window set created after the window's books, as
// the program starts.
struct MainWindowRig {
    // Members are built in declaration order: the dispatcher before the model that takes it, the
    // model before the form; windows is set only by Create.
    TQtGuiDispatcher dispatcher;
    TTwModel model{dispatcher};
    TMainForm form{model};
    std::unique_ptr<TTwWindows> windows;

    // False when the window could not read its books.
    bool Create()
    {
        // Each shooting function returns without any shot when this fails.
        windows = StartProgram(model, form);
        return windows != nullptr;
    }
};

// The main window before and after a new N6 project on the sample program.
void ShootMainWindow(Shooter& shooter)
{
    MainWindowRig rig;
    if (!rig.Create())
        return;
    TTwModel& model = rig.model;
    TMainForm& form = rig.form;
    shooter.Shoot(form, "main_start");
    model.Project.SetBody("N6V73KT");
    model.Project.SetSolution("Buttons");
    model.Project.InitAppOptions();
    form.OpenProjectUI();
    shooter.Shoot(form, "main_project");
    // New on each chip of the sample chip list, the chip fixed as a GUI option would.
    for (const char* chip : {"N2KW8Re", "N6C26JV", "N6C31KT", "N6C8LJV", "N6V73KT", "N6W40WN"}) {
        // Set before each New so that project is made on this chip; the value stays set after this
        // loop ends.
        AppGlobal().GuiOptions.FixedChipBody = chip;
        form.btnNewProjectClick();
        shooter.Shoot(form, QString("main_new_") + chip);
    }
    // A demand of 537% of a 512 Kb flash.
    model.Project.SetDensity(1);
    // The code size comes from the function given here, and UpdateStatusBar redraws the status bar
    // with it before the shot.
    model.Project.SetCodeSizeSource([] { return std::int64_t{352000}; });
    form.UpdateStatusBar();
    shooter.Shoot(form, "main_flash_over");
}

// The main window with a project of three sounds: the sentence editor holding a sentence being
// written over the sentence table, one sentence selected.
void ShootSentences(Shooter& shooter)
{
    MainWindowRig rig;
    if (!rig.Create())
        return;
    TTwModel& model = rig.model;
    TMainForm& form = rig.form;
    // Fixes the chip before New, so this function does not depend on the chip left set by
    // ShootMainWindow.
    AppGlobal().GuiOptions.FixedChipBody = "N6V73KT";
    form.btnNewProjectClick();
    const char* sounds[] = {"hello.wav", "welcome.wav", "goodbye.wav"};
    // SetCount makes room for the three sections before each gets a file name. Each sound gets a
    // sentence that plays it, then mutes for half a second, in the new project's last trigger,
    // followed by one looping sentence.
    model.Sections.SetCount(static_cast<int>(std::size(sounds)));
    TTwTrigger& trigger = *model.Project.TriggerTable().GetLastTrigger();
    for (int i = 0; i < static_cast<int>(std::size(sounds)); ++i) {
        model.Sections.GetSection(i)->FileName.Set(sounds[i]);
        trigger.AddGroup()->SetText(std::string("<play: ") + sounds[i] + "> <mute: 0.50> ");
    }
    trigger.AddGroup()->SetText("<Loop.Begin> <play: hello.wav> <mute: 2> <Loop.End> ");
    // The lists are refreshed after the model is changed directly, so the form shows the new
    // sounds and sentences.
    form.RefreshFileList();
    form.RefreshSentenceList();
    form.AppendSentenceText("<play: welcome.wav> <mute: 0.25> ");
    // Row 1 selects the second sentence, one of the shot's subjects.
    form.GroupVT->selectionModel()->select(form.GroupVT->model()->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    shooter.Shoot(form, "main_sentences");
}

// The sound file list's popup on a project with two sounds, the first one selected.
void ShootFileListPopup(Shooter& shooter)
{
    MainWindowRig rig;
    if (!rig.Create())
        return;
    TTwModel& model = rig.model;
    TMainForm& form = rig.form;
    form.show();
    model.Project.SetBody("N6V73KT");
    model.Project.SetSolution("Buttons");
    model.Project.InitAppOptions();
    model.Project.LoadAppProgram(nullptr, "");
    // The folder and its wave files are removed when QTemporaryDir goes out of scope at the end of
    // the function, after the shot.
    QTemporaryDir folder;
    for (const char* name : {"hello.wav", "bye.wav"}) {
        const std::string path = folder.filePath(name).toStdString();
        // The temporary ofstream is flushed and closed at the end of the statement, so the file is
        // complete before AddSection reads it.
        std::ofstream(path, std::ios::binary) << ToneWave();
        model.Sections.AddSection(path, 0, 0, model.Sections.DefaultEncoder, 4);
    }
    form.OpenProjectUI();
    form.FileVT->selectionModel()->select(form.FileList->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Sets up the popup for the selected first sound; the shot is of the menu alone, and the form
    // is hidden afterwards.
    form.popFileVTPopup();
    shooter.Shoot(*form.popFileVT, "main_file_popup");
    form.hide();
}

// The sound file list of a sample N6 project: a sound a sentence plays, one no sentence plays and
// one that fails, the second selected; then two more sounds being encoded.
void ShootFileList(Shooter& shooter)
{
    MainWindowRig rig;
    if (!rig.Create())
        return;
    TTwModel& model = rig.model;
    TMainForm& form = rig.form;
    QTemporaryDir folder;
    // An empty string means the sample project was made; any other text is the reason it was not.
    const std::string failure = MakeSampleProject(model, folder.path().toStdString(), "N6V73KT", "Buttons");
    if (!failure.empty()) {
        std::fprintf(stderr, "no sample project: %s\n", failure.c_str());
        return;
    }
    form.OpenProjectUI();
    form.FillMuteList();
    const auto add = [&](const char* name, const std::string& bytes) {
        const std::string path = folder.path().toStdString() + "/" + name;
        // As above, the temporary stream is closed before AddSection, so the bytes are on disk
        // first.
        std::ofstream(path, std::ios::binary) << bytes;
        model.Sections.AddSection(path, 0, 0, model.Sections.DefaultEncoder, 4);
    };
    // The failing sound's error box is closed as soon as it shows.
    QTimer closer;
    // Every 50 ms any modal box is closed, so the error box for the failing sound cannot block the
    // wait below.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(50);
    add("welcome_message.wav", ToneWave());
    // Bytes that do not form a wave make this sound fail, giving the list its failed entry.
    add("broken.wav", "RIFF but no wave");
    // Waits up to 60 seconds for the encoder thread to go idle and the encode status bar to hide;
    // a timeout only prints a notice.
    if (!QTest::qWaitFor([&] { return !model.EncThread.IsBusy() && form.EncStatusBar->isHidden(); }, 60000))
        std::fprintf(stderr, "the sounds were not encoded\n");
    form.FileVT->selectionModel()->select(form.FileList->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    shooter.Shoot(form, "main_file_list");
    // The short sounds encode faster than a picture is taken: the encoder's progress as the
    // window sees it halfway through a batch.
    WriteRegInteger("N6SBC", "total", 200);
    WriteRegInteger("N6SBC", "position", 130);
    form.OnEncodeStarted();
    for (int tick = 0; tick < 4; ++tick)
        form.WaitEncoderTimerTimer();
    shooter.Shoot(form, "main_encoding");
    // Ends the batch started above so the window leaves its encoding state.
    form.OnEncodeEnded();
}

// A sample N6 and a sample N2 project, each with a sound encoded by the program folder's
// encoders, built through the build window on the real build phases.
void ShootRealBuilds(Shooter& shooter)
{
    // One model serves both samples. Each sample project lives in its own temporary folder,
    // removed at the end of its loop pass; a sample that cannot be made is reported and skipped.
    // Builds get up to 60 seconds.
    TQtGuiDispatcher dispatcher;
    TTwModel model(dispatcher);
    const std::pair<const char*, const char*> samples[] = {{"N6V73KT", "Buttons"}, {"N2KW8Re", "pulse"}};
    for (const auto& [chip, program] : samples) {
        QTemporaryDir folder;
        const std::string failure = MakeSampleProject(model, folder.path().toStdString(), chip, program);
        if (!failure.empty()) {
            std::fprintf(stderr, "no sample %s project: %s\n", chip, failure.c_str());
            continue;
        }
        TModelBuildPhases phases(model);
        TBuildForm build(phases);
        build.show();
        if (!QTest::qWaitFor([&] { return build.btnClose->isEnabled(); }, 60000))
            std::fprintf(stderr, "the build window did not finish its run\n");
        shooter.Shoot(build, QString("build_real_") + chip);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The application object and the Qt UI services come first, so any box shown later goes
    // through them.
    TwApplication app(argc, argv);
    QtUiServices services;
    SetUiServices(&services);
    // Without an output folder the program prints its usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screenshots <output folder>\n");
        return 2;
    }
    AppGlobal();
    // A fixed build stamp keeps the pictures the same from one build to the next.
    BuildStamp = "[ Dec 12 2026 ]   14:00:00";
    // The stored code wins if it names a language; otherwise LANG decides, an unset LANG counting
    // as empty and so giving en. The choice is then stored back.
    std::string code = AppGlobal().ReadLanguage();
    if (LanguageNameOfCode(code).empty())
        code = LanguageCodeOfLocale(std::getenv("LANG") ? std::getenv("LANG") : "");
    AppGlobal().WriteLanguage(code);
    LoadBooks(code);
    SelectQtLanguage(code);
    // mkpath creates the output folder along with any missing parent folders.
    QDir().mkpath(argv[1]);
    Shooter shooter(argv[1], QString::fromStdString(code));
    // Each function builds and destroys its own windows. State carries over only through globals
    // such as ChipAppXf, loaded by ShootOptionPages, and the fixed chip body.
    ShootConsoleAndScrollBar(shooter);
    ShootSoundDialogs(shooter);
    ShootSmallWindows(shooter);
    ShootOptionPages(shooter, code);
    ShootBuildAndPlay(shooter);
    ShootQtDialogs(shooter);
    ShootN2ProgramDialog(shooter);
    ShootMainWindow(shooter);
    ShootSentences(shooter);
    ShootFileListPopup(shooter);
    ShootFileList(shooter);
    ShootRealBuilds(shooter);
    return 0;
}
