#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// The socket "MonPipe" of the outside debug monitor: in $XDG_RUNTIME_DIR, else the temporary folder.
std::filesystem::path MonitorPipePath();

// The client thread of the debug monitor: connects once a monitor listens, retrying every second,
// then keeps the connection. Each message is one write of the text and a zero byte.
class TNpiDebugger {
public:
    TNpiDebugger(std::filesystem::path pipePath, std::string appName);
    // Stops and joins the thread, then closes the connection.
    ~TNpiDebugger();
    TNpiDebugger(const TNpiDebugger&) = delete;
    TNpiDebugger& operator=(const TNpiDebugger&) = delete;

    bool IsConnected() const { return connected_.load(std::memory_order_acquire); }
    // Failures are ignored by callers; a monitor that went away never stops the program.
    bool WriteText(std::string_view text) const;

private:
    void Execute(std::stop_token stop);
    bool Connect();
    void Status(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::filesystem::path pipePath_;
    const std::string appName_;
    int socket_ = -1;
    std::atomic<bool> connected_{false};
    std::mutex waitMutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

// The debug monitor channel: printf-style lines to the monitor while it is connected.
class TDbgMon {
public:
    TDbgMon() = default;
    TDbgMon(const TDbgMon&) = delete;
    TDbgMon& operator=(const TDbgMon&) = delete;

    // Starts the client thread once; later calls do nothing.
    void Start();
    // Sends the formatted text, cut to 1023 characters.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Sends the text followed by a line feed.
    void Print(std::string_view text);

private:
    std::mutex startMutex_;
    std::unique_ptr<TNpiDebugger> owned_;
    std::atomic<TNpiDebugger*> client_{nullptr};
};

// The program's one channel, alive from its first use until exit.
TDbgMon& DbgMon();
