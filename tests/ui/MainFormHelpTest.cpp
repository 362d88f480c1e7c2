/*
 * Tests that Help opens the guide page, copied from the built program's Help folder, through the
 * desktop, and that a failed open is reported as an error naming that page.
 */
#include "tests/ui/MainFormCommandsFixture.h"

#include "platform/PathResolver.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The main window over the sample program folder with its help pages and its general message book.
class MainFormHelp : public MainFormCommands {
protected:
    MainFormHelp()
    {
        const fs::path built(TW_PROGRAM_DIR);
        fs::copy(built / "Help", platform::ResolvePath("Help"), fs::copy_options::recursive);
        // overwrite_existing is required because the base fixture has already written its own
        // one-row MsgBook.msg; the shipped book then supplies the error text.
        fs::copy_file(built / "SYS" / "MsgBook.msg", platform::ResolvePath("SYS/MsgBook.msg"),
                      fs::copy_options::overwrite_existing);
        Start();
    }

    QString Guide() const { return QString::fromStdString(sandbox.Path("Help/Tonewright.htm")); }
};

TEST_F(MainFormHelp, HelpOpensTheShippedGuide)
{
    form.miHelpHelpClick();
    EXPECT_EQ(Recorder().Calls, QStringList{"desktop: " + Guide()});
    EXPECT_TRUE(fs::is_regular_file(Guide().toStdString()));
}

TEST_F(MainFormHelp, GuideTheDesktopCannotOpenIsReported)
{
    Recorder().DesktopOpens = false;
    form.miHelpHelpClick();
    EXPECT_EQ(Recorder().Calls,
              (QStringList{"desktop: " + Guide(), "error: the document could not be opened : \n\n" + Guide()}));
}

} // namespace
