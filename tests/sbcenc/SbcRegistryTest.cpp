// N6SBC's progress exchange as its reader sees it: positions, totals and a cancel.
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"
#include "sbcenc/program/SbcRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace job = platform::n6sbc;
using std::chrono::hours;
using std::chrono::milliseconds;

// The position as the program side left it, or nullopt when the value is absent.
class SbcRegistryTest : public ::testing::Test {
protected:
    std::optional<std::int32_t> Position() const { return store.ReadInteger(job::Key, job::ValuePosition); }

    twtest::SandboxEnv env;
    platform::RegistryStore store;
};

TEST_F(SbcRegistryTest, FirstPositionIsZeroAndTheLastHeldBackOneIsFlushed)
{
    // The leftover 640 shows that Start resets the position to 0.
    store.WriteInteger(job::Key, job::ValuePosition, 640);
    // An hour-long interval keeps every report within one interval, so only Flush writes.
    n6sbc::SbcRegistry registry(hours(1));
    // 0x1'0000'0640 does not fit in 32 bits; the total keeps the low 32 bits, 0x640 = 1600.
    registry.Start(0x1'0000'0640);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(store.ReadInteger(job::Key, job::ValueTotal), 0x640) << "the low 32 bits";
    registry.ReportPosition(640);
    registry.ReportPosition(1280);
    EXPECT_EQ(Position(), 0) << "held back within the interval";
    registry.Flush();
    EXPECT_EQ(Position(), 1280);

    // With a zero interval each report is written at once, even without Start.
    n6sbc::SbcRegistry eager(milliseconds(0));
    eager.ReportPosition(1920);
    EXPECT_EQ(Position(), 1920) << "written once the interval has passed";
}

TEST_F(SbcRegistryTest, CancelIsSeenAtTheNextLook)
{
    n6sbc::SbcRegistry registry;
    // Only non-empty text asks to cancel: absent and empty values do not, while "yes" and an
    // integer value do.
    EXPECT_FALSE(registry.CancelRequested()) << "no value";
    store.WriteString(job::Key, job::ValueCancel, "");
    EXPECT_FALSE(registry.CancelRequested());
    EXPECT_FALSE(registry.CancelRequested());
    // Written twice within one clock tick: the last text counts.
    store.WriteString(job::Key, job::ValueCancel, "x");
    store.WriteString(job::Key, job::ValueCancel, "");
    EXPECT_FALSE(registry.CancelRequested());
    store.WriteString(job::Key, job::ValueCancel, "yes");
    EXPECT_TRUE(registry.CancelRequested());

    store.WriteString(job::Key, job::ValueCancel, "");
    EXPECT_FALSE(registry.CancelRequested());
    store.WriteInteger(job::Key, job::ValueCancel, 0);
    EXPECT_TRUE(registry.CancelRequested()) << "any text, a number too";
}

TEST_F(SbcRegistryTest, AReaderNeverFindsATornOrMissingPosition)
{
    n6sbc::SbcRegistry registry(milliseconds(0));
    registry.Start(100000);
    // The reader counts a fault whenever the position is absent or goes backwards. faults and
    // reads are read only after join, which orders them after the thread's writes.
    std::atomic<bool> done = false;
    int reads = 0;
    int faults = 0;
    std::thread reader([&] {
        std::int32_t last = 0;
        while (!done) {
            const auto position = store.ReadInteger(job::Key, job::ValuePosition);
            faults += !position || *position < last;
            last = position.value_or(last);
            ++reads;
        }
    });
    // 500 reports in steps of 200 end at 100000, the total.
    for (int position = 1; position <= 500; ++position)
        registry.ReportPosition(position * 200);
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(Position(), 100000);
}

} // namespace
