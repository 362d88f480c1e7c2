/*
 * Tests the build window TBuildForm against FakePhases, which plays back configured messages,
 * error counts or a raised error per phase and records each call. Build shows the window and waits
 * until its Close button is enabled, which ends the run. The tests then compare the console's
 * lines and colours, the calls made, the error total, and the saving of the log as rich text.
 */
#include "tests/ui/ConsoleLines.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/BuildForm.h"
#include "ui/IBuildPhases.h"

#include "core/FileUtilities.h"
#include "core/Global.h"
#include "platform/Error.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// Phases that report the messages and return the counts they are given, and note their calls.
class FakePhases : public IBuildPhases {
public:
    struct Message {
        std::string Text;
        TColor Colour;
    };

    std::string ProjectPath() const override { return "/home/user/demo.twp"; }
    std::string BodyName() const override { return Body; }
    int CheckProject(const TMsgCallback& callback) override { return Run(0, callback); }
    int CheckSections(const TMsgCallback& callback) override { return Run(1, callback); }
    int CheckTriggers(const TMsgCallback& callback) override { return Run(2, callback); }
    // GenerateImage takes no callback, so it reports only through the one kept here from
    // CheckImage.
    int CheckImage(const TMsgCallback& callback) override
    {
        imageCallback_ = callback;
        return Run(3, callback);
    }
    int GenerateImage() override { return Run(4, imageCallback_); }
    std::string ImagePath() const override { return "/home/user/output/demo.spi.bin"; }
    std::string CheckSumText() const override { return "0x3F2A"; }
    std::string Md5Text() const override { return "0123456789abcdef0123456789abcdef"; }
    void SaveConfirmReports(const std::string& reportPath) override { Calls.push_back("confirm " + reportPath); }
    void RemoveConfirmReports(const std::string& reportPath) override { Calls.push_back("remove " + reportPath); }

    // Errors and Messages are indexed by phases 0 to 4, and Throws names the index that raises (-1
    // for none); Calls numbers the phases from 1.
    std::array<int, 5> Errors{};
    std::array<std::vector<Message>, 5> Messages;
    int Throws = -1;
    std::string Body = "N6V73KT";
    std::vector<std::string> Calls;

private:
    // The call is recorded and its messages delivered before any raise, so a raising phase still
    // appears in Calls, and its error count is never returned.
    int Run(int phase, const TMsgCallback& callback)
    {
        Calls.push_back("phase " + std::to_string(phase + 1));
        for (const Message& message : Messages[static_cast<size_t>(phase)])
            callback(message.Text, message.Colour);
        if (phase == Throws)
            throw tw::Error("Unsupported Chip ID !");
        return Errors[static_cast<size_t>(phase)];
    }

    TMsgCallback imageCallback_;
};

const QString Dashes(80, '-');

// Shows the window and waits for its run to end.
void Build(TBuildForm& form)
{
    form.show();
    // An ASSERT here only leaves this helper; the test goes on after the 5-second timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.btnClose->isEnabled(); }, 5000));
}

// Every run first removes the reports of an earlier build, then runs the phases up to the last.
std::vector<std::string> PhaseCalls(int last)
{
    // The report path is the image path with .bin replaced by .confirm.txt.
    std::vector<std::string> calls = {"remove /home/user/output/demo.spi.confirm.txt"};
    for (int phase = 1; phase <= last; ++phase)
        calls.push_back("phase " + std::to_string(phase));
    return calls;
}

// Lists folders as well as files, sorted so the directory order does not matter.
std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Red text gets "[X] " and fuchsia "[!] " after the prefix, on the first line only. A trailing
// line feed adds no line, an empty middle line keeps the bare prefix, and empty text in another
// colour adds nothing.
TEST(BuildForm, AddLogPrefixesOnceAndSplitsAtLineFeeds)
{
    const struct {
        QString Text;
        TColor Colour;
        QStringList Lines;
    } cases[] = {
        {"a\nb", clRed, {"   [X] a", "   b"}},
        {"warn", clFuchsia, {"   [!] warn"}},
        {"", clRed, {"   [X] "}},
        {"", clFuchsia, {"   [!] "}},
        {"", clBlack, {}},
        {"plain\n", clBlue, {"   plain"}},
        {"a\n\nb", clTeal, {"   a", "   ", "   b"}},
    };
    UiTestSandbox sandbox;
    FakePhases phases;
    TBuildForm form(phases);
    // Every expected line starts with this three-space prefix.
    AppGlobal().LogPrefix = "   ";
    for (const auto& c : cases) {
        form.Con->Clear();
        form.AddLog(c.Text, c.Colour);
        EXPECT_EQ(ConsoleLines(*form.Con), c.Lines) << c.Text.toStdString();
        for (int i = 0; i < form.Con->LineCount(); ++i)
            EXPECT_EQ(ConsoleLineColour(*form.Con, i), c.Colour) << c.Text.toStdString();
    }
}

