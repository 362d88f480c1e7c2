/*
 * Tests the project's sentence table: the build checks, the reports, the padding, the address
 * layout, and loading and saving through tree nodes. Each test builds a SentenceProject from the
 * fixture, which records every message the table reports in p.messages and its colour in
 * p.colours. Most tests fill the project's current trigger through p.Sentence or p.Trigger() and
 * then read back the return value of one check together with the recorded messages. Dynamic flags
 * given through AllowFlags turn off selected build errors. Projects with several triggers come
 * only from LoadFromTree.
 */
#include "tests/project/SentenceFixture.h"

#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "core/Treestream.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using twtest::SentenceProject;

// Collects GetStepsText of every group of one trigger in index order, so that one comparison
// covers a whole trigger; a trigger with no groups gives an empty vector.
std::vector<std::string> StepsTexts(const TTwTrigger& trigger)
{
    std::vector<std::string> texts;
    for (int i = 0; i < trigger.Count(); ++i)
        texts.push_back(trigger.GetGroup(i)->GetStepsText());
    return texts;
}

// Installs a new flag reader that holds its own copy of the set. The first test depends on a
// second call replacing the earlier set: after the second call, allow_no_step no longer applies.
void AllowFlags(TTwTriggerTable& table, std::set<std::string> flags)
{
    // The string_view is turned into a std::string because a std::set<std::string> with the
    // default comparator has no contains overload that takes a string_view.
    table.SetDynamicFlagReader([flags](std::string_view name) { return flags.contains(std::string(name)); });
}

TEST(Twtriggertable, NewProjectHasNoSentence)
{
    // Each of the three chip models starts with one trigger that has no groups.
    for (const char* model : {"N2KW8Re", "N6V73KT", "N6W40WN"}) {
        SentenceProject p(model);
        TTwTriggerTable& table = p.project.TriggerTable();
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.GetTrigger(0)->Count(), 0);
        // The result counts the errors that were reported; here there is one, the missing
        // sentence.
        EXPECT_EQ(table.CheckForBuild(), 1) << model;
        EXPECT_EQ(p.messages, std::vector<std::string>{"no sentence found !"});
        // Every message is recorded along with a colour value, and LastMessage keeps the most
        // recent text.
        EXPECT_EQ(p.colours, std::vector<std::uint32_t>{255});
        EXPECT_EQ(table.LastMessage(), "no sentence found !");

        // With both flags set, the empty project passes and no message is added.
        AllowFlags(table, {"allow_no_group", "allow_no_step"});
        EXPECT_EQ(table.CheckForBuild(), 0) << model;
        // Setting only allow_no_group still hides "no sentence found", but the no-step error comes
        // back. The messages are cleared first so that only this check's output is compared.
        AllowFlags(table, {"allow_no_group"});
        p.messages.clear();
        EXPECT_EQ(table.CheckForBuild(), 1);
        EXPECT_EQ(p.messages, std::vector<std::string>{"cannot find any step in project !"});
    }
}

