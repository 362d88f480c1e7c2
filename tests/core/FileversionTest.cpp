#include "core/Fileversion.h"

#include "platform/ProgramFolder.h"
#include "platform/Version.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(FileversionTest, TextKeepsSixteenBitsAndNumberCutsToEight)
{
    const struct {
        TFixedFileInfo info;
        const char* text;
        std::uint32_t number;
    } cases[] = {
        {MakeFixedFileInfo(1, 2, 3, 4), "1.2.3.4", 0x01020304},
        {MakeFixedFileInfo(1, 2, 300, 4), "1.2.300.4", 0x01022C04},
        {MakeFixedFileInfo(65535, 0, 0, 256), "65535.0.0.256", 0xFF000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileVersionText(c.info), c.text);
        EXPECT_EQ(FileVersionNumber(c.info), c.number) << c.text;
    }
}

TEST(FileversionTest, OwnProgramsCarryTheBuildVersion)
{
    twtest::SandboxEnv sandbox;
    const std::string expected = std::to_string(platform::VersionMajor) + "." + std::to_string(platform::VersionMinor) +
                                 "." + std::to_string(platform::VersionPatch) + "." + std::to_string(platform::VersionBuild);
    // The running test program reports the version of this build.
    EXPECT_EQ(GetFileVersionText(platform::ProgramPath().string()), expected);

    twtest::WriteFileBytes(sandbox.ProgramFolder() / "N6SBC", "program");
    // The name is matched in the program folder with or without ".exe" and in any case.
    EXPECT_EQ(GetFileVersionText("N6SBC.exe"), expected);
    std::uint32_t number = 0;
    EXPECT_TRUE(GetFileVersionNumber((sandbox.ProgramFolder() / "N6SBC").string(), number));
    EXPECT_EQ(number, static_cast<std::uint32_t>(platform::VersionMajor << 24 | platform::VersionMinor << 16 |
                                                 platform::VersionPatch << 8 | platform::VersionBuild));
    TFixedFileInfo info;
    EXPECT_TRUE(GetFixedFileInfo("n6sbc", info));
    // The fixed file info carries the expected signature value.
    EXPECT_EQ(info.Signature, 0xFEEF04BDu);
}

TEST(FileversionTest, OtherFilesHaveNoVersion)
{
    twtest::SandboxEnv sandbox;
    twtest::WriteFileBytes(sandbox.ProgramFolder() / "data.bin", "data");
    twtest::TempDir elsewhere;
    twtest::WriteFileBytes(elsewhere / "N6SBC", "a program of the same name elsewhere");
    // Covers a data file, a missing file, and a file with the program's name outside the program
    // folder. Only the program folder counts.
    for (const std::string& path : std::vector<std::string>{"data.bin", "missing.exe", (elsewhere / "N6SBC").string()}) {
        EXPECT_EQ(GetFileVersionText(path), "0.0.0.0") << path;
        std::uint32_t number = 99;
        EXPECT_FALSE(GetFileVersionNumber(path, number)) << path;
        // On failure the number is reset to 0, not left at 99.
        EXPECT_EQ(number, 0u);
    }
}

} // namespace
