/*
 * Builds the sample projects for real, through the build window and the outside encoders. The
 * fixture copies the sample SYS tree into the sandbox, links the encoder programs into it,
 * initialises the globals and loads the ROM id map, which the destructor clears. MakeProject
 * writes a sample project for a chip and program into a temporary folder. Build runs
 * TModelBuildPhases under a TBuildForm, waits for the Close button and returns the console lines.
 * The tests then check the output images, reports and checksums.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/BuildForm.h"
#include "ui/ModelBuildPhases.h"
#include "ui/MsgConsole.h"
#include "ui/QtGuiDispatcher.h"

#include "core/Global.h"
#include "core/Md5.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "project/Twtrigger.h"
#include "project/Twtriggertable.h"
#include "project/TwModel.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The sample program folder with the outside encoders, and the program's model on it.
class ModelBuild : public ::testing::Test {
protected:
    ModelBuild()
    {
        // The work folder "Sys\Tmp" may exist already: the sample tree goes into it whatever its spelling.
        fs::copy(fs::path(TW_PROGRAM_DIR) / "SYS", platform::ResolvePath("SYS"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The encoders are linked rather than copied into the sandbox.
        for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
            fs::create_symlink(fs::path(TW_PROGRAM_DIR) / program, sandbox.Path(program));
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().Init();
        RomIdMap().LoadFromFile();
    }
    ~ModelBuild() override { RomIdMap().Map.clear(); }

    void MakeProject(const std::string& chip, const std::string& program)
    {
        // MakeSampleProject returns an empty string on success and an error text otherwise, so a
        // failure prints its reason.
        ASSERT_EQ(MakeSampleProject(world, folder.Path(), chip, program), "");
    }

    // Builds through the build window, which should count the errors given; its console lines.
    QStringList Build(int errors = 0)
    {
        TModelBuildPhases phases(world);
        TBuildForm form(phases);
        form.show();
        // Close becomes enabled when the build has ended. The wait allows a minute.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.btnClose->isEnabled(); }, 60000));
        QStringList lines;
        for (int i = 0; i < form.Con->LineCount(); ++i)
            lines << form.Con->LineText(i);
        // On a wrong error count, every console line is printed.
        EXPECT_EQ(form.ErrorTotal(), errors) << lines.join("\n").toStdString();
        return lines;
    }

    UiTestSandbox sandbox;
    twtest::TempDir folder;
    TQtGuiDispatcher dispatcher;
    TTwModel world{dispatcher};
};

TEST_F(ModelBuild, N6SampleProjectBuildsItsImageAndReports)
{
    MakeProject("N6V73KT", "Buttons");
    const QStringList lines = Build();
    EXPECT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.bin"));
    EXPECT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.confirm.txt"));
    EXPECT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.confirm.htm"));
    EXPECT_FALSE(world.Coder.CheckSumText().empty());
    EXPECT_TRUE(lines.join("\n").contains(QString::fromStdString(world.Coder.Md5Text())));
}

TEST_F(ModelBuild, AFailedBuildLeavesNoReportsOfTheBuildBefore)
{
    MakeProject("N6V73KT", "Buttons");
    Build();
    ASSERT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.confirm.txt"));
    // Adds an empty sentence, which the checks count as two errors.
    world.Project.TriggerTable().GetLastTrigger()->AddGroup(); // an empty sentence fails the checks
    Build(2);
    // The failed build must remove the reports of the build before it.
    EXPECT_FALSE(fs::exists(folder.Path() / "output" / "p.spi.confirm.txt"));
    EXPECT_FALSE(fs::exists(folder.Path() / "output" / "p.spi.confirm.htm"));
}

TEST_F(ModelBuild, N2SampleProjectBuildsItsImageWithItsChecksum)
{
    MakeProject("N2KW8Re", "pulse");
    const QStringList lines = Build();
    const fs::path image = folder.Path() / "output" / "p.spi.bin";
    EXPECT_TRUE(fs::exists(image));
    EXPECT_FALSE(fs::exists(folder.Path() / "output" / "p.spi.confirm.txt")) << "reports are for N6 chips";
    const std::string md5 = FileMD5(image.string());
    EXPECT_EQ(world.Coder.Md5Text(), md5);
    // The console line holds the image file's own MD5, indented five spaces.
    EXPECT_TRUE(lines.contains(QString::fromStdString("     MD5 : " + md5)));
    EXPECT_TRUE(lines.contains(QString::fromStdString("     CheckSum : " + world.Coder.CheckSumText())));
    // The checksum text is 8 characters long.
    EXPECT_EQ(world.Coder.CheckSumText().size(), 8u);
}

} // namespace
