/*
 * Tests the parameter frame's load-defaults button and the memo frame's text and page display. The
 * parameter tests load a two-option description whose second default is substituted text, point
 * the frame at an option tree, and script the recording services' answers so that each click's
 * question and resulting message can be checked.
 */
#include "tests/ui/OptionPagesFixture.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/HelpBrowser.h"
#include "ui/N6_MemoFrame.h"
#include "ui/N6_ParamFrame.h"

#include "appmodel/Xf_app.h"
#include "core/Treestream.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const std::string Program = R"(<T><category><name>c</name>
<option><name>a</name><type>int</type><default>5</default><store>0x10,0xFF,0</store></option>
<option><name>b</name><type>int</type><default>%s</default><store>0x11,0xFF,0</store></option></category></T>)";

// Puts the text in place of the single %s marker, so "7" gives option b a default of 7 and "zz"
// gives it a default that is no number.
std::string ProgramWithDefault(const std::string& text)
{
    std::string xml = Program;
    return xml.replace(xml.find("%s"), 2, text);
}

// Flattens the whole tree to one string, so two states of the tree compare with a single
// EXPECT_EQ.
std::string Exported(const TTreeStream& tree)
{
    TTreeStream::Strings lines;
    tree.ExportText(lines, true);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(ParamFrame, OnlyYesWritesTheDefaults)
{
    UiTestSandbox sandbox;
    TXf_App app;
    LoadDescription(sandbox, app, "T", ProgramWithDefault("7"));
    TTreeStream tree;
    tree.SetInt("c/a", 9);
    const std::string before = Exported(tree);
    TN6_ParamFrame frame(app);
    frame.SetName("Parameters . 2");
    frame.OptionTree = &tree;
    // The first two clicks are answered No and Cancel and must leave the tree as it was; only the
    // third, answered Yes, writes a=5 over the 9 and b=7.
    Recorder().Answers = {TAnswer::No, TAnswer::Cancel, TAnswer::Yes};
    frame.btnLoadDefault->click();
    frame.btnLoadDefault->click();
    EXPECT_EQ(Exported(tree), before);
    frame.btnLoadDefault->click();
    EXPECT_EQ(tree.GetInt("c/a", -1), 5);
    EXPECT_EQ(tree.GetInt("c/b", -1), 7);
    EXPECT_EQ(Recorder().Calls.last(), "info: default settings are loaded !");
    // Each of the three clicks asks once, whatever the answer.
    EXPECT_EQ(Recorder().Calls.filter("ask: load default options ?").size(), 3);
    EXPECT_EQ(frame.PageName(), "Parameters . 2");
}

TEST(ParamFrame, ADefaultThatIsNoNumberIsReported)
{
    UiTestSandbox sandbox;
    TXf_App app;
    LoadDescription(sandbox, app, "T", ProgramWithDefault("zz"));
    TTreeStream tree;
    TN6_ParamFrame frame(app);
    frame.OptionTree = &tree;
    Recorder().Answers = {TAnswer::Yes};
    // Calls the slot directly; with b's default "zz", b ends as 0 and the error text ends with the
    // offending value.
    frame.btnLoadDefaultClick();
    EXPECT_EQ(tree.GetInt("c/b", -1), 0);
    ASSERT_FALSE(Recorder().Calls.isEmpty());
    const QString shown = Recorder().Calls.last();
    EXPECT_TRUE(shown.startsWith("error: System Error !\n\n")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(" : zz\n")) << shown.toStdString();
    // A second run must show only its own lines, so the text of the first run does not carry over
    // into the new message.
    Recorder().Answers = {TAnswer::Yes};
    frame.btnLoadDefaultClick();
    EXPECT_EQ(Recorder().Calls.last().count(" : zz\n"), 1) << "only the lines of this run";
}

TEST(MemoFrame, ShowsTextRichTextAndWebPages)
{
    UiTestSandbox sandbox;
    sandbox.Write("Sys/app/help/p.rtf", R"({\rtf1\ansi {\b Bold} and \u20320? plain\par})");
    sandbox.Write("Sys/app/help/p.htm", "<html><body><p>Hello <b>page</b></p></body></html>");
    TN6_MemoFrame frame;
    EXPECT_EQ(frame.Memo->toPlainText(), "Memo");
    frame.ShowText("line 1\nline 2");
    EXPECT_EQ(frame.Memo->toPlainText(), "line 1\nline 2");
    frame.ShowPage(sandbox.Path("Sys/app/help/p.rtf"));
    EXPECT_TRUE(frame.Memo->toPlainText().startsWith(QString::fromUtf8("Bold and \u4f60 plain")));
    frame.ShowPage(sandbox.Path("Sys/app/help/p.htm"));
    EXPECT_EQ(frame.Memo->toPlainText(), "Hello page");
    // A missing page is not an error dialog; the memo reports it through PageMissing.
    frame.ShowPage(sandbox.Path("Sys/app/help/none.htm"));
    EXPECT_TRUE(frame.Memo->PageMissing());
    frame.HideMemo();
    EXPECT_TRUE(frame.Memo->isHidden());
}

} // namespace
