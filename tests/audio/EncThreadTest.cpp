/*
 * Drives the encoding thread from a test-owned GUI dispatcher and fake sections, checking its
 * queue, supersede, cancel, batch-edit and failure rules, its registry progress values, its
 * work-file check and its debug monitor lines. The fixture owns the sections and mirrors each one
 * into the fake table under the thread's table lock. Jobs stop on a section's gate until the test
 * opens it, which lets a test enqueue, remove or cancel while one job runs. Events the thread
 * posts run only when the test pumps the dispatcher; the event log counts them, drains finished
 * jobs in OnEncoded and clears the batch in OnIdle.
 */
#include "audio/EncThread.h"

#include "tests/audio/EncThreadTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMonitor.h"

#include "core/Debugger.h"

#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using twtest::TFakeJobSection;
using K = TEncJobKind;
namespace n6sbc = platform::n6sbc;

class EncThreadTest : public ::testing::Test {
protected:
    EncThreadTest()
    {
        // The trailing slash matters because tests build work paths by appending a name straight
        // to meta, as in meta + TempId + ".ad4".
        context.meta = (dir.Path() / "meta").string() + "/";
        std::filesystem::create_directories(context.meta);
        // The thread checks waiting jobs against this table, and a section missing from it has its
        // job dropped, as the second test shows.
        thread.SetSectionTable(&table);
    }

    ~EncThreadTest() override
    {
        // A held job waits in Run until its gate opens, and nothing else would open it here, so
        // every gate is opened before the thread is stopped.
        for (auto& section : sections)
            section->Open();
        thread.Stop();
    }

    TFakeJobSection& NewSection()
    {
        // Each section lives in its own heap block owned by the vector, so the reference returned
        // below stays valid when the vector grows.
        sections.push_back(std::make_unique<TFakeJobSection>(nullptr, context, thread));
        // The encoding thread reads the table, so the pointer is added under the thread's table
        // lock.
        thread.TableLock().Enter();
        table.sections.push_back(sections.back().get());
        thread.TableLock().Leave();
        return *sections.back();
    }

    // Takes the section out of the table as the GUI does, under the table lock; destroys it when told.
    void Remove(TFakeJobSection& section, bool destroy)
    {
        thread.TableLock().Enter();
        std::erase(table.sections, &section);
        if (destroy)
            std::erase_if(sections, [&](const auto& owned) { return owned.get() == &section; });
        thread.TableLock().Leave();
    }

    bool Started(const TFakeJobSection& section, int jobs = 1)
    {
        // Started counts jobs that entered Run, held or not, so this returns once the job sits on
        // its gate; it is false only after the dispatcher's 60-second guard.
        return gui.PumpUntil([&] { return section.Started() >= jobs; });
    }
    bool Idle(int count) { return gui.PumpUntil([&] { return events.idle >= count; }); }
    // Pumps for a while to let the thread show that it does nothing.
    void PumpFor(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        // The condition turns true only after the span, so posted calls keep running meanwhile;
        // the span stays well under the 60-second guard.
        gui.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }

    // An absent value reads as "(none)", so a test can tell it apart from a value set to the empty
    // string.
    std::string Registry(std::string_view name) const { return store.ReadString(n6sbc::Key, name).value_or("(none)"); }

    twtest::TempDir dir;
    twtest::TempDir config;
    // Members are built in declaration order, so the store and the thread are both made while
    // XDG_CONFIG_HOME points at the temporary folder.
    twtest::ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().string()};
    platform::RegistryStore store;
    twtest::TFakeSoundContext context;
    twtest::TManualDispatcher gui;
    twtest::TFakeEncTable table;
    TEncThread thread{gui};
    // Installs OnQueued, OnEncoded and OnIdle on the thread, so it must be declared after the
    // thread.
    twtest::TEventLog events{thread};
    // Destroyed before the thread member, but only after the destructor body has opened the gates
    // and stopped the thread.
    std::vector<std::unique_ptr<TFakeJobSection>> sections;
};

