/*
 * Tests turning Windows-style paths into real paths under the program folder. Each component is
 * matched to an existing entry ignoring case, with the exact spelling preferred, and either
 * separator may be used. A leading separator still means the program folder, and components that
 * do not exist keep their written spelling. SetUp lays out SYS/xml/AppList.exm and SYS/MsgBook.msg
 * in a sandbox.
 */
#include "platform/PathResolver.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        twtest::WriteFileBytes(env.ProgramFolder() / "SYS" / "xml" / "AppList.exm", "x");
        twtest::WriteFileBytes(env.ProgramFolder() / "SYS" / "MsgBook.msg", "x");
    }
    twtest::SandboxEnv env;
};

} // namespace

TEST_F(PathResolverTest, MatchesEachComponentIgnoringCase)
{
    const auto base = env.ProgramFolder();
    struct Case {
        const char* text;
        std::filesystem::path expected;
    };
    // Tmp, New and Gone do not exist, so they keep their spelling while Sys still finds SYS. A
    // trailing separator is dropped, and the .. after the absent Gone still returns to SYS.
    const Case cases[] = {
        {"Sys\\xml\\AppList.exm", base / "SYS/xml/AppList.exm"},
        {"sys\\XML\\applist.EXM", base / "SYS/xml/AppList.exm"},
        {"\\SYS\\MsgBook.msg", base / "SYS/MsgBook.msg"},
        {"sys/msgbook.msg", base / "SYS/MsgBook.msg"},
        {"Sys\\Tmp\\", base / "SYS/Tmp"},
        {"Sys\\New\\file.bin", base / "SYS/New/file.bin"},
        {"SYS\\xml\\..\\MsgBook.msg", base / "SYS/MsgBook.msg"},
        {"SYS\\Gone\\..\\xml\\AppList.exm", base / "SYS/xml/AppList.exm"},
        {"sys\\Gone\\..\\XML\\applist.exm", base / "SYS/xml/AppList.exm"},
        {"SYS\\xml\\", base / "SYS/xml"},
        {"\\tmp", base / "tmp"},
        {"", base},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ResolvePath(c.text), c.expected) << c.text;
}

TEST_F(PathResolverTest, ResolvesAbsolutePathsFromTheRoot)
{
    const auto folder = env.ProgramFolder().string();
    EXPECT_EQ(platform::ResolvePath(folder + "/sys/XML/APPLIST.exm"), env.ProgramFolder() / "SYS/xml/AppList.exm");
    // The root on its own stays the root.
    EXPECT_EQ(platform::ResolvePath("/"), std::filesystem::path("/"));
}

TEST_F(PathResolverTest, PrefersTheExactName)
{
    // With both Sys and SYS present, the spelling written in the path wins.
    twtest::WriteFileBytes(env.ProgramFolder() / "Sys" / "a.txt", "y");
    EXPECT_EQ(platform::ResolvePath("Sys\\a.txt"), env.ProgramFolder() / "Sys/a.txt");
}

TEST_F(PathResolverTest, ClimbsOutOfAProgramFolderWrittenWithATrailingSeparator)
{
    const auto base = env.ProgramFolder();
    // The home override is given with a trailing slash, yet its last component is still the
    // folder's name, so ..\name\sys climbs out of it and back in.
    const twtest::ScopedEnv home("TONEWRIGHT_HOME", base.string() + "/");
    EXPECT_EQ(platform::ResolvePath("..\\" + base.filename().string() + "\\sys"), base / "SYS");
    EXPECT_EQ(platform::ResolvePathFrom(base / "SYS" / "", ".."), base);
}

TEST_F(PathResolverTest, MatchesNoNameByAnOverlongSpelling)
{
    // An overlong byte sequence is not folded onto any name, so the existing file a is not chosen
    // and the bytes are kept as written.
    twtest::WriteFileBytes(env.ProgramFolder() / "a", "x");
    EXPECT_EQ(platform::ResolvePath("\xC1\x81"), env.ProgramFolder() / "\xC1\x81");
}

TEST_F(PathResolverTest, KeepsTheBaseAsWritten)
{
    const std::string base = env.ProgramFolder().string();
    // The base folder is kept byte for byte, including doubled separators and dot components; only
    // the part after it is resolved.
    const std::pair<std::string, std::string> cases[] = {
        {base + "/SYS", base + "/SYS/xml/AppList.exm"},
        {base + "/SYS/", base + "/SYS/xml/AppList.exm"},
        {base + "//SYS", base + "//SYS/xml/AppList.exm"},
        {base + "/./SYS", base + "/./SYS/xml/AppList.exm"},
    };
    for (const auto& [folder, expected] : cases) {
        EXPECT_EQ(platform::ResolvePathFrom(folder, "xml\\AppList.exm").string(), expected) << folder;
        EXPECT_EQ(platform::ResolvePathFrom(folder, "XML\\applist.exm").string(), expected) << folder;
    }
}
