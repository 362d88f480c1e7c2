/*
 * Gives each UI test its own program folder and fresh global state. The constructor points AppPath
 * at the SandboxEnv's folder and resets the recorder, message books and config profile; the
 * destructor clears the books and profile again. Path, Write and the data helpers all build paths
 * from AppPath, so they rely on the constructor having run.
 */
#include "tests/ui/UiTestSandbox.h"

#include "tests/ui/RecordingUiServices.h"

#include "ui/Language.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "platform/PathResolver.h"
#include "tools/datapack/Utf16Text.h"
#include "tools/datapack/VdiskWriter.h"

#include <QWidget>

#include <filesystem>

UiTestSandbox::UiTestSandbox()
{
    AppGlobal();
    // The trailing slash lets Path join by plain concatenation, e.g. "config.pro" becomes the
    // folder followed by "/config.pro".
    AppPath = env_.ProgramFolder().string() + "/";
    Recorder() = RecordingUiServices();
    SysMsgBook = TMsgBook();
    AppMsgBook = TMsgBook();
    CfgProfile = TCfgProfile();
    // The profile is replaced before FileName is set, so its file lies in the sandbox and not in a
    // folder left over from another test.
    CfgProfile.FileName = Path("config.pro");
}

UiTestSandbox::~UiTestSandbox()
{
    // Clearing again on teardown keeps this test's messages and settings from reaching the next
    // test; the Qt language returns to English.
    SysMsgBook = TMsgBook();
    CfgProfile = TCfgProfile();
    SelectQtLanguage("en");
}

std::string UiTestSandbox::Path(const std::string& relative) const
{
    return AppPath + relative;
}

void UiTestSandbox::CopySampleData() const
{
    // With overwrite_existing, sample files replace any files of the same name already written to
    // SYS.
    std::filesystem::copy(std::filesystem::path(TW_PROGRAM_DIR) / "SYS", platform::ResolvePath("SYS"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void UiTestSandbox::LinkEncoders() const
{
    // create_symlink throws if a link of that name already exists, so this can run only once per
    // sandbox.
    for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
        std::filesystem::create_symlink(std::filesystem::path(TW_PROGRAM_DIR) / program, Path(program));
}

void UiTestSandbox::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path.parent_path());
    twtest::WriteFileBytes(path, bytes);
}

void UiTestSandbox::WriteExm(const std::string& relative, const std::string& xml) const
{
    Write(relative, VdiskWriter().Write(xml));
}

void UiTestSandbox::LoadMsgBook(const std::string& records) const
{
    // The header row is put in front of the records, and the text is stored as UTF-16LE with a
    // byte order mark before Load reads it back.
    Write("SYS/MsgBook.msg", EncodeUtf16Le("key\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n" + records, true));
    SysMsgBook.Load(Path("SYS/MsgBook.msg"));
    SysMsgBook.SetLanguage("english");
}

QColor PixelOf(QWidget& widget, int x, int y)
{
    return widget.grab().toImage().pixelColor(x, y);
}
