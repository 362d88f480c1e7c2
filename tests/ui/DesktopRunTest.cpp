// The desktop program on a real X display (run under xvfb-run): the real boxes, dialogs and
// windows, with a stand-in for the person at the screen who answers file dialogs and questions,
// clicks OK on message boxes and works the dialogs as a user would. Ends with the main window
// with the project open, written as PNGs in English and Traditional Chinese.
// Usage: ui_desktop_run <screenshot folder>   (gtest flags allowed)

#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/SampleProject.h"
#include "tests/ui/Shooter.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/BuildForm.h"
#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/N2ProgramPins.h"
#include "ui/N6_OptionListFrame.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/QtUiServices.h"
#include "ui/ResampleForm_N6.h"
#include "ui/SectionListModel.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SelectProgramForm_N6.h"
#include "ui/TwApplication.h"
#include "ui/TwWindows.h"

#include "appmodel/Xmlfile_appid.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "project/Romidmap.h"
#include "project/Twtrigger.h"
#include "project/TwModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

namespace {

namespace fs = std::filesystem;

QString OutputFolder;

QString Str(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The tone of the folder's "tone.wav" as "voice.mp3" beside it, made by lame.
QString MakeMp3(const fs::path& folder)
{
    const fs::path mp3 = folder / "voice.mp3";
    EXPECT_EQ(QProcess::execute("lame", {"--quiet", Str(folder / "tone.wav"), Str(mp3)}), 0) << "lame";
    return Str(mp3);
}

// An N2 project saved before its program was chosen, with one sound and one sentence, as "p.twp"
// in the folder. Its model must be gone before the window's model is made: the newest project is
// the one the program descriptions take their chip from.
fs::path WriteN2Project(const fs::path& folder)
{
    fs::create_directories(folder);
    AppGlobal().Init(); // the chips, as the window reads them when made
    TQtGuiDispatcher dispatcher;
    TTwModel model(dispatcher);
    EXPECT_EQ(MakeSampleProject(model, folder, "N2KW8Re", ""), "");
    return folder / "p.twp";
}

void ClickRow(QTreeView& view, int row)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(row, 1)).center());
}

// The desktop's own services, but the file dialogs and questions answered from queues (Cancel
// and No when empty), as the person would answer them.
class AnsweringUiServices : public QtUiServices {
public:
    TAnswer Ask(const QString& text) override
    {
        Questions << text;
        return Answers.isEmpty() ? TAnswer::No : Answers.takeFirst();
    }
    QString OpenFile(const QString&, const QString&) override { return Paths.isEmpty() ? QString() : Paths.takeFirst(); }
    QStringList OpenFiles(const QString&, const QString&) override { return std::exchange(Paths, {}); }
    QString SaveFile(const QString&, const QString&, bool, const QString&) override
    {
        return Paths.isEmpty() ? QString() : Paths.takeFirst();
    }

    QStringList Questions;
    QList<TAnswer> Answers;
    QStringList Paths;
};

// The person at the screen: looks at the top modal window every 50 ms; reads a message box and
// clicks its OK, and works any other dialog with the hand given for its class until it closes.
class PersonAtTheScreen : public QObject {
public:
    PersonAtTheScreen()
    {
        connect(&timer_, &QTimer::timeout, this, &PersonAtTheScreen::Look);
        timer_.start(50);
    }

    QStringList Boxes;
    std::map<QString, std::function<void(QDialog&)>> Hands;

private:
    void Look()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            Boxes << box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        const auto hand = Hands.find(dialog->metaObject()->className());
        if (hand != Hands.end())
            hand->second(*dialog);
    }

    QTimer timer_;
};

class DesktopRun : public ::testing::Test {
protected:
    DesktopRun()
    {
        sandbox.CopySampleData();
        sandbox.LinkEncoders();
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().WriteLanguage("en");
        previous_ = SetUiServices(&services);
    }
    ~DesktopRun() override
    {
        SetUiServices(previous_);
        RomIdMap().Map.clear();
    }

    UiTestSandbox sandbox;
    twtest::TempDir folder;
    AnsweringUiServices services;
    PersonAtTheScreen person;

private:
    IUiServices* previous_ = nullptr;
};

