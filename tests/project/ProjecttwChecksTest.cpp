/*
 * Checks the project's rule checks with a program folder built per test. The ProjectCheck fixture
 * points the global AppPath at a temporary folder, writes an application list and per-model
 * program descriptions packed by VdiskWriter into "SYS/xml", and records every check message with
 * a colour prefix. Tests then compare the error count returned by PerformCheckRules with the
 * recorded messages, in which warnings appear but are not counted. The destructor puts the global
 * AppPath back and clears ChipAppXf, so later tests start as before.
 */
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "core/Global.h"
#include "tests/project/RuleFixture.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using twtest::ExceptionText;
using twtest::RuleProject;
using Lines = std::vector<std::string>;

// Every program here leaves the BUSY pin unassigned, so this magenta warning shows up in several
// runs.
const std::string kBusyWarning = "magenta pin BUSY is not assigned !";

// A program folder with an application list and one chip program per model, whose
// description body is given; the project's messages are recorded with their colours.
class ProjectCheck : public ::testing::Test {
protected:
    // AppPath is changed in the body, after savedAppPath has taken the earlier value in its member
    // initializer.
    explicit ProjectCheck(const std::string& model = "N6C31KT") : p(model)
    {
        AppPath = folder.Path().string() + "/";
        Listen();
        p.project.SetSectionTable(&sounds.table);
        WriteAppList();
    }
    ~ProjectCheck() override
    {
        ChipAppXf.Clear();
        AppPath = savedAppPath;
    }

    // The messages of the checks, as a build collects them; a reset forgets it.
    void Listen()
    {
        // Colour 0xFF is recorded as "red", 0xFF00FF as "magenta", and any other colour as "?".
        p.project.MsgCallback = [this](const std::string& text, std::uint32_t colour) {
            messages.push_back((colour == 0xFF ? "red " : colour == 0xFF00FF ? "magenta " : "? ") + text);
        };
    }

    // The same "buttons" entry with id 07 is listed for each of the three models.
    void WriteAppList()
    {
        std::string xml = "<AppList>";
        for (const char* model : {"N6C31KT", "N6W40WN", "N6V73KT"})
            xml += std::string("<") + model + "><app><name>buttons</name><id>07</id><text>b</text><order>0</order></app></" +
                   model + ">";
        Write("AppList.exm", xml + "</AppList>");
        AppIdList().Load();
    }

    // The file name uses the current body name and id 07; each description starts with a
    // "function" category holding an int option "interface" with default 1, followed by the given
    // body.
    void WriteProgram(const std::string& body)
    {
        const std::string model = p.project.GetBodyName();
        const std::string category = "<category><name>function</name><option><name>interface</name><type>int</type>"
                                     "<default>1</default><store>0x10,0x07,0</store></option></category>";
        Write("app." + model + ".07.exm", "<" + model + ">" + category + body + "</" + model + ">");
    }

    // The XML is packed by VdiskWriter before it is written to "SYS/xml" under the temporary
    // folder.
    void Write(const std::string& name, const std::string& xml)
    {
        std::filesystem::create_directories(folder.Path() / "SYS" / "xml");
        twtest::WriteFileBytes(folder.Path() / "SYS" / "xml" / name, VdiskWriter().Write(xml));
    }

    // For example {"a"} becomes "<CheckRules><rule><name>a</name></rule></CheckRules>".
    static std::string Rules(const Lines& names)
    {
        std::string xml = "<CheckRules>";
        for (const std::string& name : names)
            xml += "<rule><name>" + name + "</name></rule>";
        return xml + "</CheckRules>";
    }

    twtest::TempDir folder;
    std::string savedAppPath = AppPath;
    twtest::ScopedProfile profile;
    twtest::SectionTableHost sounds;
    RuleProject p;
    Lines messages;
};

TEST_F(ProjectCheck, AProgramMustBeChosen)
{
    struct Case {
        const char* model;
        const char* solution;
        int errors;
    };
    // A chip with no program chosen gives one error, while the N2 chip with "pulse" passes.
    const Case cases[] = {{"N6C31KT", "", 1}, {"N2KW8Re", "", 1}, {"N2KW8Re", "pulse", 0}};
    for (const Case& c : cases) {
        messages.clear();
        p.project.LastMessage.clear();
        p.project.SetBody(c.model);
        // Listen runs after SetBody because a change of body resets the project, and a reset drops
        // the callback.
        Listen();
        p.project.SetSolution(c.solution);
        EXPECT_EQ(p.project.PerformCheckRules(), c.errors) << c.model;
        EXPECT_EQ(messages, c.errors ? Lines{"red application not selected !"} : Lines{}) << c.model;
        EXPECT_EQ(p.project.LastMessage, c.errors ? "application not selected !" : "") << c.model;
    }
    // With no callback the check still counts the missing program.
    p.project.MsgCallback = nullptr;
    p.project.SetSolution("");
    EXPECT_EQ(p.project.PerformCheckRules(), 1) << "no callback outside a build";
}

TEST_F(ProjectCheck, OnlyChipsOfAFamilyAreChecked)
{
    p.project.ResetProject();
    // A reset project has no chip, so the check throws; an N2 chip throws when its rule checkers
    // are run directly.
    EXPECT_EQ(ExceptionText([&] { p.project.PerformCheckRules(); }), "TProjectTW::PerformCheckRules() not ready !");
    p.project.SetBody("N2KW8Re");
    EXPECT_EQ(ExceptionText([&] { p.project.RunRuleCheckers(); }), "TProjectTW::RunRuleCheckers() not ready !");
}

