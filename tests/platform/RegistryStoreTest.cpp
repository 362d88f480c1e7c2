/*
 * Tests a store of registry-like values kept as files. Each key path becomes folders under the
 * config folder and each value becomes a file, with names folded to lower case. A file holds a
 * type line, then the value as text, and reads convert between text and 32-bit integers. The last
 * test has two processes exchange values through these files alone.
 */
#include "platform/RegistryStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // env is declared before store, so the sandbox's environment is in place before store is
    // constructed.
    twtest::SandboxEnv env;
    platform::RegistryStore store;
};

} // namespace

TEST_F(RegistryStoreTest, StoresOneFilePerValueBelowTheConfigFolder)
{
    ASSERT_TRUE(store.WriteString("Software\\drovel\\SRC", "sSrcPath", "/tmp/a b.wav"));
    ASSERT_TRUE(store.WriteInteger("Software\\Drovel\\SRC", "SampleRate", 16000));
    const auto folder = env.ConfigFolder() / "drovel" / "src";
    // The two keys differ only in case yet share one folder, and reads match key and name in any
    // case.
    EXPECT_EQ(twtest::ReadFileBytes(folder / "ssrcpath"), "sz\n/tmp/a b.wav");
    EXPECT_EQ(twtest::ReadFileBytes(folder / "samplerate"), "dword\n16000");
    EXPECT_EQ(store.ReadString("software\\DROVEL\\src", "SSRCPATH"), "/tmp/a b.wav");
    EXPECT_EQ(store.ReadInteger("Software\\drovel\\SRC", "SampleRate"), 16000);
}

TEST_F(RegistryStoreTest, ConvertsBetweenTextAndNumbers)
{
    store.WriteString("Software\\drovel\\X", "num", "-42");
    store.WriteString("Software\\drovel\\X", "word", "4x");
    store.WriteInteger("Software\\drovel\\X", "neg", -7);
    EXPECT_EQ(store.ReadInteger("Software\\drovel\\X", "num"), -42);
    // 4x is not a whole number, so no integer is read and no partial value is returned.
    EXPECT_EQ(store.ReadInteger("Software\\drovel\\X", "word"), std::nullopt);
    EXPECT_EQ(store.ReadString("Software\\drovel\\X", "neg"), "-7");
    // Stored as an unsigned 32-bit value, 4294967295 reads back as the signed 32-bit integer -1.
    twtest::WriteFileBytes(env.ConfigFolder() / "drovel" / "x" / "big", "dword\n4294967295");
    EXPECT_EQ(store.ReadInteger("Software\\drovel\\X", "big"), -1);
}

TEST_F(RegistryStoreTest, MissingValuesAndDeletion)
{
    EXPECT_EQ(store.ReadString("Software\\drovel\\N6SBC", "total"), std::nullopt);
    EXPECT_FALSE(store.KeyExists("Software\\drovel\\N6SBC"));
    store.WriteInteger("Software\\drovel\\N6SBC", "cancel", 1);
    EXPECT_TRUE(store.KeyExists("Software\\drovel\\N6SBC"));
    EXPECT_TRUE(store.DeleteValue("Software\\drovel\\N6SBC", "cancel"));
    EXPECT_EQ(store.ReadInteger("Software\\drovel\\N6SBC", "cancel"), std::nullopt);
    // Deleting a value that is already gone reports false.
    EXPECT_FALSE(store.DeleteValue("Software\\drovel\\N6SBC", "cancel"));
}

TEST_F(RegistryStoreTest, KeysCannotLeaveTheStore)
{
    store.WriteString("Software\\..\\..\\escape", "v", "x");
    // The .. components stop at the store's root, so the value lands at config/escape/v.
    EXPECT_TRUE(std::filesystem::exists(env.ConfigFolder() / "escape" / "v"));
}

TEST_F(RegistryStoreTest, TwoProcessesExchangeValues)
{
    const char* key = "Software\\drovel\\N6SBC";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child answers each position with its square until it is told to stop.
        platform::RegistryStore childStore;
        // 2000 rounds of 5 ms limit the child to about ten seconds if cancel never arrives, and
        // exit code 1 then fails the test.
        for (int round = 0; round < 2000; ++round) {
            if (childStore.ReadInteger(key, "cancel").value_or(0) == 1)
                ::_exit(0);
            const auto position = childStore.ReadInteger(key, "position");
            if (position)
                childStore.WriteInteger(key, "total", *position * *position);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::_exit(1);
    }
    for (int value = 1; value <= 5; ++value) {
        store.WriteInteger(key, "position", value);
        std::optional<std::int32_t> answer;
        // Each position waits up to 1000 polls of 2 ms for the child's square, stopping as soon as
        // it arrives.
        for (int tries = 0; tries < 1000 && answer != value * value; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            answer = store.ReadInteger(key, "total");
        }
        EXPECT_EQ(answer, value * value);
    }
    // Writing cancel makes the child exit with 0, which the wait below checks.
    store.WriteInteger(key, "cancel", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