TEST_F(DesktopRun, NewProjectSavedAndBuiltOnTheScreen)
{
    RomIdMap().LoadFromFile();
    const fs::path n2Project = WriteN2Project(folder.Path() / "n2");
    TQtGuiDispatcher dispatcher;
    TTwModel model(dispatcher);
    TMainForm form(model);
    const std::unique_ptr<TTwWindows> windows = StartProgram(model, form);
    ASSERT_TRUE(windows);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    person.Hands["TSelectChipForm"] = [](QDialog& dialog) {
        QListWidget& list = *static_cast<TSelectChipForm&>(dialog).lbBody;
        const QList<QListWidgetItem*> rows = list.findItems("N6V73KT", Qt::MatchExactly);
        if (!rows.isEmpty())
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(rows.first()).center());
    };
    form.btnNewProject->click();
    ASSERT_EQ(model.Project.GetBodyName(), "N6V73KT");

    twtest::WriteFileBytes(folder.Path() / "tone.wav", ToneWave());
    services.Paths << Str(folder.Path() / "tone.wav") << MakeMp3(folder.Path());
    form.btnAddSound->click();
    ASSERT_EQ(model.Sections.SectionCount(), 2);
    WaitUntilEncoded(model, form);
    ClickRow(*form.FileVT, 0);
    form.btnAddAudioStep->click();
    form.btnNext->click();
    ASSERT_EQ(model.Project.TriggerTable().GetLastTrigger()->Count(), 1);

    // The power-on sound's editor offers the project's sounds.
    QStringList voices;
    person.Hands["TSelectProgramForm_N6"] = [&voices](QDialog& dialog) {
        auto& program = static_cast<TSelectProgramForm_N6&>(dialog);
        const int buttons = AppIdList().FindByName("Buttons").Order;
        program.cbProgram->setCurrentIndex(buttons);
        emit program.cbProgram->activated(buttons);
        const QList<QTreeWidgetItem*> sounds = program.CfgVT->findItems("Sounds", Qt::MatchExactly | Qt::MatchRecursive);
        if (!sounds.isEmpty()) {
            program.CfgVT->setCurrentItem(sounds.first());
            emit program.CfgVT->itemClicked(sounds.first(), 0);
            TN6_OptionListFrame& list = *program.ListFrame;
            list.StartEdit(list.RowOf("PowerOnSound"));
            for (int i = 0; i < list.cbVoiceList->count(); ++i)
                voices << list.cbVoiceList->itemText(i);
            list.HideEditors();
        }
        program.OkButton()->click();
    };
    form.btnSelectProgram->click();
    ASSERT_EQ(model.Project.Solution(), "Buttons");
    EXPECT_EQ(voices, (QStringList{"default", "no sound", "tone.wav", "voice.mp3"}));

    const QString path = QString::fromStdString((folder.Path() / "p.twp").string());
    services.Paths << path;
    form.miSaveProject->trigger();
    ASSERT_EQ(model.Project.FileName(), path.toStdString());

    // The MP3 resampled beside the saved file, saved again, reloaded: the second save left none
    // of its converted wave behind.
    ClickRow(*form.FileVT, 1);
    TTwSection& mp3 = *form.FileList->SectionAt(1);
    ASSERT_EQ(fs::path(mp3.FileName.Get()).filename(), "voice.mp3");
    person.Hands["TResampleForm_N6"] = [](QDialog& dialog) {
        auto& resample = static_cast<TResampleForm_N6&>(dialog);
        resample.edSampleRate->setText("12000");
        resample.OkButton()->click();
    };
    form.popResample->trigger();
    WaitUntilEncoded(model, form);
    services.Paths << path;
    form.miSaveProject->trigger();
    ClickRow(*form.FileVT, 1);
    form.popReload->trigger();
    WaitUntilEncoded(model, form);
    EXPECT_EQ(mp3.PlayRate, 12000);

    int errors = -1;
    person.Hands["TBuildForm"] = [&](QDialog& dialog) {
        auto& build = static_cast<TBuildForm&>(dialog);
        if (!build.btnClose->isEnabled())
            return;
        errors = build.ErrorTotal();
        build.btnClose->click();
    };
    form.btnBuild->click();
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.bin"));
    // The HTML report opens with the program folder's report head.
    const std::string page = twtest::ReadFileBytes(folder.Path() / "output" / "p.spi.confirm.htm");
    EXPECT_TRUE(page.starts_with("\xEF\xBB\xBF<!DOCTYPE html>")) << page.substr(0, 80);
    EXPECT_EQ(person.Boxes, QStringList(2, "p.twp  has been saved !")) << person.Boxes.join("|").toStdString();
    EXPECT_TRUE(services.Questions.isEmpty()) << services.Questions.join("|").toStdString();

    // Tall enough for the sentence panes' whole button columns.
    form.resize(1400, 900);
    EXPECT_TRUE(Shooter(OutputFolder, "en").Shoot(form, "desktop_run_project"));
    form.miTraditionalChinese->trigger();
    EXPECT_TRUE(Shooter(OutputFolder, "tw").Shoot(form, "desktop_run_project"));

    // An N2 project opened over the N6 one: none of the N6 program stays, the file's path does.
    services.Paths << Str(n2Project);
    form.miOpenProject->trigger();
    EXPECT_EQ(person.Boxes.mid(2), QStringList{"p.twp 已載入！"}) << person.Boxes.join("|").toStdString();
    ASSERT_EQ(model.Project.GetBodyName(), "N2KW8Re");
    EXPECT_EQ(model.Project.FileName(), n2Project.string());
    WaitUntilEncoded(model, form);

    // Its program chosen, the build saves it on its own path without asking for a name.
    person.Hands["TSelectProgramForm_N2"] = [](QDialog& dialog) {
        auto& program = static_cast<TSelectProgramForm_N2&>(dialog);
        const auto* pulse = std::find(N2ProgramNames.begin(), N2ProgramNames.end(), std::string_view("pulse"));
        const int index = static_cast<int>(pulse - N2ProgramNames.begin());
        program.cbProgram->setCurrentIndex(index);
        emit program.cbProgram->activated(index);
        program.OkButton()->click();
    };
    form.btnSelectProgram->click();
    ASSERT_EQ(model.Project.Solution(), "pulse");
    errors = -1;
    form.btnBuild->click();
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(fs::exists(n2Project.parent_path() / "output" / "p.spi.bin"));
    EXPECT_TRUE(services.Questions.isEmpty()) << services.Questions.join("|").toStdString();
    EXPECT_TRUE(Shooter(OutputFolder, "tw").Shoot(form, "desktop_run_n2_project"));
    form.miEnglish->trigger();
    EXPECT_TRUE(Shooter(OutputFolder, "en").Shoot(form, "desktop_run_n2_project"));

    // A sentence more, then the window closed: Cancel keeps the program open, No ends it.
    ClickRow(*form.FileVT, 0);
    form.btnAddAudioStep->click();
    form.btnNext->click();
    ASSERT_TRUE(model.Project.Modified());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    services.Answers << TAnswer::Cancel << TAnswer::No;
    form.close();
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.isVisible());
    const QString leave = QString::fromStdString(SysMsgBook.Get("prj_leave_ask", ""));
    EXPECT_EQ(services.Questions, QStringList(2, leave)) << services.Questions.join("|").toStdString();
}

