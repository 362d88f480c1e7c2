/*
 * Tests the debug monitor client, the trace category mask and the reentrant critical section. The
 * fixture points XDG_RUNTIME_DIR at a temporary folder, so the monitor pipe is created there. The
 * client test starts TDbgMon before any monitor listens. It then checks that the client connects
 * once one appears, sends a greeting naming AppName, and frames each message with a trailing NUL.
 */
#include "core/Criticalsect.h"
#include "core/Dbg.h"
#include "core/Debugger.h"
#include "core/Global.h"

#include "tests/support/TempDir.h"
#include "tests/support/TestMonitor.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using twtest::TestMonitor;

class DebuggerTest : public ::testing::Test {
protected:
    twtest::TempDir runtime_;
    // Declared after runtime_ because members are built in declaration order, and this one needs
    // runtime_.Path().
    twtest::ScopedEnv env_{"XDG_RUNTIME_DIR", runtime_.Path().string()};
};

TEST_F(DebuggerTest, PipeLivesInRuntimeFolder)
{
    EXPECT_EQ(MonitorPipePath(), runtime_.Path() / "MonPipe");
}

TEST_F(DebuggerTest, ClientConnectsToMonitorThatAppearsLaterAndSendsMessages)
{
    TDbgMon monitorChannel;
    monitorChannel.Print("dropped while nobody listens");
    monitorChannel.Start();
    // A second Start must do no harm. Messages printed before a connection are lost rather than
    // queued, which the first Receive below shows.
    monitorChannel.Start();
    // Lets the client run for a while with no monitor listening, so the later connection is a
    // retry and not a first attempt.
    std::this_thread::sleep_for(1500ms);
    monitorChannel.Printf("%s", "dropped before connecting");

    TestMonitor monitor(MonitorPipePath());
    const auto listening = std::chrono::steady_clock::now();
    ASSERT_TRUE(monitor.Accept(3000ms));
    const std::string expected = "Client[ \" " + AppName + " \" ].connected \n";
    EXPECT_EQ(monitor.Receive(), expected + '\0');
    // The client must notice the new pipe within 2.5 s of the listener appearing.
    EXPECT_LT(std::chrono::steady_clock::now() - listening, 2500ms);

    monitorChannel.Print("abc");
    // Print appends a newline and Printf does not. Both add a NUL terminator.
    EXPECT_EQ(monitor.Receive(), std::string("abc\n\0", 5));
    monitorChannel.Printf("%d-%s", 7, "x");
    EXPECT_EQ(monitor.Receive(), std::string("7-x\0", 4));
    monitorChannel.Printf("%s", std::string(2000, 'q').c_str());
    // A 2000-character message arrives cut to 1023 characters plus the NUL.
    EXPECT_EQ(monitor.Receive(), std::string(1023, 'q') + '\0');

    // A monitor that went away: writes fail quietly, the program carries on.
    monitor.Close();
    monitorChannel.Print("after the monitor left");
    monitorChannel.Printf("%s", "still fine");
}

TEST_F(DebuggerTest, ClientWithoutMonitorStopsPromptlyAtDestruction)
{
    const auto start = std::chrono::steady_clock::now();
    {
        TDbgMon monitorChannel;
        monitorChannel.Start();
        std::this_thread::sleep_for(100ms);
    }
    // Destroying a client that never connected must stop its connecting work within 900 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
}

TEST(TraceTest, CategoriesOutsideTheRangeAreNeverEnabled)
{
    ClearTraceCategories();
    // Only categories 0 through 10 count. Setting 11 or -1 changes nothing, and they read as
    // disabled even when the mask is all ones (0xFFFF).
    EXPECT_FALSE(TraceCategoryEnabled(4));
    SetTraceCategory(4);
    SetTraceCategory(11);
    SetTraceCategory(-1);
    EXPECT_EQ(TraceCategories.load(), 1u << 4);
    TraceCategories = 0xFFFF;
    EXPECT_TRUE(TraceCategoryEnabled(0));
    EXPECT_TRUE(TraceCategoryEnabled(10));
    EXPECT_FALSE(TraceCategoryEnabled(11));
    EXPECT_FALSE(TraceCategoryEnabled(-1));
    // Trace calls for disabled and out-of-range categories must return without failing; nothing is
    // checked beyond that.
    TraceCategory(11, "ignored");
    TraceCategory(4, "discarded");
    TraceOpen();
    TraceSink.EnterMethod(4, "M");
    TraceSink.Send(4, "t");
    TraceSink.ExitMethod(4, "M");
    ClearTraceCategories();
    EXPECT_EQ(TraceCategories.load(), 0u);
}

TEST(CriticalSectTest, IsReentrantAndExcludesOtherThreads)
{
    TCriticalSect section;
    section.Enter();
    // The owning thread may enter again, which raises the hold count to two. Another thread fails
    // while either hold remains, so the section must be left twice before another thread can take
    // it.
    EXPECT_TRUE(section.TryEnter());
    EXPECT_FALSE(std::async(std::launch::async, [&] { return section.TryEnter(); }).get());
    section.Leave();
    EXPECT_FALSE(std::async(std::launch::async, [&] { return section.TryEnter(); }).get());
    section.Leave();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
        // Leaves again if taken, so the section is not left owned by a thread that has finished.
        const bool taken = section.TryEnter();
        if (taken)
            section.Leave();
        return taken;
    }).get());
}

} // namespace