TEST_F(EncThreadTest, NewerJobsSupersedeWaitingOnesWhichStillReachTheDoneQueue)
{
    TFakeJobSection& a = NewSection();
    TFakeJobSection& b = NewSection();
    // Holding a keeps its Reload job on the gate, so every job queued below has to wait behind it.
    a.Hold();
    thread.Enqueue(K::Reload, &a);
    EXPECT_EQ(events.queued, 1) << "OnQueued runs at once on the GUI thread";
    ASSERT_TRUE(Started(a));
    EXPECT_EQ(thread.CurrentSection(), &a);
    EXPECT_TRUE(thread.IsBusy());
    EXPECT_EQ(Registry(n6sbc::ValueTotal), "1");
    EXPECT_EQ(Registry(n6sbc::ValuePosition), "0");
    EXPECT_EQ(Registry(n6sbc::ValueCancel), "");

    // Three PlayRate jobs for b pile up behind a. WaitCount 3 counts only the waiting ones,
    // BatchCount 4 adds the running one, and each enqueue fires OnQueued.
    for (const int rate : {8000, 11025, 22050})
        b.SetPlayRate(rate);
    EXPECT_EQ(b.State, sectionstate::Pending);
    EXPECT_EQ(thread.WaitCount(), 3u);
    EXPECT_EQ(thread.BatchCount(), 4u);
    EXPECT_EQ(events.queued, 4);

    a.Open();
    ASSERT_TRUE(Idle(1));
    // Only the newest of b's three jobs ran, and a PlayRate job runs Reload, so b shows one
    // reload.
    EXPECT_EQ(a.reloads, 1);
    EXPECT_EQ(b.reloads, 1);
    EXPECT_EQ(b.State, sectionstate::Encoded);
    // Every job reaches OnEncoded, superseded ones included: a's job first, then b's three in
    // queue order, with only the last one (i = 3) not superseded.
    EXPECT_EQ(events.encoded, 4);
    ASSERT_EQ(events.finished.size(), 4u);
    EXPECT_EQ(events.finished[0].section, &a);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(events.finished[i].section, &b);
        EXPECT_EQ(events.finished[i].kind, K::PlayRate);
        EXPECT_EQ(events.finished[i].superseded, i < 3) << i;
        EXPECT_FALSE(events.finished[i].failed);
    }
    EXPECT_FALSE(thread.IsBusy());
    // The event log's OnIdle calls ClearBatch, so the batch is empty again.
    EXPECT_EQ(thread.BatchCount(), 0u);
    EXPECT_EQ(thread.CurrentSection(), nullptr);
    EXPECT_EQ(events.idle, 1);
}

TEST_F(EncThreadTest, AJobWhoseSectionLeftTheTableWhileWaitingIsDroppedWithoutEvent)
{
    // One pass takes b out of the table and the other destroys it; counts are compared with the
    // values the earlier pass left behind.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "deleted" : "taken out");
        const int idle = events.idle;
        const int encoded = events.encoded;
        TFakeJobSection& a = NewSection();
        TFakeJobSection& b = NewSection();
        a.Hold();
        thread.Enqueue(K::Reload, &a);
        ASSERT_TRUE(Started(a));
        // b's job is queued while a's job runs, so it is still waiting when b leaves the table.
        thread.Enqueue(K::Encode, &b);
        Remove(b, destroyed);
        a.Open();
        ASSERT_TRUE(Idle(idle + 1));
        // Only a's job reached OnEncoded; b's job produced no event at all.
        EXPECT_EQ(events.encoded, encoded + 1);
        EXPECT_EQ(events.finished.back().section, &a);
        // b can be read only in the pass that took it out; in the other pass it no longer exists.
        if (!destroyed) {
            EXPECT_EQ(b.reloads + b.encodes, 0);
        }
        EXPECT_FALSE(thread.IsBusy());
    }
}

