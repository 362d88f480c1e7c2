// The main window on the offscreen platform with the real encoders of the program folder:
// Open of a large project as the user sees it, and how long adding 100 sounds holds the GUI
// thread while they encode in the background.
#include "tests/support/TempDir.h"
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/SampleProject.h"

#include "ui/MainForm.h"
#include "ui/ProgramStart.h"
#include "ui/QtGuiDispatcher.h"
#include "ui/TwApplication.h"
#include "ui/TwWindows.h"

#include "core/Global.h"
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
constexpr double kReloadWatchMs = 20000;

// What the reloads after an Open did while the loop was served.
struct IdleRun {
    double longestStallMs = 0;
    int coded = 0;
    double msPerReload = 0;
    bool idle = false;
};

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
        AppGlobal().Init();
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
        windows = StartProgram(model, form);
        form.show();
        Exposed = QTest::qWaitForWindowExposed(&form);
    }

    // Serves the event loop until the encoding thread is idle or the time is up.
    struct Run {
        double longestStallMs = 0;
        double ms = 0;
        bool idle = false;
    };
    Run ServeUntilIdle(double limitMs)
    {
        const Clock::time_point start = Clock::now();
        Run run;
        while (!(run.idle = !model.EncThread.IsBusy()) && MsSince(start) < limitMs) {
            const Clock::time_point turn = Clock::now();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            run.longestStallMs = std::max(run.longestStallMs, MsSince(turn));
        }
        run.ms = MsSince(start);
        return run;
    }

    int CodedSounds() const
    {
        int coded = 0;
        for (int i = 0; i < model.Sections.SectionCount(); ++i)
            coded += model.Sections.GetSection(i)->State == sectionstate::Encoded ? 1 : 0;
        return coded;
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


const BenchFolders* Folders = nullptr;

// An N2 project of 1,000 encoded sounds and 2,000 sentences of five steps, made on a model of
// its own (no window follows the table while it is filled).
std::string MakeLargeProject()
{
    const std::string path = (Folders->Projects() / "large.twp").string();
    TQtGuiDispatcher dispatcher;
    TTwModel model(dispatcher);
    model.Project.ResetProject();
    model.Project.SetBody("N2KW8Re");
    model.Project.SetSolution("pulse");
    for (const std::string& sound : WriteSounds(Folders->Projects() / "large", kOpenSounds))
        model.Sections.AddSection(sound, 0, 0, model.Sections.DefaultEncoder, 4);
    TTwTrigger& trigger = *model.Project.TriggerTable().GetTrigger(0);
    for (int i = 0; i < kOpenSentences; ++i) {
        std::string text;
        for (int s = 0; s < 5; ++s)
            text += s == 2 ? "<mute: 0.05> " : "<play: s" + std::to_string((i + s) % kOpenSounds) + ".wav> ";
        trigger.AddGroup()->SetText(text);
    }
    // No window takes the finished jobs here: the sounds' states tell when all are coded.
    const auto coded = [&] {
        for (int i = 0; i < model.Sections.SectionCount(); ++i) {
            if (model.Sections.GetSection(i)->State != sectionstate::Encoded)
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(coded, kEncodeLimitMs) || !model.ProjectFile.SaveToFile(path))
        return {};
    return path;
}

// Open through the window's command, until the window has painted the project. Open queues a
// reload of every sound (the sources are read and coded again in the background): the event loop
// is then served for up to 20 s, and the reloads done, the longest turn of the loop and the time
// per reload are reported beside it.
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
    IdleRun reloads;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Recorder().Paths << QString::fromStdString(path);
        window.form.miOpenProjectClick();
        window.form.repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(MsSince(start) / 1000);
        const Window::Run run = window.ServeUntilIdle(kReloadWatchMs);
        reloads.longestStallMs = std::max(reloads.longestStallMs, run.longestStallMs);
        reloads.coded = window.CodedSounds();
        reloads.msPerReload = reloads.coded == 0 ? 0 : run.ms / reloads.coded;
        reloads.idle = run.idle;
    }
    state.counters["sounds"] = window.model.Sections.SectionCount();
    state.counters["sentences"] = window.model.Project.TriggerTable().GetTrigger(0)->Count();
    state.counters["reloads_done_in_20s"] = reloads.coded;
    state.counters["ms_per_reload"] = reloads.msPerReload;
    state.counters["all_reloaded"] = reloads.idle ? 1 : 0;
    state.counters["longest_stall_ms"] = reloads.longestStallMs;
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Adding 100 WAVE files to a new N6 project: the time AddSectionList holds the GUI thread, and
// the longest single turn of the event loop while N6SBC codes them in the background.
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
        if (!window.form.AddSectionList(paths)) {
            state.SkipWithError("the sounds were not added");
            return;
        }
        state.SetIterationTime(MsSince(start) / 1000);
        const Window::Run run = window.ServeUntilIdle(kEncodeLimitMs);
        if (!run.idle) {
            state.SkipWithError("the sounds were not encoded");
            return;
        }
        longestStallMs = std::max(longestStallMs, run.longestStallMs);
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
