/*
 * Tests how a project loads its chip's application module. It covers which file is picked from the
 * chosen program and decoder, how the image, version and base come from that file, and the error
 * texts for empty, short, missing or unsupported modules. It also covers what a failure or a chip
 * change leaves behind. Each test builds a ModuleSandbox, and Choose selects a program in it. On
 * some chips a failure empties the image, while on others the previous image stays. The last tests
 * evaluate dynamic flags on the project's values.
 */
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "tests/project/ModuleSandbox.h"
#include "tests/support/ExceptionText.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using twtest::ExceptionText;
using twtest::ModuleSandbox;

// Each integer becomes one byte, so a test can spell module contents, zeros included, exactly.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

TEST(AppProgram, SampleN6ProgramsLoadTheirModules)
{
    struct Case {
        const char* program;
        std::int32_t encoder;
        const char* file;
        const char* version;
    };
    // For Buttons the decoder picks between the dec3 and dec4 modules; Serial1 uses one file for
    // both decoders.
    const Case cases[] = {
        {"Buttons", 3, "N6V73KT.03.s0.dec3.ROM", "1.2.0.17"},
        {"Buttons", 4, "N6V73KT.03.s0.dec4.ROM", "1.2.0.18"},
        {"Serial1", 3, "N6V73KT.00.s0.ROM", "1.0.0.2"},
        {"Serial1", 4, "N6V73KT.00.s0.ROM", "1.0.0.2"},
    };
    for (const Case& c : cases) {
        ModuleSandbox box;
        box.Choose(c.program);
        box.Fixture().sounds.DefaultEncoder = c.encoder;
        // PrimaryDecoder under function is the program's value that chooses the module.
        box.Project().GetAppXmlNode().SetInt("function/PrimaryDecoder", c.encoder);
        TProjectTW& project = box.Project();
        EXPECT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
        EXPECT_EQ(project.AppFileName, box.ModulePath(c.file));
        EXPECT_EQ(project.AppImage.size(), std::filesystem::file_size(box.ModulePath(c.file)));
        EXPECT_EQ(project.AppVersion, c.version);
        // These modules load at base 0.
        EXPECT_EQ(project.AppBase, 0u);
    }
}

TEST(AppProgram, N6ModuleSizeAndVersion)
{
    struct Case {
        std::string bytes;
        bool loads;
        const char* error; // the full path follows
        const char* version;
    };
    // Empty and six-byte modules fail, with the version set to ?.?.?.?. The four- and eight-byte
    // ones load, and in each the version is the last four bytes, so 9,9,9,9,1,2,0,17 gives
    // 1.2.0.17.
    const Case cases[] = {
        {"", false, "System Error !\n\nempty module : ", "?.?.?.?"},
        {Bytes({1, 2, 3, 1, 2, 0}), false, "System Error !\n\n4N module is required : ", "?.?.?.?"},
        {Bytes({9, 9, 9, 9, 1, 2, 0, 17}), true, "", "1.2.0.17"},
        {Bytes({255, 128, 0, 7}), true, "", "255.128.0.7"},
    };
    for (const Case& c : cases) {
        ModuleSandbox box;
        box.Choose("Buttons");
        box.WriteModule("N6V73KT.03.s0.dec3.ROM", c.bytes);
        TProjectTW& project = box.Project();
        EXPECT_EQ(project.LoadAppProgram(nullptr, ""), c.loads);
        if (!c.loads) {
            EXPECT_EQ(project.LastError(), c.error + box.ModulePath("N6V73KT.03.s0.dec3.ROM"));
        }
        EXPECT_EQ(project.AppVersion, c.version);
        EXPECT_EQ(project.AppImage.size(), c.bytes.size());
    }
}