TEST_F(EncThreadTest, CancelWhileIdleFiresOnIdleOnceAndLeavesCancelUntilTheNextJob)
{
    // With nothing running, Cancel fires OnIdle and writes "yes" to cancel before any pumping.
    thread.Cancel();
    EXPECT_EQ(events.idle, 1);
    EXPECT_EQ(Registry(n6sbc::ValueCancel), "yes");
    // The pending cancel clears only after the posted calls have run. The 60 ms pump then shows no
    // second OnIdle and the cancel value kept.
    ASSERT_TRUE(gui.PumpUntil([&] { return !thread.IsCancelPending(); }));
    PumpFor(std::chrono::milliseconds(60));
    EXPECT_EQ(events.idle, 1);
    EXPECT_EQ(Registry(n6sbc::ValueCancel), "yes");

    TFakeJobSection& a = NewSection();
    // The next job clears the cancel value and runs as usual.
    thread.Enqueue(K::Reload, &a);
    ASSERT_TRUE(Idle(2));
    EXPECT_EQ(Registry(n6sbc::ValueCancel), "");
    EXPECT_EQ(events.encoded, 1);
}

TEST_F(EncThreadTest, CancelDuringAJobDropsItAndTheWaitingOnes)
{
    TFakeJobSection& a = NewSection();
    TFakeJobSection& b = NewSection();
    a.Hold();
    thread.Enqueue(K::Reload, &a);
    ASSERT_TRUE(Started(a));
    thread.Enqueue(K::Reload, &b);
    // Cancel while a's job is held fires OnIdle at once, with b still waiting.
    thread.Cancel();
    EXPECT_EQ(events.idle, 1);
    EXPECT_EQ(Registry(n6sbc::ValueCancel), "yes");
    // Once a's job returns, neither it nor the waiting b job reaches OnEncoded or the finished
    // list.
    a.Open();
    ASSERT_TRUE(gui.PumpUntil([&] { return !thread.IsCancelPending() && !thread.IsBusy(); }));
    EXPECT_EQ(events.encoded, 0);
    EXPECT_TRUE(events.finished.empty());
    EXPECT_EQ(b.reloads, 0);
    EXPECT_EQ(b.State, sectionstate::Pending);
    EXPECT_EQ(thread.WaitCount(), 0u);
    EXPECT_EQ(thread.CurrentSection(), nullptr);
}

// The job in work does not have a change made while it runs: its section stays pending until the
// job queued with the change has run, and stays pending when a cancel drops that job.
TEST_F(EncThreadTest, AJobEndingWhileANewerOneWaitsLeavesItsSectionPending)
{
    for (const bool cancel : {false, true}) {
        TFakeJobSection& a = NewSection();
        a.Hold();
        thread.Enqueue(K::Reload, &a);
        ASSERT_TRUE(Started(a));
        // A change made while the job runs queues a newer PlayRate job for the same section.
        a.SetPlayRate(8000);
        if (cancel)
            thread.Cancel();
        // The newer job is held in turn, so the state at the end of the first one shows.
        a.onStart = [&a] { a.Hold(); };
        a.Open();
        // With a cancel, the newer job is dropped and only one job ever starts. Without it, the
        // second job has left the wait list and is held on the gate.
        const int jobs = cancel ? 1 : 2;
        ASSERT_TRUE(gui.PumpUntil([&] { return a.Started() == jobs && (cancel ? !thread.IsBusy() : thread.WaitCount() == 0); }));
        EXPECT_EQ(a.State, sectionstate::Pending) << cancel;
        a.onStart = nullptr;
        a.Open();
        ASSERT_TRUE(gui.PumpUntil([&] { return !thread.IsBusy(); }));
        // Only the newer job, once it has run, leaves the section Encoded.
        EXPECT_EQ(a.State, cancel ? sectionstate::Pending : sectionstate::Encoded) << cancel;
    }
}

TEST_F(EncThreadTest, BatchEditHoldsJobsUntilItEnds)
{
    // While the table reports suppressed, the job stays on the wait list and the thread counts as
    // busy, yet nothing starts.
    table.suppressed = true;
    TFakeJobSection& a = NewSection();
    thread.Enqueue(K::Reload, &a);
    PumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(a.Started(), 0);
    EXPECT_EQ(thread.WaitCount(), 1u);
    EXPECT_TRUE(thread.IsBusy());
    table.suppressed = false;
    ASSERT_TRUE(Idle(1));
    EXPECT_EQ(a.reloads, 1);
}