TEST(BuildForm, ErrorsOfTheChecksAddUpAndStopBeforeTheImage)
{
    UiTestSandbox sandbox;
    FakePhases phases;
    // The errors 1 + 0 + 2 add up to 3, and since the checks found errors, phases 4 and 5 never
    // run.
    phases.Errors = {1, 0, 2, 0, 0};
    phases.Messages[0] = {{"a\nb", clRed}};
    TBuildForm form(phases);
    Build(form);

    EXPECT_EQ(phases.Calls, PhaseCalls(3));
    EXPECT_EQ(form.ErrorTotal(), 3);
    const QStringList expected = {
        Dashes, " Build :/home/user/demo.twp", Dashes, "     Checking ... ",
        "         >> phase 1 ...", "         [X] a", "         b", "",
        "         >> phase 2 ...", "",
        "         >> phase 3 ...", "",
        Dashes, " [X] total 3 error(s)", Dashes,
    };
    EXPECT_EQ(ConsoleLines(*form.Con), expected);
    for (int line : {5, 6, 12, 13, 14})
        EXPECT_EQ(ConsoleLineColour(*form.Con, line), clRed) << line;
    EXPECT_EQ(ConsoleLineColour(*form.Con, 0), clNavy);
    EXPECT_EQ(ConsoleLineColour(*form.Con, 3), clTeal);
    EXPECT_EQ(form.windowTitle(), "Build Project");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(BuildForm, ErrorsOfTheImageCheckSkipTheGeneration)
{
    UiTestSandbox sandbox;
    FakePhases phases;
    phases.Errors = {0, 0, 0, 1, 0};
    TBuildForm form(phases);
    Build(form);
    // Errors of phase 4 stop the run before the generation phase.
    EXPECT_EQ(phases.Calls, PhaseCalls(4));
    EXPECT_TRUE(ConsoleLines(*form.Con).contains(" [X] total 1 error(s)"));
}

TEST(BuildForm, CleanBuildShowsTheImageAndWritesReportsForN6ChipsOnly)
{
    // Each body gets its own sandbox and form, and only N6V73KT adds the saving of confirm
    // reports.
    for (const std::string body : {"N6V73KT", "N2C08"}) {
        UiTestSandbox sandbox;
        FakePhases phases;
        phases.Body = body;
        phases.Messages[4] = {{"image written", clBlack}};
        TBuildForm form(phases);
        Build(form);

        std::vector<std::string> calls = PhaseCalls(5);
        if (body == "N6V73KT")
            calls.push_back("confirm /home/user/output/demo.spi.confirm.txt");
        EXPECT_EQ(phases.Calls, calls) << body;
        const QStringList lines = ConsoleLines(*form.Con);
        const QStringList tail = {
            "         >> phase 4 ...", "", "     Output Result ... ", "         >> generate ROM ...", "         image written",
            Dashes, " Project Built Successfully !", " /home/user/output/demo.spi.bin", " {", "     CheckSum : 0x3F2A",
            "     MD5 : 0123456789abcdef0123456789abcdef", " }", Dashes,
        };
        // The last 13 lines cover the fourth phase, the generation with its message, and the
        // result block.
        EXPECT_EQ(lines.mid(lines.size() - tail.size()), tail) << body;
        // Counting from the end, the MD5 line is gray and the checksum line navy.
        EXPECT_EQ(ConsoleLineColour(*form.Con, static_cast<int>(lines.size()) - 3), clGray);
        EXPECT_EQ(ConsoleLineColour(*form.Con, static_cast<int>(lines.size()) - 4), clNavy);
    }
}

TEST(BuildForm, APhaseThatRaisesIsLoggedCountedAndTheWindowCanClose)
{
    UiTestSandbox sandbox;
    FakePhases phases;
    // Index 3 is the fourth phase, which raises after being recorded; the raise counts as one
    // error and phase 5 is skipped.
    phases.Throws = 3;
    TBuildForm form(phases);
    Build(form);
    EXPECT_EQ(phases.Calls, PhaseCalls(4));
    const QStringList lines = ConsoleLines(*form.Con);
    EXPECT_TRUE(lines.contains("         [X] Unsupported Chip ID !"));
    EXPECT_EQ(lines.mid(lines.size() - 2).first(), " [X] total 1 error(s)");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Close must still work after a raised error, and it hides the window.
    QTest::mouseClick(form.btnClose, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(BuildForm, SaveLogAsWritesRichTextAndRemembersTheFolder)
{
    UiTestSandbox sandbox;
    FakePhases phases;
    phases.Errors = {1, 0, 0, 0, 0};
    TBuildForm form(phases);
    Build(form);
    std::filesystem::create_directories(sandbox.Path("logs"));
    const QString path = QString::fromStdString(sandbox.Path("logs/build"));
    // The queued path, given without an extension, is used as the chosen file name, and the form
    // saves to it with .rtf added.
    Recorder().Paths << path;
    form.popSaveLogAs->trigger();

    const std::string rtf = twtest::ReadFileBytes(sandbox.Path("logs/build.rtf"));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // The red of the error line appears in the RTF colour table.
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos);
    // The folder of the saved log is remembered under PrjPath.
    EXPECT_EQ(ReadRegString(AppName, "PrjPath", ""), sandbox.Path("logs"));
    EXPECT_EQ(Recorder().Calls.last(), "info: " + path + ".rtf has been saved !");
}

TEST(BuildForm, CancelledSaveLogAsChangesNothing)
{
    UiTestSandbox sandbox;
    FakePhases phases;
    TBuildForm form(phases);
    Build(form);
    // With no path queued the save is cancelled, so the file lists before and after must match.
    const std::vector<std::string> before = FilesBelow(sandbox.Path(""));
    form.popSaveLogAs->trigger();
    EXPECT_EQ(FilesBelow(sandbox.Path("")), before);
    EXPECT_EQ(ReadRegString(AppName, "PrjPath", "unset"), "unset");
    // Only the save request is recorded, and it names AppPath and the RTF filter.
    EXPECT_EQ(Recorder().Calls, QStringList{"save: " + QString::fromStdString(AppPath) + " | Rich Text Format (RTF)|*.rtf | no ask"});
}
