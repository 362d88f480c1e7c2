/*
 * Runs the debug-monitor client. TDbgMon::Start creates a single TNpiDebugger. Its thread tries to
 * connect to a Unix seqpacket socket every second until a monitor listens or a stop is requested,
 * then sends the application name and parks until destruction. Printf and Print check the
 * connected flag first, so messages sent before a monitor appears are dropped rather than queued.
 */
#include "core/Debugger.h"

#include "core/Global.h"
#include "platform/NamedMutex.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* kPipeName = "MonPipe";
constexpr const char* kConnectedFormat = "Client[ \" %s \" ].connected \n";
constexpr auto RetryInterval = std::chrono::milliseconds(1000);
constexpr std::size_t MessageBuffer = 1024;

std::string FormatMessage(const char* format, va_list arguments)
{
    char buffer[MessageBuffer];
    // vsnprintf cuts the text to 1023 characters plus the terminator, so a longer message arrives
    // shortened instead of overflowing the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    return buffer;
}

} // namespace

std::filesystem::path MonitorPipePath()
{
    return platform::RuntimeFolder() / kPipeName;
}

TNpiDebugger::TNpiDebugger(std::filesystem::path pipePath, std::string appName)
    : pipePath_(std::move(pipePath)), appName_(std::move(appName)),
      thread_([this](std::stop_token stop) { Execute(stop); })
{
}

TNpiDebugger::~TNpiDebugger()
{
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
    if (socket_ >= 0)
        ::close(socket_);
}

void TNpiDebugger::Execute(std::stop_token stop)
{
    std::unique_lock lock(waitMutex_);
    while (!Connect()) {
        // The predicate is always false, so this wait ends only on the one-second timeout or a
        // stop request; the check below then ends the thread.
        wake_.wait_for(lock, stop, RetryInterval, [] { return false; });
        if (stop.stop_requested())
            return;
    }
    // Connect sets socket_ before this release store, so a thread that sees the flag with acquire
    // also sees the socket.
    connected_.store(true, std::memory_order_release);
    Status(kConnectedFormat, appName_.c_str());
    // Parks the thread with the connection open until the destructor's stop request wakes it.
    wake_.wait(lock, stop, [] { return false; });
}

bool TNpiDebugger::Connect()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = pipePath_.string();
    // A path too long to fit sun_path with its terminator fails every attempt, so the thread keeps
    // retrying until it is stopped.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    socket_ = fd;
    return true;
}

void TNpiDebugger::Status(const char* format, ...)
{
    if (!IsConnected())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatMessage(format, arguments);
    va_end(arguments);
    WriteText(text);
}

bool TNpiDebugger::WriteText(std::string_view text) const
{
    if (!IsConnected())
        return false;
    std::string message(text);
    message += '\0';
    // The zero byte travels in the same packet. A partial send counts as failure, and MSG_NOSIGNAL
    // keeps a vanished monitor from raising SIGPIPE.
    return ::send(socket_, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
}

void TDbgMon::Start()
{
    std::lock_guard lock(startMutex_);
    // The mutex and this check make concurrent or repeated calls create at most one client.
    if (owned_)
        return;
    owned_ = std::make_unique<TNpiDebugger>(MonitorPipePath(), AppName);
    client_.store(owned_.get(), std::memory_order_release);
}

void TDbgMon::Printf(const char* format, ...)
{
    // The pointer is loaded once per call, so a message goes to a single client even if Start runs
    // at the same time.
    const TNpiDebugger* client = client_.load(std::memory_order_acquire);
    if (client == nullptr || !client->IsConnected())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatMessage(format, arguments);
    va_end(arguments);
    client->WriteText(text);
}

void TDbgMon::Print(std::string_view text)
{
    const TNpiDebugger* client = client_.load(std::memory_order_acquire);
    if (client != nullptr && client->IsConnected())
        client->WriteText(std::string(text) + "\n");
}

TDbgMon& DbgMon()
{
    static TDbgMon monitor;
    return monitor;
}
