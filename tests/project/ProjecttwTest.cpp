/*
 * Tests single TProjectTW behaviours on their own. These cover the MP3 flag taken from the program
 * folder at construction and how the expression engines read it, reset and body changes, density
 * codes and flash sizes, pin and option bytes, and filter switches. They also cover normalized
 * program names, the order of the "PRJ" node on save and its reading, clearing of the meta folder,
 * app ids and option tree nodes. Tests that change global state, such as the flag source,
 * BuildStamp, AppPath or the AppIdList body source, set it back before they end.
 */
#include "project/Projecttw.h"

#include "appmodel/Xmlfile_appid.h"
#include "core/Global.h"
#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "expr/Expression.h"
#include "expr/ProjectFlagSource.h"
#include "project/TwModel.h"
#include "tests/audio/EncThreadTestSupport.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

using twtest::SentenceProject;

using twtest::ExceptionText;

TEST(Projecttw, Mp3FlagFollowsTheMp3FolderAtConstruction)
{
    twtest::SandboxEnv sandbox;
    const TProjectTW without;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "SYS" / "Mp3");
    const TProjectTW with;
    // The folder is removed after the second construction, and that project still reports MP3
    // support.
    std::filesystem::remove_all(sandbox.ProgramFolder() / "SYS");

    std::int32_t value = 7;
    // The flag name is matched without regard to letter case, and a known flag always returns true
    // with its value.
    EXPECT_TRUE(without.GetProjectFlag("bSupMP3", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(with.GetProjectFlag("BSUPMP3", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(with.SupportsMp3()) << "the flag is set once, at construction";

    value = 7;
    EXPECT_FALSE(with.GetProjectFlag("other", value));
    // Any other name returns false and leaves the value untouched, here 7.
    EXPECT_FALSE(with.GetProjectFlag("bSupMP3x", value));
    EXPECT_EQ(value, 7);
}

TEST(Projecttw, Mp3FileIsNoFolder)
{
    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "sys");
    // A plain file named "mp3" does not count as the MP3 folder.
    twtest::WriteFileBytes(sandbox.ProgramFolder() / "sys" / "mp3", "x");
    EXPECT_FALSE(TProjectTW().SupportsMp3());
}

TEST(Projecttw, ServesAsTheFlagSourceOfTheEngines)
{
    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "sys" / "mp3");
    const TProjectTW project;
    std::int32_t value = 0;
    // Until a source is installed, no project answers the flag.
    EXPECT_FALSE(ReadProjectFlag("bSupMP3", value)) << "nothing installed";
    SetProjectFlagSource(&project);
    EXPECT_TRUE(ReadProjectFlag("bsupmp3", value));
    EXPECT_EQ(value, 1);
    // The source is cleared so that later tests find none installed.
    SetProjectFlagSource(nullptr);
}

// The program's model makes its project the flag source of both expression engines.
TEST(Projecttw, TheModelsProjectAnswersTheProjectFlagOfTheEngines)
{
    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "sys" / "mp3");
    {
        twtest::TManualDispatcher dispatcher;
        // Constructing the model installs its project as the flag source for both TExpression and
        // the token engine.
        const TTwModel model(dispatcher);
        EXPECT_TRUE(TExpression().EvalBoolExpr("PRJ.BSUPMP3"));
        StrList tokens;
        TokenizeExpr(dv::sstr("project.bSupMP3"), tokens);
        const TTreeStream values;
        TDynaExpr engine;
        engine.SetSymbolTree(&values);
        EXPECT_TRUE(engine.EvalTokens(tokens)) << engine.ErrorText().Text();
    }
    std::int32_t value = 0;
    // Once the model is destroyed, the flag can no longer be read.
    EXPECT_FALSE(ReadProjectFlag("bSupMP3", value)) << "the model's project is gone";
}

