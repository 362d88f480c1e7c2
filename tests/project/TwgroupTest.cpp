/*
 * Tests TTwGroup, which cuts a sentence's text into steps from angle-bracketed commands and
 * appends a closing end step. CheckSyntax_Loop reports loop and end structure problems through the
 * trigger table's callback. AddTextLines and AddHtmlRows render the steps as wrapped text and as
 * HTML table rows.
 */
#include "tests/project/SentenceFixture.h"

#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "core/Utilities.h"

#include <gtest/gtest.h>

namespace {

using twtest::SentenceProject;
using Steps = std::vector<std::vector<std::string>>;

Steps TokensOf(const TTwGroup& group)
{
    Steps steps;
    for (int i = 0; i < group.Count(); ++i)
        steps.push_back(group.GetStep(i)->CmdTokens());
    return steps;
}

std::string Repeat(const std::string& text, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

TEST(Twgroup, ParserCutsCommandsIntoTokens)
{
    struct Case {
        std::vector<std::string> lines;
        Steps steps;
    };
    const std::vector<std::string> end = {"end"};
    // Text outside brackets is ignored, and lines are joined with nothing between them. Empty
    // brackets and an unclosed command give no step. Whitespace around tokens is trimmed, tabs
    // inside a token become spaces and control characters vanish. An inner '<' stays in its token,
    // and an empty argument after ':' is dropped.
    const Case cases[] = {
        {{""}, {end}},
        {{"only a comment"}, {end}},
        {{"<play:a.wav><end>"}, {{"play", ":", "a.wav"}, end}},
        {{"<play:a.wav>"}, {{"play", ":", "a.wav"}, end}},
        {{"<play:>"}, {{"play", ":"}, end}},
        {{"<>"}, {end}},
        {{"< \t >"}, {end}},
        {{"x <pla", "y:a.wav> y"}, {{"play", ":", "a.wav"}, end}},
        {{"<play:my\tvoice>"}, {{"play", ":", "my voice"}, end}},
        {{"<\tplay : a >"}, {{"play", ":", "a"}, end}},
        {{"<play:a.wav"}, {end}},
        {{"<mute:1><play:a"}, {{"mute", ":", "1"}, end}},
        {{"<a<b:c>"}, {{"a<b", ":", "c"}, end}},
        {{"<<x>"}, {{"<x"}, end}},
        {{"<::>"}, {{":", ":"}, end}},
        {{"<end><play:a>"}, {end, {"play", ":", "a"}, end}},
        {{"<\x01play\x02:\x03" "a\x04>"}, {{"play", ":", "a"}, end}},
    };
    for (const Case& c : cases) {
        TTwGroup group;
        group.SetTextLines(c.lines);
        EXPECT_EQ(TokensOf(group), c.steps) << c.lines.front();
        // The lines given are kept as they were, not rebuilt from the steps.
        EXPECT_EQ(group.TextLines(), c.lines);
    }
}

TEST(Twgroup, StepsTextOfAnEmptySentenceIsTheEndStep)
{
    TTwGroup group;
    group.SetText("");
    // Each step's text is followed by one space, the end step included.
    EXPECT_EQ(group.GetStepsText(), "<end> ");
    group.SetText("<Play:a><mute:0.5>");
    EXPECT_EQ(group.GetStepsText(), "<Play:a> <mute:0.5> <end> ");
}

TEST(Twgroup, LoopAndEndStructureMessages)
{
    struct Case {
        std::string text;
        std::vector<std::string> messages;
    };
    const std::string begin = "<loop.begin>";
    // Up to 127 commands of any kind fit in a loop (100 + 50 + 27 = 127); with 128 plays, the loop
    // end sits at Step(129). A nested begin yields three messages, the last two both about
    // Step(4), the second loop end. Behind an end, only the first unreachable step is reported.
    const Case cases[] = {
        {"<play:a><end>", {}},
        {begin + Repeat("<play:a>", 127) + "<loop.end><end>", {}},
        {begin + Repeat("<mute:1>", 100) + Repeat("<beep>", 50) + Repeat("<play:a>", 27) + "<loop.end><end>", {}},
        {begin + Repeat("<play:a>", 128) + "<loop.end><end>",
         {"Loop( Sentence(0).Step(0) , Sentence(0).Step(129) ) contains too many commands "}},
        {"<loop.end><end>", {"Sentence(0).Step(0) closes an empty loop !", "Sentence(0).Step(0) <loop.begin> not found !"}},
        {"<play:a><loop.end><end>", {"Sentence(0).Step(1) <loop.begin> not found !"}},
        {"<loop.begin><loop.begin><play:a><loop.end><loop.end><end>",
         {"Sentence(0).Step(1) nested loop is not allowed !", "Sentence(0).Step(4) closes an empty loop !",
          "cannot reach Sentence(0).Step(4) behind <loop.end> command"}},
        {"<loop.begin><play:a><end>", {"Sentence(0).Step(0) missing <loop.end>"}},
        {"<loop.begin><play:a><loop.end><play:b><end>", {"cannot reach Sentence(0).Step(3) behind <loop.end> command"}},
        {"<end><play:a>", {"cannot reach Sentence(0).Step(1) behind <end> command"}},
        {"<end><end><end>", {"cannot reach Sentence(0).Step(1) behind <end> command"}},
    };
    for (const Case& c : cases) {
        SentenceProject p;
        TTwGroup& group = p.Sentence(c.text);
        EXPECT_EQ(group.CheckSyntax_Loop(p.project.TriggerTable().MsgCallback), static_cast<int>(c.messages.size()))
            << c.text.substr(0, 60);
        EXPECT_EQ(p.messages, c.messages) << c.text.substr(0, 60);
    }
}

TEST(Twgroup, SentenceWithoutEndStep)
{
    SentenceProject p;
    p.Sentence("");
    TTwGroup& group = p.Sentence("<play:a>");
    // Step 1 is the end step the parser appended; deleting it leaves Sentence(1), the group's
    // index in the trigger, without an end.
    group.Delete(1);
    EXPECT_EQ(group.CheckSyntax_Loop(p.project.TriggerTable().MsgCallback), 1);
    EXPECT_EQ(p.messages, std::vector<std::string>{"command <end> not found in Sentence(1)"});
}

TEST(Twgroup, TextReportWrapsBelowEightyCharacters)
{
    TTwGroup group;
    // Each step text is 18 characters, so four make 72 and a fifth would pass 80; nine steps
    // therefore wrap as four, four, and the last one with the end step.
    group.SetText(Repeat("<play:abcdefghij>", 9));
    TLogFile log;
    group.AddTextLines(log);
    const std::string four = Repeat("<play:abcdefghij> ", 4);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{four, four, "<play:abcdefghij> <end> "}));

