/*
 * Tests TCstStepProfile with steps from a linked object library. CheckLibStep checks a TTwCstStep
 * as a definition and, when no error is logged, adds it as an item beside the ones parsed from the
 * profile file. CountUsed renumbers used bound steps and counts bound and unbound ones, and
 * SaveText and SaveHtml report them. ReloadProfile finds the profile and the library under the
 * program folder by body alias and version, and clears both when the files are absent.
 */
#include "project/Cststepprofile.h"

#include "core/Md5.h"
#include "tests/project/ObjFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using twtest::LinesOf;

// ListIndex is always 5, so every added item must come out with LibIndex 5. As the cases show, -1
// for min, max or fixed reads as na, and so does the Tone step's -5 maximum.
TTwCstStep LibraryStep(std::string name, std::int32_t id, std::int32_t count, std::int32_t min, std::int32_t max,
                       std::int32_t fixed, std::string fixedText = "")
{
    TTwCstStep step;
    step.StepName = std::move(name);
    step.StepId = id;
    step.ArgCount = count;
    step.Min = min;
    step.Max = max;
    step.Fixed = fixed;
    step.FixedArgText = std::move(fixedText);
    step.ListIndex = 5;
    return step;
}

TEST(CststepprofileLibrary, LibraryStepsAreCheckedAsDefinitions)
{
    struct Case {
        TTwCstStep step;
        std::vector<std::string> errors;
    };
    // Each profile already holds "led", so reusing that key gives E546, and "Loop . End" is a
    // system step (E540). Library ids must end in A8; -0x58 has that low byte but prints as
    // 0xFFFFFFA8 and is rejected. Values above 0xffff fail, and the E219 text is reused for the
    // fixed value. A fixed-value step needs one argument and na bounds. An na maximum is compared
    // as its raw number, so E329 also fires.
    const Case cases[] = {
        {LibraryStep("Blink Fast", 0x01A8, 0, 3, 4, -1), {}},
        {LibraryStep("level", 0x02A8, 1, 0, 15, -1), {}},
        {LibraryStep("tone", 0x03A8, 1, -1, -1, 2, "high"), {}},
        {LibraryStep("", 0x01A8, 0, 0, 0, -1),
         {"[E527] empty name is not allowed : ", "[E535] invalid step key : ", "[E540] cannot redefine step : "}},
        {LibraryStep("Loop . End", 0x01A8, 0, 0, 0, -1), {"[E540] cannot redefine step : Loop . End"}},
        {LibraryStep("led", 0x01A8, 0, 0, 0, -1), {"[E546]  duplicated step key : led"}},
        {LibraryStep("x", -0x58, 0, 0, 0, -1), {"[E555] invalid step id : 0xFFFFFFA8"}},
        {LibraryStep("x", 0x01A5, 0, 0, 0, -1), {"[E561] step id should be 0x??A8 : 0x01A5"}},
        {LibraryStep("x", 0x01A8, -1, 0, 0, -1), {"[E169] invalid count : -1"}},
        {LibraryStep("x", 0x01A8, 2, 0, 0, -1), {"[E174] argument count  > 1 : 2"}},
        {LibraryStep("x", 0x01A8, 1, 0x10000, 0x10000, -1),
         {"[E195] min-value > 0xffff : 65536", "[E219] max-value > 0xffff : 65536"}},
        {LibraryStep("x", 0x01A8, 1, 0, 70000, -1), {"[E219] max-value > 0xffff : 70000"}},
        {LibraryStep("x", 0x01A8, 1, -1, -1, 70000), {"[E219] fixed-value > 0xffff : 70000"}},
        {LibraryStep("x", 0x01A8, 1, 1, -1, 3), {"[E279]  min of fixed-value step should be NA : 1"}},
        {LibraryStep("x", 0x01A8, 1, -1, 9, 3), {"[E285] max of fixed-value step should be NA : 9"}},
        {LibraryStep("x", 0x01A8, 0, 1, 9, 3),
         {"[E285] argument_count of fixed-value step should be 1 : 0", "[E310] fixed-value of step should be NA : 3"}},
        {LibraryStep("x", 0x01A8, 1, -1, 4, -1),
         {"[E318] min of step cannot be NA : na", "[E339] step.min(na) != step.max(4) : "}},
        {LibraryStep("x", 0x01A8, 1, 2, -1, -1),
         {"[E323] max of step cannot be NA : na", "[E329] step.min(2) > step.max(-8388608) : ",
          "[E339] step.min(2) != step.max(na) : "}},
        {LibraryStep("x", 0x01A8, 1, 5, 4, -1), {"[E329] step.min(5) > step.max(4) : "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.StepName);
        TCstStepProfile profile;
        // On success the library step is added beside led, giving two items. A failed check adds
        // nothing.
        profile.ParseLine({"led { typical, 0x01A5, 0, na, na, na }"});
        EXPECT_EQ(profile.CheckLibStep(c.step), c.errors.empty());
        EXPECT_EQ(LinesOf(profile.ErrorLog()), c.errors);
        EXPECT_EQ(profile.Items().size(), c.errors.empty() ? 2u : 1u);
    }
}

TEST(CststepprofileLibrary, LibraryDefinitionKeepsTheStepsValues)
{
    TCstStepProfile profile;
    // The key text joins the step name and its fixed argument text, and lookups use the normalized
    // "tone:high".
    ASSERT_TRUE(profile.CheckLibStep(LibraryStep("Tone", 0x03A8, 1, -1, -5, 2, "High")));
    ASSERT_TRUE(profile.CheckLibStep(LibraryStep("Blink", 0x04A8, 0, 3, 4, -1)));
    const TCstStepItem* tone = profile.FindStep("tone:high");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->KeyText, "Tone: High");
    EXPECT_EQ(tone->StepType, 1);
    EXPECT_EQ(tone->StepId, 0x03A8);
    EXPECT_EQ(tone->Min, TCstStepItem::NA);
    EXPECT_EQ(tone->Fixed, 2);
    EXPECT_EQ(tone->LibIndex, 5);
    EXPECT_EQ(tone->UsedCount, 0);
    const TCstStepItem* blink = profile.FindStep("blink");
    ASSERT_NE(blink, nullptr);
    // Blink has no argument, so its 3 and 4 bounds are dropped to na instead of being reported.
    EXPECT_EQ(blink->Min, TCstStepItem::NA) << "no argument: minimum and maximum are na";
    EXPECT_EQ(blink->Max, TCstStepItem::NA);
}