TEST_F(ProjectCheck, TheProgramMustBeListedAndItsDescriptionLoad)
{
    // "serial1" is not in the application list.
    p.project.SetSolution("serial1");
    EXPECT_EQ(p.project.PerformCheckRules(), 1);
    EXPECT_EQ(messages, Lines{"red Application ID not found !"});

    messages.clear();
    p.project.SetSolution("buttons");
    EXPECT_EQ(p.project.PerformCheckRules(), 1);
    // "buttons" is listed but its description file is not written yet; the expected path appends
    // "Sys\xml\..." with backslashes to AppPath.
    const std::string missing = "[X] file not found :" + AppPath + "Sys\\xml\\app.N6C31KT.07.exm";
    EXPECT_EQ(messages, Lines{"red " + missing});
    EXPECT_EQ(p.project.LastMessage, missing);

    // A grid the description drops is the reason, not an older load's error.
    messages.clear();
    // The flag's bind value makes the description reject the grid, and that rejection is the
    // reported error.
    WriteProgram("<grid><name>io</name><option><name>x</name><type>2dim</type><count>1</count>"
                 "<flag><name>P00</name><col>0</col><bind>list,mode</bind></flag></option></grid>");
    EXPECT_EQ(p.project.PerformCheckRules(), 1);
    EXPECT_EQ(messages, Lines{"red [E686] /io/x.flag[P00].bind : invalid format(8) list,mode"});
}

TEST_F(ProjectCheck, RulesRunWithErrorsRedAndWarningsMagenta)
{
    sounds.Add("a.wav", 24000, enc::SBC);
    WriteProgram(Rules({"P01.Control_Pin_Existence", "max_play_rate"}) +
                 "<config><item><name>max_play_rate</name><value>22050</value></item></config>");
    // Interface 3 with only the first pin assigned leaves two red pin errors and the magenta BUSY
    // warning.
    p.Set({{"function/interface", 3}, {"io/ifpin1/pin.index", 2}, {"io/ifpin2/pin.index", 0},
           {"io/ifpin3/pin.index", 0}, {"io/ifpin4/pin.index", 0}});
    // Three errors: the two pins and the 24000 Hz sound above the 22050 Hz maximum; the warning is
    // not counted.
    EXPECT_EQ(p.project.PerformCheckRules(), 3);
    EXPECT_EQ(messages, (Lines{"red pin N3W.CLK is not assigned !", "red pin N3W.CSB is not assigned !", kBusyWarning,
                               "red play rate cannot greater than 22050 Hz : a.wav @ 24000 Hz"}));

    messages.clear();
    // Assigning the two pins and lowering the play rate to the maximum leaves only the warning.
    p.Set({{"io/ifpin2/pin.index", 3}, {"io/ifpin3/pin.index", 4}});
    sounds.table.GetSection(0)->PlayRate = 22050;
    EXPECT_EQ(p.project.PerformCheckRules(), 0) << "warnings do not count";
    EXPECT_EQ(messages, Lines{kBusyWarning});
}

class ProjectCheckNw40 : public ProjectCheck {
protected:
    ProjectCheckNw40() : ProjectCheck("N6W40WN") {}
};

TEST_F(ProjectCheckNw40, TheCheckerOfTheChipRunsAndItsExceptionsPassThrough)
{
    // The rule name is written in lower case and is still run by this chip's checker.
    WriteProgram(Rules({"p01.control_pin_existence"}));
    p.Set({{"io/ifpin4/pin.index", 0}});
    EXPECT_EQ(p.project.PerformCheckRules(), 0);
    EXPECT_EQ(messages, Lines{kBusyWarning});

    WriteProgram(Rules({"h01.loop_cannot_in_irretrigger"}));
    // The checker's exception reaches the caller of PerformCheckRules unchanged.
    EXPECT_EQ(ExceptionText([&] { p.project.PerformCheckRules(); }),
              "System Error ! { TRuleChecker_nw40::Check_LoopInXXI_H01, 40}\n\nnot ready !");
}

// The sample "Buttons" program of the built "SYS" tree.
class ProjectCheckSample : public ProjectCheck {
protected:
    ProjectCheckSample() : ProjectCheck("N6V73KT")
    {
        // The list is loaded again from the built program folder instead of the temporary one.
        AppPath = std::string(TW_PROGRAM_DIR) + "/";
        AppIdList().Load();
        p.project.SetSolution("Buttons");
    }
};

TEST_F(ProjectCheckSample, RunsTheRulesOfTheSampleProgram)
{
    sounds.Add("welcome.wav", 32000, enc::SBC);
    EXPECT_EQ(p.project.PerformCheckRules(), 0);
    EXPECT_EQ(messages, Lines{});

    // The sample program allows at most 32000 Hz, so only the second sound is reported.
    sounds.Add("loud.wav", 44100, enc::AD4);
    EXPECT_EQ(p.project.PerformCheckRules(), 1);
    EXPECT_EQ(messages, Lines{"red play rate cannot greater than 32000 Hz : loud.wav @ 44100 Hz"});
}

} // namespace
