/*
 * Tests the system options frame and dialog against one option description, Rules, which covers
 * ordering, range hints, list conditions, a reference to an absent value and select events.
 * SysFrame loads the description into a TXf_App, fills a TTreeStream with its defaults and gives
 * the frame that tree before showing it; each test then opens the rules category and reads the
 * built rows. SysDialog instead writes the description as the system options file that FormCreate
 * reads. Its tests check profile values laid over the defaults, saving to config.pro on OK and
 * discarding edits on cancel. The last two tests cover a missing description and the sample
 * description.
 */
#include "tests/ui/OptionPagesFixture.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/SYS_OptionFrame.h"
#include "ui/SysOptionForm.h"

#include "appmodel/Xf_app.h"
#include "core/Cfgprofile.h"
#include "core/Treestream.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Each option tests one rule. lim's unit 100 scales its range 1,10 in the hint, and spaced's
// condition has a space after the comma. hint's range is written in hex, and hidden has display
// false. last refers to an option that does not exist, and first has an order that is not a
// number. reload and other each name an event.
const std::string Rules = R"(<SystemOptions><category><name>rules</name>
<option><name>check</name><type>select</type><items>1:one|2:two|3:three</items><default>1</default><order>1</order></option>
<option><name>lim</name><type>int</type><unit>100</unit><range>1,10</range><default>2</default><order>2</order><enable>rules.check in [1,3]</enable></option>
<option><name>spaced</name><type>int</type><range>5</range><order>3</order><enable>rules.check in [1, 3]</enable></option>
<option><name>hint</name><type>select</type><items>16:a|32:b</items><default>16</default><range>0x10,0x20</range><order>4</order></option>
<option><name>hidden</name><type>int</type><display>false</display></option>
<option><name>last</name><type>int</type><enable>rules.absent in [1]</enable></option>
<option><name>first</name><type>int</type><order>xyz</order></option>
<option><name>reload</name><type>select</type><items>0:No|1:Yes</items><default>0</default><order>5</order><event>LoadAppProgram</event></option>
<option><name>other</name><type>select</type><items>0:No|1:Yes</items><default>0</default><order>6</order><event>Elsewhere</event></option>
</category></SystemOptions>)";

class SysFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Order matters: the description is loaded before InitOptionValues fills the tree from its
        // defaults, and the tree is set on the frame before show(); tests still call OpenCategory
        // to build rows.
        LoadDescription(sandbox, app, "SystemOptions", Rules);
        app.InitOptionValues(tree);
        frame.OptionTree = &tree;
        frame.show();
    }

    // Only for names known to have a row; RowOf's result is used as an index without a check,
    // unlike SysDialog's Shown.
    const TVtOptNodeData& Row(const char* name) const { return frame.Rows()[static_cast<size_t>(frame.RowOf(name))]; }

    UiTestSandbox sandbox;
    TXf_App app;
    TTreeStream tree;
    // Declared last, so app and tree, which the frame uses, are built before it and destroyed
    // after it.
    TSYS_OptionFrame frame{app};
};

// The expected order puts first, whose order is xyz, ahead of all others and last, which has no
// order, at the end; hidden gets no row. lim's range 1,10 times its unit 100 shows as ( 100 ~ 1000
// ), hint keeps its hex text, and spaced's single value 5 is shown as is and sets the editor's
// maximum length to 5.
TEST_F(SysFrame, RowsAreListedByOrderWithTheirRangeHints)
{
    frame.OpenCategory("rules");
    std::vector<std::string> names;
    for (const TVtOptNodeData& row : frame.Rows())
        names.push_back(row.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "check", "lim", "spaced", "hint", "reload", "other", "last"}));
    EXPECT_EQ(Row("lim").Caption, "  ( 100 ~ 1000 )");
    EXPECT_EQ(Row("hint").Caption, "  ( 0x10 ~ 0x20 )");
    EXPECT_EQ(Row("spaced").Caption, "5");
    EXPECT_EQ(frame.edValue->maxLength(), 5);
}