TEST(CststepprofileLibrary, UsedBoundStepsAreNumberedMarkedAndReported)
{
    twtest::SandboxEnv sandbox;
    const std::filesystem::path folder = sandbox.ProgramFolder() / "SYS" / "LIB";
    const std::string obj = twtest::WriteObj(folder / "TwLib.N6X.07.obj", twtest::LinkedObjRecords());
    // The profile file adds one step, chime, that is not bound to the library.
    twtest::WriteFileBytes(folder / "CstStep_N6X.07.ini", "chime { typical, 0x01A5, 0, na, na, na }\n");
    TCstStepProfile profile;
    EXPECT_TRUE(profile.ReloadProfile("N6X", "07"));
    TTwCstStepObjFile& library = profile.Library();
    TDObjFunItem fade{"fade", true, 0x12, "fade", "", 0, 0, 0, -1, {0xF000, 0x0001}};
    TDObjFunItem beep{"beep", true, 0x34, "beep", "", 0, 0, 0, -1, {0xB000}};
    // Two functions replace what was read from the object file, and ExtractSteps turns each into a
    // library step. Fade spans two words and beep spans one.
    library.FunctionItems() = {fade, beep};
    library.ExtractSteps();
    for (const TTwCstStep& step : library.Steps())
        ASSERT_TRUE(profile.CheckLibStep(step));

    for (const char* key : {"beep", "fade", "chime"})
        profile.FindStep(key)->UsedCount = 1;
    // Renumbering hands the used bound steps consecutive A8 ids: here beep gets 0x00A8 before fade
    // gets 0x01A8, although fade is listed first. Chime keeps its own id.
    EXPECT_TRUE(profile.CountUsed());
    EXPECT_EQ(profile.BoundUsedCount(), 2);
    EXPECT_EQ(profile.UnboundUsedCount(), 1);
    EXPECT_EQ(profile.FindStep("beep")->StepId, 0x00A8);
    EXPECT_EQ(profile.FindStep("fade")->StepId, 0x01A8);
    EXPECT_TRUE(library.Steps()[0].Used);
    EXPECT_TRUE(library.Steps()[1].Used);
    EXPECT_EQ(library.UsedCount(), 2);

    TLogFile text;
    text.Init();
    profile.SaveText(text);
    // The library block lists the functions with their own ids (0x12 gives 12A8, 0x34 gives 34A8)
    // and sizes, not the renumbered ones.
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{
                                " Step ID  : " + profile.Identity(),
                                " OBJ Lib  : " + FileMD5(obj),
                                "          {",
                                "             Obj-Step { id:12A8,  size:2 words,  name: fade }",
                                "             Obj-Step { id:34A8,  size:1 words,  name: beep }",
                                "          }",
                            }));
    THtmlFile html;
    html.Init();
    profile.SaveHtml(html);
    EXPECT_NE(html.GetText().find("Customized Steps"), std::string::npos);
    EXPECT_EQ(html.Lines().back(), " <p> </p>");

    // ResetUsed clears both the library steps' flags and the items' counts.
    profile.ResetUsed();
    EXPECT_FALSE(library.Steps()[0].Used);
    EXPECT_EQ(profile.FindStep("fade")->UsedCount, 0);
}