TEST(Projecttw, ResetMakesANewEmptyProject)
{
    SentenceProject p;
    p.project.SetSolution("buttons");
    p.project.SetDensity(5);
    p.project.AutoIncrement = 3;
    p.project.NonSleep = true;
    p.project.SetTgMode(2, 4);
    p.Sentence("<mute:1>");
    p.sounds.AddSound("a.wav", 3);
    // The option tree gets a node so the reset can be seen to empty it.
    p.project.OptionTree().SetInt("N6V73KT/x", 1);

    p.project.ResetProject();
    EXPECT_EQ(p.project.ChipId(), 0);
    EXPECT_EQ(p.project.GetBodyName(), "");
    EXPECT_EQ(p.project.Solution(), "");
    EXPECT_EQ(p.project.Density(), 0);
    // A reset sets AutoIncrement and PullHigh to 255 and the pin sentence index to 0, 255, then 1
    // through 6.
    EXPECT_EQ(p.project.AutoIncrement, 255);
    EXPECT_EQ(p.project.PullHigh, 255);
    EXPECT_FALSE(p.project.NonSleep);
    EXPECT_EQ(p.project.GetTgMode(2), 0);
    EXPECT_EQ(p.project.PinSentenceIndex(), (std::array<std::int32_t, 8>{0, 255, 1, 2, 3, 4, 5, 6}));
    // A reset leaves one trigger with no sentences.
    ASSERT_EQ(p.project.TriggerTable().Count(), 1);
    EXPECT_EQ(p.Trigger().Count(), 0);
    EXPECT_EQ(p.sounds.SectionCount(), 0);
    EXPECT_EQ(p.project.OptionTree().ChildCount(), 0);
    EXPECT_FALSE(p.project.Modified());
    EXPECT_EQ(p.project.FileName(), "");
}

TEST(Projecttw, SetBodyResetsOnlyForAnotherNameOutsideALoad)
{
    SentenceProject p("N2KW8Re");
    EXPECT_EQ(p.sounds.DefaultEncoder, 0);
    p.Sentence("<mute:1>");
    p.project.SetBody("N2KW8Re");
    // An identical name leaves the project alone, while the same chip spelled in another case
    // resets it.
    EXPECT_EQ(p.Trigger().Count(), 1) << "the identical name changes nothing";
    p.project.SetBody("n2kw8re");
    EXPECT_EQ(p.project.ChipId(), 2300);
    EXPECT_EQ(p.Trigger().Count(), 0) << "another spelling resets, then sets the same chip";

    p.Sentence("<mute:1>");
    // During a load the body changes the chip and the sound table's default encoder without
    // resetting, so the sentence survives.
    p.project.Loading = true;
    p.project.SetBody("N6C26JV");
    p.project.Loading = false;
    EXPECT_EQ(p.project.ChipId(), 6103);
    EXPECT_EQ(p.sounds.DefaultEncoder, 3);
    EXPECT_EQ(p.Trigger().Count(), 1);

    EXPECT_EQ(ExceptionText([&] { p.project.SetBody("N9"); }), "[X] body name not found in IcTable : N9");
    // An unknown name still resets first, then throws.
    EXPECT_EQ(p.project.ChipId(), 0) << "the reset came first";
}

