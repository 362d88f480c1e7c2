/*
 * Checks the sample program description end to end, loaded into the global chip description, which
 * installs its grids as the lookups for statements and expressions. The tests cover the default
 * value tree, the text and HTML reports compared against golden files, the load-time patches, and
 * a radio choice that rewrites other columns. SetUp loads the file and fills values, and TearDown
 * clears the description, which also drops its lookups. A last test loads the system options
 * description and checks that it leaves the chip lookups as they were.
 */
#include "appmodel/Xf_app.h"
#include "appmodel/Xf_eventoption.h"
#include "appmodel/Xf_patchrunner.h"
#include "core/Htmlfile.h"
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "expr/Eventgridtable.h"
#include "expr/Expression.h"
#include "expr/Xmltree_utils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The path mixes a forward slash with backslashes; XfAppTest expects Path() in this same form, so
// the separators stay as written.
const std::string kSample = std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\app.N6V73KT.03.exm";
const std::string kSystemOptions = std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\system.options.exm";

std::string Golden(const std::string& name)
{
    // The reference file is read as raw bytes, so the comparison is byte for byte, line endings
    // included.
    return twtest::ReadFileBytes(std::string(TW_TEST_DATA) + "/appmodel/sample/" + name);
}

std::string Joined(const std::vector<std::string>& lines)
{
    // Every line gets a trailing newline, the last one included; an empty vector gives an empty
    // string.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Flattens the tree's text export into one string, so two trees compare with a single EXPECT_EQ.
std::string Exported(const TTreeStream& tree)
{
    TTreeStream::Strings lines;
    tree.ExportText(lines, true);
    return Joined(lines);
}

// The sample "Buttons" program of the N6V73KT, loaded from the built "SYS" tree as the chip
// program's description.
class SampleDescription : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed load stops the test before InitOptionValues runs, and the log text is printed
        // to show why.
        ASSERT_TRUE(ChipAppXf.LoadFromFile("N6V73KT", kSample)) << ChipAppXf.Log().GetText();
        ChipAppXf.InitOptionValues(values);
    }
    // Clearing the global description after each test drops its grids from the lookups, so one
    // test's grids never serve the next.
    void TearDown() override { ChipAppXf.Clear(); }

    std::int32_t Value(const char* path) const { return values.GetInt(path, -1); }
    // Whether the lookups of statements and expressions find an option of the grid "keys".
    static bool ServesTheKeys()
    {
        // The grid is selected on the chip description, but the check goes through
        // ChipEventGrids(), the table that expressions consult.
        ChipAppXf.Grids().SelectGrid("keys");
        return ChipEventGrids()->FindOptionByPath("keys/Play") != nullptr;
    }

    TTreeStream values;
};

TEST_F(SampleDescription, LoadsEveryOptionKindAndInstallsItsGrids)
{
    EXPECT_EQ(ChipAppXf.Log().Count(), 0);
    std::set<std::string> types;
    // Collects the Type of every option in every grid; comparing sets checks that the sample
    // covers exactly these four kinds.
    for (const auto& [name, grid] : ChipAppXf.Grids().Grids) {
        for (const TGridOptionItem& option : grid.Options)
            types.insert(option.Type);
    }
    EXPECT_EQ(types, (std::set<std::string>{"flag", "flags", "2dim", "radio_group"}));
    EXPECT_TRUE(ServesTheKeys());

    // After Clear the lookups stop finding keys/Play, and loading the same file into a separate
    // TXf_App does not make them find it again.
    ChipAppXf.Clear();
    EXPECT_FALSE(ServesTheKeys());
    TXf_App other;
    ASSERT_TRUE(other.LoadFromFile("N6V73KT", kSample));
    other.Grids().SelectGrid("keys");
    EXPECT_FALSE(ServesTheKeys()) << "only the chip program's description serves its grids";
}

TEST_F(SampleDescription, DefaultsAndReportsMatchTheReference)
{
    // The golden files hold the expected default tree, text report and HTML report, so any change
    // to these formats must update them.
    EXPECT_EQ(Exported(values), Golden("defaults.txt"));

    TLogFile text;
    ChipAppXf.ConfirmTable_ToText(values, text);
    EXPECT_EQ(Joined(text.Lines()), Golden("report.txt"));
    THtmlFile html;
    // The HTML report is built from the categories and then the grids, appended to one file in
    // that order.
    ChipAppXf.Categories().ConfirmTable_ToHtml(values, html);
    ChipAppXf.Grids().ConfirmTable_ToHtml(values, html);
    EXPECT_EQ(Joined(html.Lines()), Golden("report.html"));

}

TEST_F(SampleDescription, AWrongRootOrAMissingFileDropsTheGrids)
{
    ASSERT_TRUE(ServesTheKeys());
    // A wrong root id fails with E109 yet leaves IsLoaded true, while the grids stop being served.
    EXPECT_FALSE(ChipAppXf.LoadFromFile("N6C31KT", kSample));
    EXPECT_EQ(ChipAppXf.LastError(), "[E109] root of Xf_App mismatched or not found : N6C31KT");
    EXPECT_TRUE(ChipAppXf.IsLoaded());
    EXPECT_FALSE(ServesTheKeys());

    // Reloading first means the missing-file case starts from a loaded description; afterwards
    // IsLoaded is false.
    ASSERT_TRUE(ChipAppXf.LoadFromFile("N6V73KT", kSample));
    const std::string missing = std::string(TW_PROGRAM_DIR) + "/Sys\\xml\\app.N6V73KT.99.exm";
    EXPECT_FALSE(ChipAppXf.LoadFromFile("N6V73KT", missing));
    EXPECT_EQ(ChipAppXf.LastError(), "[X] file not found :" + missing);
    EXPECT_FALSE(ChipAppXf.IsLoaded());
    EXPECT_FALSE(ServesTheKeys());
}

