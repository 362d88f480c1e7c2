// A save that moves the project's work folder while a sound's job waits in one of the real outside
// programs: the job ends in the folder it began in, its output in progress is kept, the sound's
// next job works in the new folder, and no work file is left behind in an old "meta" folder.
#include "project/TwModel.h"

#include "core/Global.h"
#include "platform/AtomicFile.h"
#include "tests/audio/CodedSound.h"
#include "tests/audio/FakeToolPrograms.h"
#include "tests/audio/SectionModelRig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrograms[] = {"N6SBC", "drovelsrc", "mfrecode", "lame"};

// The names of the files in the folder; none when it is gone.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

// The length of the wave decoded from the coded MP3, which the sound list plays.
double DecodedSeconds(TTwSection& section)
{
    TWaveFileFormat& wave = section.DecodedMp3Wave;
    const std::uint32_t rate = wave.GetSampleRate();
    return wave.PcmS16Data.IsOpen() && rate != 0 ? static_cast<double>(wave.PcmS16Data.GetSize()) / 2 / rate : 0.0;
}

// The program's model in a program folder whose outside programs are the fake tool, which runs
// the real ones; the project is on an N6 chip and unsaved.
class WorkFolderMove : public ::testing::Test {
protected:
    WorkFolderMove()
    {
        AppGlobal().Init();
        for (const char* name : kPrograms)
            fs::create_symlink(FAKE_TOOL_PATH, sandbox.ProgramFolder() / name);
        twtest::RunRealProgramsThroughFakeTool(envs);
    }

    // A model with its thread's events taken as the main window takes them.
    std::unique_ptr<TTwModel> NewModel()
    {
        auto model = std::make_unique<TTwModel>(gui);
        model->EncThread.OnEncoded = [](TEncThread* sender) {
            while (sender->TakeFinishedJob()) {
            }
        };
        model->EncThread.OnIdle = [](TEncThread* sender) { sender->ClearBatch(); };
        model->Project.SetBody("N6V73KT");
        return model;
    }

    // Saves as the main window's Save does; gives the new work folder.
    static std::string Save(TTwModel& model, const twtest::TempDir& folder)
    {
        EXPECT_TRUE(model.ProjectFile.SaveToFile((folder / "p.twp").string())) << model.ProjectFile.LastError;
        return model.Project.MetaFolder();
    }

    bool Settle(const TTwModel& model) { return gui.PumpUntil([&] { return !model.EncThread.IsBusy(); }); }

    twtest::SandboxEnv sandbox;
    std::vector<std::unique_ptr<twtest::ScopedEnv>> envs;
    twtest::TempDir files;
    twtest::TManualDispatcher gui;
};

TEST_F(WorkFolderMove, AJobRunningAcrossASaveEndsInItsFolderAndTheNextJobInTheNewOne)
{
    const std::string wave = twtest::WriteWave(files / "tone.wav", twtest::MonoWave16(16000, twtest::OneSecond(16000)));
    const std::string wave44 = twtest::WriteWave(files / "tone44.wav", twtest::MonoWave16(44100, twtest::OneSecond(44100)));
    const std::string mp3 = twtest::WriteMp3(files.Path(), 16000, "32");
    const bool lame = !mp3.empty();
    const struct {
        const char* held;
        const std::string& source;
        EncType model;
        std::int32_t playRate;
        std::int32_t bitRate;
        // A file the held program writes, named by the section's TempId.
        std::string (*output)(const std::string& id);
    } cases[] = {
        {"drovelsrc", wave, enc::SBC, 8000, 0, [](const std::string& id) { return id + ".rs"; }},
        {"N6SBC", wave, enc::SBC, 0, 0, [](const std::string& id) { return id.substr(0, 6) + ".sbc4_dec.wav"; }},
        // lame codes at 22050 Hz, and the wave follows.
        {"lame", wave44, enc::MP3, 0, 32000, [](const std::string& id) { return id + ".m"; }},
        {"mfrecode", mp3, enc::SBC, 0, 0, [](const std::string& id) { return id + ".cvt_mp3.wav"; }},
    };
    const std::string gate = (files / "gate").string();
    // First the unsaved project's first save, then a project saved in one folder saved into another.
    for (const bool savedBefore : {false, true}) {
        for (const auto& c : cases) {
            const std::string label = std::string(c.held) + (savedBefore ? ", saved again elsewhere" : ", first save");
            if (!lame && (&c.source == &mp3 || c.model == enc::MP3))
                continue;
            fs::remove(gate + ".started");
            fs::remove(gate + ".open");
            const twtest::ScopedEnv gateEnv("FAKE_GATE_" + std::string(c.held), gate);
            const twtest::TempDir oldFolder;
            const twtest::TempDir newFolder;
            auto model = NewModel();
            const std::string oldMeta = savedBefore ? Save(*model, oldFolder) : std::string();
            ASSERT_TRUE(model->Sections.AddSection(c.source, c.playRate, c.bitRate, c.model, 4)) << label;
            TTwSection& section = *model->Sections.GetSection(0);
            const std::string startMeta = model->Project.MetaFolder();

            // A job that fails before the program runs goes idle and is caught below.
            gui.PumpUntil([&] { return fs::exists(gate + ".started") || !model->EncThread.IsBusy(); }, std::chrono::seconds(30));
            // The program's output half written, through a temporary as its writer keeps one.
            platform::AtomicFileWriter halfWritten(startMeta + c.output(section.TempId));
            ASSERT_TRUE(halfWritten.Write("half")) << label;
            const std::string newMeta = Save(*model, newFolder);
            EXPECT_TRUE(halfWritten.Commit()) << label << ": the save deleted an output in progress";
            twtest::WriteFileBytes(gate + ".open", "");
            ASSERT_TRUE(Settle(*model)) << label;
            EXPECT_TRUE(fs::exists(gate + ".started")) << label << ": the job did not reach " << c.held;
            EXPECT_EQ(section.State, sectionstate::Encoded) << label << ": " << section.ErrorText.Get();
            EXPECT_EQ(section.ErrorText.Get(), "") << label;
            EXPECT_EQ(twtest::Disagreement(section), "") << label;
            EXPECT_TRUE(section.sCodedPath.Get().starts_with(startMeta)) << label << ": " << section.sCodedPath.Get();
            if (c.model == enc::MP3) {
                EXPECT_NEAR(DecodedSeconds(section), 1.0, 0.1) << label << ": the coded MP3's decoded wave";
            }

            // The next job works in the new folder.
            section.Requeue();
            ASSERT_TRUE(Settle(*model)) << label;
            EXPECT_EQ(section.State, sectionstate::Encoded) << label << ", next job: " << section.ErrorText.Get();
            EXPECT_EQ(section.ErrorText.Get(), "") << label << ", next job";
            EXPECT_EQ(twtest::Disagreement(section), "") << label << ", next job";
            EXPECT_TRUE(section.sCodedPath.Get().starts_with(newMeta)) << label << ": " << section.sCodedPath.Get();
            if (savedBefore) {
                EXPECT_EQ(FilesIn(oldMeta), std::vector<std::string>()) << label << ": left in the old folder";
            }
        }
    }
    if (!lame)
        GTEST_SKIP() << "lame is not installed: the MP3 rows did not run";
}

} // namespace
