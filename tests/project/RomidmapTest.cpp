/*
 * Tests TRomIdMap in three parts: parsing map text into key/value pairs while collecting a report
 * of bad lines, resolving a module id through chains of entries, and loading the map from an
 * enciphered file below the program folder. Each test builds a fresh map, loads it with
 * LoadFromText or LoadFromFile, and then checks the return value, LastError and Map. ResolveModule
 * is called only after a load.
 */
#include "project/Romidmap.h"

#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Every load starts LastError with this header, so the cases compare only the text that follows
// it. A clean text leaves the header with nothing after it.
const std::string kHeader = "[ RomIdMap ]\nInvalid Line(s) : \n";

struct TextCase {
    const char* text;
    bool clean;
    std::string report; // after the header
};

TEST(Romidmap, ReportsEachInvalidLineWithItsNumber)
{
    const TextCase cases[] = {
        {"; c\n\nx y z\nq\nq\n", false, "\n Line3:E1 x y z\n Line5:E3 q"},
        {"a = = b\n", false, "\n Line1:E2 a = = b"},
        {"a b\n", false, "\n Line1:E2 a b"},
        {"a=b c\n", false, "\n Line1:E2 a=b c"},
        {"   \n\t\nb ; only a comment after it\r\na=b\r\n", true, ""},
        {"", true, ""},
    };
    for (const TextCase& c : cases) {
        TRomIdMap map;
        EXPECT_EQ(map.LoadFromText(c.text), c.clean) << c.text;
        EXPECT_EQ(map.LastError, kHeader + c.report) << c.text;
    }
}

TEST(Romidmap, KeepsTheFirstDefinitionAndTheValidLines)
{
    TRomIdMap map;
    EXPECT_FALSE(map.LoadFromText("x = y\nx\nbad line here\nz\n"));
    EXPECT_EQ(map.Map, (std::map<std::string, std::string>{{"x", "y"}, {"z", "$"}}));
}

TEST(Romidmap, ResolvesAliasChainsFromTheLowerCasedId)
{
    TRomIdMap map;
    // ResolveModule lower-cases its argument and follows values that are themselves keys until it
    // reaches one that maps to "$", then returns that key. For example, "A" becomes a, which leads
    // to b, then c. "M" becomes m, which is no key.
    ASSERT_TRUE(map.LoadFromText("a = b\nb = c\nc\nM = c\n"));
    EXPECT_EQ(map.ResolveModule("A"), "c");
    EXPECT_EQ(map.ResolveModule("b"), "c");
    EXPECT_EQ(map.ResolveModule("M"), "") << "keys keep their letter case";
    EXPECT_EQ(map.LastError, "not supported module : M");
}

TEST(Romidmap, AnUnsupportedOrCyclicIdResolvesToNothing)
{
    // None of these texts gives A an end: the target is not a key, the chain loops back on itself,
    // or it enters a loop after one step. Each gives an empty result and the error message instead
    // of running on.
    const char* texts[] = {"a = b\n", "a = b\nb = a\n", "a = a\n", "a = b\nb = c\nc = b\n"};
    for (const char* text : texts) {
        TRomIdMap map;
        map.LoadFromText(text);
        EXPECT_EQ(map.ResolveModule("A"), "") << text;
        EXPECT_EQ(map.LastError, "not supported module : A") << text;
    }
}

TEST(Romidmap, ReadsTheEncipheredFileBelowTheProgramFolder)
{
    twtest::SandboxEnv sandbox;
    TRomIdMap map;
    EXPECT_FALSE(map.LoadFromFile());
    // The file is looked for as Sys/xml/romidmap.exm below the sandbox's program folder, and it
    // does not exist yet.
    const std::filesystem::path file = sandbox.ProgramFolder() / "Sys" / "xml" / "romidmap.exm";
    EXPECT_EQ(map.LastError, "[X] file not found :" + file.string());

    std::filesystem::create_directories(file.parent_path());
    // VdiskWriter enciphers the text into the form LoadFromFile reads. Errors in the decoded text
    // are reported as LoadFromText reports them, and the valid entries stay usable.
    twtest::WriteFileBytes(file, VdiskWriter().Write("a = b\nb\nx y z\n"));
    EXPECT_FALSE(map.LoadFromFile());
    EXPECT_EQ(map.LastError, kHeader + "\n Line3:E1 x y z");
    EXPECT_EQ(map.ResolveModule("a"), "b");

    // A truncated file is reported as damaged and leaves Map empty, so a failed load drops the
    // entries of the earlier load. The long plain file is rejected for its format, and only the
    // start of that message is checked.
    twtest::WriteFileBytes(file, "cut short");
    EXPECT_FALSE(map.LoadFromFile());
    EXPECT_TRUE(map.Map.empty());
    EXPECT_EQ(map.LastError, "[X] damaged data file :" + file.string());
    twtest::WriteFileBytes(file, std::string(2000, 'x'));
    EXPECT_FALSE(map.LoadFromFile());
    EXPECT_EQ(map.LastError.rfind("unknow encryption format : ", 0), 0u) << map.LastError;
}

TEST(Romidmap, SampleMapIsClean)
{
    // Points the program's home at the source tree's program folder, so the shipped map must load
    // with no invalid lines.
    twtest::ScopedEnv home("TONEWRIGHT_HOME", TW_PROGRAM_DIR);
    TRomIdMap map;
    EXPECT_TRUE(map.LoadFromFile()) << map.LastError;
    EXPECT_EQ(map.ResolveModule("N6V73KT.03.m0"), "n6v73kt.03.s0");
}

} // namespace
