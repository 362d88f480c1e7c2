/*
 * Tests TXf_App loading a description file: the member lists it fills, how a reload replaces them,
 * and the failures for a missing file, a wrong root or missing categories. It also tests packing
 * values into a header in two passes. The fixture writes each test's description into a temporary
 * directory, and fakes record the header writes and supply section addresses. The last tests
 * change globals (AppPath, SysMsgBook, ChipAppXf) and restore some of them through scope guards.
 */
#include "appmodel/Xf_app.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "expr/Eventgridtable.h"
#include "expr/Xmltree_utils.h"
#include "tests/appmodel/AppmodelTestFiles.h"
#include "tests/appmodel/FakeHeaderStore.h"
#include "tests/support/FakeSectionTable.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

// A description file written for one test.
class XfApp : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        // Every call overwrites the same desc.xml, so a test has only one description file at a
        // time.
        const std::string path = (dir_ / "desc.xml").string();
        twtest::WriteFileBytes(path, text);
        return path;
    }

    twtest::TempDir dir_;
    TXf_App app;
};

// Builds the expected log when one line appears count times.
std::vector<std::string> Repeated(const std::string& line, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), line);
}

} // namespace

TEST_F(XfApp, LoadsEveryMember)
{
    ASSERT_TRUE(app.LoadFromFile("N6V73KT", twtest::CateFixture("app_full.xml"))) << app.Log().GetText();
    EXPECT_TRUE(app.IsLoaded());
    EXPECT_EQ(app.RomSelectorKey(), "function/PrimaryDecoder");
    EXPECT_EQ(app.RomSelectorPrefix(), "first");
    // The lower-case path finds the option written as PrimaryDecoder, so category lookups ignore
    // case.
    EXPECT_NE(app.Categories().FindOption("function/primarydecoder"), nullptr);
    EXPECT_NE(app.Grids().FindGrid("g"), nullptr);
    // 44100 is only the fallback; the file sets 22050.
    EXPECT_EQ(app.Config().GetInt("max_play_rate", 44100), 22050);
    EXPECT_EQ(app.DynamicFlags().GetItems().size(), 1u);
    EXPECT_EQ(app.GuiSync().GetItems().size(), 1u);
    EXPECT_EQ(app.Events().GetItems().size(), 1u);
    std::vector<std::string> rules;
    app.Rules().GetRuleNames(rules);
    EXPECT_EQ(rules, std::vector<std::string>{"max_play_rate"});
    // The app's own value tree holds both category paths and grid paths.
    EXPECT_NE(app.OwnValueTree().Find("function/Greeting"), nullptr);
    EXPECT_NE(app.OwnValueTree().Find("G/F"), nullptr);

    // A reload replaces everything the previous file defined.
    ASSERT_TRUE(app.LoadFromFile("N6V73KT", Write("<N6V73KT><category><name>c</name></category></N6V73KT>")));
    // After the reload nothing from the first file remains, and Config falls back to the caller's
    // default.
    EXPECT_EQ(app.RomSelectorKey(), "");
    EXPECT_EQ(app.Categories().FindCate("function"), nullptr);
    EXPECT_EQ(app.Grids().FindGrid("G"), nullptr);
    EXPECT_EQ(app.Config().GetInt("max_play_rate", 44100), 44100);
    EXPECT_TRUE(app.Events().GetItems().empty());
    EXPECT_EQ(app.OwnValueTree().Find("function"), nullptr);
}

TEST_F(XfApp, RomSelectorWithoutKeyLeavesBothEmpty)
{
    // A prefix without a key leaves both the key and the prefix empty.
    ASSERT_TRUE(app.LoadFromFile("R", Write("<R><rom_selector><prefix>p</prefix></rom_selector><category><name>c</name></category></R>")));
    EXPECT_EQ(app.RomSelectorKey(), "");
    EXPECT_EQ(app.RomSelectorPrefix(), "");
}

