/*
 * Checks that a project saved through the project file loads back with the same chip, program,
 * density, sounds and sentences, and that a second save gives the same bytes. The SavedProject
 * fixture builds a ProjectWorld, fills it and saves it, and its Rewrite step edits the saved tree
 * before a fresh ProjectWorld loads it. Each case makes its own SampleProgramFolder and TempDir,
 * so no files carry over between cases. The tests cover refused and legacy forms, letter case,
 * parts that fail while the others still load, relative sound names, switching chips, and saves
 * that fail or are cut short.
 */
#include "project/Projectfile.h"

#include "core/Treestream.h"
#include "tests/project/ModuleSandbox.h"
#include "tests/project/ProjectWorld.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using twtest::ProjectWorld;
using twtest::ReadFileBytes;
using twtest::SampleProgramFolder;
using twtest::WriteFileBytes;

namespace fs = std::filesystem;

// A project of the chip and program with two sounds and two sentences, saved in the folder.
struct SavedProject {
    // The two sound files are written first, so each AddSection below gets a path to a file that
    // exists in the folder's "sounds" subfolder.
    SavedProject(const fs::path& folder, const std::string& model, const std::string& program)
    {
        for (const char* name : {"a.wav", "b.wav"})
            WriteFileBytes(folder / "sounds" / name, "x");
        // The body is set before the program and density because a change of body name outside a
        // load resets the project, which would drop values set before it.
        world.project.SetBody(model);
        world.project.SetSolution(program);
        world.project.InitAppOptions();
        world.project.SetDensity(3);
        for (const char* name : {"a.wav", "b.wav"})
            EXPECT_TRUE(world.sections.AddSection((folder / "sounds" / name).string(), 16000, 0, world.sections.DefaultEncoder, 4));
        // Both sentences go on the project's last trigger, which is the single trigger a reset
        // project has.
        world.AddSentence("<play:a.wav><mute:0.5>");
        world.AddSentence("<play:b.wav>");
        path = (folder / "p.twp").string();
        // A successful save also records the path as the project's file name and clears the
        // modified flag, as the round-trip test checks.
        EXPECT_TRUE(world.file.SaveToFile(path)) << world.file.LastError;
    }

    // Saves the file again with a change made to its tree.
    template <typename Change>
    void Rewrite(Change change) const
    {
        // The file is loaded as a plain tree, edited and written back in place; the ASSERTs inside
        // this helper only abort the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        TTreeStream tree;
        ASSERT_TRUE(tree.LoadFromFile(path));
        change(tree);
        ASSERT_TRUE(tree.SaveToFile(path));
    }

    ProjectWorld world;
    std::string path;
};

// The work folder lies beside the project file, for example "dir/p.twp" gives "dir/meta".
fs::path MetaFolder(const std::string& projectPath)
{
    return fs::path(projectPath).parent_path() / "meta";
}

TEST(Projectfile, EachSampleChipRoundTripsToTheSameBytes)
{
    // Two programs of one chip and one program of another chip, each saved and reloaded in a fresh
    // folder.
    const std::pair<const char*, const char*> samples[] = {{"N6V73KT", "Buttons"}, {"N6V73KT", "Serial1"}, {"N2KW8Re", "pulse"}};
    for (const auto& [model, program] : samples) {
        SampleProgramFolder folder;
        twtest::TempDir dir;
        SavedProject saved(dir.Path(), model, program);
        EXPECT_FALSE(saved.world.project.Modified());
        EXPECT_EQ(saved.world.project.FileName(), saved.path);
        // A stray work file is placed in the meta folder so that the check after the load can show
        // that loading empties it.
        WriteFileBytes(MetaFolder(saved.path) / "old.s", "x");

        ProjectWorld loaded;
        ASSERT_TRUE(loaded.file.LoadFromFile(saved.path)) << model << " " << loaded.file.LastError;
        EXPECT_EQ(loaded.project.GetBodyName(), model);
        EXPECT_EQ(loaded.project.Solution(), saved.world.project.Solution());
        EXPECT_EQ(loaded.project.Density(), 3);
        // The saved density is 3, and reading a density other than 0 sets the modified flag even
        // though nothing was edited.
        EXPECT_TRUE(loaded.project.Modified()) << "a density read from the file marks the project";
        EXPECT_FALSE(loaded.project.AppImage.empty()) << model << " " << program;
        EXPECT_EQ(loaded.SoundNames(), saved.world.SoundNames());
        EXPECT_EQ(loaded.SentenceTexts(), saved.world.SentenceTexts());
        EXPECT_TRUE(fs::is_empty(MetaFolder(saved.path))) << "loading empties the work files";

        // The second save goes to the same folder, so relative sound names come out the same and
        // the bytes must match the first file exactly.
        const std::string again = (dir.Path() / "q.twp").string();
        ASSERT_TRUE(loaded.file.SaveToFile(again)) << loaded.file.LastError;
        EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(saved.path)) << model << " " << program;
    }
}