TEST(Projecttw, DensityCodesSizesAndTexts)
{
    struct Case {
        std::int64_t codeSize;
        std::int32_t density;
        std::int32_t code;
        std::int64_t flash;
        const char* text;
    };
    // With density 0 the code follows the code size: up to 65536 bytes gives code 1, 65537 gives
    // code 2 with 131072 bytes, 8 MiB gives code 8, and anything larger stops at code 9 with 16
    // MiB. In each case the flash size is 32768 shifted left by the code. An explicit density 3
    // gives 262144 bytes, shown as "2Mb"; densities outside the valid range, such as 10 or -1,
    // give size 0 and "?".
    const Case cases[] = {
        {0, 0, 1, 65536, "512Kb"},
        {65536, 0, 1, 65536, "512Kb"},
        {65537, 0, 2, 131072, "1Mb"},
        {8 << 20, 0, 8, 8 << 20, "64Mb"},
        {(8 << 20) + 1, 0, 9, 16 << 20, "128Mb"},
        {std::int64_t{1} << 40, 0, 9, 16 << 20, "128Mb"},
        {1000, 3, 1, 1 << 18, "2Mb"},
        {1000, 10, 1, 0, "?"},
        {1000, -1, 1, 0, "?"},
    };
    for (const Case& c : cases) {
        TProjectTW project;
        project.SetCodeSizeSource([&] { return c.codeSize; });
        project.SetDensity(c.density);
        EXPECT_EQ(project.GetAutoDensity(), c.code) << c.codeSize;
        EXPECT_EQ(project.GetFlashSize(), c.flash) << c.codeSize << " " << c.density;
        EXPECT_EQ(project.GetDensityText(), c.text) << c.codeSize << " " << c.density;
        // Usage is the code size as a percentage of the flash size, and 0 when the size is 0.
        EXPECT_EQ(project.GetUsagePercent(), c.flash == 0 ? 0.0f : static_cast<float>(c.codeSize * 100.0 / c.flash));
    }
}

TEST(Projecttw, DensityByMegabits)
{
    TProjectTW project;
    // Megabits map to codes as 0 to 0, 3 to 3, 1 to 2 and 128 to 9; none of these calls sets the
    // modified flag.
    EXPECT_EQ(project.SetDensityMbit(0), 0);
    EXPECT_EQ(project.Density(), 0);
    EXPECT_EQ(project.SetDensityMbit(3), 3);
    EXPECT_EQ(project.GetDensityText(), "2Mb");
    EXPECT_EQ(project.SetDensityMbit(1), 2);
    EXPECT_EQ(project.SetDensityMbit(128), 9);
    EXPECT_FALSE(project.Modified());
    project.SetDensity(9);
    // SetDensity sets the flag only when the code actually changes.
    EXPECT_FALSE(project.Modified()) << "the same code";
    project.SetDensity(4);
    EXPECT_TRUE(project.Modified());
}

TEST(Projecttw, PinsAndOptionBytes)
{
    TProjectTW project;
    project.PinConfig[3] = 0x7E;
    // A raw config byte 0x7E reads as mode 6, while SetTgMode stores the mode itself as the byte.
    EXPECT_EQ(project.GetTgMode(3), 6);
    project.SetTgMode(3, 5);
    EXPECT_EQ(project.PinConfig[3], 5);
    EXPECT_TRUE(project.Modified());
    // Pins outside 0 to 7 and modes outside 0 to 5 throw.
    for (const auto& [pin, mode] : std::vector<std::pair<int, int>>{{-1, 0}, {8, 0}, {0, 6}, {0, -1}})
        EXPECT_EQ(ExceptionText([&] { project.SetTgMode(pin, mode); }), "TProjectTW::SetTgMode()") << pin << " " << mode;
    EXPECT_EQ(ExceptionText([&] { project.GetTgMode(8); }), "TProjectTW::GetTgMode()");

    project.MsbFirst = true;
    // With only MsbFirst set, byte 0 is 7; with the other three flags set and MsbFirst cleared, it
    // is 0.
    EXPECT_EQ(project.GetOptSet(0), 7);
    project.DacOut = true;
    project.NonSleep = true;
    project.MsbFirst = false;
    project.ExtReset = true;
    EXPECT_EQ(project.GetOptSet(0), 0);
    project.PullHigh = 0x1F0;
    project.AutoIncrement = 0x0A;
    project.OutSignal = 0x35;
    // PullHigh 0x1F0 comes back as 0xF0 and OutSignal 0x35 as 5, while AutoIncrement comes back
    // unchanged.
    EXPECT_EQ(project.GetOptSet(1), 0xF0);
    EXPECT_EQ(project.GetOptSet(2), 0x0A);
    EXPECT_EQ(project.GetOptSet(3), 5);
    EXPECT_EQ(ExceptionText([&] { project.GetOptSet(4); }), "TProjectTW::GetOptSet() not ready !");
}