TEST(AppProgram, N6FailuresEmptyTheImage)
{
    ModuleSandbox box;
    TProjectTW& project = box.Project();
    // The image is filled first so the test can see that each load clears it.
    project.AppImage.assign(8, 1);
    EXPECT_TRUE(project.LoadAppProgram(nullptr, "")) << "no program chosen: nothing to load";
    EXPECT_TRUE(project.AppImage.empty());

    box.Choose("Buttons");
    project.AppImage.assign(8, 1);
    EXPECT_FALSE(project.LoadAppProgram(nullptr, "Nope"));
    EXPECT_EQ(project.LastError(), "System Error !\n\ninvalid application name : Nope");
    EXPECT_TRUE(project.AppImage.empty());
    // A failed load resets the version to ?.?.?.?.
    EXPECT_EQ(project.AppVersion, "?.?.?.?");

    std::filesystem::remove(box.ModulePath("N6V73KT.03.s0.dec3.ROM"));
    EXPECT_FALSE(project.LoadAppProgram(nullptr, ""));
    // This text keeps the module's name in lower case up to the .ROM suffix and has no blank line
    // after the heading.
    EXPECT_EQ(project.LastError(), "System Error ! module not found : n6v73kt.03.s0.dec3.ROM");
}

TEST(AppProgram, RecPlayerModeMustBeADigit)
{
    ModuleSandbox box;
    box.Choose("Buttons");
    TProjectTW& project = box.Project();
    // RecPlayer must be a single digit, so 10 and -1 both throw the same text.
    for (std::int32_t mode : {10, -1}) {
        project.GetAppXmlNode().SetInt("function/RecPlayer", mode);
        EXPECT_EQ(ExceptionText([&] { project.LoadAppProgram(nullptr, ""); }), "LoadAppProgram() invalid RecPlayerMode !");
    }
    // A tree passed in replaces the project's own values, so a tree without RecPlayer throws as
    // well.
    TTreeStream other;
    EXPECT_EQ(ExceptionText([&] { project.LoadAppProgram(&other, ""); }), "LoadAppProgram() invalid RecPlayerMode !")
        << "an absent value is no mode either";
    other.SetInt("function/RecPlayer", 0);
    other.SetInt("function/PrimaryDecoder", 4);
    EXPECT_TRUE(project.LoadAppProgram(&other, "")) << "the given tree's values choose the module";
    EXPECT_EQ(project.AppVersion, "1.2.0.18");
}

TEST(AppProgram, UnsupportedModeNamesProgramModeAndEncoder)
{
    ModuleSandbox box;
    box.Choose("Serial1");
    TProjectTW& project = box.Project();
    // RecPlayer 1 asks for the s1 module, which the ROM id map does not list. The error names the
    // program, the mode On and the encoder sbc.
    project.GetAppXmlNode().SetInt("function/RecPlayer", 1);
    EXPECT_FALSE(project.LoadAppProgram(nullptr, ""));
    EXPECT_EQ(project.LastError(), "[E593] not supported application : Serial1  +  On  +  sbc");
    EXPECT_EQ(RomIdMap().LastError, "not supported module : N6V73KT.00.s1");

    box.Choose("Buttons");
    project.GetAppXmlNode().SetInt("function/RecPlayer", 1);
    EXPECT_FALSE(project.LoadAppProgram(nullptr, ""));
    EXPECT_EQ(project.LastError(), "System Error ! module not found : .dec3.ROM")
        << "with a ROM selector an unsupported mode is a missing module";
}

TEST(AppProgram, W40ModulesSitAbove64KiB)
{
    ModuleSandbox box("N6W40WN");
    TProjectTW& project = box.Project();
    // The app list is written as a container and gives the program Talk the id 01.
    twtest::WriteFileBytes(box.Folder("xml") / "AppList.exm",
                           VdiskWriter().Write("<AppList><N6W40WN><app><name>Talk</name><id>01</id><order>0</order></app></N6W40WN></AppList>"));
    ASSERT_TRUE(AppIdList().Load()) << AppIdList().LastError();
    box.WriteModule("N6W40WN.01.s0.ROM", Bytes({0, 0, 0, 0, 3, 0, 0, 1}));
    // The ROM id map is told that the module exists, so it counts as supported.
    RomIdMap().LoadFromText("n6w40wn.01.s0\n");
    project.SetSolution("Talk");
    project.GetAppXmlNode().SetInt("function/RecPlayer", 0);
    EXPECT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
    // This chip's modules load at 0x10000, and the version is the module's last four bytes,
    // 3.0.0.1.
    EXPECT_EQ(project.AppBase, 0x10000u);
    EXPECT_EQ(project.AppVersion, "3.0.0.1");
}