// An empty message marks a count that must pass, which means a result of 0 and no message.
TEST(Twtriggertable, SentenceCountLimitsPerFamily)
{
    struct Case {
        const char* model;
        int sentences;
        const char* message;
    };
    // One project per family: emptying a list of many sentences is slow.
    const Case cases[] = {
        {"N2KW8Re", 256, ""},
        {"N2KW8Re", 257, "too many sentences ( max is 256 sentences ) !"},
        {"N6C8LJV", 65534, ""},
        {"N6C8LJV", 65535, "too many sentences ( max is 65534 sentences ) !"},
    };
    // A project is rebuilt only when the model changes, so the pair of N2KW8Re counts shares one
    // project and so does the pair of N6C8LJV counts.
    std::unique_ptr<SentenceProject> p;
    for (const Case& c : cases) {
        if (!p || p->project.GetBodyName() != c.model)
            p = std::make_unique<SentenceProject>(c.model);
        p->messages.clear();
        // The limit depends on the family: 256 sentences for N2KW8Re and 65534 for N6C8LJV. One
        // sentence over the limit gives the message and a result of 1.
        p->Trigger().SetCount(c.sentences);
        const std::string message = c.message;
        EXPECT_EQ(p->project.TriggerTable().Check_GroupCount(), message.empty() ? 0 : 1) << c.sentences;
        EXPECT_EQ(p->messages, message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
    }
}

TEST(Twtriggertable, CountCheckNeedsAChipAndATrigger)
{
    SentenceProject p;
    // With no trigger, the count check reports a system error. The empty-sentence check and the
    // any-step check find nothing to walk and return 0.
    p.project.TriggerTable().SetCount(0);
    EXPECT_EQ(p.project.TriggerTable().Check_GroupCount(), 1);
    EXPECT_EQ(p.messages, std::vector<std::string>{"System Error : no TG !"});
    EXPECT_EQ(p.project.TriggerTable().CheckEmptySentences(), 0);
    EXPECT_EQ(p.project.TriggerTable().CheckAnyStep(), 0);

    // Once ResetProject has run, the count check throws with its "not ready" text instead of
    // reporting a message. ExceptionText captures that text.
    p.project.ResetProject();
    EXPECT_EQ(twtest::ExceptionText([&] { p.project.TriggerTable().Check_GroupCount(); }), "TTwTriggerTable::Check_GroupCount() not ready !");
}

TEST(Twtriggertable, EmptySentencesAndNoStepAtAll)
{
    SentenceProject p;
    p.Trigger().SetCount(2);
    // Two empty sentences give two "is empty" errors, one "no step" error and two missing-<end>
    // errors, so the result is 5, in that order.
    EXPECT_EQ(p.project.TriggerTable().CheckForBuild(), 5);
    EXPECT_EQ(p.messages, (std::vector<std::string>{"Sentence(0) is empty !", "Sentence(1) is empty !",
                                                    "cannot find any step in project !", "command <end> not found in Sentence(0)",
                                                    "command <end> not found in Sentence(1)"}));
    p.messages.clear();
    // allow_no_step removes only the project-wide "no step" error, so 5 becomes 4.
    AllowFlags(p.project.TriggerTable(), {"allow_no_step"});
    EXPECT_EQ(p.project.TriggerTable().CheckForBuild(), 4) << "empty sentences are reported in any case";
}

TEST(Twtriggertable, ButtonsProjectIsPaddedToSevenSentencesWhenItHasNoError)
{
    // The same three sentences are built twice; in the second run, the second sentence yields one
    // error.
    for (const bool withError : {false, true}) {
        SentenceProject p;
        p.project.SetSolution("buttons");
        p.Sentence("<mute:1>");
        p.Sentence(withError ? "<beep>" : "<mute:2>");
        p.Sentence("");
        EXPECT_EQ(p.project.TriggerTable().CheckForBuild(), withError ? 1 : 0);
        // Every sentence shows an appended <end>. A passing "buttons" project is padded with
        // "<end> " sentences up to seven, while a failing one keeps its three sentences.
        const std::vector<std::string> valid = {"<mute:1> <end> ", "<mute:2> <end> ", "<end> ", "<end> ", "<end> ", "<end> ", "<end> "};
        const std::vector<std::string> kept = {"<mute:1> <end> ", "<beep> <end> ", "<end> "};
        EXPECT_EQ(StepsTexts(p.Trigger()), withError ? kept : valid);
        // The padding does not mark the project as modified.
        EXPECT_FALSE(p.project.Modified());
    }
    SentenceProject other;
    // "Buttons" with a capital letter does not match, so the single sentence is not padded.
    other.project.SetSolution("Buttons");
    other.Sentence("");
    EXPECT_EQ(other.project.TriggerTable().CheckForBuild(), 0);
    EXPECT_EQ(other.Trigger().Count(), 1) << "the program name is compared exactly";
}

TEST(Twtriggertable, SizesAndAddresses)
{
    SentenceProject p;
    p.Sentence("<mute:1><mute:2>");
    p.Sentence("<mute:1><mute:2>");
    // The expected size is written as 4 * 2 + 2 * 12, which is 32, for two sentences of two mutes
    // each.
    EXPECT_EQ(p.Trigger().GetRomSize(), 4 * 2 + 2 * 12);

    SentenceProject q;
    q.Sentence("<mute:1>");
    q.Sentence("<mute:1><mute:2>");
    TLogFile layout;
    // AssignAddresses returns the first address after the last group. Group 0, which holds one
    // mute, spans 0x100 to 0x108, that is 8. Group 1, which holds two mutes, spans 0x108 to 0x114,
    // that is 12.
    EXPECT_EQ(q.project.TriggerTable().AssignAddresses(0x100, layout), 0x114);
    EXPECT_EQ(q.Trigger().GetGroup(0)->Address, 0x100);
    EXPECT_EQ(q.Trigger().GetGroup(1)->Address, 0x108);
    // A plain layout writes nothing to the log.
    EXPECT_EQ(layout.Count(), 0);
    q.project.TriggerTable().SetCount(0);
    // With no trigger, the result is 0 rather than the start address.
    EXPECT_EQ(q.project.TriggerTable().AssignAddresses(0x100, layout), 0);
}

TEST(Twtriggertable, CustomStepsAreReparsedAndTheirUseCountedPerBuild)
{
    SentenceProject p;
    p.Sentence("<chime><chime>");
    // <chime> parses as unknown until the profile defines it.
    EXPECT_EQ(p.Trigger().GetGroup(0)->GetStep(0)->CmdType(), TTwStep::CmdUnknown);
    TCstStepProfile& profile = p.project.CstStepProfile();
    profile.ParseLine({"chime { typical, 0x01A5, 0, na, na, na }"});
    // Steps that already exist keep their parsed type until ReparseSteps runs again after the
    // profile changes.
    p.project.TriggerTable().ReparseSteps();
    EXPECT_EQ(p.Trigger().GetGroup(0)->GetStep(1)->CmdType(), TTwStep::CmdCustom);
    // UsedCount is still 2 after the second build, so each build counts the uses again instead of
    // adding to the old count.
    for (int build = 0; build < 2; ++build) {
        EXPECT_EQ(p.project.TriggerTable().CheckForBuild(), 0);
        EXPECT_EQ(profile.FindStep("chime")->UsedCount, 2);
    }
}

TEST(Twtriggertable, ReportsListTheFirstTrigger)
{
    SentenceProject p;
    p.Sentence("<mute:1>");
    p.Sentence("");
    TLogFile log;
    // Each sentence gives a header line followed by its steps text, indented beneath it.
    p.project.TriggerTable().GetSentenceList(log);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{" Sentence(0):", "             <mute:1> <end> ", " Sentence(1):", "             <end> "}));

    THtmlFile html;
    // There is one row per sentence, with the step index and the command without brackets, and a
    // "ss" spacer row between sentences. The empty sentence shows its lone end step.
    p.project.TriggerTable().SaveHtml(html);
    EXPECT_EQ(html.Lines(), (std::vector<std::string>{
                                "<table class=\"grp_tab\" >",
                                "<tr class=\"grp_title\"><td colspan=\"3\">Sentence Table</td></tr>",
                                "<tr  class=\"grp_h\"><td class=\"  .\">  Sentence </td><td class=\" .\">  Step Index </td>"
                                "<td class=\" .\">  Step Command </td></tr>",
                                "<tr><td class=\"grp_c1\"> Sentence&nbsp;(0)</td><td class=\"grp_c2\"> 1 </td><td class=\" grp_c3\"> mute:1</td></tr>",
                                "<tr class=\"ss\"><td></td><td></td><td></td></tr>",
                                "<tr><td class=\"grp_c1\"> Sentence&nbsp;(1)</td><td class=\"grp_c2\"> 1 </td><td class=\" grp_c3\"> end</td></tr>",
                                "</table>",
                                "<p> </p>"}));
}

