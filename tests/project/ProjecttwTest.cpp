#include "project/Projecttw.h"

#include "expr/ProjectFlagSource.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Projecttw, Mp3FlagFollowsTheMp3FolderAtConstruction)
{
    twtest::SandboxEnv sandbox;
    const TProjectTW without;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "SYS" / "Mp3");
    const TProjectTW with;
    std::filesystem::remove_all(sandbox.ProgramFolder() / "SYS");

    std::int32_t value = 7;
    EXPECT_TRUE(without.GetProjectFlag("bSupMP3", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(with.GetProjectFlag("BSUPMP3", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(with.SupportsMp3()) << "the flag is set once, at construction";

    value = 7;
    EXPECT_FALSE(with.GetProjectFlag("other", value));
    EXPECT_FALSE(with.GetProjectFlag("bSupMP3x", value));
    EXPECT_EQ(value, 7);
}

TEST(Projecttw, Mp3FileIsNoFolder)
{
    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "sys");
    twtest::WriteFileBytes(sandbox.ProgramFolder() / "sys" / "mp3", "x");
    EXPECT_FALSE(TProjectTW().SupportsMp3());
}

TEST(Projecttw, BodyNameComesFromTheChipTable)
{
    TProjectTW project;
    EXPECT_EQ(project.GetBodyName(), "") << "no chip table yet";
    project.SetChipId(6101);
    EXPECT_EQ(project.GetBodyName(), "") << "no chip table yet";

    project.SetChipModelLookup([](std::int32_t id) { return id == 6101 ? std::string("N6C31KT") : std::string(); });
    EXPECT_EQ(project.GetBodyName(), "N6C31KT");
    project.SetChipId(1234);
    EXPECT_EQ(project.GetBodyName(), "");
    project.SetChipId(0);
    EXPECT_EQ(project.GetBodyName(), "");
}

TEST(Projecttw, ServesAsTheFlagSourceOfTheEngines)
{
    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "sys" / "mp3");
    const TProjectTW project;
    std::int32_t value = 0;
    EXPECT_FALSE(ReadProjectFlag("bSupMP3", value)) << "nothing installed";
    SetProjectFlagSource(&project);
    EXPECT_TRUE(ReadProjectFlag("bsupmp3", value));
    EXPECT_EQ(value, 1);
    SetProjectFlagSource(nullptr);
}

} // namespace
