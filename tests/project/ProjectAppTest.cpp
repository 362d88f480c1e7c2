// The project's application half: option defaults, notes, decoders, patches, the GUI
// synchronisation with the sound file table and the links the sound file table uses.
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "core/Msgbook.h"
#include "tests/project/ModuleSandbox.h"
#include "tests/project/ProjectWorld.h"
#include "tests/support/ExceptionText.h"
#include "tools/datapack/Utf16Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using twtest::ExceptionText;
using twtest::ModuleSandbox;
using twtest::ProjectWorld;
using twtest::SampleProgramFolder;

// The sample folder and the real sound file table, the project on a chip with a chosen program.
struct AppWorld {
    // The program must be set before InitAppOptions, which fails for an unknown program.
    AppWorld(const std::string& model, const std::string& program)
    {
        world.project.SetBody(model);
        world.project.SetSolution(program);
        world.project.InitAppOptions();
    }
    TTreeStream& Values() { return world.project.GetAppXmlNode(); }

    // Declared before `world`, so the sample folder and program path exist while the project is
    // built, and are restored only after it is gone.
    SampleProgramFolder folder;
    ProjectWorld world;
};

TEST(ProjectApp, InitAppOptionsAddsMissingDefaultsOnly)
{
    ModuleSandbox box;
    TProjectTW& project = box.Project();
    project.SetSolution("Buttons");
    // A value already set before the defaults are written, to show InitAppOptions keeps it.
    project.GetAppXmlNode().SetInt("function/SbcBitRate", 2);
    EXPECT_TRUE(project.InitAppOptions()) << ChipAppXf.LastError();
    EXPECT_EQ(project.GetAppXmlNode().GetInt("function/SbcBitRate", -1), 2);
    EXPECT_EQ(project.GetAppXmlNode().GetInt("function/RecPlayer", -1), 0);
    // Missing options take their defaults: 0 for RecPlayer and 3 for PrimaryDecoder.
    EXPECT_EQ(project.GetAppXmlNode().GetInt("function/PrimaryDecoder", -1), 3);

    project.SetSolution("Unknown");
    EXPECT_FALSE(project.InitAppOptions());
    EXPECT_EQ(project.LastError(), "[X] System Error ! fail to get ApId object .");
}

TEST(ProjectApp, DecodersComeFromThePrimaryDecoderItems)
{
    ModuleSandbox box;
    box.Choose("Buttons");
    EXPECT_TRUE(box.Project().IsDecoderAvailable("SBC"));
    EXPECT_TRUE(box.Project().IsDecoderAvailable("MP3"));
    EXPECT_FALSE(box.Project().IsDecoderAvailable("mp3")) << "letter case counts";
    EXPECT_FALSE(box.Project().IsDecoderAvailable("AD4"));
    // With the loaded description cleared, no decoder is available, so the lookup goes through it.
    ChipAppXf.Clear();
    EXPECT_FALSE(box.Project().IsDecoderAvailable("SBC"));
}

TEST(ProjectApp, NotesAreLookedUpByShortCodeAndProgram)
{
    twtest::SandboxEnv sandbox;
    // The global message book is saved here and restored at the end, so other tests see it
    // unchanged.
    const TMsgBook saved = SysMsgBook;
    twtest::WriteFileBytes(sandbox.ProgramFolder() / "book.msg",
                           EncodeUtf16Le("key\tEnglish\tTw\tCn\r\n8re.apnote.buttons\tN2 buttons\tx\tx\r\n8re.apnote.\tN2 other\tx\tx\r\n"
                                         "6v73.apnote.Buttons\tN6 buttons\tx\tx\r\n",
                                         true));
    SysMsgBook.Load((sandbox.ProgramFolder() / "book.msg").string());
    SysMsgBook.SetLanguage("english");

    twtest::SentenceProject n2("N2KW8Re");
    // The key is matched against the start of the program name, and the empty suffix serves any
    // other name.
    EXPECT_EQ(n2.project.GetAppNote("buttons 4 keys"), "N2 buttons");
    EXPECT_EQ(n2.project.GetAppNote("my buttons"), "N2 other") << "only the beginning counts";
    EXPECT_EQ(n2.project.GetAppNote(""), "") << "no program";
    twtest::SentenceProject n6("N6V73KT");
    n6.project.SetSolution("Buttons");
    // An empty argument falls back to the chosen program. A name with no note yields the error
    // text, not an empty string.
    EXPECT_EQ(n6.project.GetAppNote(""), "N6 buttons");
    EXPECT_EQ(n6.project.GetAppNote("Serial1"), "{ system error ! app note not found }");
    n6.project.ResetProject();
    EXPECT_EQ(n6.project.GetAppNote("Buttons"), "") << "no chip";
    SysMsgBook = saved;
}

TEST(ProjectApp, LoadedPatchesRunOnTheProgramsValues)
{
    ModuleSandbox box;
    box.Choose("Buttons");
    TProjectTW& project = box.Project();
    project.GetAppXmlNode().SetInt("function/SbcBitRate", 7);
    EXPECT_TRUE(project.RunProjectLoadedPatches());
    // The patch replaces the out-of-range 7 with 2.
    EXPECT_EQ(project.GetAppXmlNode().GetInt("function/SbcBitRate", -1), 2);
}