// A value must match a list piece exactly. With check 3, lim's [1,3] enables but spaced's [1, 3]
// does not, its piece being " 3" with a leading space; check 1 enables both and check 2 neither.
TEST_F(SysFrame, ListConditionsEnableByExactPieces)
{
    const struct {
        int Check;
        bool Lim;
        bool Spaced;
    } cases[] = {{1, true, true}, {2, false, false}, {3, true, false}};
    for (const auto& c : cases) {
        // The category is reopened after each change so the rows, and their Enabled flags, are
        // rebuilt from the new value.
        tree.SetInt("rules/check", c.Check);
        frame.OpenCategory("rules");
        EXPECT_EQ(Row("lim").Enabled, c.Lim) << c.Check;
        EXPECT_EQ(Row("spaced").Enabled, c.Spaced) << c.Check;
    }
}

// Two repaints after one rebuild must record the missing-value report once, and the row whose
// condition cannot be judged stays enabled. In the direct calls every condition also counts as
// enabled. Without "in" there is no report. A list without brackets, a name without a category and
// an unknown category each record their own error, in call order.
TEST_F(SysFrame, AConditionOnAMissingValueIsReportedOncePerRebuild)
{
    frame.OpenCategory("rules");
    frame.PropVT->viewport()->grab();
    frame.PropVT->viewport()->grab();
    const QString missing = "error:  [X] TSYS_OptionFrame::IsOptionEnabled(972)\n option not ready :absent";
    EXPECT_EQ(Recorder().Calls, QStringList({missing}));
    EXPECT_TRUE(Row("last").Enabled);
    Recorder().Calls.clear();
    EXPECT_TRUE(frame.IsOptionEnabled("rules.check [1]")) << "no list test";
    EXPECT_TRUE(frame.IsOptionEnabled("rules.check in 1"));
    EXPECT_TRUE(frame.IsOptionEnabled("check in [1]"));
    EXPECT_TRUE(frame.IsOptionEnabled("nothing.check in [1]"));
    EXPECT_EQ(Recorder().Calls, QStringList({"error: invalid condition statement : rules.check in 1",
                                             "error: invalid name of ref-option :check", "error: category not ready :nothing"}));
}

// A select that names an event calls OnOptionChanged, whose hook reads the event from ChangedRow;
// a select without one stores its value silently. Values are stored as the item's number: index 2
// of 1:one|2:two|3:three stores "3".
TEST_F(SysFrame, ASelectWithAnEventTellsTheHostAndRunsNothing)
{
    frame.OpenCategory("rules");
    std::string told;
    frame.OnOptionChanged = [&](QObject*) { told = frame.ChangedRow()->Event; };
    frame.StartEdit(frame.RowOf("reload"));
    frame.cbValue->setCurrentIndex(1);
    emit frame.cbValue->activated(1);
    EXPECT_EQ(told, "LoadAppProgram");
    EXPECT_EQ(tree.GetString("rules/reload"), "1");
    told.clear();
    frame.StartEdit(frame.RowOf("check"));
    // The stored value follows the index passed to activated: no setCurrentIndex comes first here,
    // yet 3 is stored.
    emit frame.cbValue->activated(2);
    EXPECT_EQ(told, "") << "no event, no notice";
    EXPECT_EQ(tree.GetString("rules/check"), "3");
}

// Reads a whole file into a string; if the file cannot be opened nothing is copied and the result
// is empty.
std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class SysDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The description must be in place before FormCreate, which loads it from this file.
        sandbox.WriteExm("Sys/xml/system.options.exm", Rules);
        dialog.FormCreate();
    }

    // Returns a row's display text. When the name has no row it records a test failure listing all
    // recorded UI calls and returns an empty string, so no bad index is used.
    std::string Shown(const char* name) const
    {
        const TSYS_OptionFrame& frame = *dialog.Frame;
        const int row = frame.RowOf(name);
        EXPECT_GE(row, 0) << name << " " << Recorder().Calls.join("|").toStdString();
        return row < 0 ? std::string() : frame.Rows()[static_cast<size_t>(row)].DisplayText;
    }

    UiTestSandbox sandbox;
    TXf_App app;
    TSysOptionForm dialog{app};
};