// The same desktop with a window manager that frames the windows, as a user's desktop does.
class FramedDesktopRun : public DesktopRun {
protected:
    void SetUp() override
    {
        windowManager_.start("openbox", {"--sm-disable"});
        ASSERT_TRUE(windowManager_.waitForStarted()) << "openbox (scripts/install-deps.sh)";
        ASSERT_TRUE(WindowManagerReady()) << "the window manager frames windows";
    }
    void TearDown() override
    {
        windowManager_.terminate();
        windowManager_.waitForFinished();
    }

    static bool Framed(const QWidget& window)
    {
        return window.windowHandle() != nullptr && !window.windowHandle()->frameMargins().isNull();
    }

    // A window shown before the manager runs may never learn its frame: a new one is tried
    // until one is framed, ten seconds at most.
    static bool WindowManagerReady()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            QWidget probe;
            probe.show();
            if (QTest::qWaitFor([&] { return Framed(probe); }, 500))
                return true;
        }
        return false;
    }

private:
    QProcess windowManager_;
};

TEST_F(FramedDesktopRun, MainWindowOpensWhereItWasClosed)
{
    sandbox.Write("config.pro", "window.left=120\nwindow.top=90\nwindow.width=1175\nwindow.height=597\n");
    RomIdMap().LoadFromFile();
    QList<QRect> starts;
    for (int start = 0; start < 3; ++start) {
        TQtGuiDispatcher dispatcher;
        TTwModel model(dispatcher);
        TMainForm form(model);
        ASSERT_TRUE(form.FormCreate());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(form); }, 10000)) << "start " << start;
        starts << form.geometry();
        form.close();
    }
    EXPECT_EQ(starts, QList<QRect>(3, QRect(120, 90, 1175, 597)));
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_desktop_run <screenshot folder>\n");
        return 2;
    }
    OutputFolder = QString::fromLocal8Bit(argv[1]);
    fs::create_directories(argv[1]);
    TwApplication app(argc, argv);
    InstallCoreErrorBox();
    return RUN_ALL_TESTS();
}
