/*
 * Builds each main-window test on a sandbox copy of the built program's SYS folder, with its
 * language pack and message book replaced by one-row UTF-16 tables so the window shows its default
 * texts. Start writes the profile and creates the form, then sends every modal window through a
 * lambda that records the window's class name, passes it to OnModal and returns ModalResult.
 * StartWithProject, Save and the wait helpers depend on Start having run. Each setup step ends by
 * clearing the recorder, so tests see only the calls they cause.
 */
#include "tests/ui/MainFormFixture.h"

#include "tests/ui/RecordingUiServices.h"

#include "core/Global.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "tools/datapack/Utf16Text.h"

#include <QTest>

namespace fs = std::filesystem;

namespace {

// Tab-separated tables with CRLF rows: a header row naming the columns, then a single data row,
// each encoded as UTF-16 little endian before it is written.
constexpr const char* kPack = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                              "100\tmenu.file\t&File\t檔案(&F)\t文件(&F)\r\n";
constexpr const char* kBook = "key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                              "copyright\t(c) Drovel\t(c) Drovel tw\t(c) Drovel cn\r\n";

} // namespace

MainFormFixture::MainFormFixture()
{
    // overwrite_existing keeps the recursive copy from failing when a target file already exists
    // in the sandbox.
    fs::copy(fs::path(TW_PROGRAM_DIR) / "SYS", platform::ResolvePath("SYS"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Written after the copy so these tables replace the shipped ones.
    twtest::WriteFileBytes(platform::ResolvePath("SYS/LanguagePack.msg"), EncodeUtf16Le(kPack, true));
    twtest::WriteFileBytes(platform::ResolvePath("SYS/MsgBook.msg"), EncodeUtf16Le(kBook, true));
    AppGlobal().ProgramFolder = AppPath;
    AppGlobal().WriteLanguage("en");
}

MainFormFixture::~MainFormFixture()
{
    // The ROM id map is global, so it is emptied here to keep one test's entries out of the next.
    RomIdMap().Map.clear();
}

void MainFormFixture::Start(const std::string& config)
{
    sandbox.Write("config.pro", config);
    // On failure this ASSERT only returns from Start, and the calling test keeps running.
    ASSERT_TRUE(form.FormCreate());
    // ShowModal is replaced before SetWindows hands the windows to the form, so the form never
    // opens a real modal dialog.
    windows = std::make_unique<TTwWindows>(model);
    windows->ShowModal = [this](QDialog& dialog) {
        Shown << dialog.metaObject()->className();
        if (OnModal)
            OnModal(dialog);
        return ModalResult;
    };
    form.SetWindows(windows.get());
    Recorder().Calls.clear();
}

void MainFormFixture::StartWithProject(const std::string& chip)
{
    // With the default chip the profile becomes "gui.body.fixed=N6V73KT\n".
    Start("gui.body.fixed=" + chip + "\n");
    form.btnNewProjectClick();
    Recorder().Calls.clear();
}

QString MainFormFixture::ProjectPath() const
{
    return QString::fromStdString((folder.Path() / "p.twp").string());
}

fs::path MainFormFixture::Output(const char* extension) const
{
    // The extension must include its dot: Output(".bin") gives folder/output/p.bin.
    return folder.Path() / "output" / (std::string("p") + extension);
}

void MainFormFixture::LinkEncoders() const
{
    // create_symlink throws if a link already exists, so this may be called only once per fixture.
    for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
        fs::create_symlink(fs::path(TW_PROGRAM_DIR) / program, sandbox.Path(program));
}

void MainFormFixture::WaitEncoded()
{
    // Waits up to 60000 ms for section 0 to leave Pending, then requires Encoded; the project must
    // already have a section 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.Sections.GetSection(0)->State != sectionstate::Pending; }, 60000));
    ASSERT_EQ(model.Sections.GetSection(0)->State, sectionstate::Encoded);
    WaitIdle();
}

void MainFormFixture::WaitIdle()
{
    // The encoder status bar goes when the window has seen the queue idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.EncThread.IsBusy() && form.EncStatusBar->isHidden(); }, 60000));
}

void MainFormFixture::Save()
{
    // The path is queued before the click so that it answers the save dialog; the assert then
    // checks that the project took that name.
    Recorder().Paths << ProjectPath();
    form.miSaveProjectClick();
    ASSERT_EQ(project.FileName(), ProjectPath().toStdString());
    Recorder().Calls.clear();
}