TEST_F(EncThreadTest, FailingAndThrowingJobsEndFailedAndTheThreadGoesOn)
{
    struct Case {
        const char* name;
        K kind;
        bool fails;
        const char* throws;
        const char* errorText;
        int reloads;
        int encodes;
    };
    // A failing Encode leaves the error text empty. A BitRate job runs Reload, and its exception
    // text becomes the error text. The case named unknown kind runs neither method.
    const Case cases[] = {
        {"encoder fails", K::Encode, true, "", "", 0, 1},
        {"reload throws", K::BitRate, false, "unknown encoder", "unknown encoder", 1, 0},
        {"unknown kind", static_cast<K>(7), false, "", "TEncThread::Encode()", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeJobSection& section = NewSection();
        section.fails = c.fails;
        // An empty text means the job does not throw.
        section.throws.Set(c.throws);
        const std::size_t before = events.finished.size();
        thread.Enqueue(c.kind, &section);
        ASSERT_TRUE(gui.PumpUntil([&] { return events.finished.size() > before; }));
        EXPECT_TRUE(events.finished.back().failed);
        EXPECT_EQ(section.State, sectionstate::Failed);
        EXPECT_EQ(section.ErrorText.Get(), c.errorText);
        EXPECT_EQ(section.reloads, c.reloads);
        EXPECT_EQ(section.encodes, c.encodes);
    }
    // A section queued after the three failures still ends Encoded, so the thread kept running.
    TFakeJobSection& healthy = NewSection();
    thread.Enqueue(K::Reload, &healthy);
    ASSERT_TRUE(gui.PumpUntil([&] { return healthy.State == sectionstate::Encoded; }));
}

TEST_F(EncThreadTest, StopRunsTheEventThatTheThreadWaitsOn)
{
    TFakeJobSection& a = NewSection();
    thread.Enqueue(K::Reload, &a);
    // Waits, without pumping, for up to about 60 s until the thread has posted its event and is
    // blocked on the dispatcher.
    for (int i = 0; i < 60000 && !gui.HasPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gui.HasPending());
    // Stop runs that posted event itself, so OnEncoded fires and the current section is cleared.
    thread.Stop();
    EXPECT_EQ(events.encoded, 1);
    EXPECT_EQ(thread.CurrentSection(), nullptr);
}

TEST_F(EncThreadTest, WorkFilesOfQueuedAndRunningSectionsAreInUse)
{
    TFakeJobSection& running = NewSection();
    TFakeJobSection& waiting = NewSection();
    TFakeJobSection& idle = NewSection();
    running.Hold();
    thread.Enqueue(K::Reload, &running);
    ASSERT_TRUE(Started(running));
    thread.Enqueue(K::Reload, &waiting);
    // This name comes from the running section but sits in the test folder rather than meta, so it
    // must not count.
    const std::string elsewhere = (dir.Path() / running.TempId).string() + ".s";
    EXPECT_TRUE(thread.IsWorkFileInUse(running.GetSbcTempPath()));
    // Names in meta built from a section's TempId count for both the running and the waiting job.
    // This includes a path with ./ and a name built from only the first six characters of TempId.
    EXPECT_TRUE(thread.IsWorkFileInUse(context.meta + running.TempId + ".ad4"));
    EXPECT_TRUE(thread.IsWorkFileInUse(context.meta + "./" + waiting.TempId + ".cvt_mp3.wav"));
    EXPECT_TRUE(thread.IsWorkFileInUse(context.meta + waiting.TempId.substr(0, 6) + ".sbc4_dec.wav"));
    // The temporaries that outputs are written through.
    const std::string runningTemp = running.GetResampleTempPath() + ".twAb12Cd";
    EXPECT_TRUE(thread.IsWorkFileInUse(runningTemp));
    EXPECT_TRUE(thread.IsWorkFileInUse(context.meta + running.TempId.substr(0, 6) + ".sbc4_dec.wav.twAb12Cd"));
    // A section with no job, an unrelated name in meta and a file outside meta are not in use.
    EXPECT_FALSE(thread.IsWorkFileInUse(idle.GetResampleTempPath()));
    EXPECT_FALSE(thread.IsWorkFileInUse(context.meta + "project.wav"));
    EXPECT_FALSE(thread.IsWorkFileInUse(elsewhere));
    running.Open();
    // Its job has ended: while its event waits, the section is current but uses no file.
    for (int i = 0; i < 60000 && !gui.HasPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(thread.CurrentSection(), &running);
    EXPECT_FALSE(thread.IsWorkFileInUse(running.GetSbcTempPath()));
    EXPECT_FALSE(thread.IsWorkFileInUse(runningTemp)) << "a killed program's temporary goes with its folder";
    ASSERT_TRUE(Idle(1));
    // After the batch goes idle, neither the finished section's files nor the waiting section's
    // files count.
    EXPECT_FALSE(thread.IsWorkFileInUse(running.GetSbcTempPath()));
    EXPECT_FALSE(thread.IsWorkFileInUse(waiting.GetResampleTempPath()));
}

TEST_F(EncThreadTest, TheNextJobDeletesTheCodedFileNotEnqueueAndNeverTheSource)
{
    const std::string coded = context.meta + "coded.s";
    TFakeJobSection& section = NewSection();
    // Atomic because onStart runs on the encoding thread while the test thread reads the flag.
    std::atomic<bool> goneAtSecondJob{false};
    section.onStart = [&] {
        // Run increments the start count after onStart, so a count of 1 here means the second job
        // is starting.
        if (section.Started() == 1)
            goneAtSecondJob = !std::filesystem::exists(coded);
    };
    section.Hold();
    thread.Enqueue(K::Reload, &section);
    ASSERT_TRUE(Started(section));
    // The running job writes its coded file while the GUI queues the next one.
    twtest::WriteFileBytes(coded, "coded");
    section.sCodedPath.Set(coded);
    thread.Enqueue(K::Reload, &section);
    // Enqueue alone leaves the coded file in place.
    EXPECT_TRUE(std::filesystem::exists(coded));
    section.Open();
    ASSERT_TRUE(Idle(1));
    EXPECT_TRUE(goneAtSecondJob);

    const std::string source = (dir.Path() / "source.mp3").string();
    twtest::WriteFileBytes(source, "mp3");
    section.SourcePath.Set(source);
    // The coded path equals the source path, so the next job must leave that file alone.
    section.sCodedPath.Set(source);
    thread.Enqueue(K::Reload, &section);
    ASSERT_TRUE(Idle(2));
    EXPECT_TRUE(std::filesystem::exists(source));
}

TEST_F(EncThreadTest, DebugMonitorGetsTheLinesOfEachJob)
{
    const twtest::TempDir runtime;
    // The runtime folder is set for this test's scope before the monitor pipe path is taken and
    // the debugger started.
    const twtest::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string());
    twtest::TestMonitor monitor(MonitorPipePath());
    DbgMon().Start();
    ASSERT_TRUE(monitor.Accept(std::chrono::seconds(5)));
    ASSERT_NE(monitor.Receive(), "<none>") << "the client's greeting";

    TFakeJobSection& section = NewSection();
    section.Hold();
    thread.Enqueue(K::Reload, &section);
    ASSERT_TRUE(Started(section));
    // Two more jobs queue behind the held Reload. The Encode supersedes the BitRate, so only
    // Reload and Encode log their calls.
    thread.Enqueue(K::BitRate, &section);
    thread.Enqueue(K::Encode, &section);
    section.Open();
    ASSERT_TRUE(Idle(1));
    std::vector<std::string> lines;
    for (std::string line; (line = monitor.Receive(std::chrono::milliseconds(200))) != "<none>";)
        lines.push_back(line.substr(0, line.find('\0')));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "EncWaitList.size() = 1\n", "enc.e2.in\n", "enc.e2.reload()\n", "enc.e2.out\n",
                         // The superseded job only counts the list.
                         "EncWaitList.size() = 2\n",
                         "EncWaitList.size() = 1\n", "enc.e2.in\n", "enc.e2.encode()\n", "enc.e2.out\n",
                     }));
}

} // namespace