TEST(Projectfile, RefusesMissingFilesAndUnknownForms)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    ProjectWorld world;
    const std::string missing = (dir.Path() / "none.twp").string();
    EXPECT_FALSE(world.file.LoadFromFile(missing));
    EXPECT_EQ(world.file.LastError, "file not found : " + missing);

    // A tree is accepted only with a "TwPrjFmt.V2" root, a "Body" string under it, and a child
    // node named after that body; each step below adds one of these and still fails until the body
    // name itself is unknown.
    TTreeStream tree;
    tree.SetString("Other/Body", "N6V73KT");
    EXPECT_FALSE(world.file.LoadFromTree(tree));
    EXPECT_EQ(world.file.LastError, " invalid project format !");
    tree.FindOrCreate("TwPrjFmt.V2");
    EXPECT_FALSE(world.file.LoadFromTree(tree)) << "no Body";
    EXPECT_EQ(world.file.LastError, " invalid project format !");
    tree.SetString("TwPrjFmt.V2/Body", "N6V73KT");
    EXPECT_FALSE(world.file.LoadFromTree(tree)) << "no body node";
    EXPECT_EQ(world.file.LastError, " invalid project format !");
    tree.SetString("TwPrjFmt.V2/Body", "N9");
    EXPECT_FALSE(world.file.LoadFromTree(tree));
    EXPECT_EQ(world.file.LastError, "[X] body name not found in IcTable : N9");
    // A failed load still clears the project's Loading flag.
    EXPECT_FALSE(world.project.Loading);

    const std::string damaged = (dir.Path() / "damaged.twp").string();
    // The content cannot be read as a tree, so the error starts with "cannot open <path>" and a
    // newline, followed by the reader's own reason, which is why only the prefix is compared.
    WriteFileBytes(damaged, "TPF0 not a tree");
    EXPECT_FALSE(world.file.LoadFromFile(damaged));
    EXPECT_EQ(world.file.LastError.rfind("cannot open " + damaged + "\n", 0), 0u) << world.file.LastError;
}

TEST(Projectfile, LegacyTreeLoadsAndIsSavedInTheCurrentForm)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    SavedProject saved(dir.Path(), "N2KW8Re", "pulse");
    TTreeStream current;
    ASSERT_TRUE(current.LoadFromFile(saved.path));
    TTreeStream legacy;
    // The legacy form keeps the body's children under the legacy node path instead of under
    // "TwPrjFmt.V2/<body>".
    legacy.AddChild(TProjectFile::GetLegacyBodyNodePath()).AssignChildren(*current.Find("TwPrjFmt.V2/N2KW8Re"));
    const std::string legacyPath = (dir.Path() / "legacy.twp").string();
    ASSERT_TRUE(legacy.SaveToFile(legacyPath));

    ProjectWorld loaded;
    ASSERT_TRUE(loaded.file.LoadFromFile(legacyPath)) << loaded.file.LastError;
    // The chip comes from the contents of the legacy tree, since there is no "Body" value to name
    // it.
    EXPECT_EQ(loaded.project.ChipId(), 2300);
    EXPECT_EQ(loaded.SentenceTexts(), saved.world.SentenceTexts());
    // Saving over the legacy file writes the current form, and those bytes equal the file first
    // saved by the fixture.
    ASSERT_TRUE(loaded.file.SaveToFile(legacyPath));
    EXPECT_EQ(ReadFileBytes(legacyPath), ReadFileBytes(saved.path));
}

