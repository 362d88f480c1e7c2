#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/BuildForm.h"
#include "ui/ModelBuildPhases.h"
#include "ui/MsgConsole.h"
#include "ui/QtGuiDispatcher.h"

#include "core/Global.h"
#include "platform/PathResolver.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/TwModel.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Half a second of a 440 Hz tone, 16-bit mono at 16 kHz.
std::string ToneWave()
{
    constexpr std::uint32_t rate = 16000;
    std::vector<std::int16_t> samples(rate / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char>((value >> (8 * i)) & 0xFF);
        return text;
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string wave = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
                       le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4);
    wave.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return wave;
}

// The sample program folder with the outside encoders, and the program's model on it.
class ModelBuild : public ::testing::Test {
protected:
    ModelBuild()
    {
        // The work folder "Sys\Tmp" may exist already: the sample tree goes into it whatever its spelling.
        fs::copy(fs::path(TW_PROGRAM_DIR) / "SYS", platform::ResolvePath("SYS"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
            fs::create_symlink(fs::path(TW_PROGRAM_DIR) / program, sandbox.Path(program));
        AppGlobal().ProgramFolder = AppPath;
        AppGlobal().Init();
        RomIdMap().LoadFromFile();
    }
    ~ModelBuild() override { RomIdMap().Map.clear(); }

    // A project of the chip and program with one sound, encoded in the background, and one
    // sentence playing it, saved beside its sound.
    void MakeProject(const std::string& model, const std::string& program)
    {
        TProjectTW& project = world.Project;
        project.ResetProject();
        project.SetBody(model);
        project.SetSolution(program);
        project.InitAppOptions();
        ASSERT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
        const fs::path sound = folder.Path() / "tone.wav";
        twtest::WriteFileBytes(sound, ToneWave());
        ASSERT_TRUE(world.Sections.AddSection(sound.string(), 16000, 0, world.Sections.DefaultEncoder, 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return world.Sections.GetSection(0)->State != sectionstate::Pending; }, 60000));
        ASSERT_EQ(world.Sections.GetSection(0)->State, sectionstate::Encoded) << world.Sections.GetSection(0)->ErrorText.Get();
        project.TriggerTable().GetLastTrigger()->AddGroup()->SetText("<play:tone.wav>");
        ASSERT_TRUE(world.ProjectFile.SaveToFile((folder.Path() / "p.twp").string())) << world.ProjectFile.LastError;
        fs::create_directories(folder.Path() / "output");
        world.Coder.ImagePath = (folder.Path() / "output" / "p.spi.bin").string();
        world.Coder.ModulePath = (folder.Path() / "output" / "p.ROM").string();
    }

    // Builds through the build window; its console lines.
    QStringList Build()
    {
        TModelBuildPhases phases(world);
        TBuildForm form(phases);
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.btnClose->isEnabled(); }, 60000));
        QStringList lines;
        for (int i = 0; i < form.Con->LineCount(); ++i)
            lines << form.Con->LineText(i);
        EXPECT_EQ(form.ErrorTotal(), 0) << lines.join("\n").toStdString();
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

TEST_F(ModelBuild, N2SampleProjectBuildsItsImage)
{
    MakeProject("N2KW8Re", "pulse");
    Build();
    EXPECT_TRUE(fs::exists(folder.Path() / "output" / "p.spi.bin"));
    EXPECT_FALSE(fs::exists(folder.Path() / "output" / "p.spi.confirm.txt")) << "reports are for N6 chips";
    EXPECT_TRUE(world.Coder.CheckSumText().empty());
}

} // namespace