    TTwGroup wide;
    wide.SetText("<play:" + std::string(68, 'w') + ">");
    TLogFile wideLog;
    wide.AddTextLines(wideLog);
    EXPECT_EQ(wideLog.Lines(), (std::vector<std::string>{"", "<play:" + std::string(68, 'w') + "> ", "<end> "}))
        << "a first step text of 76 characters flushes an empty line first";
}

TEST(Twgroup, HtmlRowsListTheStepsButTheClosingEnd)
{
    SentenceProject p;
    p.Sentence("<play:a>");
    TTwGroup& group = p.Sentence("<play:a#b|c&d<e><mute:1>");
    THtmlFile html;
    group.AddHtmlRows(html);
    // The label cell spans one row per shown step, here 2, and the step text is escaped for HTML.
    EXPECT_EQ(html.Lines(),
              (std::vector<std::string>{
                  "<tr><td class=\"grp_c1\" rowspan=\"2\"> Sentence&nbsp;(1)</td><td class=\"grp_c2\"> 1 </td>"
                  "<td class=\" grp_c3\"> play:a&num;b&vert;c&amp;d&lt;e</td></tr>",
                  "<tr><td class=\"grp_c2\"> 2 </td><td class=\" grp_c3\"> mute:1</td></tr>"}));

    THtmlFile single;
    TTwGroup endOnly;
    endOnly.SetText("");
    endOnly.AddHtmlRows(single);
    // A group holding only the end step writes one row, and a group never given text writes none.
    EXPECT_EQ(single.Count(), 1);
    TTwGroup none;
    none.AddHtmlRows(single);
    EXPECT_EQ(single.Count(), 1);
}

} // namespace