TEST(Projectfile, BodyInOtherLetterCaseIsSavedAsTheChipTableWritesIt)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
    // Both the "Body" value and the name of the body node are given other letter cases.
    ASSERT_NO_FATAL_FAILURE(saved.Rewrite([](TTreeStream& tree) {
        tree.SetString("TwPrjFmt.V2/Body", "n6v73kt");
        tree.Find("TwPrjFmt.V2/N6V73KT")->SetName("n6V73kt");
    }));

    ProjectWorld loaded;
    ASSERT_TRUE(loaded.file.LoadFromFile(saved.path)) << loaded.file.LastError;
    TTreeStream again;
    ASSERT_TRUE(loaded.file.SaveToTree(again));
    EXPECT_EQ(again.GetString("TwPrjFmt.V2/Body"), "N6V73KT");
    // The body node is the root's third child, and its name is written in the chip table's
    // spelling again.
    EXPECT_EQ(again.Find("TwPrjFmt.V2")->Child(2).Name(), "N6V73KT");
}

// Each failing part leaves its text while the parts after it still load.
TEST(Projectfile, FailingPartsLeaveTheOthersLoaded)
{
    // The damage gets the saved body node and the sample folder; a null error means the sentence
    // table itself fails, and then the expected text is whatever the trigger table last reported.
    struct Case {
        const char* what;
        void (*damage)(TTreeStream& body, const SampleProgramFolder& folder);
        const char* error;
    };
    const Case cases[] = {
        {"no sentences", [](TTreeStream& body, const SampleProgramFolder&) { body.FindChild("TG_TABLE")->SetName("gone"); },
         nullptr},
        {"module missing",
         [](TTreeStream&, const SampleProgramFolder& folder) { fs::remove(folder.ModulePath("N6V73KT.03.s0.dec3.ROM")); },
         "System Error ! module not found : n6v73kt.03.s0.dec3.ROM"},
        {"program raises", [](TTreeStream& body, const SampleProgramFolder&) { body.SetInt("PRJ/AppXml/N6V73KT/Buttons/function/RecPlayer", 10); },
         "LoadAppProgram() invalid RecPlayerMode !"},
    };
    for (const Case& c : cases) {
        SampleProgramFolder folder;
        twtest::TempDir dir;
        SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
        // Only the body node of the saved tree is passed to the damage function; the module case
        // changes the sample folder instead.
        ASSERT_NO_FATAL_FAILURE(saved.Rewrite([&](TTreeStream& tree) { c.damage(*tree.Find("TwPrjFmt.V2/N6V73KT"), folder); }));

        ProjectWorld loaded;
        EXPECT_FALSE(loaded.file.LoadFromFile(saved.path)) << c.what;
        // The sound table loads in every case, whichever later part fails.
        EXPECT_EQ(loaded.SoundNames(), saved.world.SoundNames()) << c.what;
        if (c.error != nullptr) {
            EXPECT_EQ(loaded.file.LastError, c.error) << c.what;
            EXPECT_EQ(loaded.SentenceTexts(), saved.world.SentenceTexts()) << c.what;
        } else {
            EXPECT_EQ(loaded.file.LastError, loaded.project.TriggerTable().LastMessage()) << c.what;
            // Without a sentence table, the load leaves a single trigger with no sentences.
            EXPECT_EQ(loaded.SentenceTexts(), std::vector<std::string>{}) << "one empty trigger";
        }
    }
}

// An unknown chip in "PRJ" leaves the project without chip: the file loads what it can, and a
// save, which no load could read back, is refused.
TEST(Projectfile, ProjectWithoutChipIsNotSaved)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
    // An unknown chip name inside "PRJ", while the outer "Body" value stays valid.
    ASSERT_NO_FATAL_FAILURE(saved.Rewrite([](TTreeStream& tree) { tree.SetString("TwPrjFmt.V2/N6V73KT/PRJ/ic", "N9"); }));
    const std::string previous = ReadFileBytes(saved.path);

    ProjectWorld loaded;
    EXPECT_FALSE(loaded.file.LoadFromFile(saved.path));
    // The chip stays unset, yet the sentences still load from the tree.
    EXPECT_EQ(loaded.project.ChipId(), 0);
    EXPECT_EQ(loaded.SentenceTexts(), saved.world.SentenceTexts());
    EXPECT_FALSE(loaded.file.SaveToFile(saved.path));
    EXPECT_EQ(loaded.file.LastError, "project without chip model !");
    // The refused save leaves the bytes on disk exactly as they were before the load.
    EXPECT_EQ(ReadFileBytes(saved.path), previous);
}

