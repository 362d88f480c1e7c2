// The main window driven the way a user works: a new project, sounds encoded in the background
// by the real encoders, sentences, the program and an option, Save, Open in a fresh window and
// Build through the build window.
#include "tests/ui/ConsoleLines.h"
#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"
#include "tests/support/TestMonitor.h"

#include "ui/BuildForm.h"
#include "ui/N2ProgramPins.h"
#include "ui/N6_OptionListFrame.h"
#include "ui/OwnerDrawGrid.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SelectProgramForm_N6.h"
#include "ui/TwDialog.h"

#include "appmodel/Xmlfile_appid.h"
#include "core/Debugger.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "project/Projectfile.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The project as its file would hold it, as text.
std::string ProjectText(TTwModel& model)
{
    TTreeStream tree(std::string(TProjectFile::RootName));
    model.ProjectFile.SaveToTree(tree);
    TTreeStream::Strings lines;
    tree.ExportText(lines, true);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A second window on its own model, as the program is after a restart.
struct FreshWindow {
    FreshWindow()
    {
        windows = StartProgram(model, form);
        Created = windows != nullptr;
    }

    TQtGuiDispatcher dispatcher;
    TTwModel model{dispatcher};
    TMainForm form{model};
    std::unique_ptr<TTwWindows> windows;
    bool Created = false;
};

// The N6 program dialog with the program "Buttons" chosen and the option page of that caption
// clicked in its tree.
TN6_OptionListFrame& OpenButtonsPage(QDialog& dialog, const char* page)
{
    auto& n6 = static_cast<TSelectProgramForm_N6&>(dialog);
    const int buttons = AppIdList().FindByName("Buttons").Order;
    n6.cbProgram->setCurrentIndex(buttons);
    emit n6.cbProgram->activated(buttons);
    const QList<QTreeWidgetItem*> pages = n6.CfgVT->findItems(page, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(pages.size(), 1) << page;
    if (!pages.isEmpty())
        emit n6.CfgVT->itemClicked(pages.first(), 0);
    return *n6.ListFrame;
}

// The sentences of the last trigger as their steps spell them.
std::vector<std::string> SentenceTexts(const TProjectTW& project)
{
    std::vector<std::string> texts;
    const TTwTrigger& trigger = *project.TriggerTable().GetLastTrigger();
    for (int i = 0; i < trigger.Count(); ++i)
        texts.push_back(trigger.GetGroup(i)->GetStepsText());
    return texts;
}

class EndToEnd : public MainFormCommands {
protected:
    void SetUp() override
    {
        LinkEncoders();
        RomIdMap().LoadFromFile();
        ASSERT_TRUE(AppIdList().Load()) << AppIdList().LastError();
        Start();
    }

    // A WAVE made here and an MP3 that lame makes of it.
    std::vector<std::string> MakeSounds() const
    {
        const fs::path wave = folder.Path() / "tone.wav";
        const fs::path mp3 = folder.Path() / "voice.mp3";
        twtest::WriteFileBytes(wave, ToneWave());
        const int exit = QProcess::execute("lame", {"--quiet", QString::fromStdString(wave.string()),
                                                    QString::fromStdString(mp3.string())});
        EXPECT_EQ(exit, 0) << "lame";
        return {wave.string(), mp3.string()};
    }

    // New through the chip dialog: the chip's row double-clicked.
    void NewProject(const QString& chip)
    {
        windows->ShowModal = [chip](QDialog& dialog) {
            auto& chips = static_cast<TSelectChipForm&>(dialog);
            chips.show();
            const QList<QListWidgetItem*> rows = chips.lbBody->findItems(chip, Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1) << chip.toStdString();
            if (!rows.isEmpty() && QTest::qWaitForWindowExposed(&chips)) {
                const QPoint at = chips.lbBody->visualItemRect(rows.first()).center();
                QTest::mouseClick(chips.lbBody->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(chips.lbBody->viewport(), Qt::LeftButton, {}, at);
            }
            return chips.result();
        };
        form.btnNewProject->click();
        ASSERT_EQ(project.GetBodyName(), chip.toStdString());
    }

    // Add Sound with the files chosen in the open dialog, then encoded in the background.
    void AddSounds(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            Recorder().Paths << QString::fromStdString(path);
        form.btnAddSound->click();
        ASSERT_EQ(model.Sections.SectionCount(), static_cast<int>(paths.size()));
        WaitEncoded();
        ASSERT_EQ(Recorder().Calls.size(), 1) << Recorder().Calls.join("|").toStdString();
        EXPECT_TRUE(Recorder().Calls[0].startsWith("open files: "));
        Recorder().Calls.clear();
    }

    // The editor's "Add Sound >>" with the rows of the sound file list selected.
    void AddSoundStep(const std::vector<int>& rows)
    {
        form.FileVT->selectionModel()->clear();
        for (const int row : rows)
            form.FileVT->selectionModel()->select(form.FileVT->model()->index(row, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.btnAddAudioStep->click();
    }

    // A mute chosen from the editor's list.
    void AddMuteStep(int item)
    {
        form.cbMute->setCurrentIndex(item);
        emit form.cbMute->activated(item);
    }

    // "Next Sentense": the editor's text becomes a new sentence.
    void NextSentence()
    {
        form.btnNext->click();
        EXPECT_TRUE(form.edGroup->toPlainText().isEmpty());
    }

    // Select Program with the program chosen and an option set by the dialog's driver, then OK.
    void SelectProgram(const std::function<void(QDialog&)>& drive)
    {
        windows->ShowModal = [drive](QDialog& dialog) {
            dialog.show();
            drive(dialog);
            static_cast<TTwDialog&>(dialog).OkButton()->click();
            return dialog.result();
        };
        form.btnSelectProgram->click();
        EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
    }

    // Save, then Open in a fresh window: it holds the project that was saved.
    void SaveAndReopen(FreshWindow& fresh)
    {
        ASSERT_TRUE(fresh.Created);
        Save();
        Recorder().Paths << ProjectPath();
        fresh.form.miOpenProjectClick();
        ASSERT_EQ(Recorder().Calls.last(), "info: p.twp has been loaded !");
        EXPECT_EQ(fresh.form.windowTitle(), ProjectPath());
        EXPECT_FALSE(fresh.model.Project.Modified());
        const std::string saved = ProjectText(model);
        EXPECT_NE(saved.find("voice.mp3"), std::string::npos);
        EXPECT_EQ(ProjectText(fresh.model), saved);
        WaitUntilEncoded(fresh.model, fresh.form);
    }

    // Build through the build window; its console lines.
    QStringList Build(FreshWindow& fresh)
    {
        QStringList lines;
        fresh.windows->ShowModal = [&](QDialog& dialog) {
            auto& build = static_cast<TBuildForm&>(dialog);
            build.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return build.btnClose->isEnabled(); }, 60000));
            EXPECT_EQ(build.ErrorTotal(), 0);
            lines = ConsoleLines(*build.Con);
            build.btnClose->click();
            return build.result();
        };
        Recorder().Calls.clear();
        fresh.form.miBuildProjectClick();
        EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
        return lines;
    }

    // The image exists and the build window ended with its path and check sum.
    void ExpectImage(const FreshWindow& fresh, const QStringList& lines) const
    {
        ASSERT_TRUE(fs::exists(Output(".spi.bin"))) << lines.join("\n").toStdString();
        EXPECT_GT(fs::file_size(Output(".spi.bin")), 0U);
        EXPECT_TRUE(lines.contains(QString::fromStdString(" " + Output(".spi.bin").string())));
        const QString checkSum = QString::fromStdString("CheckSum : " + fresh.model.Coder.CheckSumText());
        EXPECT_TRUE(lines.filter(checkSum).size() == 1) << lines.join("\n").toStdString();
    }
};

TEST_F(EndToEnd, N6ProjectFromNewToImage)
{
    NewProject("N6V73KT");
    AddSounds(MakeSounds());
    AddSoundStep({0});
    NextSentence();
    AddSoundStep({1});
    AddMuteStep(0);
    AddSoundStep({0});
    NextSentence();
    const std::vector<std::string> sentences{"<play:tone.wav> <end> ", "<play:voice.mp3> <mute:0.05> <play:tone.wav> <end> "};
    EXPECT_EQ(SentenceTexts(project), sentences);
    SelectProgram([](QDialog& dialog) {
        TN6_OptionListFrame& list = OpenButtonsPage(dialog, "Power");
        list.StartEdit(list.RowOf("AutoSleep"));
        list.edValue->setText("77");
        list.CommitEditor();
    });
    ASSERT_EQ(project.Solution(), "Buttons");

    FreshWindow fresh;
    SaveAndReopen(fresh);
    TProjectTW& loaded = fresh.model.Project;
    EXPECT_EQ(loaded.GetBodyName(), "N6V73KT");
    EXPECT_EQ(loaded.Solution(), "Buttons");
    EXPECT_EQ(loaded.GetAppXmlNode().GetInt("power/AutoSleep", -1), 77);
    EXPECT_EQ(fresh.model.Sections.SectionCount(), 2);
    EXPECT_EQ(SentenceTexts(loaded), sentences);
    EXPECT_EQ(fresh.form.GroupVT->model()->rowCount(), 2);

    ExpectImage(fresh, Build(fresh));
    EXPECT_EQ(fresh.model.Coder.CheckSumText().size(), 8U);
    const fs::path report = Output(".spi.confirm.txt");
    ASSERT_TRUE(fs::exists(report));
    EXPECT_TRUE(fs::exists(Output(".spi.confirm.htm")));
    EXPECT_NE(twtest::ReadFileBytes(report).find("CheckSum : " + fresh.model.Coder.CheckSumText()), std::string::npos);
}

// The lines a monitor received, until none came for a while, without their ending zero.
std::vector<std::string> MonitorLines(const twtest::TestMonitor& monitor)
{
    std::vector<std::string> lines;
    for (std::string line; (line = monitor.Receive(std::chrono::milliseconds(300))) != "<none>";)
        lines.push_back(line.substr(0, line.find('\0')));
    return lines;
}

bool AnyLine(const std::vector<std::string>& lines, const std::function<bool(const std::string&)>& match)
{
    return std::any_of(lines.begin(), lines.end(), match);
}

// What the program's start-up wires, seen where a user looks: a listening monitor gets the
// encoding thread's lines, the voice editor offers the project's sounds, the HTML report opens
// with the head of "SYS/confirmtable.header".
TEST_F(EndToEnd, StartUpWiresTheMonitorTheVoiceListAndTheReportHead)
{
    twtest::TestMonitor monitor(MonitorPipePath());
    ASSERT_TRUE(monitor.Accept(std::chrono::seconds(5))) << "the main window started the monitor's client";
    NewProject("N6V73KT");
    AddSounds(MakeSounds());
    const std::vector<std::string> lines = MonitorLines(monitor);
    EXPECT_TRUE(AnyLine(lines, [](const std::string& line) { return line.starts_with("EncWaitList.size() = "); }));
    EXPECT_TRUE(AnyLine(lines, [](const std::string& line) { return line.starts_with("enc.") && line.ends_with(".in\n"); }));

    AddSoundStep({0, 1});
    NextSentence();
    SelectProgram([](QDialog& dialog) {
        TN6_OptionListFrame& list = OpenButtonsPage(dialog, "Sounds");
        list.StartEdit(list.RowOf("PowerOnSound"));
        QComboBox& voices = *list.cbVoiceList;
        ASSERT_TRUE(voices.isVisible());
        QStringList items;
        for (int i = 0; i < voices.count(); ++i)
            items << voices.itemText(i);
        EXPECT_EQ(items, (QStringList{"default", "no sound", "tone.wav", "voice.mp3"}));
        voices.setEditText("voice.mp3");
        EXPECT_EQ(voices.palette().color(QPalette::Text), QColor(Qt::black)) << "a sound of the project";
        list.CommitEditor();
    });
    EXPECT_EQ(project.GetAppXmlNode().GetString("sound/PowerOnSound"), "voice.mp3");

    FreshWindow fresh;
    SaveAndReopen(fresh);
    ExpectImage(fresh, Build(fresh));
    const std::string page = twtest::ReadFileBytes(Output(".spi.confirm.htm"));
    ASSERT_TRUE(page.starts_with("\xEF\xBB\xBF"));
    const std::vector<std::string> head = SplitTextLines(twtest::ReadFileBytes(platform::ResolvePath("SYS/confirmtable.header")));
    ASSERT_GT(head.size(), 3U);
    std::vector<std::string> pageLines = SplitTextLines(page.substr(3));
    pageLines.resize(std::min(pageLines.size(), head.size()));
    EXPECT_EQ(pageLines, head);
}

TEST_F(EndToEnd, N2ProjectFromNewToImage)
{
    NewProject("N2KW8Re");
    ASSERT_EQ(model.Sections.DefaultEncoder, enc::AD4);
    AddSounds(MakeSounds());
    AddSoundStep({0, 1});
    NextSentence();
    AddSoundStep({1});
    NextSentence();
    const std::vector<std::string> sentences{"<play:tone.wav> <play:voice.mp3> <end> ", "<play:voice.mp3> <end> "};
    EXPECT_EQ(SentenceTexts(project), sentences);
    SelectProgram([](QDialog& dialog) {
        auto& n2 = static_cast<TSelectProgramForm_N2&>(dialog);
        const auto pulse = static_cast<int>(std::find(N2ProgramNames.begin(), N2ProgramNames.end(), std::string_view("pulse")) -
                                            N2ProgramNames.begin());
        n2.cbProgram->setCurrentIndex(pulse);
        emit n2.cbProgram->activated(pulse);
        // The sleep mode row: "IC nonsleep".
        QTest::mouseClick(n2.sgOptions->viewport(), Qt::LeftButton, {}, n2.sgOptions->CellRect(2, 1).center());
        ASSERT_TRUE(n2.cbValue->isVisible());
        n2.cbValue->setCurrentIndex(1);
        emit n2.cbValue->activated(1);
    });
    ASSERT_TRUE(project.NonSleep);

    FreshWindow fresh;
    SaveAndReopen(fresh);
    TProjectTW& loaded = fresh.model.Project;
    EXPECT_EQ(loaded.GetBodyName(), "N2KW8Re");
    EXPECT_EQ(loaded.Solution(), "pulse");
    EXPECT_TRUE(loaded.NonSleep);
    EXPECT_EQ(fresh.model.Sections.SectionCount(), 2);
    EXPECT_EQ(fresh.model.Sections.GetSection(1)->Model.load(), enc::AD4);
    EXPECT_EQ(SentenceTexts(loaded), sentences);
    EXPECT_EQ(fresh.form.GroupVT->model()->rowCount(), 2);

    ExpectImage(fresh, Build(fresh));
    EXPECT_EQ(fresh.model.Coder.CheckSumText().size(), 8u) << "the check sum of the image written";
    EXPECT_FALSE(fs::exists(Output(".spi.confirm.txt"))) << "reports are for N6 chips";
}

} // namespace
