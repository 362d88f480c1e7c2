/*
 * Tests TCstStepProfile on profile text. A line "name { type, id, count, min, max, fixed }"
 * becomes an item keyed by its normalized name, "$name = value" becomes a variable, and blank and
 * comment lines are skipped. Each problem is logged with its line number. ParseLine and
 * LoadFromFile return true only when no error was logged. Further tests cover lookup by key and
 * id, sorted step names, counting used steps and the text and HTML reports.
 */
#include "project/Cststepprofile.h"

#include "core/Md5.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The error log's lines, without the log's one-blank indent.
std::vector<std::string> Errors(const TCstStepProfile& profile)
{
    // Assumes every logged line starts with the indent; substr(1) only drops the first character.
    std::vector<std::string> lines;
    for (const std::string& line : profile.ErrorLog().Lines())
        lines.push_back(line.substr(1));
    return lines;
}

TEST(Cststepprofile, StepLinesAndTheirMessages)
{
    struct Case {
        const char* line;
        std::vector<std::string> errors;
    };
    // A line can collect several errors, checked in field order, and a line is stored only when it
    // has none. Ids in the file must end in A5. Typical steps need na bounds. A fixed-value option
    // step needs one argument and na bounds. $sectionindex and $sentenceindex count as bounds only
    // when min and max name the same one, in any case, and they are not valid fixed values.
    // Trailing ";" and "//" comments are allowed. Syntax errors quote the line with leading blanks
    // removed.
    const Case cases[] = {
        {"My Step { typical, 0x01A5, 0, na, na, na }", {}},
        {"T { option, 0x02A5, 1, na, na, 3 }", {}},
        {"T { option, 0x02A5, 0, na, na, 3 }",
         {"[E285] line(1) argument_count of fixed-value step should be 1 : 0", "[E310] line(1) fixed-value of step should be NA : 3"}},
        {"T { option, 0x02A5, 1, 1, na, 3 }", {"[E279] line(1) min of fixed-value step should be NA : 1"}},
        {"T { option, 0x02A5, 1, na, 7, 3 }", {"[E285] line(1) max of fixed-value step should be NA : 7"}},
        {"A { option, 0x03A5, 1, $sectionindex, 10, na }", {"[E339] line(1) step.min($sectionindex) != step.max(10) : "}},
        {"A { option, 0x03A5, 1, $sectionindex, $sectionindex, na }", {}},
        {"A { option, 0x03A5, 1, $SentenceIndex, $sentenceindex, na }", {}},
        {"A { option, 0x03A5, 1, 5, 4, na }", {"[E329] line(1) step.min(5) > step.max(4) : "}},
        {"A { option, 0x03A5, 1, na, 4, na }",
         {"[E318] line(1) min of step cannot be NA : na", "[E339] line(1) step.min(na) != step.max(4) : "}},
        {"A { option, 0x03A5, 1, 0, na, na }",
         {"[E323] line(1) max of step cannot be NA : na", "[E329] line(1) step.min(0) > step.max(-8388608) : ",
          "[E339] line(1) step.min(0) != step.max(na) : "}},
        {"A { typical, 0x03A5, 0, 1, 2, na }",
         {"[E299] line(1) min of step should be NA : 1", "[E305] line(1) max of step should be NA : 2"}},
        {"Play { typical, 0x01A5, 0, na, na, na }", {"[E142] line(1) cannot redefine system step : Play"}},
        {"Loop . End { typical, 0x01A5, 0, na, na, na }", {"[E142] line(1) cannot redefine system step : Loop . End"}},
        {"{ typical, 0x01A5, 0, na, na, na }", {"[E052] line(1) syntax error : { typical, 0x01A5, 0, na, na, na }"}},
        {" \t { typical, 0x01A5, 0, na, na, na }", {"[E052] line(1) syntax error : { typical, 0x01A5, 0, na, na, na }"}},
        {"x {  , 0x01A5, 0, na, na, na }",
         {"[E126] line(1) unknown step type : "}},
        {"x { typical, 0x01A5, 0, na, na }", {"[E052] line(1) syntax error : x { typical, 0x01A5, 0, na, na }"}},
        {"x } typical, 0x01A5, 0, na, na, na {", {"[E070] line(1) syntax error : x } typical, 0x01A5, 0, na, na, na {"}},
        {"x { typical, 0x01A5, 0, na, na, na } ; comment", {}},
        {"x { simple, 0x01A4, 2, na, na, na } // comment",
         {"[E126] line(1) unknown step type : simple", "[E155] line(1) step id should be 0x??A5 : 0x01A4",
          "[E174] line(1) argument count  > 1 : 2"}},
        {"x { typical, id, n, low, 0x10000, 0x10000 }",
         {"[E149] line(1) invalid step id : id", "[E155] line(1) step id should be 0x??A5 : id",
          "[E169] line(1) invalid count : n", "[E190] line(1) invalid min-value : low",
          "[E219] line(1) max-value > 0xffff : 0x10000", "[E219] line(1) fixed-value > 0xffff : 0x10000"}},
        {"x { typical, 99999999999, 0, 0x10000, bogus, $sectionindex }",
         {"[E149] line(1) invalid step id : 99999999999", "[E155] line(1) step id should be 0x??A5 : 99999999999",
          "[E195] line(1) min-value > 0xffff : 0x10000", "[E214] line(1) invalid max-value : bogus",
          "[E214] line(1) invalid fixed-value : $sectionindex"}},
    };
    for (const Case& c : cases) {
        TCstStepProfile profile;
        // Each case gets a fresh profile, so it holds one item on success and none on failure.
        EXPECT_EQ(profile.ParseLine({c.line}), c.errors.empty()) << c.line;
        EXPECT_EQ(Errors(profile), c.errors) << c.line;
        EXPECT_EQ(profile.Items().size(), c.errors.empty() ? 1u : 0u) << c.line;
    }
}