TEST(Projecttw, SwitchesAndModifiedFlag)
{
    TProjectTW project;
    project.FilterNormalize = true;
    EXPECT_TRUE(project.GetFilterSwitch("Normalize"));
    // Switch names are matched case-sensitively, so "normalize" is not found.
    EXPECT_FALSE(project.GetFilterSwitch("normalize"));
    EXPECT_FALSE(project.GetFilterSwitch("TrimMute"));
    project.FilterTrimMute = true;
    EXPECT_TRUE(project.GetFilterSwitch("TrimMute"));
    EXPECT_FALSE(project.GetFilterSwitch("QualityEnhanced"));
    // The modified flag can only be set through this call; clearing it throws.
    EXPECT_EQ(ExceptionText([&] { project.SetModified(false); }), "TProjectTW::SetModified(false) not allowed ");
    project.SetModified(true);
    EXPECT_TRUE(project.Modified());
}

TEST(Projecttw, StoredProgramNamesAreNormalized)
{
    // Old one-key names and names holding "pulse" read as "pulse"; otherwise the first of
    // "serial1" or "serial3" found is used, and any other name, including its letter case, is
    // kept.
    const std::pair<const char*, const char*> cases[] = {
        {"my_onekey_x", "pulse"}, {"pulse serial1", "pulse"}, {"a serial3", "serial3"}, {"serial1 serial3", "serial1"},
        {"buttons", "buttons"},  {"Buttons", "Buttons"},     {"", ""},                  {"other", "other"},
    };
    for (const auto& [stored, read] : cases)
        EXPECT_EQ(TProjectTW::NormalizeSolution(stored), read) << stored;
}

TEST(Projecttw, PrjNodeIsWrittenInItsFixedOrder)
{
    SentenceProject p("N2KW8Re");
    // The stamp is global, so it is set for this save and cleared at the end.
    BuildStamp = "[ 2026-12-12 ]   14:00:00";
    TTreeStream body("N2KW8Re");
    p.project.SaveToTree(body);
    const TTreeStream& prj = *body.FindChild("PRJ");
    std::vector<std::string> names;
    for (int i = 0; i < prj.ChildCount(); ++i)
        names.push_back(prj.ChildName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"solution", "ic", "tool.stamp", "density", "auto_increment", "pull_high",
                                               "out_signal", "nonsleep", "dac_out", "ext_reset", "msb_first",
                                               "filter.trim_mute", "filter.normalize", "filter.quality_enhanced",
                                               "pin.config.p00", "pin.config.p01", "pin.config.p02", "pin.config.p03",
                                               "pin.config.p04", "pin.config.p05", "pin.config.p06", "pin.config.p07",
                                               "AppXml"}));
    // The "ic" value holds the body name, and pull_high keeps its reset value of 255.
    EXPECT_EQ(prj.GetString("ic"), "N2KW8Re");
    EXPECT_EQ(prj.GetString("tool.stamp"), BuildStamp);
    EXPECT_EQ(prj.GetInt("pull_high", 0), 255);
    BuildStamp.clear();
}

TEST(Projecttw, ReadingPrj)
{
    for (const int density : {0, 4}) {
        SentenceProject p;
        TTreeStream body("N6V73KT");
        TTreeStream& prj = body.AddChild("PRJ");
        prj.SetString("ic", "N6V73KT");
        // An old one-key program name is normalized to "pulse" when read.
        prj.SetString("solution", "old_onekey_a");
        prj.SetInt("density", density);
        prj.SetString("pull_high", "31");
        prj.AddChild("auto_increment");
        // An integer 2 reads as true.
        prj.SetInt("nonsleep", 2);
        ASSERT_TRUE(p.project.LoadFromTree(body));
        EXPECT_EQ(p.project.Solution(), "pulse");
        EXPECT_EQ(p.project.PullHigh, 0x1F) << "a text value is converted";
        EXPECT_EQ(p.project.AutoIncrement, 255) << "a node without value takes the default";
        EXPECT_TRUE(p.project.NonSleep);
        // Only a nonzero density marks the project as modified.
        EXPECT_EQ(p.project.Modified(), density != 0) << density;
    }
    SentenceProject p;
    // A body node without "PRJ" fails with a message naming that node.
    EXPECT_FALSE(p.project.LoadFromTree(TTreeStream("N6V73KT")));
    EXPECT_EQ(p.project.LastError(), " node(\"PRJ\") not found !");
}