// A "PRJ" node that cannot be read names its own reason, not one of the parts that fail after it.
TEST(Projectfile, UnreadableChipOfThePrjNodeIsTheReasonShown)
{
    // Each damage makes the "ic" value of "PRJ" unreadable, by renaming the node or by giving it
    // an integer value.
    struct Case {
        const char* what;
        void (*damage)(TTreeStream& prj);
    };
    const Case cases[] = {
        {"no ic", [](TTreeStream& prj) { prj.FindChild("ic")->SetName("gone"); }},
        {"ic an integer", [](TTreeStream& prj) { prj.SetInt("ic", 2300); }},
    };
    for (const Case& c : cases) {
        SampleProgramFolder folder;
        twtest::TempDir dir;
        SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
        ASSERT_NO_FATAL_FAILURE(saved.Rewrite([&](TTreeStream& tree) { c.damage(*tree.Find("TwPrjFmt.V2/N6V73KT/PRJ")); }));

        ProjectWorld loaded;
        EXPECT_FALSE(loaded.file.LoadFromFile(saved.path)) << c.what;
        // An unreadable "ic" is reported as a body name search with an empty name, not as an error
        // of a part loaded after it.
        EXPECT_EQ(loaded.file.LastError, "[X] body name not found in IcTable : ") << c.what;
        EXPECT_EQ(loaded.SentenceTexts(), saved.world.SentenceTexts()) << c.what;
    }
}

// Sound names are read against the project file also when a value of "PRJ" cannot be read, and
// are written relative to it from the first save on.
TEST(Projectfile, RelativeSoundNamesKeepTheirFormOverRoundTrips)
{
    // One relative name in three spellings: with a forward slash, with a backslash, and with a
    // leading ".\".
    const char* names[] = {"sounds/a.wav", "sounds\\a.wav", ".\\sounds\\a.wav"};
    for (const char* name : names) {
        SampleProgramFolder folder;
        twtest::TempDir dir;
        SavedProject saved(dir.Path(), "N2KW8Re", "pulse");
        TTreeStream tree;
        ASSERT_TRUE(tree.LoadFromFile(saved.path));
        TTreeStream legacy;
        TTreeStream& body = legacy.AddChild(TProjectFile::GetLegacyBodyNodePath());
        body.AssignChildren(*tree.Find("TwPrjFmt.V2/N2KW8Re"));
        // A text density makes reading "PRJ" fail, so the load below returns false but must still
        // resolve the sound against the project's folder.
        body.SetString("PRJ/density", "x");
        TTreeStream& files = *body.FindChild("FILE");
        files.ClearChildren();
        // The "FILE" list keeps only this one sound entry, under the spelling being tested.
        files.AddChild(name).SetInt("Model", 0);
        ASSERT_TRUE(legacy.SaveToFile(saved.path));

        ProjectWorld first;
        EXPECT_FALSE(first.file.LoadFromFile(saved.path)) << name;
        ASSERT_EQ(first.sections.SectionCount(), 1) << name;
        EXPECT_EQ(first.sections.GetSection(0)->SourcePath.Get(), (dir.Path() / "sounds" / "a.wav").string()) << name;
        ASSERT_TRUE(first.file.SaveToFile(saved.path)) << first.file.LastError;
        ProjectWorld second;
        EXPECT_TRUE(second.file.LoadFromFile(saved.path)) << second.file.LastError;
        TTreeStream again;
        ASSERT_TRUE(second.file.SaveToTree(again));
        ASSERT_EQ(again.Find("TwPrjFmt.V2/N2KW8Re/FILE")->ChildCount(), 1) << name;
        // Whatever spelling was read, the saved name comes back as ".\sounds\a.wav".
        EXPECT_EQ(again.Find("TwPrjFmt.V2/N2KW8Re/FILE")->Child(0).Name(), ".\\sounds\\a.wav") << name;
    }
}