TEST(Cststepprofile, StoredItemKeepsItsTextsAndValues)
{
    TCstStepProfile profile;
    // Outer blanks and tabs are trimmed, while the key text keeps its inner blank and the type
    // text keeps its case. The type and na are read in any case. A step parsed from the file has
    // LibIndex -1.
    ASSERT_TRUE(profile.ParseLine({"  My Step\t{ Typical, 0x01A5, 0, NA, na, na }  "}));
    const TCstStepItem* item = profile.FindStep("mystep");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->KeyText, "My Step");
    EXPECT_EQ(item->TypeText, "Typical");
    EXPECT_EQ(item->StepId, 0x01A5);
    EXPECT_EQ(item->StepType, 0);
    EXPECT_EQ(item->Min, TCstStepItem::NA);
    EXPECT_EQ(item->LibIndex, -1);
    EXPECT_EQ(profile.FindStep("My Step"), nullptr) << "callers pass normalized keys";
}

TEST(Cststepprofile, KeysAndIdsAcrossLines)
{
    TCstStepProfile profile;
    EXPECT_FALSE(profile.ParseLine({
        "tone: 1 { option, 0x05A5, 1, na, na, 1 }",
        "tone: 2 { option, 0x05A5, 1, na, na, 2 }",
        "chime { typical, 0x05A5, 0, na, na, na }",
        "TONE:1 { option, 0x06A5, 1, na, na, 1 }",
        "",
        "   // only a comment",
        "{ typical, 0x07A5, 0, na, na, na }",
    }));
    EXPECT_EQ(Errors(profile), (std::vector<std::string>{"[E160] line(3) duplicated step id : 0x05A5",
                                                         "[E133] line(4) duplicated step key : TONE:1",
                                                         "[E052] line(7) syntax error : { typical, 0x07A5, 0, na, na, na }"}));
    // A shared id resolves to the first stored step, and the id of a rejected line is not stored.
    EXPECT_EQ(profile.GetStepNameById(0x05A5)->Key, "tone:1");
    EXPECT_EQ(profile.GetStepNameById(0x06A5), nullptr);
}