TEST(Projecttw, SavingEmptiesTheMetaFolderBesideTheFile)
{
    twtest::TempDir folder;
    const std::filesystem::path meta = folder / "meta";
    std::filesystem::create_directories(meta / "keep");
    const std::string file = (folder / "song.twp").string();
    twtest::WriteFileBytes(meta / "a.s", "x");
    SentenceProject p;
    p.project.SetFileName(file);
    // The meta folder path ends with a slash, and setting the file name empties the folder's files
    // at once.
    EXPECT_EQ(p.project.MetaFolder(), (folder / "meta").string() + "/");
    EXPECT_FALSE(std::filesystem::exists(meta / "a.s"));
    twtest::WriteFileBytes(meta / "b.rs", "x");
    p.project.SetFileName(file);
    EXPECT_FALSE(std::filesystem::exists(meta / "b.rs")) << "saving under the same path empties it again";
    // Subfolders of the meta folder are kept.
    EXPECT_TRUE(std::filesystem::exists(meta / "keep"));

    twtest::SandboxEnv sandbox;
    std::filesystem::create_directories(sandbox.ProgramFolder() / "SYS" / "TMP");
    twtest::WriteFileBytes(sandbox.ProgramFolder() / "SYS" / "TMP" / "w.s", "x");
    // With no file name, clearing leaves the program's own "SYS/TMP" work files untouched.
    p.project.SetFileName({});
    p.project.ClearMetaFolder();
    EXPECT_TRUE(std::filesystem::exists(sandbox.ProgramFolder() / "SYS" / "TMP" / "w.s"))
        << "the program's work folder is left alone";
}

} // namespace

namespace {

TEST(Projecttw, AppIdOfTheChosenProgram)
{
    // AppPath and the list's body name source are both global, so each is replaced here and put
    // back at the end.
    const std::string oldAppPath = std::exchange(AppPath, std::string(TW_PROGRAM_DIR) + "/");
    AppIdList().SetBodyNameSource([] { return std::string("N6V73KT"); });
    EXPECT_TRUE(AppIdList().Load()) << AppIdList().LastError();
    TProjectTW project;
    EXPECT_EQ(project.GetAppId(), "");
    project.SetSolution("Buttons");
    // The id is looked up by program name in the list of the source's body, and an unknown or
    // empty program gives an empty id.
    EXPECT_EQ(project.GetAppId(), "03");
    project.SetSolution("Unknown");
    EXPECT_EQ(project.GetAppId(), "");
    AppIdList().SetBodyNameSource(nullptr);
    AppPath = oldAppPath;
}

TEST(Projecttw, OptionNodesOfTheChipAndProgramAreNamedNotPathed)
{
    SentenceProject p("N6V73KT");
    // A program name containing a slash is used as one node name, not as a path.
    p.project.SetSolution("a/b");
    TTreeStream& app = p.project.GetAppXmlNode();
    // A second call finds the existing node instead of adding another.
    EXPECT_EQ(&app, &p.project.GetAppXmlNode()) << "found, not added again";
    ASSERT_EQ(p.project.OptionTree().ChildCount(), 1);
    const TTreeStream& body = p.project.OptionTree().Child(0);
    EXPECT_EQ(p.project.OptionTree().ChildName(0), "N6V73KT");
    ASSERT_EQ(body.ChildCount(), 1);
    EXPECT_EQ(body.ChildName(0), "a/b");
    EXPECT_EQ(&body.Child(0), &app);
}

} // namespace
