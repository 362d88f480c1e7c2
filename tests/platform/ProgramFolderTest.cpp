/*
 * Checks where the program folder comes from: the running executable's folder when the home
 * override variable is unset, and that variable's value when it is set. The first test also
 * requires the test binary to be named platform_tests.
 */
#include "platform/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, IsTheExecutablesFolderByDefault)
{
    ::unsetenv("TONEWRIGHT_HOME");
    EXPECT_EQ(platform::ProgramFolder(), platform::ProgramPath().parent_path());
    EXPECT_EQ(platform::ProgramPath().filename(), "platform_tests");
}

TEST(ProgramFolder, FollowsTheOverride)
{
    twtest::TempDir dir;
    twtest::ScopedEnv env("TONEWRIGHT_HOME", dir.Path().string());
    EXPECT_EQ(platform::ProgramFolder(), dir.Path());
}
