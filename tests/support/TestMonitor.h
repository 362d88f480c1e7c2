#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace twtest {

// A debug monitor: listens on the socket and reads whole messages.
class TestMonitor {
public:
    explicit TestMonitor(const std::filesystem::path& path) : listener_(::socket(AF_UNIX, SOCK_SEQPACKET, 0))
    {
        // A monitor before this one may have left its socket behind.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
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
    std::string Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) const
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

} // namespace twtest
