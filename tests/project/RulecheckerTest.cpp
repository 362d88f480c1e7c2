/*
 * Tests the rule checkers of three sub-families, n6c, n6v and nw40, through RuleProject. Each case
 * builds a project with sentences, sets pin option values under io/, runs one named rule with
 * CheckRule, and compares the returned count with the checker's Errors() and Warnings(). The
 * checkers are shared globals whose lists hold only the latest run, so every case checks them
 * right after its own run. ScopedProfile and ScopedChipApp keep the user profile and the chip
 * description local to a case. Some rules also write swapped ranges back into the options or set
 * OwnerMark on sentences, and the tests check those side effects as well.
 */
#include "project/Rulechecker.h"
#include "project/Rulechecker_n6c.h"
#include "project/Rulechecker_n6v.h"
#include "project/Rulechecker_nw40.h"

#include "core/FormatText.h"
#include "core/St.h"
#include "tests/project/RuleFixture.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>


namespace {

using twtest::ExceptionText;
using twtest::OptionValues;
using twtest::RuleProject;
using twtest::ScopedChipApp;
using twtest::ScopedProfile;
using twtest::SectionTableHost;
using Lines = std::vector<std::string>;

// The value the tests store for a first or last sentence that means "none". SetQuietPins writes it
// into every FirstGroup pin and the low LastGroup pins.
constexpr std::int32_t None = 0xFFFF;

TEST(Rulechecker, RuleNamesMatchExactlyAndTheNw40HasNoH01Rules)
{
    RuleProject p;
    struct Case {
        TRuleChecker& checker;
        const char* rule;
        const char* text;
    };
    // Rule names match exactly: an upper-case prefix, a trailing space or an empty name throws
    // "not ready". The nw40 checker knows the H01 names, but instead of running them it throws a
    // system error that names the method.
    const Case cases[] = {
        {RuleChecker_n6c, "H01.tg_sentence_range", "Checker \"H01.tg_sentence_range\" not ready !"},
        {RuleChecker_n6v, "max_play_rate ", "Checker \"max_play_rate \" not ready !"},
        {RuleChecker_n6c, "", "Checker \"\" not ready !"},
        {RuleChecker_nw40, "h01.loop_cannot_in_irretrigger",
         "System Error ! { TRuleChecker_nw40::Check_LoopInXXI_H01, 40}\n\nnot ready !"},
        {RuleChecker_nw40, "h01.tg_sentence_range",
         "System Error ! { TRuleChecker_nw40::Check_SentenceRange_H01, 186}\n\nnot ready !"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionText([&] { p.Run(c.checker, c.rule); }), c.text) << c.rule;
}

TEST(Rulechecker, PlayRateAboveTheProgramsLimitIsAnErrorPerSoundButMp3)
{
    SectionTableHost sounds;
    sounds.Add("a.wav", 24000, enc::SBC);
    sounds.Add("b.mp3", 24000, enc::MP3);
    sounds.Add("c.wav", 16000, enc::AD4);
    RuleProject p;
    p.project.SetSectionTable(&sounds.table);
    // Builds a chip description whose only config item is max_play_rate with the given value.
    const auto limitItem = [](const char* value) {
        return std::string("<config><item><name>max_play_rate</name><value>") + value + "</value></item></config>";
    };
    struct Case {
        std::string description;
        Lines errors;
    };
    // Only a.wav breaks a limit. b.mp3 is skipped even at 24000 Hz, and c.wav at 16000 Hz passes a
    // 16000 Hz limit, so only a rate strictly greater than the limit is reported. With no item in
    // the description, nothing is reported.
    const Case cases[] = {
        {limitItem("22050"), {"play rate cannot greater than 22050 Hz : a.wav @ 24000 Hz"}},
        {limitItem("16000"), {"play rate cannot greater than 16000 Hz : a.wav @ 24000 Hz"}},
        {limitItem("44100"), {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ScopedChipApp app(c.description);
        EXPECT_EQ(p.Run(RuleChecker_n6v, "max_play_rate"), static_cast<int>(c.errors.size())) << c.description;
        EXPECT_EQ(RuleChecker_n6v.Errors(), c.errors) << c.description;
    }
    ScopedChipApp app(limitItem("8000"));
    // Without a sound file table, the rule returns 0 even under an 8000 Hz limit.
    p.project.SetSectionTable(nullptr);
    EXPECT_EQ(p.Run(RuleChecker_n6v, "max_play_rate"), 0) << "no sound file table, nothing to check";
}

// Every pin node but the one left out, with mode 0, no sentence and direction 0; the cases set
// what they test.
void SetQuietPins(RuleProject& p, const std::string& leftOut = {})
{
    struct Node {
        const char* name;
        bool high; // pins 16 to 23, else 0 to 15
        std::int32_t value;
    };
    // The high nodes cover pins 16 to 23 and the low ones pins 0 to 15. A node named in leftOut is
    // never written, which MissingNodesEndACheckWithItsOwnMessage uses to make a check stop early.
    const Node nodes[] = {
        {"TgMode0", false, 0}, {"FirstGroup0", false, None}, {"LastGroup0", false, None}, {"io_direction", false, 0},
        {"TgMode1", true, 0},  {"FirstGroup1", true, None},  {"TgMode2", true, 0},        {"FirstGroup2", true, None},
        {"io_direction2", true, 0},
    };
    for (const Node& node : nodes) {
        if (node.name != leftOut)
            p.SetPins(std::string("io/") + node.name, node.high ? 16 : 0, node.high ? 23 : 15, node.value);
    }
}

TEST(Rulechecker, N6cH01RangeSwapsOwnsAndReportsSharedAndUnusedSentences)
{
    struct Case {
        const char* profile;
        Lines errors;
        Lines warnings;
    };
    // The expected reports are kept in groups, so each profile case can move whole groups between
    // errors and warnings.
    const Lines shared = {" Sentence(1) of P05 : is a sentence of P01 !"};
    const Lines invalid = {" System Error !   Check_SentenceRange_H01(4.p12)", " System Error !   Check_SentenceRange_H01(4.p13)",
                           " System Error !   Check_SentenceRange_H01(4.p14)", " System Error !   Check_SentenceRange_H01(4.p15)"};
    const Lines unused = {" Sentence(2) is NOT used !", " Sentence(6) is NOT used !", " Sentence(9) is NOT used !"};
    const auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // With an empty profile, shared and unused sentences are errors. Setting both switches to 1
    // moves them into warnings, while a value of 2 for the unused switch keeps them as errors. The
    // step-4 reports for P12 to P15 stay errors in every case.
    const Case cases[] = {
        {"", join({shared, invalid, unused}), {}},
        {"system.rules.allow_share_sentences = 1\nsystem.rules.allow_unused_sentence = 1\n", invalid,
         join({shared, unused})},
        {"system.rules.allow_unused_sentence = 2\n", join({shared, invalid, unused}), {}},
    };
    for (const Case& c : cases) {
        ScopedProfile profile(c.profile);
        RuleProject p;
        p.Plain(10);
        // Ten sentences, numbered 0 to 9. P02 is given the reversed range 5..3, P05 has only a
        // first sentence, and pins from P06 on have no values.
        p.Set({{"io/FirstGroup0/P00", 0}, {"io/LastGroup0/P00", 0}, {"io/FirstGroup0/P01", 1}, {"io/LastGroup0/P01", 1},
               {"io/FirstGroup0/P02", 5}, {"io/LastGroup0/P02", 3}, {"io/FirstGroup0/P03", 8}, {"io/LastGroup0/P03", 8},
               {"io/FirstGroup0/P04", 7}, {"io/LastGroup0/P04", 9}, {"io/FirstGroup0/P05", 1}});
        EXPECT_EQ(p.Run(RuleChecker_n6c, "h01.tg_sentence_range"), static_cast<int>(c.errors.size()));
        EXPECT_EQ(RuleChecker_n6c.Errors(), c.errors) << c.profile;
        EXPECT_EQ(RuleChecker_n6c.Warnings(), c.warnings) << c.profile;
        // The reversed range of P02 is written back swapped, as 3..5, whatever the profile.
        EXPECT_EQ(p.Get("io/FirstGroup0/P02"), 3);
        EXPECT_EQ(p.Get("io/LastGroup0/P02"), 5);
        EXPECT_EQ(p.Get("io/LastGroup0/P04"), 9) << "pin 4 has no last sentence of its own";
        std::vector<std::int32_t> owners;
        for (int k = 0; k < p.Trigger().Count(); ++k)
            owners.push_back(p.Trigger().GetGroup(k)->OwnerMark);
        // OwnerMark holds the pin that claimed each sentence, or -1 for none. P02's swapped range
        // owns sentences 3 to 5, sentence 8 carries P03 although P04's range 7..9 covers it, and
        // sentences 2, 6 and 9 are the unused ones reported.
        EXPECT_EQ(owners, (std::vector<std::int32_t>{0, 1, -1, 2, 2, 2, -1, 4, 3, -1}));
    }
    ScopedProfile profile;
    RuleProject p;
    p.Plain(1);
    p.Set({{"io/FirstGroup0/P00", 1}, {"io/LastGroup0/P00", 1}});
    p.Run(RuleChecker_n6c, "h01.tg_sentence_range");
    // The rule is run with an empty profile, and the allow_unused_sentence entry is present in
    // CfgProfile afterwards.
    EXPECT_NE(CfgProfile.Find("system.rules.allow_unused_sentence"), nullptr) << "asking adds the switch";
}

// A first sentence that is absent or "none" is reported once; the range check skips the pin, the
// loop check still walks a range that starts at a sentence.
TEST(Rulechecker, N6cH01ChecksOfAPinWhoseFirstSentenceIsInvalid)
{
    ScopedProfile profile;
    RuleProject p;
    p.Looping();
    p.Looping();
    SetQuietPins(p);
    p.Set({{"io/TgMode0/P00", 1}, {"io/TgMode0/P01", 3}, {"io/TgMode0/P02", 1}, {"io/LastGroup0/P00", 1}, {"io/LastGroup0/P01", 1}, {"io/FirstGroup0/P02", 1}, {"io/LastGroup0/P02", 1}});
    // Removing the value of P00's first sentence, rather than storing None, makes it absent. Both
    // P00 and P01 are reported with step 4, but only P01's range is walked and yields a LOOP
    // error.
    p.Options().Find("io/FirstGroup0")->FindChild("P00")->SetIntValue(TTreeStream::NoValue);

    EXPECT_EQ(p.Run(RuleChecker_n6c, "h01.loop_cannot_in_irretrigger"), 4);
    EXPECT_EQ(RuleChecker_n6c.Errors(), (Lines{" System Error !   Check_LoopInXXI_H01(4.p00)",
                                               " System Error !   Check_LoopInXXI_H01(4.p01)",
                                               " Sentence(1) of P01 : irretrigger key cannot contain the LOOP command !",
                                               " Sentence(1) of P02 : irretrigger key cannot contain the LOOP command !"}));

    p.Run(RuleChecker_n6c, "h01.tg_sentence_range");
    EXPECT_EQ(RuleChecker_n6c.Errors()[0], " System Error !   Check_SentenceRange_H01(4.p00)");
    EXPECT_EQ(RuleChecker_n6c.Errors()[1], " System Error !   Check_SentenceRange_H01(4.p01)");
    // Neither invalid pin claims a sentence: sentence 0 stays unowned, and sentence 1 is owned by
    // P02.
    EXPECT_EQ(p.Trigger().GetGroup(0)->OwnerMark, -1);
    EXPECT_EQ(p.Trigger().GetGroup(1)->OwnerMark, 2);
}

// After a first value outside 0 to 255 the last value is still checked and the range walked, up to
// the last sentence; a range from below sentence 0 is not walked.
TEST(Rulechecker, N6cH01LoopCheckWalksTheRangeOfAnInvalidFirstSentence)
{
    struct Case {
        const char* name;
        OptionValues values;
        Lines errors;
    };
    // error builds the system-error line from a step label and a pin, and loop builds the line for
    // a LOOP found in a pin's sentence. Pins print with two digits.
    const auto error = [](const char* step, int pin) { return FormatText(" System Error !   Check_LoopInXXI_H01(%s.p%02d)", step, pin); };
    const auto loop = [](int sentence, int pin) { return FormatText(" Sentence(%d) of P%02d : irretrigger key cannot contain the LOOP command !", sentence, pin); };
    // Each case sets one pin, with sentences 0 and 1 looping. A first of 300 reaches sentence 1,
    // None reaches sentences 0 and 1, and a first of 256 with last 0, or a negative first, reaches
    // no loop sentence. Step 5 appears only when the last value is out of range as well.
    const Case cases[] = {
        {"above 255", {{"io/TgMode0/P00", 1}, {"io/FirstGroup0/P00", 300}, {"io/LastGroup0/P00", 1}}, {error("4", 0), loop(1, 0)}},
        {"none", {{"io/TgMode0/P01", 3}, {"io/FirstGroup0/P01", None}, {"io/LastGroup0/P01", 0}}, {error("4", 1), loop(0, 1), loop(1, 1)}},
        {"last invalid too", {{"io/TgMode0/P02", 1}, {"io/FirstGroup0/P02", 256}, {"io/LastGroup0/P02", 300}}, {error("4", 2), error("5", 2)}},
        {"last is the first", {{"io/TgMode0/P04", 1}, {"io/FirstGroup0/P04", 256}, {"io/LastGroup0/P04", 0}}, {error("4", 4)}},
        {"negative", {{"io/TgMode0/P03", 1}, {"io/FirstGroup0/P03", -1}, {"io/LastGroup0/P03", 1}}, {error("4", 3)}},
        {"negative, last invalid", {{"io/TgMode0/P03", 3}, {"io/FirstGroup0/P03", -7}, {"io/LastGroup0/P03", 256}}, {error("4", 3), error("5", 3)}},
    };
    for (const Case& c : cases) {
        RuleProject p;
        p.Looping();
        p.Looping();
        p.Plain(1);
        SetQuietPins(p);
        p.Set(c.values);
        EXPECT_EQ(p.Run(RuleChecker_n6c, "h01.loop_cannot_in_irretrigger"), static_cast<int>(c.errors.size())) << c.name;
        EXPECT_EQ(RuleChecker_n6c.Errors(), c.errors) << c.name;
    }
}

struct LoopCase {
    const char* name;
    TRuleChecker& checker;
    const char* rule;
    OptionValues values;
    Lines errors;
};

TEST(Rulechecker, LoopChecksPerSubFamily)
{
    // The cases differ by sub-family. n6c reports system errors with step labels, n6v reports its
    // own [Exxx] codes and names selector keys (mode 8) apart from irretrigger keys (modes 1 and
    // 3), and T01 rules look only at pins whose io_direction is not 0. The expected lines keep the
    // exact spacing of each message, which on n6v differs between low and high pins.
    const LoopCase cases[] = {
        {"n6c H01", RuleChecker_n6c, "h01.loop_cannot_in_irretrigger",
         {{"io/TgMode0/P00", 1}, {"io/FirstGroup0/P00", 1}, {"io/LastGroup0/P00", 0},
          {"io/TgMode0/P04", 3}, {"io/FirstGroup0/P04", 1}, {"io/LastGroup0/P04", 300},
          {"io/TgMode0/P05", 7}, {"io/TgMode0/P06", 9}, {"io/TgMode0/P12", 8}, {"io/TgMode0/P13", 1},
          {"io/FirstGroup0/P13", 256}, {"io/TgMode0/P03", 1}, {"io/FirstGroup0/P03", 0}, {"io/LastGroup0/P03", 256}},
         {" Sentence(0) of P00 : irretrigger key cannot contain the LOOP command !",
          " Sentence(1) of P00 : irretrigger key cannot contain the LOOP command !",
          " System Error !   Check_LoopInXXI_H01(5.p03)",
          " Sentence(1) of P04 : irretrigger key cannot contain the LOOP command !",
          " System Error !   Check_LoopInXXI_H01(3.p05)", " System Error !   Check_LoopInXXI_H01(3.p12)",
          " System Error !   Check_LoopInXXI_H01(4.p13)"}},
        {"n6c T01", RuleChecker_n6c, "t01.loop_cannot_in_irretrigger",
         {{"io/io_direction/P06", 1}, {"io/TgMode0/P06", 8}, {"io/FirstGroup0/P06", 0}, {"io/LastGroup0/P06", 0},
          {"io/io_direction/P07", 1}, {"io/TgMode0/P07", 9},
          {"io/TgMode0/P12", 1}, {"io/FirstGroup0/P12", 0}, {"io/LastGroup0/P12", 0},
          {"io/io_direction/P13", 1}, {"io/TgMode0/P13", 9},
          {"io/io_direction/P14", -1}, {"io/TgMode0/P14", 7}, {"io/FirstGroup0/P14", 256},
          {"io/io_direction/P15", 1}, {"io/TgMode0/P15", 3}, {"io/FirstGroup0/P15", 0}, {"io/LastGroup0/P15", 300}},
         {" Sentence(0) of P06 : irretrigger key cannot contain the LOOP command !",
          " System Error !   Check_LoopInXXI_T01(3.p13)", " System Error !   Check_LoopInXXI_T01(4.p14)",
          " System Error !   Check_LoopInXXI_T01(5.p15)"}},
        {"n6v H01", RuleChecker_n6v, "h01.loop_cannot_in_irretrigger",
         {{"io/TgMode0/P00", 8}, {"io/FirstGroup0/P00", 0}, {"io/LastGroup0/P00", 1},
          {"io/TgMode0/P01", 3}, {"io/FirstGroup0/P01", 1}, {"io/LastGroup0/P01", None},
          {"io/TgMode0/P04", 1}, {"io/FirstGroup0/P04", 1}, {"io/LastGroup0/P04", None},
          {"io/TgMode0/P05", 9}, {"io/TgMode0/P06", 9}, {"io/TgMode0/P12", 7},
          {"io/TgMode1/P16", 8}, {"io/FirstGroup1/P16", 0}, {"io/TgMode1/P17", 1}, {"io/FirstGroup1/P17", 1},
          {"io/TgMode1/P18", 9}, {"io/TgMode1/P19", 1}, {"io/TgMode1/P20", 3}, {"io/FirstGroup1/P20", 5},
          {"io/TgMode1/P22", 9}},
         {" Sentence(0) of P00 : selector key  cannot contain the LOOP command !",
          " Sentence(1) of P00 : selector key  cannot contain the LOOP command !",
          "[E130] Check_LoopInXXI(5.p01)",
          " Sentence(1) of P04 : irretrigger key  cannot contain the LOOP command !",
          "[E108] Check_LoopInXXI(2.p05)", "[E118] Check_LoopInXXI(4.p12)",
          " Sentence(0) of P16 : selector key  cannot contain the LOOP command !",
          " Sentence(1) of P17 : irretrigger key cannot contain the LOOP command !",
          "[E199] Check_LoopInXXI(2.p18)", "[E208] Check_LoopInXXI(4.p19)"}},
        {"n6v T01 range runs the loop check", RuleChecker_n6v, "t01.tg_sentence_range",
         {{"io/io_direction/P00", 1}, {"io/TgMode0/P00", 7}, {"io/FirstGroup0/P00", 0}, {"io/LastGroup0/P00", 0},
          {"io/TgMode0/P01", 7}, {"io/FirstGroup0/P01", 0}, {"io/LastGroup0/P01", 0},
          {"io/io_direction/P06", 1}, {"io/TgMode0/P06", 1}, {"io/FirstGroup0/P06", 1}, {"io/LastGroup0/P06", 0},
          {"io/io_direction2/P23", 1}, {"io/TgMode2/P23", 8}, {"io/FirstGroup2/P23", 1}},
         {" Sentence(0) of P00 : irretrigger key  cannot contain the LOOP command !",
          " Sentence(0) of P06 : irretrigger key  cannot contain the LOOP command !",
          " Sentence(1) of P06 : irretrigger key  cannot contain the LOOP command !",
          " Sentence(1) of P23 : selector key  cannot contain the LOOP command !"}},
    };
    // Every case starts from two looping sentences and one plain one, with all pins quiet, and
    // only then applies its own values.
    for (const LoopCase& c : cases) {
        RuleProject p;
        p.Looping();
        p.Looping();
        p.Plain(1);
        SetQuietPins(p);
        p.Set(c.values);
        EXPECT_EQ(p.Run(c.checker, c.rule), static_cast<int>(c.errors.size())) << c.name;
        EXPECT_EQ(c.checker.Errors(), c.errors) << c.name;
        // None of these loop checks reports a warning.
        EXPECT_EQ(c.checker.Warnings(), Lines{}) << c.name;
    }
}

TEST(Rulechecker, MissingNodesEndACheckWithItsOwnMessage)
{
    struct Case {
        TRuleChecker& checker;
        const char* rule;
        const char* missing;
        const char* text;
    };
    // With one node left out, the check stops with a single error naming the method and a step:
    // step 1 for low nodes, and step 6 for the high nodes on n6v. The step-type rule reports
    // through the T01 range check's message, so it runs that check first.
    const Case cases[] = {
        {RuleChecker_n6c, "h01.loop_cannot_in_irretrigger", "TgMode0", " System Error !   Check_LoopInXXI_H01(1)"},
        {RuleChecker_nw40, "t01.loop_cannot_in_irretrigger", "io_direction", " System Error !   Check_LoopInXXI_T01(1)"},
        {RuleChecker_n6c, "h01.tg_sentence_range", "LastGroup0", " System Error !   Check_SentenceRange_H01(1)"},
        {RuleChecker_nw40, "t01.tg_sentence_range", "FirstGroup0", " System Error !   Check_SentenceRange_T01(1)"},
        {RuleChecker_n6v, "t01.loop_cannot_in_irretrigger", "io_direction", "[E073]   Check_LoopInXXI(1)"},
        {RuleChecker_n6v, "h01.loop_cannot_in_irretrigger", "FirstGroup1", "[E172]  Check_LoopInXXI(6)"},
        {RuleChecker_n6v, "t01.loop_cannot_in_irretrigger", "io_direction2", "[E172]  Check_LoopInXXI(6)"},
        {RuleChecker_n6v, "h01.tg_sentence_range", "FirstGroup0", " System Error !   Check_H01_SentenceRange(1)"},
        {RuleChecker_n6v, "h01.tg_sentence_range", "FirstGroup1", " System Error !   Check_SentenceRange(6)"},
        {RuleChecker_n6c, "t01.step_type_of_option_pin", "FirstGroup0", " System Error !   Check_SentenceRange_T01(1)"},
        {RuleChecker_n6v, "t01.step_type_of_option_pin", "LastGroup0", " System Error !   Check_T01_SentenceRange(1)"},
    };
    for (const Case& c : cases) {
        RuleProject p;
        p.Plain(1);
        SetQuietPins(p, c.missing);
        EXPECT_EQ(p.Run(c.checker, c.rule), 1) << c.rule << " without " << c.missing;
        EXPECT_EQ(c.checker.Errors(), Lines{c.text}) << c.rule << " without " << c.missing;
    }
}

TEST(Rulechecker, T01RangeChecksOfN6cAndNw40)
{
    struct Case {
        TRuleChecker& checker;
        Lines errors;
    };
    // There are five sentences, so ranges past 4 report undefined sentences, and P12's sentence 4
    // already belongs to P06. nw40 also flags P01, whose first stays None, and reports sentence 0
    // as unused. n6c does neither, and gives P04's range from 255 its own numbered code.
    const Case cases[] = {
        {RuleChecker_n6c,
         {" System Error !   Check_SentenceRange_T01(4.p02)", " System Error !   Check_SentenceRange_T01(5.p03)",
          "[E0705] Sentence is out of range : T01(5.p04)", " undefined sentence(5)~(6) of P06",
          " Sentence(4) of P12 : is a sentence of P06 !", " undefined sentence(5) of P12"}},
        {RuleChecker_nw40,
         {" System Error !   Check_SentenceRange_T01(5.p01)", " System Error !   Check_SentenceRange_T01(4.p02)",
          " System Error !   Check_SentenceRange_T01(5.p03)", " System Error !   Check_SentenceRange_T01(5.p04)",
          " undefined sentence(5)~(6) of P06", " Sentence(4) of P12 : is a sentence of P06 !",
          " undefined sentence(5) of P12", " Sentence(0) is NOT used !"}},
    };
    for (const Case& c : cases) {
        ScopedProfile profile;
        RuleProject p;
        p.Plain(5);
        SetQuietPins(p);
        // Every low pin first gets direction 1. P00 and P03 are then set back to 0, and pins 13 to
        // 15 are reset after the values are written.
        p.SetPins("io/io_direction", 0, 15, 1);
        p.Set({{"io/io_direction/P00", 0}, {"io/LastGroup0/P01", 0}, {"io/FirstGroup0/P02", -3},
               {"io/LastGroup0/P02", 0}, {"io/io_direction/P03", 0}, {"io/FirstGroup0/P03", 0},
               {"io/LastGroup0/P03", 0}, {"io/FirstGroup0/P04", 255}, {"io/LastGroup0/P04", 0},
               {"io/FirstGroup0/P05", 2}, {"io/LastGroup0/P05", 1}, {"io/FirstGroup0/P06", 3},
               {"io/LastGroup0/P06", 6}, {"io/FirstGroup0/P07", 0}, {"io/LastGroup0/P07", 0},
               {"io/FirstGroup0/P12", 4}, {"io/LastGroup0/P12", 5}});
        p.SetPins("io/io_direction", 13, 15, 0);
        EXPECT_EQ(p.Run(c.checker, "t01.tg_sentence_range"), static_cast<int>(c.errors.size()));
        EXPECT_EQ(c.checker.Errors(), c.errors);
        // Both checkers write the reversed 2..1 of P05 back as 1..2.
        EXPECT_EQ(p.Get("io/FirstGroup0/P05"), 1);
        EXPECT_EQ(p.Get("io/LastGroup0/P05"), 2);
    }
}

TEST(Rulechecker, N6vH01RangeByMasksWritesNothingBack)
{
    ScopedProfile profile;
    RuleProject p("N6V73KT");
    p.Plain(5);
    SetQuietPins(p);
    p.Set({{"io/FirstGroup0/P00", 2}, {"io/LastGroup0/P00", 1}, {"io/FirstGroup0/P01", None},
           {"io/LastGroup0/P01", 0}, {"io/FirstGroup0/P02", 0}, {"io/LastGroup0/P02", 0x10000},
           {"io/FirstGroup0/P04", 3}, {"io/LastGroup0/P04", 9}, {"io/FirstGroup0/P12", 5},
           {"io/FirstGroup0/P06", 4}, {"io/FirstGroup1/P16", 0}, {"io/FirstGroup1/P17", 0},
           {"io/FirstGroup1/P18", 7}, {"io/FirstGroup1/P20", 0}, {"io/FirstGroup1/P21", 0},
           {"io/FirstGroup1/P22", 7}});
    // There are nine errors, one for each expected line. P00's reversed range 2..1 is not
    // reported, and its values are not swapped in the options.
    EXPECT_EQ(p.Run(RuleChecker_n6v, "h01.tg_sentence_range"), 9);
    EXPECT_EQ(RuleChecker_n6v.Errors(),
              (Lines{"[E0316] System Error !   Check_SentenceRange(4.p01)", " System Error !   Check_SentenceRange(5.p02)",
                     " undefined sentence(5) of P12", " Sentence(0) of P17 : is a sentence of P16 !",
                     " undefined Sentence(7) of P18 ", " System Error !   Check_SentenceRange(4.p19)",
                     " Sentence(0) of P20 : is a sentence of P16 !", " Sentence(0) of P21 : is a sentence of P16 !",
                     " Sentence(4) is NOT used !"}));
    EXPECT_EQ(p.Get("io/FirstGroup0/P00"), 2);
    EXPECT_EQ(p.Get("io/LastGroup0/P00"), 1);
    // RuleSet() gives the prefix of the rule just run.
    EXPECT_EQ(RuleChecker_n6v.RuleSet(), "h01");
}

// A grid "io" whose option TgMode0 has a list column for P00 and P02 and a range column for P01.
const char* const kIoGrid =
    "<grid><name>io</name><option><name>TgMode0</name><type>2dim</type><count>3</count><max_col>2</max_col>"
    "<list><name>mode</name><count>3</count><select>0:off|1:key|2:selector</select>"
    "<store>0:0x40,0|1:0x40,1|2:0x41,1</store></list>"
    "<range><name>lvl</name><min>0</min><max>3</max></range>"
    "<flag><name>P00</name><col>0</col><bind>list,mode,0,1,show</bind></flag>"
    "<flag><name>P01</name><col>1</col><bind>range,lvl,0x42,0x03,0,0,show</bind></flag>"
    "<flag><name>P02</name><col>2</col><bind>list,mode,1,1,show</bind></flag>"
    "</option></grid>";

TEST(Rulechecker, SelectorPinsHoldOnlyOptionStepsWithNumbersPerSubFamily)
{
    struct Case {
        TRuleChecker& checker;
        std::vector<int> numbers; // column, list, item, not custom, unknown, not option
    };
    const Case cases[] = {
        {RuleChecker_n6c, {528, 537, 545, 607, 613, 619}},
        {RuleChecker_nw40, {281, 290, 298, 360, 366, 372}},
        {RuleChecker_n6v, {652, 661, 669, 731, 737, 743}},
    };
    ScopedChipApp app(kIoGrid);
    ASSERT_TRUE(ChipAppXf.Grids().FindGrid("io")) << ChipAppXf.Log().GetText();
    for (const Case& c : cases) {
        // Pads the case's number for the given message kind to four digits, so 528 becomes
        // "[E0528] ".
        const auto code = [&](int index) { return "[E" + IntToStrZeroPad(4, c.numbers[static_cast<size_t>(index)]) + "] "; };
        RuleProject p;
        // The sentences are parsed while volume is still an option step. The step profile is then
        // reloaded without it, so the check finds <volume:1> and <volume:2> unknown.
        p.project.CstStepProfile().ParseLine({"chime { typical, 0x01A5, 0, na, na, na }",
                                              "volume { option, 0x02A5, 1, 0, 10, na }",
                                              "tone { option, 0x03A5, 0, na, na, na }"});
        p.Sentence("<mute:1><volume:1><tone>");
        p.Sentence("<chime><tone><volume:2>");
        p.Sentence("<play:x>");
        p.project.CstStepProfile().Clear();
        p.project.CstStepProfile().ParseLine({"chime { typical, 0x01A5, 0, na, na, na }",
                                              "tone { option, 0x03A5, 0, na, na, na }"});
        SetQuietPins(p);
        p.SetPins("io/io_direction", 0, 3, 1);
        p.Set({{"io/TgMode0/P00", 2}, {"io/FirstGroup0/P00", 1}, {"io/LastGroup0/P00", 0}, {"io/TgMode0/P01", 2},
               {"io/TgMode0/P02", 5}, {"io/io_direction/P12", 1}, {"io/TgMode0/P12", 0}});
        p.Trigger().GetGroup(2)->OwnerMark = 7;
        // Only P00 uses mode 2, the list item "selector", so only its sentences 0 and 1 are
        // checked step by step: a built-in step and a typical custom step are each refused. P01 is
        // bound to the range lvl, which is not a list, P02's mode 5 is no list item, and P03 and
        // P12 have direction 1 but no flag in the grid.
        const Lines errors = {
            code(3) + "Selector Pin(P00) should contain option-type step : Sentence(0).Step(0)",
            code(4) + " unknown step : <volume:1> ",
            code(5) + "Selector Pin(P00) should contain option-type step : Sentence(1).Step(0)",
            code(4) + " unknown step : <volume:2> ",
            code(1) + "ListObj not found : lvl",
            code(2) + "ListItem not found : 5",
            code(0) + "BitItem not found : P03",
            code(0) + "BitItem not found : P12",
        };
        EXPECT_EQ(p.Run(c.checker, "t01.step_type_of_option_pin"), static_cast<int>(errors.size()));
        EXPECT_EQ(c.checker.Errors(), errors);
        const bool resets = &c.checker != &RuleChecker_n6v;
        // Sentence 2 was marked as owned before the run. n6c and nw40 reset it to -1, while n6v
        // leaves it at 7.
        EXPECT_EQ(p.Trigger().GetGroup(2)->OwnerMark, resets ? -1 : 7);
    }
}

TEST(Rulechecker, StepTypeCheckNeedsTheGridAndItsOption)
{
    struct Case {
        TRuleChecker& checker;
        const char* description;
        const char* text;
    };
    // Without a grid, each checker reports its own numbered message. With kIoGrid and all
    // directions at 0, n6c finds nothing to report.
    const Case cases[] = {
        {RuleChecker_n6c, "", "[E0483] grid not found : io"},
        {RuleChecker_nw40, "", "[E0236] grid not found : io"},
        {RuleChecker_n6v, "", "[E0606] grid not found : io"},
        {RuleChecker_n6c, kIoGrid, nullptr},
    };
    for (const Case& c : cases) {
        ScopedChipApp app(c.description);
        RuleProject p;
        SetQuietPins(p);
        EXPECT_EQ(p.Run(c.checker, "t01.step_type_of_option_pin"), c.text ? 1 : 0);
        EXPECT_EQ(c.checker.Errors(), c.text ? Lines{c.text} : Lines{});
    }
    const char* const optionMissing[] = {"[E0492] option not found : TgMode", "[E0245] option not found : TgMode",
                                         "[E0615] option not found : TgMode"};
    TRuleChecker* const checkers[] = {&RuleChecker_n6c, &RuleChecker_nw40, &RuleChecker_n6v};
    // The grid is named IO yet is found as "io", so grid names match without regard to letter
    // case. It has no TgMode option, which each checker reports with its own number.
    ScopedChipApp app("<grid><name>IO</name><option><name>other</name><type>flags</type><count>1</count>"
                      "<flag><name>P00</name><col>0</col><polarity>1</polarity><store>0x40,1,0,1</store></flag>"
                      "</option></grid>");
    ASSERT_TRUE(ChipAppXf.Grids().FindGrid("io")) << ChipAppXf.Log().GetText();
    for (int i = 0; i < 3; ++i) {
        RuleProject p;
        SetQuietPins(p);
        p.Run(*checkers[i], "t01.step_type_of_option_pin");
        EXPECT_EQ(checkers[i]->Errors(), Lines{optionMissing[i]});
    }
}

TEST(Rulechecker, ControlPinsOfTheInterfaceMustBeAssigned)
{
    struct Case {
        OptionValues values;
        Lines errors;
        Lines warnings;
    };
    // A pin index of 0 means unassigned. For interface 3, the three pins at 0 give two errors and
    // a BUSY warning, while ifpin1 at 5 passes. Pin nodes that are absent, and interface 5, give
    // nothing.
    const Case cases[] = {
        {{{"function/interface", 3}, {"io/ifpin1/pin.index", 5}, {"io/ifpin2/pin.index", 0}, {"io/ifpin3/pin.index", 0},
          {"io/ifpin4/pin.index", 0}},
         {"pin N3W.CLK is not assigned !", "pin N3W.CSB is not assigned !"},
         {"pin BUSY is not assigned !"}},
        {{{"function/interface", 1}, {"io/ifpin1/pin.index", 0}}, {"pin N1W.Rx is not assigned !"}, {}},
        {{{"function/interface", 2}, {"io/ifpin1/pin.index", 0}, {"io/ifpin2/pin.index", 0}},
         {"pin N2W.Data is not assigned !", "pin N2W.CLK is not assigned !"}, {}},
        {{{"function/interface", 4}, {"io/ifpin1/pin.index", 0}, {"io/ifpin2/pin.index", 0}},
         {"pin NPC.Rx is not assigned !"}, {}},
        {{{"function/interface", 3}}, {}, {}},
        {{{"function/interface", 5}, {"io/ifpin1/pin.index", 0}}, {}, {}},
    };
    // All three sub-families must give the same counts and lines for each case.
    for (TRuleChecker* checker : {static_cast<TRuleChecker*>(&RuleChecker_n6c), static_cast<TRuleChecker*>(&RuleChecker_nw40),
                                  static_cast<TRuleChecker*>(&RuleChecker_n6v)}) {
        for (const Case& c : cases) {
            RuleProject p;
            p.Set(c.values);
            EXPECT_EQ(p.Run(*checker, "p01.control_pin_existence"), static_cast<int>(c.errors.size()));
            EXPECT_EQ(checker->Errors(), c.errors);
            EXPECT_EQ(checker->Warnings(), c.warnings);
        }
    }
}

} // namespace