TEST(AppProgram, N2ModuleFollowsALeadBlock)
{
    ModuleSandbox box("N2KW8Re");
    TProjectTW& project = box.Project();
    project.SetSolution("pulse");
    // AppBase is set beforehand to show that this chip's load leaves it untouched.
    project.AppBase = 7;
    EXPECT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
    EXPECT_EQ(project.AppFileName, box.ModulePath("N2KW8Re.01.bin"));
    // The image is a 2048-byte lead block followed by the 128-byte module; the block ends in FF BD
    // FF.
    ASSERT_EQ(project.AppImage.size(), 2048u + 128u);
    EXPECT_EQ(project.AppImage[2045], 0xFF);
    EXPECT_EQ(project.AppImage[2046], 0xBD);
    EXPECT_EQ(project.AppImage[2047], 0xFF);
    EXPECT_EQ(project.AppVersion, "2.0.1.5");
    EXPECT_EQ(project.AppBase, 7u) << "N2 modules have no base";

    box.WriteModule("N2KW8Re.03.bin", "");
    EXPECT_TRUE(project.LoadAppProgram(nullptr, "my buttons"));
    EXPECT_EQ(project.AppImage.size(), 2048u);
    EXPECT_EQ(project.AppVersion, "255.255.189.255");

    box.WriteModule("N2KW8Re.03.bin", "abc");
    // Three bytes are refused with the same 4N text as on the other chip.
    EXPECT_FALSE(project.LoadAppProgram(nullptr, "buttons"));
    EXPECT_EQ(project.LastError(), "System Error !\n\n4N module is required : " + box.ModulePath("N2KW8Re.03.bin"));
}

TEST(AppProgram, N2FailuresKeepThePreviousImage)
{
    ModuleSandbox box("N2KW8Re");
    TProjectTW& project = box.Project();
    ASSERT_TRUE(project.LoadAppProgram(nullptr, "pulse"));
    // The image from this good load must survive the failures below.
    const std::vector<std::uint8_t> loaded = project.AppImage;

    EXPECT_FALSE(project.LoadAppProgram(nullptr, "my program"));
    EXPECT_EQ(project.LastError(), "System Error !\n\ninvalid application name : my program");
    std::filesystem::remove(box.ModulePath("N2KW8Re.02.bin"));
    EXPECT_FALSE(project.LoadAppProgram(nullptr, "serial3"));
    EXPECT_EQ(project.LastError(), "System Error !\n\nmodule not found : serial3");
    // The image is unchanged, but the version is cleared to empty rather than ?.?.?.?.
    EXPECT_EQ(project.AppImage, loaded);
    EXPECT_EQ(project.AppVersion, "");
}

TEST(AppProgram, N2ProjectWithoutProgramLoadsNoModule)
{
    ModuleSandbox box("N2KW8Re");
    TProjectTW& project = box.Project();
    ASSERT_TRUE(project.LoadAppProgram(nullptr, "pulse"));
    // An empty name after a loaded program clears the image and the version, and the load still
    // succeeds.
    EXPECT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
    EXPECT_TRUE(project.AppImage.empty());
    EXPECT_EQ(project.AppVersion, "");
}

