/*
 * Tests TGlobal and the free helpers in core/Global. Building a TGlobal sets the program folder
 * and version and cleans the work folder. Init fills ChipMap from ChipTable and reads the GUI
 * options from config.pro in the sandbox program folder. Each case builds its own TGlobal.
 * TearDown resets the global profile so one test's settings cannot reach the next.
 */
#include "core/Global.h"

#include "core/Cfgprofile.h"
#include "core/Dbg.h"
#include "platform/Version.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class GlobalTest : public ::testing::Test {
protected:
    // Replaces the shared CfgProfile with an empty one after each test.
    void TearDown() override { CfgProfile = TCfgProfile(); }

    void WriteProfile(const std::string& text) { twtest::WriteFileBytes(env.ProgramFolder() / "config.pro", text); }

    twtest::SandboxEnv env;
};

} // namespace

TEST_F(GlobalTest, ChipTableEndsWithAnEmptyEntry)
{
    // ChipTable ends with a terminator entry: Id 0 and an empty model name.
    const TChipDetails& end = ChipTable.back();
    EXPECT_EQ(end.Id, 0);
    EXPECT_EQ(end.ModelName, "");
    EXPECT_EQ(ChipTable[0].ModelName, "N2KW8Re");
    EXPECT_EQ(ChipTable[5].ShortCode, "6w40");
}

TEST_F(GlobalTest, ChipMapAnswersModelNamesIgnoringCase)
{
    TGlobal global;
    // ChipMap is empty until Init, so lookups return 0 before it.
    EXPECT_EQ(global.GetChipId("N6V73KT"), 0) << "the map is filled by Init";
    global.Init();
    // The map holds 6 entries, the table without its terminator, in id order: 2300 is the
    // smallest. Model names are matched in any case. An empty or unknown name gives 0.
    ASSERT_EQ(global.ChipMap.size(), 6u);
    EXPECT_EQ(global.ChipMap.begin()->first, 2300);
    EXPECT_EQ(global.ChipMap.at(6102).ShortCode, "6c8l");
    EXPECT_EQ(global.GetChipId("n6v73kt"), 6001);
    EXPECT_EQ(global.GetChipId("N2KW8RE"), 2300);
    EXPECT_EQ(global.GetChipId(""), 0);
    EXPECT_EQ(global.GetChipId("N6X"), 0);
}

TEST_F(GlobalTest, KnowsItsFolderAndVersion)
{
    TGlobal global;
    // ProgramFolder ends in a slash, and AppPath holds the same text.
    EXPECT_EQ(global.ProgramFolder, env.ProgramFolder().string() + "/");
    EXPECT_EQ(AppPath, global.ProgramFolder);
    EXPECT_EQ(AppName, "Tonewright");
    const std::string version = std::to_string(platform::VersionMajor) + "." + std::to_string(platform::VersionMinor) + "." +
        std::to_string(platform::VersionPatch) + "." + std::to_string(platform::VersionBuild);
    EXPECT_EQ(global.Version, version) << "the running program carries the build's version";
    EXPECT_TRUE(std::filesystem::is_directory(env.ProgramFolder() / "Sys" / "Tmp"));
}

TEST_F(GlobalTest, WorkFolderLosesItsFilesAtStartAndExit)
{
    // The work folder already exists spelled "SYS/TMP", and that spelling must be reused instead
    // of creating "Sys".
    const auto tmp = env.ProgramFolder() / "SYS" / "TMP";
    std::filesystem::create_directories(tmp / "sub");
    twtest::WriteFileBytes(tmp / "old.wav", "x");
    twtest::WriteFileBytes(tmp / ".hidden", "x");
    twtest::WriteFileBytes(tmp / "noext", "x");
    twtest::WriteFileBytes(tmp / "sub" / "kept.wav", "x");
    {
        // The constructor removes every file at the top of the work folder, hidden or without
        // extension too. Subfolders and their contents stay.
        TGlobal global;
        EXPECT_FALSE(std::filesystem::exists(tmp / "old.wav"));
        EXPECT_FALSE(std::filesystem::exists(tmp / ".hidden"));
        EXPECT_FALSE(std::filesystem::exists(tmp / "noext"));
        EXPECT_TRUE(std::filesystem::exists(tmp / "sub" / "kept.wav"));
        twtest::WriteFileBytes(tmp / "meta.bin", "x");
    }
    // The destructor clears the top-level files again, so meta.bin, written during use, is gone.
    EXPECT_FALSE(std::filesystem::exists(tmp / "meta.bin"));
    EXPECT_TRUE(std::filesystem::exists(tmp / "sub" / "kept.wav"));
    EXPECT_FALSE(std::filesystem::exists(env.ProgramFolder() / "Sys")) << "the existing SYS folder is used";
}

TEST_F(GlobalTest, GuiOptionsDefaultWithoutProfile)
{
    TGlobal global;
    global.Init();
    // Without a profile, the compression rate defaults to 4, the flash size to 0, the body to
    // empty and the flags to false. After Init, trace category 4 is enabled.
    EXPECT_EQ(global.GuiOptions.DefaultSbcCompressionRate, 4);
    EXPECT_EQ(global.GuiOptions.DefaultFlashSizeMB, 0);
    EXPECT_EQ(global.GuiOptions.FixedChipBody, "");
    EXPECT_FALSE(global.GuiOptions.HideProgramCommandList);
    EXPECT_TRUE(TraceCategoryEnabled(4));
}