TEST_F(XfApp, AMissingFileLeavesTheDescriptionEmpty)
{
    const std::string path = (dir_ / "none.xml").string();
    EXPECT_FALSE(app.LoadFromFile("N6V73KT", path));
    EXPECT_FALSE(app.IsLoaded());
    EXPECT_EQ(app.LastError(), "[X] file not found :" + path);
    // The log line carries a leading space that LastError lacks.
    EXPECT_EQ(app.Log().Lines(), std::vector<std::string>{" [X] file not found :" + path});
}

TEST_F(XfApp, AWrongRootFailsButKeepsTheDocument)
{
    EXPECT_FALSE(app.LoadFromFile("N6V73KT", Write("<N6C31KT><category><name>c</name></category></N6C31KT>")));
    // The load fails but the document stays loaded, and the error names the expected root id, not
    // the one found.
    EXPECT_TRUE(app.IsLoaded());
    EXPECT_EQ(app.LastError(), "[E109] root of Xf_App mismatched or not found : N6V73KT");
}

TEST_F(XfApp, ADescriptionWithoutCategoriesFailsEvenWithGrids)
{
    // A grid alone is not enough: a description needs at least one category.
    EXPECT_FALSE(app.LoadFromFile("N6V73KT", Write("<N6V73KT><grid><name>G</name></grid></N6V73KT>")));
    EXPECT_EQ(app.Log().Lines(), std::vector<std::string>{" category not found : N6V73KT"});
}

TEST_F(XfApp, PackingWithoutADescriptionIsRefused)
{
    TTreeStream values;
    FakeHeaderStore header;
    // SaveToROM refuses with the same message whether nothing was loaded or the load failed.
    EXPECT_FALSE(app.SaveToROM(values, header, nullptr));
    EXPECT_EQ(app.LastError(), "System Error !  invalid project info.");
    app.LoadFromFile("N6V73KT", (dir_ / "none.xml").string());
    EXPECT_FALSE(app.SaveToROM(values, header, nullptr));
    EXPECT_EQ(app.LastError(), "System Error !  invalid project info.");
}

TEST_F(XfApp, DefaultsThenTwoPassesIntoTheHeader)
{
    ASSERT_TRUE(app.LoadFromFile("N6V73KT", twtest::CateFixture("app_full.xml")));
    TTreeStream values;
    EXPECT_TRUE(app.InitOptionValues(values));
    app.CheckOptionValues(values);
    EXPECT_EQ(values.GetInt("function/PrimaryDecoder", -1), 3);
    values.SetString("function/Greeting", "hi.wav");
    FakeSectionTable sections;
    // The section address 0x12345678 is 305419896 in decimal, the value the voice write records
    // for Greeting.
    sections.AddSection("hi.wav", 0x12345678);
    FakeHeaderStore header;
    EXPECT_TRUE(app.SaveToROM(values, header, &sections)) << app.Log().GetText();
    // Pass 1 stores the grid's fill, pass 0 the categories' values and then the grids'.
    EXPECT_EQ(header.Calls, (std::vector<std::string>{
                                "reset",
                                "0x40 mask 0xFF << 0 = 0x5A ()",
                                "reset",
                                "voice 0x44,0xFFFFFFFF,0 = 305419896 (Greeting)",
                                "select 0x40,0x0F,0 = 3 (PrimaryDecoder)",
                                "0x30 mask 0x1 << 0 = 0x1 (F.a)",
                            }));

    TLogFile report;
    app.ConfirmTable_ToText(values, report);
    // The report opens with the category name, indented by one space.
    EXPECT_EQ(report.Lines()[0], " function");
}

