#include "core/Criticalsect.h"
#include "core/Dbg.h"
#include "core/Debugger.h"
#include "core/Global.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A debug monitor: listens on the socket and reads whole messages.
class TestMonitor {
public:
    explicit TestMonitor(const std::filesystem::path& path) : listener_(::socket(AF_UNIX, SOCK_SEQPACKET, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
    }
    ~TestMonitor()
    {
        Close();
        ::close(listener_);
    }

    bool Accept(std::chrono::milliseconds timeout)
    {
        pollfd poll{listener_, POLLIN, 0};
        if (::poll(&poll, 1, static_cast<int>(timeout.count())) != 1)
            return false;
        client_ = ::accept(listener_, nullptr, nullptr);
        return client_ >= 0;
    }
    // The next message with its bytes, or "<none>" when nothing came in time.
    std::string Receive(std::chrono::milliseconds timeout = 2000ms) const
    {
        pollfd poll{client_, POLLIN, 0};
        if (::poll(&poll, 1, static_cast<int>(timeout.count())) != 1)
            return "<none>";
        char buffer[4096];
        const ssize_t n = ::recv(client_, buffer, sizeof buffer, 0);
        return n < 0 ? "<none>" : std::string(buffer, static_cast<size_t>(n));
    }
    void Close()
    {
        if (client_ >= 0)
            ::close(client_);
        client_ = -1;
    }

private:
    int listener_;
    int client_ = -1;
};

class DebuggerTest : public ::testing::Test {
protected:
    twtest::TempDir runtime_;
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
    monitorChannel.Start();
    std::this_thread::sleep_for(1500ms);
    monitorChannel.Printf("%s", "dropped before connecting");

    TestMonitor monitor(MonitorPipePath());
    const auto listening = std::chrono::steady_clock::now();
    ASSERT_TRUE(monitor.Accept(3000ms));
    const std::string expected = "Client[ \" " + AppName + " \" ].connected \n";
    EXPECT_EQ(monitor.Receive(), expected + '\0');
    EXPECT_LT(std::chrono::steady_clock::now() - listening, 2500ms);

    monitorChannel.Print("abc");
    EXPECT_EQ(monitor.Receive(), std::string("abc\n\0", 5));
    monitorChannel.Printf("%d-%s", 7, "x");
    EXPECT_EQ(monitor.Receive(), std::string("7-x\0", 4));
    monitorChannel.Printf("%s", std::string(2000, 'q').c_str());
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms);
}

TEST(TraceTest, CategoriesOutsideTheRangeAreNeverEnabled)
{
    ClearTraceCategories();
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
    EXPECT_TRUE(section.TryEnter());
    EXPECT_FALSE(std::async(std::launch::async, [&] { return section.TryEnter(); }).get());
    section.Leave();
    EXPECT_FALSE(std::async(std::launch::async, [&] { return section.TryEnter(); }).get());
    section.Leave();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
        const bool taken = section.TryEnter();
        if (taken)
            section.Leave();
        return taken;
    }).get());
}

} // namespace