// Several triggers come only from files; counts, checks and the image take the last one,
// addresses, reports and padding the first.
TEST(Twtriggertable, FileWithTwoTriggersKeepsTheSplit)
{
    SentenceProject p;
    p.project.SetSolution("buttons");
    TTreeStream body("N6V73KT");
    TTreeStream& table = body.AddChild("TG_TABLE");
    // TG1 holds one sentence whose only step is mute:1. TG2 holds an empty Group1 and a Group2
    // whose only step is end.
    table.AddChild("TG1").AddChild("Group1").AddChild("Step1").SetStrings("CmdTokens", {"mute", ":", "1"});
    TTreeStream& second = table.AddChild("TG2");
    second.AddChild("Group1");
    second.AddChild("Group2").AddChild("Step1").SetStrings("CmdTokens", {"end"});
    ASSERT_TRUE(p.project.TriggerTable().LoadFromTree(body));
    ASSERT_EQ(p.project.TriggerTable().Count(), 2);

    // Three errors are reported, as listed below, so the result is 3.
    EXPECT_EQ(p.project.TriggerTable().CheckForBuild(), 3);
    EXPECT_EQ(p.messages, (std::vector<std::string>{"Sentence(0) is empty !", "command <end> not found in Sentence(0)",
                                                    "command <end> not found in Sentence(0)"}))
        << "the empty sentence is the second trigger's; the syntax check runs over both";
    // Because the check failed, the first trigger is not padded, and its sentence keeps the single
    // step it was loaded with, with no <end> appended.
    EXPECT_EQ(StepsTexts(*p.project.TriggerTable().GetTrigger(0)), std::vector<std::string>{"<mute:1> "});
}

TEST(Twtriggertable, VoiceReplacementTakesTheFirstTrigger)
{
    SentenceProject p;
    // The voices are a, A and ab.
    p.Sentence("<play:a><play:A><play:ab>");
    TTwTriggerTable& table = p.project.TriggerTable();
    table.SetCount(2);
    table.GetTrigger(1)->AddGroup()->SetText("<play:a>");
    // Two steps are replaced, a and A, so the match ignores case but must cover the whole name: ab
    // is left as it is. The voice in the second trigger stays a.
    EXPECT_EQ(table.ReplaceVoice("a", "b"), 2);
    EXPECT_EQ(StepsTexts(p.Trigger()), std::vector<std::string>{"<play:b> <play:b> <play:ab> <end> "});
    EXPECT_EQ(StepsTexts(*table.GetTrigger(1)), std::vector<std::string>{"<play:a> <end> "});
}