TEST(Cststepprofile, EmptyKeyAfterNormalizing)
{
    TCstStepProfile profile;
    // The control character is dropped by normalizing, so the name is empty and is reported like a
    // missing name.
    profile.ParseLine({"\x01 { typical, 0x01A5, 0, na, na, na }"});
    EXPECT_EQ(Errors(profile), (std::vector<std::string>{"[E052] line(1) syntax error : { typical, 0x01A5, 0, na, na, na }"}));
}

TEST(Cststepprofile, Variables)
{
    TCstStepProfile profile;
    // Variable names match in any case, so $GAIN redefines $gain and the first value is kept. A
    // name without "=", with two "=", or followed by a step body is E107. A value is trimmed and
    // loses its trailing ";" comment but keeps its inner blanks.
    EXPECT_FALSE(profile.ParseLine({"$gain = 1", "$GAIN = 2", "$x", "$y = 1 = 2", "$z { typical, 0x01A5, 0, na, na, na }",
                                    " $w =  spaced value  ; comment"}));
    EXPECT_EQ(Errors(profile), (std::vector<std::string>{"[E115] line(2) variable is redefined $GAIN",
                                                         "[E107] line(3) variable syntax error ",
                                                         "[E107] line(4) variable syntax error ",
                                                         "[E107] line(5) variable syntax error "}));
    EXPECT_EQ(profile.Variables(), (std::map<std::string, std::string>{{"$gain", "1"}, {"$w", "spaced value"}}));
}

TEST(Cststepprofile, NamesInByteOrderOfTheirKeys)
{
    TCstStepProfile profile;
    ASSERT_TRUE(profile.ParseLine({
        "beta { typical, 0x01A5, 0, na, na, na }",
        "Alpha { option, 0x02A5, 1, 0, 9, na }",
        "_under { typical, 0x03A5, 0, na, na, na }",
        "tone: 1 { option, 0x04A5, 1, na, na, 1 }",
        "Zed { option, 0x05A5, 1, $sentenceindex, $sentenceindex, na }",
    }));
    std::vector<std::string> names;
    // Names follow the byte order of the normalized keys, so "_under" (0x5F) comes before "alpha"
    // (0x61). Steps with a variable argument show ": n", and fixed-value steps show their value.
    EXPECT_EQ(profile.GetStepNames(names), 5);
    EXPECT_EQ(names, (std::vector<std::string>{"_under", "Alpha: n", "beta", "tone: 1", "Zed: n"}));
    EXPECT_EQ(TCstStepProfile::NormalizeKey(" A b\tC "), "abc");
}

// Without the profile's and the library's files their digests are empty: the rows keep their cells.
TEST(Cststepprofile, HtmlOfUsedStepsWithoutFiles)
{
    // No file is loaded, so both digests are empty; the rows are still written with empty cells.
    TCstStepProfile profile;
    ASSERT_TRUE(profile.ParseLine({"a { typical, 0x01A5, 0, na, na, na }", "b { typical, 0x02A5, 0, na, na, na }"}));
    profile.FindStep("a")->UsedCount = 1;
    profile.FindStep("b")->UsedCount = 1;
    profile.FindStep("b")->LibIndex = 0;
    ASSERT_TRUE(profile.CountUsed());
    THtmlFile html;
    ASSERT_NO_THROW(profile.SaveHtml(html));
    const std::vector<std::string> lines = html.Lines();
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(lines[3], "<tr><td class=\"lib_c1\"> Step ID    </td><td class=\" lib_c2\">  </td></tr>");
    EXPECT_EQ(lines[4], "<tr><td class=\"lib_c1\">  Library </td><td class=\" lib_c2\">  </td></tr>");
}