// Profile entries under system.rules. are laid over the defaults when the dialog shows. lim 7
// displays as 700 through its unit 100. reload 255, the saved form of zero in the next test,
// displays as No. check has no entry and keeps its default, one. The report for the absent value
// appears once.
TEST_F(SysDialog, ProfileValuesAreLaidOverTheDefaults)
{
    CfgProfile["system.rules.reload"].Number = 255;
    CfgProfile["system.rules.lim"].Number = 7;
    dialog.show();
    EXPECT_EQ(Shown("reload"), "No");
    EXPECT_EQ(Shown("lim"), "700");
    EXPECT_EQ(Shown("check"), "one");
    EXPECT_EQ(Recorder().Calls.filter("option not ready :absent").size(), 1);
}

// Choosing No, value 0, for reload is saved as 255, and check is saved with its default 1. Other's
// event Elsewhere is reported as not ready. Showing the dialog again reads 255 back as No and
// other as Yes.
TEST_F(SysDialog, OkWritesZeroAs255AndTheNextShowReadsItBack)
{
    dialog.show();
    TSYS_OptionFrame& frame = *dialog.Frame;
    frame.StartEdit(frame.RowOf("reload"));
    emit frame.cbValue->activated(0);
    frame.StartEdit(frame.RowOf("other"));
    frame.cbValue->setCurrentIndex(1);
    Recorder().Calls.clear();
    emit frame.cbValue->activated(1);
    EXPECT_EQ(Recorder().Calls, QStringList({"error: After_OptionChanged(Elsewhere) not ready !"}));
    // OK hides the dialog and writes the profile to config.pro in the sandbox.
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    const std::string saved = FileText(sandbox.Path("config.pro"));
    EXPECT_NE(saved.find("system.rules.reload=255"), std::string::npos) << saved;
    EXPECT_NE(saved.find("system.rules.other=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("system.rules.check=1"), std::string::npos) << saved;
    dialog.show();
    EXPECT_EQ(Shown("reload"), "No");
    EXPECT_EQ(Shown("other"), "Yes");
}

// A committed edit shows at once, but reject() discards it: the next show rebuilds lim from the
// stored 2, displayed as 200, and OK then saves 2, not the 9 that 900 would have been.
TEST_F(SysDialog, CancelledEditsNeverComeBack)
{
    dialog.show();
    TSYS_OptionFrame& frame = *dialog.Frame;
    frame.StartEdit(frame.RowOf("lim"));
    frame.edValue->setText("900");
    frame.CommitEditor();
    EXPECT_EQ(Shown("lim"), "900");
    dialog.reject();
    dialog.show();
    EXPECT_EQ(Shown("lim"), "200");
    dialog.OkButton()->click();
    EXPECT_NE(FileText(sandbox.Path("config.pro")).find("system.rules.lim=2"), std::string::npos);
}

// With no description file in the sandbox, the first recorded call is the load failure and the
// frame has no rows.
TEST(SysDialogWithoutDescription, ReportsItAndShowsNoOptions)
{
    UiTestSandbox sandbox;
    TXf_App app;
    TSysOptionForm dialog(app);
    dialog.FormCreate();
    dialog.show();
    EXPECT_EQ(Recorder().Calls.value(0), "error: [X] System Error ! fail to load system.options.exm");
    EXPECT_TRUE(dialog.Frame->Rows().empty());
}

// The sample description copied into the sandbox must give exactly three rows and load without any
// recorded call.
TEST(SysDialogSample, ShowsTheSampleRules)
{
    UiTestSandbox sandbox;
    sandbox.Write("Sys/xml/system.options.exm", FileText(SampleSystemOptionsPath()));
    TXf_App app;
    TSysOptionForm dialog(app);
    dialog.FormCreate();
    dialog.show();
    EXPECT_EQ(dialog.Frame->Rows().size(), 3u) << "the three rules of the build's checks";
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

} // namespace
