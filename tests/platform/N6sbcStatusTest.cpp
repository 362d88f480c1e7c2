/*
 * Checks how encoder statuses travel as process exit codes. Success is exit code 0, and the status
 * at index i of StatusCodes is exit code i + 1. Any other status leaves as UnknownExitCode and
 * comes back as UnknownStatus.
 */
#include "platform/N6sbcStatus.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::n6sbc;

TEST(N6sbcStatusTest, EveryStatusTravelsAsItsOwnExitCodeAndBack)
{
    EXPECT_EQ(ExitCodeFromStatus(StatusSuccess), 0);
    EXPECT_EQ(StatusFromExitCode(0), StatusSuccess);
    for (std::size_t i = 0; i < StatusCodes.size(); ++i) {
        const int exitCode = ExitCodeFromStatus(StatusCodes[i]);
        EXPECT_EQ(exitCode, static_cast<int>(i) + 1);
        EXPECT_EQ(StatusFromExitCode(exitCode), StatusCodes[i]);
    }
    // StatusArgumentCount is the first entry of the table and StatusCodedFile the thirteenth.
    EXPECT_EQ(ExitCodeFromStatus(StatusArgumentCount), 1);
    EXPECT_EQ(ExitCodeFromStatus(StatusCodedFile), 13);
}

TEST(N6sbcStatusTest, OtherStatusesLeaveAs255AndComeBackUnknown)
{
    for (const int other : {0x1002, 0x2101, 0xF001, -1})
        EXPECT_EQ(ExitCodeFromStatus(other), UnknownExitCode);
    EXPECT_EQ(StatusFromExitCode(UnknownExitCode), UnknownStatus);
    EXPECT_EQ(StatusFromExitCode(14), UnknownStatus);
}

} // namespace