TEST(ProjectApp, DecoderOptionAndDefaultEncoderFollowEachOther)
{
    AppWorld app("N6V73KT", "Buttons");
    TProjectTW& project = app.world.project;
    TTwSectionTable& sections = app.world.sections;
    ASSERT_EQ(sections.DefaultEncoder, 3);

    app.Values().SetInt("function/PrimaryDecoder", 4);
    // Copies the option tree into the sound file table's default encoder.
    EXPECT_TRUE(project.GuiSync_TreeToDs());
    EXPECT_EQ(sections.DefaultEncoder, 4);
    EXPECT_EQ(app.Values().GetInt("function/PrimaryDecoder", -1), 4);

    sections.SetDefaultEncoder(3);
    // The link works both ways: setting the table's encoder rewrites the option.
    EXPECT_EQ(app.Values().GetInt("function/PrimaryDecoder", -1), 3) << "the table's change reaches the options";
    // A change key the project does not know about reports false.
    EXPECT_FALSE(project.GuiSync_DsChanged("changed.Other"));

    TTreeStream dialogCopy;
    EXPECT_TRUE(project.GuiSync_DsToTree(dialogCopy));
    EXPECT_EQ(dialogCopy.GetInt("function/PrimaryDecoder", -1), 3);

    app.Values().SetInt("function/PrimaryDecoder", 7);
    // An out-of-range decoder value throws, and the message names the change key and the option
    // path.
    EXPECT_EQ(ExceptionText([&] { project.GuiSync_TreeToDs(); }), "GuiSync_TreeToDs(changed.PrimaryDecoder, function/PrimaryDecoder )");
}

TEST(ProjectApp, MetaFolderKeepsTheFilesInUse)
{
    twtest::TempDir dir;
    twtest::SentenceProject p;
    const std::string project = (dir.Path() / "p.twp").string();
    for (const char* name : {"busy.s", "done.s"})
        twtest::WriteFileBytes(dir.Path() / "meta" / name, "x");
    std::vector<std::string> asked;
    p.project.SetWorkFileInUse([&](const std::string& path) {
        asked.push_back(std::filesystem::path(path).filename().string());
        // Reports only busy.s as in use, so only done.s may be deleted.
        return path.ends_with("busy.s");
    });
    p.project.SetFileName(project);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "meta" / "busy.s"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "meta" / "done.s"));
    // The callback is asked once for each file in the meta folder.
    EXPECT_EQ(asked.size(), 2u);
    p.project.SetWorkFileInUse(nullptr);
    // With no callback, clearing removes every file.
    p.project.ClearMetaFolder();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "meta"));
}

TEST(ProjectApp, SoundTableReadsTheProjectThroughItsLink)
{
    AppWorld app("N6V73KT", "Buttons");
    TSectionProjectLink& link = app.world.link;
    EXPECT_EQ(link.GetChipId(), 6001);
    EXPECT_EQ(link.GetAppName(), "Buttons");
    EXPECT_EQ(link.GetBodyAlias(), "N6V73KT");
    EXPECT_EQ(link.GetAppInt("function/PrimaryDecoder"), 3);
    // A missing option gives nullopt, not a default number.
    EXPECT_EQ(link.GetAppInt("function/Missing"), std::nullopt);
    EXPECT_EQ(link.GetMetaFolder(), app.world.project.MetaFolder());
    EXPECT_TRUE(link.IsDecoderAvailable("SBC"));
    EXPECT_TRUE(link.EvalDynamicFlag("allow_no_step"));
    EXPECT_FALSE(link.EvalDynamicFlag("allow_no_section"));

    const std::vector<TSoundRef> refs = link.CollectVoiceRefs();
    std::vector<std::string> texts;
    for (const TSoundRef& ref : refs)
        texts.push_back(ref.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"no sound", "default"}));
}

TEST(ProjectApp, SentencesMarkTheirSoundsUsed)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    ProjectWorld world;
    world.project.SetBody("N2KW8Re");
    for (const char* name : {"a.wav", "b.wav"}) {
        twtest::WriteFileBytes(dir.Path() / name, "x");
        // Each section needs an existing file; AddSection returns false otherwise.
        ASSERT_TRUE(world.sections.AddSection((dir.Path() / name).string(), 8000, 0, 0, 4));
    }
    // "B.WAV" matches the section added as "b.wav", so the name match ignores letter case.
    world.AddSentence("<play:B.WAV><mute:1>");
    ASSERT_EQ(world.link.LastTriggerPlaySteps()->size(), 1u);
    world.sections.Update_SectionUsage();
    // Only sections that a sentence step plays are marked used.
    EXPECT_FALSE(world.sections.GetSection(0)->Used);
    EXPECT_TRUE(world.sections.GetSection(1)->Used);
    const TTwStep& step = *world.project.TriggerTable().GetLastTrigger()->GetGroup(0)->GetStep(0);
    ASSERT_NE(step.Section(), nullptr);
    EXPECT_EQ(step.Section()->GetFileName(), "b.wav");

    const ITwSoundTable& view = world.view;
    EXPECT_EQ(view.SectionCount(), 2);
    EXPECT_EQ(view.EncTypeAt(1), 0);
    world.sections.GetSection(1)->Address = 0x1234;
    // The view shows a later change to the table's section, so it reads the live sections.
    EXPECT_EQ(view.GetSection(1)->GetImageAddress(), 0x1234);
    EXPECT_EQ(view.GetDefaultEncoder(), 0);
}

} // namespace