TEST(CststepprofileLibrary, ReloadFindsTheProgramsFiles)
{
    twtest::SandboxEnv sandbox;
    // The folder is spelled "Sys/lib" here, unlike "SYS/LIB" in the previous test, and the profile
    // must still be found.
    const std::filesystem::path lib = sandbox.ProgramFolder() / "Sys" / "lib";
    std::filesystem::create_directories(lib);
    twtest::WriteFileBytes(lib / "CstStep_N6X.07.ini", "chime { typical, 0x01A5, 0, na, na, na }\n");
    const std::string obj = twtest::WriteObj(lib / "TwLib.N6X.07.obj", "header H 2014.09.01 I 8 8 0 0 0\n");

    TCstStepProfile profile;
    // An object file with only a header logs an error in the library's own log, but reloading
    // still succeeds.
    EXPECT_TRUE(profile.ReloadProfile("N6X", "07")) << "the library's link state is no profile error";
    EXPECT_EQ(profile.Identity(), FileMD5((lib / "CstStep_N6X.07.ini").string()));
    EXPECT_NE(profile.FindStep("chime"), nullptr);
    EXPECT_EQ(profile.Library().LibraryName(), FileMD5(obj));
    EXPECT_EQ(LinesOf(profile.Library().ErrorLog()), std::vector<std::string>{"[X] E557 : 無 public function"});

    // For a version with no files, reloading succeeds and leaves an empty identity, no items and
    // no library name.
    EXPECT_TRUE(profile.ReloadProfile("N6X", "08"));
    EXPECT_EQ(profile.Identity(), "");
    EXPECT_TRUE(profile.Items().empty());
    EXPECT_EQ(profile.Library().LibraryName(), "");

    profile.ReloadProfile("N6X", "07");
    // An empty version also clears a profile that was loaded before.
    EXPECT_TRUE(profile.ReloadProfile("N6X", ""));
    EXPECT_TRUE(profile.Items().empty());
    EXPECT_EQ(profile.Library().LibraryName(), "");
}

TEST(CststepprofileLibrary, SampleProgramHasAnEmptyLinkedLibrary)
{
    // TONEWRIGHT_HOME points the profile at the sample program's folder.
    twtest::ScopedEnv home("TONEWRIGHT_HOME", TW_PROGRAM_DIR);
    TCstStepProfile profile;
    EXPECT_TRUE(profile.ReloadProfile("N6V73KT", "03"));
    EXPECT_EQ(profile.Items().size(), 7u);
    const TTwCstStepObjFile& library = profile.Library();
    // The library name is the object file's MD5 digest, 32 hex characters.
    EXPECT_EQ(library.LibraryName().size(), 32u);
    EXPECT_EQ(library.Publics().size(), 2u);
    EXPECT_TRUE(library.ErrorLog().Lines().empty()) << library.ErrorLog().GetText();
    EXPECT_TRUE(library.Steps().empty());
}

} // namespace
