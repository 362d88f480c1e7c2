/*
 * Tests a mutex held by name across processes through a lock file, named after the mutex with
 * .lock, in the runtime folder taken from XDG_RUNTIME_DIR. While its owner lives, no other object
 * or forked process can own the same name, other names stay free, and the lock is released with
 * the owner.
 */
#include "platform/NamedMutex.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether a child process could take the mutex while this process holds what it holds.
bool OtherProcessTakes(const std::string& name)
{
    // The attempt runs in a forked child so that it comes from a separate process. _exit skips the
    // copied test framework's cleanup in the child.
    const pid_t child = ::fork();
    if (child == 0) {
        const platform::TNamedMutex mutex(name);
        ::_exit(mutex.Owned() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed, or exited any other way, counts as not having taken the mutex.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NamedMutex, OneOwnerAtATimeUntilItIsGone)
{
    twtest::TempDir dir;
    twtest::ScopedEnv env("XDG_RUNTIME_DIR", dir.Path().string());
    EXPECT_EQ(platform::RuntimeFolder(), dir.Path());
    {
        const platform::TNamedMutex first("Tonewright");
        ASSERT_TRUE(first.Owned());
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "Tonewright.lock"));
        // A second object in the same process is refused too, so ownership is per lock and not per
        // process.
        EXPECT_FALSE(platform::TNamedMutex("Tonewright").Owned());
        EXPECT_FALSE(OtherProcessTakes("Tonewright"));
        EXPECT_TRUE(OtherProcessTakes("Other"));
    }
    EXPECT_TRUE(OtherProcessTakes("Tonewright")) << "released with its owner";
}

TEST(NamedMutex, UnopenableLockFileIsNotOwned)
{
    twtest::ScopedEnv env("XDG_RUNTIME_DIR", "/nonexistent/folder");
    EXPECT_FALSE(platform::TNamedMutex("Tonewright").Owned());
}

} // namespace
