/*
 * Tests the main window against a sandbox program folder whose language pack and message book the
 * fixture writes from small tab-separated tables as UTF-16LE files. The fixture points the global
 * program folder at the sandbox, initialises the globals, and gives the project the global chip
 * map. Each test then builds a TMainForm over the shared model. The tests cover choosing and
 * storing the language, the start and main views, the status panels and usage bar, layout at
 * several window sizes, and how window geometry and splitter sizes go to "config.pro" and come
 * back. Recorder() logs the UI service calls the form makes, so a test can compare a reported
 * error with a book's LastError.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/Language.h"
#include "ui/MainForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwDialog.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Uniprofile.h"
#include "platform/Version.h"
#include "project/Projecttw.h"
#include "project/TwModel.h"
#include "tools/datapack/Utf16Text.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

namespace {

// Header row of the pack: id and label, then one text column per language, in the same order as
// the cells of each kPack row.
constexpr const char* kPackHead = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n";
// Row 105 leaves its Simplified Chinese cell empty, which shows that an empty text keeps the
// caption already there. Row 603's Simplified Chinese text is longer than its English one, which
// the smallest-size test uses to look for cut captions.
constexpr const char* kPack = "100\tmenu.file\t&File\t檔案(&F)\t文件(&F)\r\n"
                              "105\tmenu.file.exit\tE&xit\t結束(&X)\t\r\n"
                              "601\tbutton.open\tOpen Project\t開啟專案\t打开项目\r\n"
                              "603\tbutton.program\tSelect Program\t選擇程式\t选择声音程序与按键\r\n";
constexpr const char* kBook = "key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                              "copyright\t(c) Drovel\t(c) Drovel tw\t(c) Drovel cn\r\n"
                              "N6C31KT\tN6C (31K)\tN6C tw\tN6C cn\r\n";

// The main window over a project without sounds, in a program folder holding the books.
class MainFormTest : public ::testing::Test {
protected:
    // The books must be on disk before any form is created, because FormCreate loads them and
    // fails without them (see MissingBooksEndTheProgramAfterTheirError).
    MainFormTest()
    {
        sandbox.Write("sys/LanguagePack.msg", EncodeUtf16Le(std::string(kPackHead) + kPack, true));
        sandbox.Write("sys/MsgBook.msg", EncodeUtf16Le(kBook, true));
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().Init();
        project.SetChipMap(&AppGlobal().ChipMap);
        // A fixed build stamp lets the banner be compared with an exact string.
        BuildStamp = "[ Dec 12 2026 ]   14:00:00";
    }

    // Creates and shows the form, with an N6 project open.
    void ShowWithN6Project(TMainForm& form)
    {
        // ASSERT inside a void helper returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(form.FormCreate());
        form.show();
        // Waiting for exposure makes sizes and visible regions real before the project view is
        // laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        project.SetBody("N6V73KT");
        form.OpenProjectUI();
    }

    // The user profile read again from "config.pro".
    void LoadProfile()
    {
        // Starting from a fresh profile means no key from an earlier load survives, so the values
        // reflect only the file.
        CfgProfile = TCfgProfile();
        ASSERT_TRUE(CfgProfile.LoadFromFile(sandbox.Path("config.pro")));
    }

    // Writes the text as the profile file and reloads it at once, so CfgProfile and the file
    // agree.
    void WriteProfile(const std::string& text)
    {
        sandbox.Write("config.pro", text);
        LoadProfile();
    }

    // Members are built in declaration order: the sandbox first, then the dispatcher the model
    // needs, and project refers into the model.
    UiTestSandbox sandbox;
    TQtGuiDispatcher dispatcher;
    TTwModel model{dispatcher};
    TProjectTW& project = model.Project;
};

TEST_F(MainFormTest, StartsInTheInstallLanguageAndStoresIt)
{
    const struct {
        const char* locale;
        const char* code;
        const char* fileMenu;
    } cases[] = {{"zh_TW.UTF-8", "tw", "檔案(&F)"}, {"ja_JP.UTF-8", "en", "&File"}, {"zh_CN.UTF-8", "cn", "文件(&F)"}};
    for (const auto& c : cases) {
        // Clearing the stored language lets the locale decide. FormCreate then stores the code it
        // chose.
        AppGlobal().WriteLanguage("");
        twtest::ScopedEnv lang("LANG", c.locale);
        TMainForm form(model);
        ASSERT_TRUE(form.FormCreate());
        EXPECT_EQ(AppGlobal().ReadLanguage(), c.code) << c.locale;
        EXPECT_EQ(form.miFile->menuAction()->text().toStdString(), c.fileMenu) << c.locale;
    }
    // No clearing here, so the "cn" stored by the last loop case is still set and must win over
    // the zh_TW locale.
    TMainForm form(model);
    twtest::ScopedEnv lang("LANG", "zh_TW.UTF-8");
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(AppGlobal().ReadLanguage(), "cn") << "a stored language wins over the locale";
    EXPECT_TRUE(form.miSimplifiedChinese->isChecked());
    EXPECT_FALSE(form.miTraditionalChinese->isChecked());
    // Row 105 has no Simplified Chinese text, so the caption keeps its English text.
    EXPECT_EQ(form.miExit->text().toStdString(), "E&xit") << "an empty text leaves the caption";
    EXPECT_EQ(form.Banner, "Tonewright " + std::string(platform::VersionText) + "  [ Dec 12 2026 ]   14:00:00  (c) Drovel cn");
    EXPECT_EQ(form.windowTitle().toStdString(), form.Banner);
}

TEST_F(MainFormTest, LanguageItemsAreOneRadioGroupTickingTheCurrentLanguage)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_TRUE(form.FormCreate());
    QActionGroup* group = form.miEnglish->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    // The group's actions must come in this order.
    EXPECT_EQ(group->actions(), (QList<QAction*>{form.miSimplifiedChinese, form.miTraditionalChinese, form.miEnglish}));
    EXPECT_EQ(group->checkedAction(), form.miEnglish);
    const struct {
        QAction* item;
        const char* code;
    } switches[] = {{form.miSimplifiedChinese, "cn"}, {form.miTraditionalChinese, "tw"}, {form.miTraditionalChinese, "tw"},
                    {form.miEnglish, "en"}};
    for (const auto& s : switches) {
        s.item->trigger();
        EXPECT_EQ(group->checkedAction(), s.item) << s.code;
        EXPECT_EQ(AppGlobal().ReadLanguage(), s.code);
    }
}

TEST_F(MainFormTest, LanguageSwitchRecaptionsAtRunTime)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.btnOpenProject->text().toStdString(), "Open Project");
    form.miTraditionalChinese->trigger();
    EXPECT_EQ(form.btnOpenProject->text().toStdString(), "開啟專案");
    EXPECT_EQ(AppGlobal().ReadLanguage(), "tw");
    // Qt's own texts switch with the program's language and switch back on English.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消") << "Qt's own texts follow";
    form.miEnglish->trigger();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    form.miTraditionalChinese->trigger();

    // With an unknown code stored, SelectLanguage("") still returns true. It reports one error,
    // the pack's LastError, and leaves every caption as it was.
    AppGlobal().WriteLanguage("de");
    EXPECT_TRUE(form.SelectLanguage(""));
    ASSERT_EQ(Recorder().Calls.size(), 1) << "the pack refuses the empty section name";
    EXPECT_EQ(Recorder().Calls[0], "error: " + QString::fromStdString(SysLanguagePack.LastError));
    EXPECT_EQ(form.btnOpenProject->text().toStdString(), "開啟專案") << "captions stay as they are";
}

// Uses the real sample data rather than the fixture's small books. Each build window key must have
// a non-empty Traditional and Simplified Chinese text that differs from the English one, so an
// untranslated entry fails.
TEST(SampleMessageBook, BuildWindowWordsInEveryLanguage)
{
    const UiTestSandbox sandbox;
    sandbox.CopySampleData();
    ASSERT_TRUE(SysMsgBook.Load(ProgramPath("sys\\MsgBook.msg"))) << SysMsgBook.LastError;
    const char* keys[] = {"ui.buildwin.build_prj", "build_check", "build_start", "build_fail", "build_error",
                          "build_success", "build_result", "build_phase", "build_generate", "build_saved"};
    std::map<std::string, std::string> english;
    ASSERT_TRUE(SysMsgBook.SetLanguage(LanguageNameOfCode("en")));
    for (const char* key : keys)
        english[key] = SysMsgBook.Get(key, "");
    for (const char* code : {"tw", "cn"}) {
        ASSERT_TRUE(SysMsgBook.SetLanguage(LanguageNameOfCode(code)));
        for (const char* key : keys) {
            EXPECT_NE(SysMsgBook.Get(key, ""), "") << code << " " << key;
            EXPECT_NE(SysMsgBook.Get(key, ""), english[key]) << code << " " << key;
        }
    }
}

TEST_F(MainFormTest, MissingBooksEndTheProgramAfterTheirError)
{
    // Without the message book, FormCreate must return false after reporting exactly one error,
    // the book's own LastError.
    std::filesystem::remove(sandbox.Path("sys/MsgBook.msg"));
    TMainForm form(model);
    EXPECT_FALSE(form.FormCreate());
    ASSERT_EQ(Recorder().Calls.size(), 1);
    EXPECT_EQ(Recorder().Calls[0], "error: " + QString::fromStdString(SysMsgBook.LastError));
}

TEST_F(MainFormTest, ProjectViewAndStatusTexts)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_TRUE(form.FormCreate());
    // Before a project opens, the start panel shows and project-only menus are disabled.
    EXPECT_FALSE(form.ProjectOpen());
    EXPECT_FALSE(form.miSaveProject->isEnabled());
    EXPECT_FALSE(form.miAudio->isEnabled());
    EXPECT_EQ(form.Views->currentWidget(), form.PanelStart);

    project.SetBody("N6C31KT");
    // A code size of 100 bytes gives the space panel 800 bits (100 × 8) and 100 bytes.
    project.SetCodeSizeSource([] { return 100; });
    form.OpenProjectUI();
    EXPECT_TRUE(form.ProjectOpen());
    EXPECT_EQ(form.Views->currentWidget(), form.PanelMain);
    // The chip text comes from the book entry "N6C31KT", with a leading space like every panel.
    EXPECT_EQ(form.StatusPanels[0]->text().toStdString(), " N6C (31K)");
    EXPECT_EQ(form.StatusPanels[1]->text().toStdString(), " Total : 0 Files");
    EXPECT_EQ(form.StatusPanels[2]->text().toStdString(), " Total Duration :  0.00  sec");
    EXPECT_EQ(form.StatusPanels[3]->text().toStdString(), " Space Demand : 800  bits ( 100  Bytes ) ");
    EXPECT_EQ(form.StatusPanels[4]->text().toStdString(), " Flash: 512Kb");
    // For this chip the SBC selection item shows and the AD4 one stays hidden.
    EXPECT_FALSE(form.miSelectAD4->isVisible());
    EXPECT_TRUE(form.miSelectSBC->isVisible());

    // A trigger table change must mark the project modified. Closing the project then returns to
    // the start panel.
    form.OnTriggerTableChanged();
    EXPECT_TRUE(project.Modified());
    form.CloseProjectUI();
    EXPECT_FALSE(form.ProjectOpen());
    EXPECT_EQ(form.Views->currentWidget(), form.PanelStart);
}

TEST_F(MainFormTest, UsageBarTurnsRedAboveTheFlash)
{
    // At exactly 100.0 the first colour pair still applies. Just above, at 100.5, the second pair
    // takes over, so the boundary belongs to the first pair.
    EXPECT_EQ(TMainForm::UsageColours(100.0F), std::make_pair(TColor{6553600}, TColor{16744576}));
    EXPECT_EQ(TMainForm::UsageColours(100.5F), std::make_pair(TColor{13000}, TColor{6586623}));
}

TEST_F(MainFormTest, UsageBarTellsTheRealDemand)
{
    TMainForm form(model);
    ASSERT_TRUE(form.FormCreate());
    project.SetBody("N6C31KT");
    // 512 Kb, 65536 bytes of flash.
    project.SetDensity(1);
    const struct {
        std::int64_t bytes;
        int value;
        const char* text;
    } cases[] = {{32768, 50, "50%"}, {352000, 100, "537%"}};
    for (const auto& c : cases) {
        project.SetCodeSizeSource([&c] { return c.bytes; });
        // Reopening the project reads the new code size source each time.
        form.OpenProjectUI();
        EXPECT_EQ(form.ProgressBar->value(), c.value) << c.text;
        EXPECT_EQ(form.ProgressBar->text(), c.text);
    }
}

// True when no part of the widget is cut off by the panes it sits in.
bool WhollyVisible(const QWidget& widget)
{
    // A widget clipped by its panes has a visible bounding box smaller than its rect.
    return widget.visibleRegion().boundingRect() == widget.rect();
}

TEST_F(MainFormTest, SentenceCommandsAllVisibleFromTheDesignSizeUp)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    QList<int> tableHeights;
    // The first size is the design size. The second is larger in both directions.
    for (const QSize size : {QSize(1175, 597), QSize(1598, 950)}) {
        form.resize(size);
        QApplication::processEvents();
        // The sizes must really be granted, or the visibility checks would prove nothing.
        ASSERT_EQ(form.size(), size);
        for (QPushButton* button : {form.btnPlay, form.btnModify, form.btnInsertGroup, form.btnDeleteGroup,
                                    form.btnMoveGroupUp, form.btnMoveDown, form.btnAuto, form.btnAddAudioStep,
                                    form.btnBack, form.btnClear, form.btnNext})
            EXPECT_TRUE(WhollyVisible(*button)) << button->text().toStdString() << " at " << size.width();
        tableHeights << form.GroupVT->height();
    }
    // The sentence table must take at least half the extra height: (950 − 597) / 2 = 176 pixels.
    EXPECT_GE(tableHeights[1] - tableHeights[0], (950 - 597) / 2) << "the rows take the extra height";
}

TEST_F(MainFormTest, NotesAreOnTheInfoColour)
{
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    const struct {
        const char* name;
        QPlainTextEdit* memo;
        QColor text;
    } notes[] = {{"program note", form.edSolution, QColor(0, 0, 128)}, {"sentence editor", form.edGroup, QColor(0, 0, 0)}};
    for (const auto& n : notes) {
        QWidget& area = *n.memo->viewport();
        // Samples 3 pixels in from the viewport's bottom-right corner, where no text lies, to read
        // the painted background.
        EXPECT_EQ(PixelOf(area, area.width() - 3, area.height() - 3), QColor(255, 255, 225)) << n.name;
        EXPECT_EQ(area.palette().color(QPalette::Text), n.text) << n.name;
    }
}

TEST_F(MainFormTest, WindowNarrowerThanItsTopBar)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    // The window must accept a width below what its top bar would ask for.
    form.resize(900, 597);
    QApplication::processEvents();
    EXPECT_EQ(form.width(), 900);
}

TEST_F(MainFormTest, GuiOptionsHideMenusAndFixTheFlashSize)
{
    // "TRUE" in capitals is accepted as well as "true".
    sandbox.Write("config.pro", "gui.hide.menu_tools=true\ngui.flash_size.fixed=TRUE\ngui.hide.button_download=true\n");
    CfgProfile.LoadFromFile(sandbox.Path("config.pro"));
    TMainForm form(model);
    ASSERT_TRUE(form.FormCreate());
    EXPECT_FALSE(form.miTools->menuAction()->isVisible());
    // Hiding the Tools menu leaves the other menus, such as Audio, shown.
    EXPECT_TRUE(form.miAudio->menuAction()->isVisible());
    EXPECT_FALSE(form.cbFlashSize->isEnabled());
    EXPECT_TRUE(form.btnDownload->isHidden());
}

// The stored geometry and splitters come back; a run in a window smaller than the design size
// leaves the stored splitters as they were.
TEST_F(MainFormTest, GeometryAndSplittersPersistThroughTheProfile)
{
    const struct {
        int height;
        int narrowedTo; // the width the window is given after the project opened, 0 for none
    } cases[] = {{700, 0}, {500, 0}, {597, 900}};
    for (const auto& c : cases) {
        const std::string run = "height " + std::to_string(c.height) + ", narrowed to " + std::to_string(c.narrowedTo);
        // A stored width of 0 keeps the design width. The height and list width come from the
        // profile.
        WriteProfile("window.width=0\nwindow.height=" + std::to_string(c.height) + "\nv_spliter.width=400\n");
        TMainForm form(model);
        ASSERT_TRUE(form.FormCreate());
        // Read before show, so the later check proves showing does not change it.
        const int designWidth = form.width();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.width(), designWidth) << "a stored 0 keeps the design width";
        EXPECT_EQ(form.height(), c.height);
        project.SetBody("N6C31KT");
        form.OpenProjectUI();
        EXPECT_EQ(form.PanelResize->sizes().value(0), 400) << run;
        // The editor's pane never exceeds 301. In windows taller than 597 it is exactly 301, while
        // a short window squeezes it.
        EXPECT_LE(form.PanelResize_GroupTable->sizes().value(0), 301) << run;
        if (c.height > 597) {
            EXPECT_EQ(form.PanelResize_GroupTable->sizes().value(0), 301) << "the design height in a taller window";
        }
        if (c.narrowedTo > 0) {
            form.resize(c.narrowedTo, c.height);
            QApplication::processEvents();
            // Narrowing shrinks the list pane on screen, yet the profile must still store 400,
            // because the user never moved that splitter.
            EXPECT_LT(form.PanelResize->sizes().value(0), 400) << "the list gives way to the sentences";
        }
        // Closing writes the profile. LoadProfile then reads back what was stored.
        form.close();
        LoadProfile();
        EXPECT_EQ(CfgProfile.Find("v_spliter.width")->Number, 400) << run;
        EXPECT_EQ(CfgProfile.Find("window.height")->Number, c.height) << run;
        EXPECT_EQ(CfgProfile.Find("h_spliter.height")->Number, 301) << run;
    }
}

// Drags the splitter's handle by the distance, as the user does.
void DragHandle(QSplitter& splitter, int distance)
{
    // Handle 1 sits between panes 0 and 1, since a splitter's first handle is never shown.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint from = handle->rect().center();
    // Moves along the splitter's orientation, so a negative distance shrinks pane 0.
    const QPoint to = from + (splitter.orientation() == Qt::Horizontal ? QPoint(distance, 0) : QPoint(0, distance));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}

TEST_F(MainFormTest, SplittersTheUserMovedKeepTheirNewSizes)
{
    // A height of 500 is below the design height of 597, so the editor starts squeezed.
    WriteProfile("window.height=500\n");
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    const int squeezed = form.PanelResize_GroupTable->sizes().value(0);
    ASSERT_LT(squeezed, 301) << "the small window squeezes the editor";
    DragHandle(*form.PanelResize, -50);
    DragHandle(*form.PanelResize_GroupTable, -30);
    // The list pane starts at 588 in this window and moves by exactly the dragged distance.
    EXPECT_EQ(form.PanelResize->sizes().value(0), 588 - 50);
    EXPECT_EQ(form.PanelResize_GroupTable->sizes().value(0), squeezed - 30);
    // Closing stores the dragged sizes, not the design ones.
    form.close();
    LoadProfile();
    EXPECT_EQ(CfgProfile.Find("v_spliter.width")->Number, 588 - 50);
    EXPECT_EQ(CfgProfile.Find("h_spliter.height")->Number, squeezed - 30);
}

// A splitter keeps the size the user moved it to when the window squeezes it afterwards: Exit
// stores that size, and the next start shows it.
TEST_F(MainFormTest, AMovedSplitterKeepsItsSizeThroughASqueeze)
{
    WriteProfile("window.width=1400\nwindow.height=700\nh_spliter.height=260\n");
    {
        TMainForm form(model);
        ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
        ASSERT_EQ(form.PanelResize_GroupTable->sizes().value(0), 260);
        DragHandle(*form.PanelResize, -50);
        // Dragging 60 down from the stored 260 gives 320.
        DragHandle(*form.PanelResize_GroupTable, 60);
        ASSERT_EQ(form.PanelResize_GroupTable->sizes().value(0), 320);
        const int left = form.PanelResize->sizes().value(0);
        // Shrinking the window below the design size squeezes both panes on screen.
        form.resize(880, 460);
        QApplication::processEvents();
        ASSERT_LT(form.PanelResize_GroupTable->sizes().value(0), 320) << "the window squeezes the editor";
        ASSERT_LT(form.PanelResize->sizes().value(0), left) << "and the list";
        // Queues the answer Yes for the question the Exit click asks.
        Recorder().Answers << TAnswer::Yes;
        form.miExitClick();
        EXPECT_FALSE(form.isVisible());
        LoadProfile();
        // The user's 320 is stored, not the squeezed size shown at exit; the list keeps its
        // dragged width too.
        EXPECT_EQ(CfgProfile.Find("h_spliter.height")->Number, 320);
        EXPECT_EQ(CfgProfile.Find("v_spliter.width")->Number, left);
    }
    // The exit stored the squeezed window size. Restoring 1400×700 lets the next start show the
    // full-size layout.
    SetProfileNumber(CfgProfile, "window.width", 1400);
    SetProfileNumber(CfgProfile, "window.height", 700);
    CfgProfile.SaveToFile();
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    EXPECT_EQ(form.PanelResize_GroupTable->sizes().value(0), 320) << "the next start at full size";
}

// The captions of the shown view's buttons that are narrower than their captions need.
std::string CutButtons(const TMainForm& form)
{
    QStringList cut;
    // Calls QPushButton::sizeHint directly, so the check uses the plain button's hint even in a
    // subclass.
    for (QPushButton* button : form.Views->currentWidget()->findChildren<QPushButton*>()) {
        // Only visible buttons count. A hidden button's width means nothing.
        if (button->isVisible() && button->width() < button->QPushButton::sizeHint().width())
            cut << button->text();
    }
    return cut.join(", ").toStdString();
}

// True when each status panel ends before the next one starts.
bool StatusPanelsApart(const TMainForm& form)
{
    // The progress bar is checked as the last panel.
    std::vector<const QWidget*> panels(form.StatusPanels.begin(), form.StatusPanels.end());
    panels.push_back(form.ProgressBar);
    for (std::size_t i = 1; i < panels.size(); ++i) {
        // geometry().right() is x + width − 1. Panels that only touch pass, and a one-pixel
        // overlap fails.
        if (panels[i - 1]->geometry().right() >= panels[i]->x())
            return false;
    }
    // The last panel must also end inside the status bar.
    return panels.back()->geometry().right() < form.statusBar()->width();
}

TEST_F(MainFormTest, NothingIsCutAtTheSmallestSize)
{
    AppGlobal().WriteLanguage("en");
    TMainForm form(model);
    ASSERT_NO_FATAL_FAILURE(ShowWithN6Project(form));
    // The Simplified Chinese "Select Program" of the pack is longer than the English one.
    for (QAction* language : {form.miEnglish, form.miSimplifiedChinese}) {
        language->trigger();
        const std::string name = language->text().toStdString();
        // Both views are checked at the minimum size in each language.
        for (QWidget* view : {form.PanelStart, form.PanelMain}) {
            form.Views->setCurrentWidget(view);
            QApplication::processEvents();
            form.resize(form.minimumSize());
            QApplication::processEvents();
            // The window must really reach its minimum size, or an empty cut list would prove
            // nothing.
            ASSERT_EQ(form.size(), form.minimumSize()) << name;
            EXPECT_EQ(CutButtons(form), "") << name;
        }
        EXPECT_TRUE(StatusPanelsApart(form)) << name;
    }
    // Confirms the last pass used the pack's long Simplified Chinese caption.
    EXPECT_EQ(form.btnSelectProgram->text().toStdString(), "选择声音程序与按键");
}

} // namespace
