// The main window on the offscreen platform with the real encoders of the program folder:
// Open of a large project as the user sees it, and how long adding 100 sounds holds the GUI
// thread while they encode in the background.
#include "tests/support/TempDir.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"

#include "ui/MainForm.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwApplication.h"
#include "ui/TwWindows.h"

#include "core/Global.h"
#include "project/Romidmap.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/TwModel.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kOpenSounds = 1000;
constexpr int kOpenSentences = 2000;
constexpr int kAddedSounds = 100;
constexpr int kEncodeLimitMs = 600000;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process's program folder with the sample data and the encoders, a private registry, and
// a folder for the projects.
class BenchFolders {
public:
    BenchFolders()
    {
        fs::copy(fs::path(TW_PROGRAM_DIR) / "SYS", env_.ProgramFolder() / "SYS", fs::copy_options::recursive);
        for (const char* program : {"N6SBC", "drovelsrc", "mfrecode"})
            fs::create_symlink(fs::path(TW_PROGRAM_DIR) / program, env_.ProgramFolder() / program);
        AppGlobal();
    }

    fs::path Projects() const { return projects_.Path(); }

private:
    twtest::SandboxEnv env_;
    twtest::TempDir projects_;
};

// The main window and its windows, as the program makes them.
class Window {
public:
    explicit Window(const std::string& chip)
    {
        twtest::WriteFileBytes(AppPath + "config.pro", "gui.body.fixed=" + chip + "\n");
        form.FormCreate();
        windows = std::make_unique<TTwWindows>(model);
        form.SetWindows(windows.get());
        form.show();
        Exposed = QTest::qWaitForWindowExposed(&form);
    }

    bool WaitIdle()
    {
        return QTest::qWaitFor([&] { return !model.EncThread.IsBusy(); }, kEncodeLimitMs);
    }

    TQtGuiDispatcher dispatcher;
    TTwModel model{dispatcher};
    TMainForm form{model};
    std::unique_ptr<TTwWindows> windows;
    bool Exposed = false;
};

std::vector<std::string> WriteSounds(const fs::path& folder, int count)
{
    fs::create_directories(folder);
    const std::string wave = ToneWave();
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back((folder / ("s" + std::to_string(i) + ".wav")).string());
        twtest::WriteFileBytes(paths.back(), wave);
    }
    return paths;
}

// The sounds added as the window adds chosen files.
void AddSounds(Window& window, const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        window.model.Sections.AddSection(path, 0, 0, window.model.Sections.DefaultEncoder, 4);
    window.form.RefreshFileList();
}

// An N2 project of 1,000 encoded sounds and 2,000 sentences of five steps.
const BenchFolders* Folders = nullptr;

std::string MakeLargeProject()
{
    const BenchFolders& folders = *Folders;
    const std::string path = (folders.Projects() / "large.twp").string();
    Window window("N2KW8Re");
    window.form.btnNewProjectClick();
    window.model.Project.SetSolution("pulse");
    AddSounds(window, WriteSounds(folders.Projects() / "large", kOpenSounds));
    TTwTrigger& trigger = *window.model.Project.TriggerTable().GetTrigger(0);
    for (int i = 0; i < kOpenSentences; ++i) {
        std::string text;
        for (int s = 0; s < 5; ++s)
            text += s == 2 ? "<mute: 0.05> " : "<play: s" + std::to_string((i + s) % kOpenSounds) + ".wav> ";
        trigger.AddGroup()->SetText(text);
    }
    if (!window.WaitIdle() || !window.model.ProjectFile.SaveToFile(path))
        return {};
    return path;
}

// Open through the window's command, until the window has painted the project. Open queues a
// reload of every sound (the sources are read and coded again in the background); the time
// until the queue is idle is reported beside it.
void BM_OpenLargeProject(benchmark::State& state)
{
    const std::string path = MakeLargeProject();
    if (path.empty()) {
        state.SkipWithError("the project was not made");
        return;
    }
    Window window("N2KW8Re");
    if (!window.Exposed) {
        state.SkipWithError("the window was not shown");
        return;
    }
    double idleMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Recorder().Paths << QString::fromStdString(path);
        window.form.miOpenProjectClick();
        window.form.repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(MsSince(start) / 1000);
        if (!window.WaitIdle()) {
            state.SkipWithError("the reloads did not finish");
            return;
        }
        idleMs = MsSince(start);
    }
    state.counters["sounds"] = window.model.Sections.SectionCount();
    state.counters["sentences"] = window.model.Project.TriggerTable().GetTrigger(0)->Count();
    state.counters["queued_reloads"] = window.model.Sections.SectionCount();
    state.counters["idle_ms"] = idleMs;
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Adding 100 WAVE files to a new N6 project: the time the adding holds the GUI thread, and the
// longest single turn of the event loop while N6SBC codes them in the background.
void BM_AddHundredSounds(benchmark::State& state)
{
    const std::vector<std::string> paths = WriteSounds(Folders->Projects() / "added", kAddedSounds);
    Window window("N6V73KT");
    if (!window.Exposed) {
        state.SkipWithError("the window was not shown");
        return;
    }
    double longestStallMs = 0;
    double encodeMs = 0;
    for (auto _ : state) {
        window.form.btnNewProjectClick();
        const Clock::time_point start = Clock::now();
        AddSounds(window, paths);
        state.SetIterationTime(MsSince(start) / 1000);
        while (window.model.EncThread.IsBusy() && MsSince(start) < kEncodeLimitMs) {
            const Clock::time_point turn = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longestStallMs = std::max(longestStallMs, MsSince(turn));
        }
        encodeMs = MsSince(start);
    }
    state.counters["longest_stall_ms"] = longestStallMs;
    state.counters["encode_ms"] = encodeMs;
}
BENCHMARK(BM_AddHundredSounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const BenchFolders folders;
    Folders = &folders;
    TwApplication app(argc, argv);
    SetUiServices(&Recorder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