// The module, the program's description and its load-time patches go with the chip; the
// build's callback goes with a reset.
TEST(AppProgram, AnotherChipLeavesNothingOfTheOldProgram)
{
    struct Case {
        const char* what;
        void (*leave)(TProjectTW& project);
        size_t callbackMessages;
    };
    // After the leave step, CheckAppSelected with no program chosen sends one message, which only
    // a callback that survived the step receives.
    const Case cases[] = {
        {"reset", [](TProjectTW& project) { project.ResetProject(); }, 0},
        {"another chip while a file loads",
         [](TProjectTW& project) {
             // Loading is set around the chip change as a file load sets it, then cleared so that
             // the later SetBody runs outside a load.
             project.Loading = true;
             project.SetBody("N2KW8Re");
             project.Loading = false;
         },
         1},
    };
    for (const Case& c : cases) {
        ModuleSandbox box;
        box.Choose("Buttons");
        TProjectTW& project = box.Project();
        ASSERT_TRUE(project.LoadAppProgram(nullptr, "")) << project.LastError();
        std::vector<std::string> messages;
        project.MsgCallback = [&](const std::string& text, std::uint32_t) { messages.push_back(text); };

        c.leave(project);
        project.SetBody("N2KW8Re");
        EXPECT_TRUE(project.AppImage.empty()) << c.what;
        // ChipAppXf is the shared chip description, and the chip change must unload it.
        EXPECT_FALSE(ChipAppXf.IsLoaded()) << c.what;
        // Running the load-time patches afterwards must not throw, since none of the old program's
        // patches remain.
        EXPECT_NO_THROW(project.RunProjectLoadedPatches()) << c.what;
        project.SetSolution("");
        project.CheckAppSelected();
        EXPECT_EQ(messages.size(), c.callbackMessages) << c.what;
    }
}

TEST(AppProgram, DynamicFlagsEvaluateOnTheProgramsValues)
{
    ModuleSandbox box;
    const std::filesystem::path description = box.Folder("xml") / "flags.xml";
    // The four flags are one comparing a value, an empty definition, a blank definition and one
    // naming an unknown symbol.
    twtest::WriteFileBytes(description, "<N6V73KT><dynamic_flags>"
                                        "<flag><name>on</name><value>function.Level == 2</value></flag>"
                                        "<flag><name>empty</name><value></value></flag>"
                                        "<flag><name>blank</name><value>   </value></flag>"
                                        "<flag><name>broken</name><value>nope.x == 1</value></flag>"
                                        "</dynamic_flags></N6V73KT>");
    ChipAppXf.LoadFromFile("N6V73KT", description.string());
    ASSERT_EQ(ChipAppXf.DynamicFlags().GetItems().size(), 4u) << ChipAppXf.LastError();
    TProjectTW& project = box.Project();
    project.SetSolution("Buttons");
    // Level 2 is what makes function.Level == 2 true for the flag on.
    project.GetAppXmlNode().SetInt("function/Level", 2);

    EXPECT_TRUE(project.EvalDynamicFlag("on"));
    EXPECT_FALSE(project.EvalDynamicFlag("ON")) << "names are exact";
    EXPECT_FALSE(project.EvalDynamicFlag("missing"));
    EXPECT_FALSE(project.EvalDynamicFlag("blank")) << "no callback: nothing to report to";

    std::vector<std::string> messages;
    project.MsgCallback = [&](const std::string& text, std::uint32_t colour) {
        EXPECT_EQ(colour, MsgColourError);
        messages.push_back(text);
    };
    // missing reports nothing even with a callback; only empty and blank definitions report, in
    // MsgColourError.
    EXPECT_FALSE(project.EvalDynamicFlag("missing"));
    EXPECT_FALSE(project.EvalDynamicFlag("empty"));
    EXPECT_FALSE(project.EvalDynamicFlag("blank"));
    EXPECT_EQ(messages, (std::vector<std::string>{"dynamic flag \"empty\" : definition not ready !",
                                                  "dynamic flag \"blank\" : definition not ready !"}));
    EXPECT_EQ(ExceptionText([&] { project.EvalDynamicFlag("broken"); }), "[E472] undefined symbol : \"nope.x\" ")
        << "the engine's faults reach the build";
}

TEST(AppProgram, NoChipLoadsNothing)
{
    ModuleSandbox box;
    // After a reset no chip is set, so even a named program fails to load.
    box.Project().ResetProject();
    EXPECT_FALSE(box.Project().LoadAppProgram(nullptr, "Buttons"));
}

} // namespace