// Another chip's program goes with the chip: an N2 file opens cleanly after an N6 program was
// loaded, with or without a program of its own.
TEST(Projectfile, N2ProjectOpensAfterAnN6Program)
{
    // An N2 project is tested both with its own program and with no program.
    const char* programs[] = {"pulse", ""};
    for (const char* program : programs) {
        SampleProgramFolder folder;
        twtest::TempDir dir;
        SavedProject n2(dir.Path(), "N2KW8Re", program);
        ProjectWorld world;
        world.project.SetBody("N6V73KT");
        world.project.SetSolution("Buttons");
        world.project.InitAppOptions();
        // An N6 program is loaded first, so any state it leaves must not get in the way of opening
        // the N2 file after the reset.
        ASSERT_TRUE(world.project.LoadAppProgram(nullptr, "")) << world.project.LastError();

        world.project.ResetProject();
        EXPECT_TRUE(world.file.LoadFromFile(n2.path)) << program << ": " << world.file.LastError;
        EXPECT_EQ(world.project.FileName(), n2.path) << program;
        EXPECT_EQ(world.project.Solution(), program);
        EXPECT_EQ(world.SentenceTexts(), n2.world.SentenceTexts()) << program;
    }
}

TEST(Projectfile, FailedSaveKeepsTheProjectModifiedAndWhereItWas)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
    TProjectTW& project = saved.world.project;
    project.SetModified(true);
    WriteFileBytes(MetaFolder(saved.path) / "work.s", "x");

    // The parent folder does not exist, so the save fails with the system's reason appended after
    // a newline.
    const std::string unreachable = (dir.Path() / "no such folder" / "p.twp").string();
    EXPECT_FALSE(saved.world.file.SaveToFile(unreachable));
    EXPECT_EQ(saved.world.file.LastError, "cannot save " + unreachable + "\nNo such file or directory");
    EXPECT_TRUE(project.Modified());
    // Both the project and the project file keep the earlier path after the failed save.
    EXPECT_EQ(project.FileName(), saved.path);
    EXPECT_EQ(saved.world.file.FileName, saved.path);
    // The work files stay because the project is still bound to its earlier path.
    EXPECT_TRUE(fs::exists(MetaFolder(saved.path) / "work.s")) << "the work files stay";
}

// The file size limit stops the write of the new file at each block of its tree; the old file
// stays whole and loads.
TEST(Projectfile, SaveCutShortAnywhereLeavesThePreviousFile)
{
    SampleProgramFolder folder;
    twtest::TempDir dir;
    SavedProject saved(dir.Path(), "N6V73KT", "Buttons");
    const std::string previous = ReadFileBytes(saved.path);
    // A third sentence makes the new tree differ from the file on disk; the final load finds only
    // two sentences, showing the old file was kept.
    saved.world.AddSentence("<play:a.wav><play:b.wav>");
    TTreeStream tree;
    ASSERT_TRUE(saved.world.file.SaveToTree(tree));
    // The flag is set so each failed save can be checked for leaving it set.
    saved.world.project.SetModified(true);
    std::string bytes;
    tree.WriteTo(bytes);
    // The cut points are no bytes at all, one byte short of the whole tree, and the offset where
    // each block name first appears in the serialized tree.
    std::vector<rlim_t> cuts = {0, bytes.size() - 1};
    for (const char* block : {"PRJ", "AppXml", "SectionTable", "FILE", "TG_TABLE"})
        cuts.push_back(bytes.find(block));

    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    // The limit is lifted again after each save and before the expectations run, so the test's own
    // output is not cut.
    getrlimit(RLIMIT_FSIZE, &old);
    for (const rlim_t cut : cuts) {
        rlimit limited = old;
        limited.rlim_cur = cut;
        setrlimit(RLIMIT_FSIZE, &limited);
        const bool savedAgain = saved.world.file.SaveToFile(saved.path);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(savedAgain) << cut;
        EXPECT_TRUE(saved.world.project.Modified()) << cut;
        EXPECT_EQ(ReadFileBytes(saved.path), previous) << cut;
    }
    std::signal(SIGXFSZ, oldHandler);

    ProjectWorld loaded;
    EXPECT_TRUE(loaded.file.LoadFromFile(saved.path)) << loaded.file.LastError;
    EXPECT_EQ(loaded.SentenceTexts().size(), 2u);
}

} // namespace