TEST(Twtriggertable, MissingTableNodeIsReported)
{
    SentenceProject p;
    p.Sentence("<mute:1>");
    TTreeStream body("N6V73KT");
    // When the TG_TABLE node is missing, the load fails, LastMessage names the node, and the
    // triggers that were there before are kept.
    EXPECT_FALSE(p.project.TriggerTable().LoadFromTree(body));
    EXPECT_EQ(p.project.TriggerTable().LastMessage(), " node(\"TG_TABLE\") not found !");
    EXPECT_EQ(p.Trigger().Count(), 1) << "the table keeps its triggers";

    // The node is also found as "tg_table", so the lookup ignores case, and an empty node loads
    // zero triggers.
    body.AddChild("tg_table");
    EXPECT_TRUE(p.project.TriggerTable().LoadFromTree(body));
    EXPECT_EQ(p.project.TriggerTable().Count(), 0);
}

TEST(Twtriggertable, ProjectAndSentencesRoundTripThroughAFile)
{
    twtest::TempDir folder;
    // The texts cover spaces and colons inside voice names, an uppercase END, slash and backslash
    // paths, non-ASCII bytes, a step made only of colons, and an empty sentence.
    const std::vector<std::string> texts = {
        "<play:my voice.wav><mute:0.5><END>",
        "<loop.begin><play : a:b:c.wav><play:a:b:c.wav><loop.end><end>",
        "<play:x/y\\z.wav><chime><tone:1><Beep : 1 : 2><end>",
        "<::><play:\xe8\xaa\x9e.wav><end>",
        "",
    };
    std::vector<std::string> before;
    {
        SentenceProject p;
        // The profile is parsed before the sentences are added, so <chime> parses as a custom step
        // when it is first added.
        p.project.CstStepProfile().ParseLine({"chime { typical, 0x01A5, 0, na, na, na }"});
        p.project.SetSolution("my buttons");
        p.project.SetDensity(4);
        p.project.PullHigh = 0x12;
        p.project.DacOut = true;
        p.project.FilterQualityEnhanced = true;
        p.project.SetTgMode(7, 5);
        p.project.OptionTree().SetInt("N6V73KT/Buttons/function/PrimaryDecoder", 3);
        for (const std::string& text : texts)
            p.Sentence(text);
        before = StepsTexts(p.Trigger());
        // The project settings and the table are written into the same body node, which is then
        // saved as one file.
        TTreeStream root("Drovel Project File");
        TTreeStream& body = root.FindOrCreate("TwPrjFmt.V2/N6V73KT");
        EXPECT_TRUE(p.project.SaveToTree(body));
        EXPECT_TRUE(p.project.TriggerTable().SaveToTree(body));
        ASSERT_TRUE(root.SaveToFile((folder / "p.twp").string()));
    }
    // The target project is made for another model; loading the body switches it to N6V73KT.
    SentenceProject q("N2KW8Re");
    q.project.CstStepProfile().ParseLine({"chime { typical, 0x01A5, 0, na, na, na }"});
    TTreeStream root;
    ASSERT_TRUE(root.LoadFromFile((folder / "p.twp").string()));
    const TTreeStream& body = *root.Find("TwPrjFmt.V2/N6V73KT");
    ASSERT_TRUE(q.project.LoadFromTree(body));
    ASSERT_TRUE(q.project.TriggerTable().LoadFromTree(body));
    EXPECT_EQ(StepsTexts(q.Trigger()), before);
    // This step is "<play : a:b:c.wav>": the spaces around the first separator are dropped, and
    // the later colons stay in the voice name.
    EXPECT_EQ(q.Trigger().GetGroup(1)->GetStep(1)->GetVoiceName(), "a:b:c.wav");
    EXPECT_EQ(q.project.GetBodyName(), "N6V73KT");
    // The solution reads back as "buttons", although "my buttons" was set before saving.
    EXPECT_EQ(q.project.Solution(), "buttons");
    EXPECT_EQ(q.project.Density(), 4);
    EXPECT_EQ(q.project.PullHigh, 0x12);
    EXPECT_TRUE(q.project.DacOut);
    EXPECT_TRUE(q.project.FilterQualityEnhanced);
    EXPECT_EQ(q.project.GetTgMode(7), 5);
    EXPECT_EQ(q.project.OptionTree().GetInt("N6V73KT/Buttons/function/PrimaryDecoder", -1), 3);
}

} // namespace
