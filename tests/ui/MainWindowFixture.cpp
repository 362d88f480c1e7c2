/*
 * Sets up the main-window fixture declared in MainWindowFixture.h. The constructor copies the
 * sample data, then replaces the two books with one-row tables and stores English. Start writes
 * the profile, creates the form and attaches TTwWindows, whose ShowModal records each dialog's
 * class name and returns ModalResult instead of running the dialog. StartWithProject adds a new
 * project on a chip fixed by the profile. Save answers the save dialog with ProjectPath.
 * WaitUntilEncoded polls the model's sections and encoder thread until encoding settles.
 */
#include "tests/ui/MainWindowFixture.h"

#include "tests/ui/RecordingUiServices.h"

#include "core/Global.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "tools/datapack/Utf16Text.h"

#include <QTest>
#include <QWidget>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPack = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                              "100\tmenu.file\t&File\t檔案(&F)\t文件(&F)\r\n";
constexpr const char* kBook = "key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                              "copyright\t(c) Drovel\t(c) Drovel tw\t(c) Drovel cn\r\n";

} // namespace

MainWindowFixture::MainWindowFixture()
{
    sandbox.CopySampleData();
    // Written after CopySampleData, so these small books replace the sample ones.
    twtest::WriteFileBytes(platform::ResolvePath("SYS/LanguagePack.msg"), EncodeUtf16Le(kPack, true));
    twtest::WriteFileBytes(platform::ResolvePath("SYS/MsgBook.msg"), EncodeUtf16Le(kBook, true));
    AppGlobal().ProgramFolder = AppPath;
    AppGlobal().WriteLanguage("en");
}

MainWindowFixture::~MainWindowFixture()
{
    // The ROM id map is global and would otherwise carry entries into the next test.
    RomIdMap().Map.clear();
}

void MainWindowFixture::Start(const std::string& config)
{
    // The profile is written before FormCreate, so the form starts with it in place.
    sandbox.Write("config.pro", config);
    ASSERT_TRUE(form.FormCreate());
    windows = std::make_unique<TTwWindows>(model);
    windows->ShowModal = [this](QDialog& dialog) {
        Shown << dialog.metaObject()->className();
        return ModalResult;
    };
    form.SetWindows(windows.get());
    // Drops the calls made while creating the form, so tests see only their own.
    Recorder().Calls.clear();
}

void MainWindowFixture::StartWithProject(const std::string& chip)
{
    // "gui.body.fixed" names the chip that the new project is made on.
    Start("gui.body.fixed=" + chip + "\n");
    form.btnNewProjectClick();
    // Clears the calls the New Project click made.
    Recorder().Calls.clear();
}

QString MainWindowFixture::ProjectPath() const
{
    return QString::fromStdString((folder.Path() / "p.twp").string());
}

fs::path MainWindowFixture::Output(const char* extension) const
{
    return folder.Path() / "output" / (std::string("p") + extension);
}

void WaitUntilEncoded(TTwModel& model, TMainForm& form)
{
    // Settled once no section is still Pending, whether it ended Encoded or failed.
    const auto settled = [&] {
        for (int i = 0; i < model.Sections.SectionCount(); ++i) {
            if (model.Sections.GetSection(i)->State == sectionstate::Pending)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 60000));
    for (int i = 0; i < model.Sections.SectionCount(); ++i) {
        const TTwSection& section = *model.Sections.GetSection(i);
        // A failed section names its file and error text in the message.
        ASSERT_EQ(section.State, sectionstate::Encoded) << section.FileName.Get() << ": " << section.ErrorText.Get();
    }
    // The encoder status bar goes when the window has seen the queue idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.EncThread.IsBusy() && form.EncStatusBar->isHidden(); }, 10000));
}

void MainWindowFixture::Save()
{
    // Queues the path the save dialog answers with.
    Recorder().Paths << ProjectPath();
    form.miSaveProjectClick();
    ASSERT_EQ(project.FileName(), ProjectPath().toStdString());
    Recorder().Calls.clear();
}