TEST_F(XfApp, ABadDefaultIsLoggedOnceAfterTheVoiceWalkAndSixTimesWithout)
{
    ASSERT_TRUE(app.LoadFromFile("R", Write("<R><category><name>c</name><option><name>o</name><type>int</type>"
                                            "<default>xyz</default><store>0x10,0xFF,0</store></option></category></R>")));
    TTreeStream values;
    EXPECT_TRUE(app.InitOptionValues(values));
    EXPECT_EQ(app.Log().Count(), 0);
    // InitOptionValues logs nothing for the bad default. After this voice walk, one SaveToROM logs
    // it once; a second SaveToROM without the walk adds five more lines, because the log
    // accumulates across calls.
    app.Categories().CollectVoiceRefs(values);
    FakeHeaderStore header;
    const std::string line = " invalid default value of R.c.o : xyz";
    EXPECT_FALSE(app.SaveToROM(values, header, nullptr));
    EXPECT_EQ(app.Log().Lines(), Repeated(line, 1));
    EXPECT_FALSE(app.SaveToROM(values, header, nullptr));
    EXPECT_EQ(app.Log().Lines(), Repeated(line, 6));
}

TEST_F(XfApp, TheChipProgramFileIsNamedAfterTheModelAlias)
{
    // The scope saves the global AppPath and restores it on destruction, even when an assertion
    // returns early.
    struct AppPathScope {
        std::string old = AppPath;
        ~AppPathScope() { AppPath = old; }
    } scope;
    AppPath = std::string(TW_PROGRAM_DIR) + "/";
    // The body name source supplies the model name that the chip program's file name is built
    // from.
    app.SetBodyNameSource([] { return std::string("N6V73KT"); });
    EXPECT_TRUE(app.LoadFromChip("03")) << app.Log().GetText();
    EXPECT_EQ(app.Path(), AppPath + "Sys\\xml\\app.N6V73KT.03.exm");
    EXPECT_EQ(app.RootId(), "N6V73KT");
    EXPECT_EQ(app.RomSelectorKey(), "function/PrimaryDecoder");

    // The message book's row for the model name, written in another case, gives V73, and once
    // english is selected the file name uses V73 instead, so the load fails.
    twtest::WriteFileBytes(dir_ / "sys.msg", EncodeUtf16Le("h\nN6v73kt\tV73\tV73\tV73\n", true));
    ASSERT_TRUE(SysMsgBook.Load((dir_ / "sys.msg").string()));
    SysMsgBook.SetLanguage("english");
    EXPECT_FALSE(app.LoadFromChip("03"));
    EXPECT_EQ(app.LastError(), "[X] file not found :" + AppPath + "Sys\\xml\\app.V73.03.exm");
    SysMsgBook.Load((dir_ / "none.msg").string());
}

TEST_F(XfApp, TheChipProgramServesTheGridsThatLoadedBesideADroppedOne)
{
    // The guard clears the global chip description on exit, so its grids do not serve later tests.
    struct ClearScope {
        ~ClearScope() { ChipAppXf.Clear(); }
    } scope;
    // The load fails because grid bad has a nameless list and logs one line, but grid g still
    // loads and serves lookups.
    EXPECT_FALSE(ChipAppXf.LoadFromFile(
        "R", Write("<R><category><name>c</name></category>"
                   "<grid><name>g</name><option><name>o</name><type>2dim</type><count>1</count>"
                   "<list><name>mode</name><count>2</count><select>0:slow|1:fast</select><store>0:0x22,0|1:0x22,1</store></list>"
                   "<flag><name>c</name><col>0</col><bind>list,mode,0,1,show</bind></flag></option></grid>"
                   "<grid><name>bad</name><option><name>d</name><type>2dim</type><count>1</count><list><name/><count>1</count></list>"
                   "</option></grid></R>")));
    ASSERT_EQ(ChipAppXf.Log().Lines(), std::vector<std::string>{"/bad/d: has a noname list !"});
    ASSERT_NE(ChipAppXf.Grids().SelectGrid("g"), nullptr);
    TTreeStream values;
    ChipAppXf.InitOptionValues(values);
    TDynaExpr engine;
    engine.SetSymbolTree(&values);
    EXPECT_TRUE(engine.EvalBoolExpr("g/o/c == fast"));
    // After the defaults, c reads as fast, and the text slow looks up to the value 0.
    EXPECT_EQ(TXmlTree_Utils().LookupValueFrom2DimList("g/o", "c", "slow"), 0);

    ChipAppXf.Clear();
    EXPECT_EQ(ChipEventGrids()->FindOptionByPath("g/o"), nullptr);
}