TEST_F(GlobalTest, GuiOptionsFromTheProfile)
{
    // Only "true", in any case, turns a flag on; "yes" does not. Keys match in any case because
    // the profile lower-cases them. The fixed body is lower-cased too.
    WriteProfile("gui.sbc_cr.fixed = TRUE\n"
                 "gui.flash_size.fixed = yes\n"
                 "gui.body.fixed = N6V73KT\n"
                 "gui.hide.prgcmdlist = True\n"
                 "GUI.HIDE.MENU_TOOLS = true\n"
                 "audio.no_filter = false\n");
    TGlobal global;
    global.Init();
    const TGuiOptions& options = global.GuiOptions;
    EXPECT_TRUE(options.SbcCompressionRateFixed);
    EXPECT_FALSE(options.FlashSizeFixed);
    EXPECT_EQ(options.FixedChipBody, "n6v73kt");
    EXPECT_TRUE(options.HideProgramCommandList);
    EXPECT_TRUE(options.HideToolsMenu);
    EXPECT_FALSE(options.HideAudioMenu);
    EXPECT_FALSE(options.AudioFiltersOff);
    EXPECT_TRUE(global.ReadBoolOption("gui.sbc_cr.fixed", false));
    EXPECT_FALSE(global.ReadBoolOption("absent", false));
}

TEST_F(GlobalTest, NumberOptionsAreKeptInRange)
{
    struct Case {
        const char* value;
        std::int32_t sbcRate;
        std::int32_t flashSize;
    };
    // Each case writes the same value to both keys, or writes no profile for nullptr. The rate
    // keeps 0 to 4: above 4 gives 4, and "-1" or text gives 0. The flash size is clamped to 1..128
    // once a value is present: "0", "-1" and text give 1, "200" gives 128. Only a missing key
    // gives 0.
    const Case cases[] = {
        {nullptr, 4, 0}, {"0", 0, 1}, {"3", 3, 3}, {"4", 4, 4}, {"7", 4, 7}, {"200", 4, 128}, {"-1", 0, 1}, {"big", 0, 1},
    };
    for (const auto& c : cases) {
        WriteProfile(c.value == nullptr ? "" : std::string("gui.sbc_cr.default=") + c.value + "\ngui.flash_size.default=" + c.value + "\n");
        TGlobal global;
        global.Init();
        EXPECT_EQ(global.GuiOptions.DefaultSbcCompressionRate, c.sbcRate) << (c.value ? c.value : "absent");
        EXPECT_EQ(global.GuiOptions.DefaultFlashSizeMB, c.flashSize) << (c.value ? c.value : "absent");
    }
}

TEST_F(GlobalTest, LanguageLivesInTheRegistryStore)
{
    TGlobal global;
    EXPECT_EQ(global.ReadLanguage(), "");
    // The language is kept in the registry store, in the file drovel/tonewright/language. Before
    // any write it reads back empty.
    global.WriteLanguage("traditional_chinese");
    EXPECT_EQ(global.ReadLanguage(), "traditional_chinese");
    // The value file holds the prefix "sz", a newline, then the text.
    EXPECT_EQ(twtest::ReadFileBytes(env.ConfigFolder() / "drovel" / "tonewright" / "language"), "sz\ntraditional_chinese");
}

TEST(GlobalFormat, SizesAndPlayTimes)
{
    // Below 1024, the byte count is printed as an integer followed by a space. From 1024 up, the
    // value is in K or M with the given number of decimals: 1536 / 1024 = 1.5 gives "1.50K".
    EXPECT_EQ(FormatSize(1023, 2), "1023 ");
    EXPECT_EQ(FormatSize(0, 3), "0 ");
    EXPECT_EQ(FormatSize(1024, 3), "1.000K");
    EXPECT_EQ(FormatSize(1536, 2), "1.50K");
    EXPECT_EQ(FormatSize(3 * 1048576, 3), "3.000M");
    EXPECT_EQ(FormatSize(3 * 1048576, 2), "3.00M");
    // The seconds are rounded to two decimals and padded to five characters; minutes appear only
    // for 60 s and longer. 59.996 gives "60.00", with no minutes. 61.5 gives 1 minute and " 1.50".
    EXPECT_EQ(FormatPlayTime(59.996f), "60.00\"");
    EXPECT_EQ(FormatPlayTime(61.5f), "1' 1.50\"");
    EXPECT_EQ(FormatPlayTime(0.5f), " 0.50\"");
    EXPECT_EQ(FormatPlayTime(600.0f), "10' 0.00\"");
}

TEST(GlobalFormat, ErrorBoxGoesToTheInstalledHandler)
{
    std::string shown;
    // The handler gets AppName as the caption. ShowErrorDialog goes through the same handler.
    SetErrorBoxHandler([&](const std::string& text, const std::string& caption) { shown = caption + ": " + text; });
    ShowErrorBox("broken");
    EXPECT_EQ(shown, "Tonewright: broken");
    ShowErrorDialog("again");
    EXPECT_EQ(shown, "Tonewright: again");
    // Removes the handler so later code does not call a lambda that refers to the now-gone local.
    SetErrorBoxHandler(nullptr);
}