TEST(Cststepprofile, UsedStepsAreCountedAndBoundOnesNumbered)
{
    TCstStepProfile profile;
    ASSERT_TRUE(profile.ParseLine({
        "d { typical, 0x01A5, 0, na, na, na }",
        "c { typical, 0x02A5, 0, na, na, na }",
        "b { typical, 0x03A5, 0, na, na, na }",
        "a { typical, 0x04A5, 0, na, na, na }",
    }));
    TLogFile text;
    THtmlFile html;
    // With nothing used, the text log gets no line and the page still gets an empty titled table.
    EXPECT_FALSE(profile.CountUsed());
    profile.SaveText(text);
    profile.SaveHtml(html);
    EXPECT_EQ(text.Count(), 0);
    EXPECT_EQ(html.Lines(), (std::vector<std::string>{"<table class=\"lib_tab\" >",
                                                      "<tr class=\"lib_title\"><td colspan=\"2\">Customized Libraries</td></tr>",
                                                      "<tr  class=\"lib_h\"><td> Item </td><td class=\" .\"> Value</td></tr>",
                                                      "</table>", "<p> </p>"}));

    for (const char* key : {"a", "b", "d"})
        profile.FindStep(key)->UsedCount = 1;
    profile.FindStep("b")->LibIndex = 4;
    profile.FindStep("d")->LibIndex = 0;
    // b and d are bound: b gets 0x00A8 and d gets 0x01A8 even though d has the lower LibIndex.
    // Unbound a keeps 0x04A5.
    EXPECT_TRUE(profile.CountUsed());
    EXPECT_EQ(profile.BoundUsedCount(), 2);
    EXPECT_EQ(profile.UnboundUsedCount(), 1);
    EXPECT_EQ(profile.FindStep("b")->StepId, 0x00A8);
    EXPECT_EQ(profile.FindStep("d")->StepId, 0x01A8);
    EXPECT_EQ(profile.FindStep("a")->StepId, 0x04A5);
    profile.SaveText(text);
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"Step ID  : ", "OBJ Lib  : ", "          {", "          }"}))
        << "bound to steps that the empty library lacks: its block lists none";

    profile.ResetUsed();
    // After ResetUsed, no step counts as used.
    EXPECT_FALSE(profile.CountUsed());
}

TEST(Cststepprofile, LoadsAFileAndNamesItByItsDigest)
{
    twtest::TempDir folder;
    const std::string path = (folder / "CstStep_N6V73KT.03.ini").string();
    twtest::WriteFileBytes(path, "\xEF\xBB\xBF; custom steps\r\nchime { typical, 0x01A5, 0, na, na, na }\r\nbad line\r\n");
    TCstStepProfile profile;
    EXPECT_FALSE(profile.LoadFromFile(path));
    EXPECT_EQ(Errors(profile), std::vector<std::string>{"[E052] line(3) syntax error : bad line"});
    EXPECT_EQ(profile.Identity(), FileMD5(path));
    EXPECT_EQ(profile.FileName(), path);
    ASSERT_NE(profile.FindStep("chime"), nullptr);
    profile.FindStep("chime")->UsedCount = 1;
    profile.CountUsed();
    TLogFile text;
    profile.SaveText(text);
    // With only an unbound step used, the text report has just the Step ID line and no library
    // block.
    EXPECT_EQ(text.Lines(), std::vector<std::string>{"Step ID  : " + FileMD5(path)});

    // A missing file fails, clears the identity and the items, and logs one error.
    EXPECT_FALSE(profile.LoadFromFile((folder / "none.ini").string()));
    EXPECT_EQ(profile.Identity(), "");
    EXPECT_EQ(profile.Items().size(), 0u);
    EXPECT_EQ(profile.ErrorLog().Count(), 1);
}

} // namespace

namespace {

TEST(Cststepprofile, SampleProgramProfileLoadsWithoutError)
{
    TCstStepProfile profile;
    // The sample program's profile must load without any logged error.
    EXPECT_TRUE(profile.LoadFromFile(std::string(TW_PROGRAM_DIR) + "/SYS/LIB/CstStep_N6V73KT.03.ini"));
    EXPECT_EQ(profile.ErrorLog().Count(), 0);
    std::vector<std::string> names;
    profile.GetStepNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"led.off", "led.on", "repeat: n", "tone: 1", "tone: 2", "voice.at: n", "volume: n"}));
    // The sample profile also defines a $vendor variable.
    EXPECT_EQ(profile.Variables().at("$vendor"), "drovel");
}

} // namespace