TEST_F(SampleDescription, LoadTimePatchesRepairOnlyOutOfRangeValues)
{
    // The first run on the defaults must leave every in-range value untouched.
    const std::string defaults = Exported(values);
    RunLoadTimePatches(ChipAppXf.Events(), values);
    EXPECT_EQ(Exported(values), defaults) << "values in range stay as they are";

    // The expected tree is the defaults plus the value each patch writes, for example level 20
    // becomes 15 and prof.index 9 becomes 1.
    TTreeStream expected;
    ChipAppXf.InitOptionValues(expected);
    expected.SetInt("function/SbcBitRate", 2);
    expected.SetInt("keys/Play/level", 15);
    expected.SetInt("keys/Profile/prof.index", 1);
    values.SetInt("function/SbcBitRate", 3);
    values.SetInt("keys/Play/level", 20);
    values.SetInt("keys/Profile/prof.index", 9);
    RunLoadTimePatches(ChipAppXf.Events(), values);
    EXPECT_EQ(Exported(values), Exported(expected));
    // After the patches, the global interpreter's Stream points at the patched tree.
    EXPECT_EQ(XmlTreeUtils().Stream, &values) << "the interpreter keeps the project's tree as its target";
}

TEST_F(SampleDescription, ARadioChoiceSetsOtherColumnsByListText)
{
    ChipAppXf.Grids().SelectGrid("keys");
    TGridOptionItem& profile = *ChipAppXf.Grids().FindOptionByPath("keys/Profile");
    TXf_EventOption radio(profile);
    TXmlTree_Utils utils;
    utils.Stream = &values;
    TDynaExpr engine;
    engine.SetSymbolTree(&values);
    ASSERT_EQ(Value("keys/Play/mode"), 1);
    ASSERT_FALSE(engine.EvalBoolExpr("keys/Play/mode == Repeat"));
    // Key K4 is shown while the play mode is the list item "Repeat".
    TXf_Grid& keys = *ChipAppXf.Grids().CurrentGrid();
    // The grid reads values through ValueTreeRoot, so it is pointed at this tree before asking
    // whether column 3, key K4, exists.
    keys.ValueTreeRoot = &values;
    TGridOptionItem& keyEnable = *ChipAppXf.Grids().FindOptionByPath("keys/KeyEnable");
    auto keyFourShown = [&] {
        bool exists = false;
        bool ticked = false;
        // Only exists matters here, meaning the column is shown; ticked is ignored.
        keys.FlagCol_GetStatus(keyEnable, 3, exists, ticked);
        return exists;
    };
    ASSERT_FALSE(keyFourShown());

    const TEventColumn lively = radio.EventColumn(*profile.FindColumnByName("Lively"));
    values.SetInt("keys/Profile/prof.index", 2);
    // Choosing Lively sets mode 2 and speed 1, which read as Repeat and FAST, and that change
    // makes K4 shown.
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, lively, 1, 2));
    EXPECT_EQ(Value("keys/Play/mode"), 2);
    EXPECT_EQ(Value("keys/Play/speed"), 1);
    EXPECT_TRUE(engine.EvalBoolExpr("keys/Play/mode == Repeat && keys/Play/speed == FAST"));
    EXPECT_TRUE(keyFourShown());

    const TEventColumn calm = radio.EventColumn(*profile.FindColumnByName("Calm"));
    // Going from Lively to Calm restores mode 1 and speed 0.
    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, calm, 2, 1));
    EXPECT_EQ(Value("keys/Play/mode"), 1);
    EXPECT_EQ(Value("keys/Play/speed"), 0);

    EXPECT_TRUE(utils.Do_PosSelEvt_RadioGroup(radio, lively, 2, 0));
    EXPECT_EQ(Value("keys/Play/mode"), 1) << "a cleared choice puts the defaults back";
    EXPECT_EQ(Value("keys/Play/speed"), 0);
}

TEST(SampleSystemOptions, LoadIntoTheSystemOptionsDescription)
{
    // The chip lookups are recorded before the load, to show that loading the system options does
    // not replace them.
    TEventGridTable* const chipGrids = ChipEventGrids();
    ASSERT_TRUE(SysOptionXf.LoadFromFile("SystemOptions", kSystemOptions)) << SysOptionXf.Log().GetText();
    EXPECT_EQ(SysOptionXf.Log().Count(), 0);
    EXPECT_EQ(ChipEventGrids(), chipGrids) << "the system options serve no lookups";
    TTreeStream tree;
    EXPECT_TRUE(SysOptionXf.InitOptionValues(tree));
    EXPECT_EQ(tree.GetInt("rules/allow_unused_voice", -1), 1);
    EXPECT_EQ(tree.GetInt("rules/allow_unused_sentence", -1), 0);
    EXPECT_EQ(tree.GetInt("rules/allow_share_sentences", -1), 0);

    // Only the rules that the build's checks read: an option that changes nothing is not offered.
    const TXf_Cate& rules = *SysOptionXf.Categories().FindCate("rules");
    std::set<std::string> offered;
    // The rules category must offer exactly these three options, and it must be the only category.
    for (const auto& [name, option] : rules.GetOptions())
        offered.insert(name);
    EXPECT_EQ(offered, (std::set<std::string>{"allow_unused_voice", "allow_unused_sentence", "allow_share_sentences"}));
    EXPECT_EQ(SysOptionXf.Categories().GetCategories().size(), 1U);
    for (const std::string& name : offered)
        EXPECT_TRUE(Expression().EvalBoolExpr(rules.GetOptionAttribute(name, "display", "true"))) << name;
    // Clears the global system options description so later tests start without it.
    SysOptionXf.Clear();
}

} // namespace
