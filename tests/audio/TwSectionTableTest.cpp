/*
 * Tests TTwSectionTable with fakes in place of the sound context, the encoding queue, the table
 * lock and the project. This lets each test set the chip, refuse the lock, count queued jobs, and
 * record sentence links and messages. The tests cover waiting for the lock, adding and finding
 * entries, bulk changes, export, stable sorting, and saving to and loading from the project tree.
 * They also cover the checks run before a build, address layout and the confirmation tables in
 * text and HTML. Messages reach a test through table.OnMessage once Record has been called, and
 * several checks also leave their last error in LastMessage.
 */
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "core/Treestream.h"
#include "core/Utilities.h"
#include "platform/Utf8.h"

#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class FakeContext : public ISoundContext {
public:
    TChipID GetChipId() const override { return chip; }
    std::string GetMetaFolder() const override { return meta; }
    // The program folder is the meta folder too.
    std::string GetProgramFolder() const override { return meta; }

    TChipID chip = 6101;
    std::string meta;
};

// Counts every job the table queues, so tests can tell how many reloads a change caused, and marks
// the section pending.
class CountingQueue : public IEncodeQueue {
public:
    void Enqueue(TEncJobKind, TTwSection* section) override
    {
        ++jobs;
        section->State = sectionstate::Pending;
    }

    int jobs = 0;
};

// Refuses the first tries, as when the encoding thread holds the lock.
class BusyLock : public ISectionTableLock {
public:
    // Every call counts as a try, whether it is refused or not. held rises on success and falls on
    // Leave, so a balanced caller leaves it at 0. With refusals = 2, a caller that retries until
    // it gets in makes 3 tries.
    bool TryEnter() override
    {
        ++tries;
        if (refusals > 0) {
            --refusals;
            return false;
        }
        ++held;
        return true;
    }
    void Leave() override { --held; }

    int refusals = 0;
    int tries = 0;
    int held = 0;
};

class FakeStep : public ISectionStep {
public:
    // Stands in for a sentence step that plays a voice by name, and records which section and
    // index the table links to it.
    explicit FakeStep(std::string voice) : voice_(std::move(voice)) {}
    std::string GetVoiceName() const override { return voice_; }
    void SetSection(TTwSection* section, int index) override
    {
        linked = section;
        linkedIndex = index;
    }

    TTwSection* linked = nullptr;
    int linkedIndex = -1;

private:
    std::string voice_;
};

class FakeProject : public ISectionProject {
public:
    // Only the "allow_no_section" flag can be true, and only when allowNoSection is set.
    bool EvalDynamicFlag(std::string_view name) const override { return name == "allow_no_section" && allowNoSection; }
    // A substring search, so "SBC MP3" offers both decoders and "" offers neither.
    bool IsDecoderAvailable(std::string_view decoder) const override { return decoders.find(decoder) != std::string::npos; }
    std::string GetBodyAlias() const override { return "N6A"; }
    std::string GetAppName() const override { return "Talker"; }
    std::optional<std::int32_t> GetAppInt(std::string_view path) const override
    {
        // Only the primary decoder setting has a value, and it is absent unless a test sets
        // primaryDecoder.
        return path == "function/PrimaryDecoder" ? primaryDecoder : std::nullopt;
    }
    void GuiSync_DsChanged(std::string_view what) override { synced.emplace_back(what); }
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override
    {
        // With hasTrigger false there are no steps at all. Otherwise the result points into steps,
        // so steps must not be reassigned while the table uses these pointers.
        if (!hasTrigger)
            return std::nullopt;
        std::vector<ISectionStep*> result;
        for (FakeStep& step : steps)
            result.push_back(&step);
        return result;
    }
    std::vector<TSoundRef> CollectVoiceRefs() override { return refs; }

    bool allowNoSection = false;
    std::string decoders = "SBC MP3";
    std::optional<std::int32_t> primaryDecoder;
    std::vector<std::string> synced;
    bool hasTrigger = true;
    std::vector<FakeStep> steps;
    std::vector<TSoundRef> refs;
};

class TwSectionTableTest : public ::testing::Test {
protected:
    // context.meta is set in the body, after every member, the table included, has been built.
    // Members are destroyed in reverse order, so the table goes before its fakes and the temporary
    // folder goes last.
    TwSectionTableTest() { context.meta = (dir.Path() / "meta").string() + "/"; }

    std::string MakeFile(const std::string& relative)
    {
        const auto path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }

    // A section whose duration is samples / play rate.
    TTwSection& Add(const std::string& relative, std::int32_t playRate = 8000, std::int32_t samples = 0)
    {
        // SampleCount is set after adding, so the duration is samples / playRate; 12000 samples at
        // 8000 Hz is 1.5 s.
        EXPECT_TRUE(table.AddSection(MakeFile(relative), playRate, 0, enc::SBC, 4));
        TTwSection& section = *table.GetSection(table.SectionCount() - 1);
        section.SampleCount = samples;
        return section;
    }

    // Sections that skip AddSection's checks, as a hand-edited project may hold.
    TTwSection& Raw(const std::string& name)
    {
        // NewItem and Add put a bare entry in the list, with no source file and without
        // AddSection's name checks. Duplicate, empty or odd names can then be set directly.
        TTwSection& section = *static_cast<TTwSection*>(table.Item(table.Add(table.NewItem())));
        section.FileName.Set(name);
        return section;
    }

    void Record()
    {
        table.OnMessage = [this](const std::string& text, std::uint32_t colour) {
            // Messages are kept with a colour word: 0xFF is written as red, 0xFF00FF as magenta
            // and any other colour as "?".
            messages.push_back((colour == 0xFF ? "red " : colour == 0xFF00FF ? "magenta " : "? ") + text);
        };
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // With false, ListFileNames gives the bare names; with true, each line carries a
        // three-digit number starting at 001.
        table.ListFileNames(names, false);
        return names;
    }

    twtest::TempDir dir;
    FakeContext context;
    CountingQueue queue;
    BusyLock lock;
    FakeProject project;
    TTwSectionTable table{context, queue, lock, project};
    std::vector<std::string> messages;
};

// Keeps the user profile of the test to itself.
class ScopedProfile {
public:
    // Copies the global profile first, and the destructor always puts that copy back. An empty
    // line loads nothing, so the profile stays as it was.
    explicit ScopedProfile(const std::string& line) : saved_(CfgProfile)
    {
        if (line.empty())
            return;
        const auto path = dir_.Path() / "config.pro";
        std::ofstream(path) << line << "\n";
        CfgProfile.LoadFromFile(path.string());
    }
    ~ScopedProfile() { CfgProfile = saved_; }

private:
    twtest::TempDir dir_;
    TCfgProfile saved_;
};

TEST_F(TwSectionTableTest, AddSectionWaitsForTheLockAndQueuesTheFirstReload)
{
    // Two refusals make AddSection try three times. held back at 0 shows it left the lock it took,
    // and the new entry queues one reload.
    lock.refusals = 2;
    TTwSection& section = Add("a.wav", 16000);
    EXPECT_EQ(lock.tries, 3);
    EXPECT_EQ(lock.held, 0);
    EXPECT_EQ(queue.jobs, 1);
    EXPECT_EQ(section.Model, enc::SBC);
    EXPECT_EQ(section.PlayRate, 16000);
    EXPECT_EQ(section.FileName.Get(), "a.wav");
    EXPECT_EQ(section.Owner(), &table);
}

TEST_F(TwSectionTableTest, AddSectionWaitsWhileTheEncodingThreadHoldsTheLock)
{
    TSectionTableMutex mutex;
    TTwSectionTable shared{context, queue, mutex, project};
    const std::string path = MakeFile("a.wav");
    // The test thread holds the real mutex, so the other thread's AddSection blocks, and the count
    // reads 0 whether or not that thread has started yet.
    mutex.Enter();
    std::thread gui([&] { EXPECT_TRUE(shared.AddSection(path, 0, 0, enc::SBC, 4)); });
    EXPECT_EQ(shared.SectionCount(), 0);
    mutex.Leave();
    gui.join();
    EXPECT_EQ(shared.SectionCount(), 1);
    // TryEnter succeeding after the join shows that AddSection released the mutex.
    EXPECT_TRUE(mutex.TryEnter());
    mutex.Leave();
}

TEST_F(TwSectionTableTest, SortingAndLoadingChangeTheListOnlyUnderTheLock)
{
    Add("b.wav");
    Add("a.wav");
    // Sorting and loading each get past the single refusal on the second try. Loading an empty
    // tree leaves no entries and the lock free.
    lock.refusals = 1;
    lock.tries = 0;
    table.SortBy("filename", "ascending");
    EXPECT_EQ(lock.tries, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav"}));
    lock.refusals = 1;
    lock.tries = 0;
    TTreeStream node;
    table.LoadFromTree(node, (dir.Path() / "p.twp").string());
    EXPECT_EQ(lock.tries, 2);
    EXPECT_EQ(table.SectionCount(), 0);
    EXPECT_EQ(lock.held, 0);
}

TEST_F(TwSectionTableTest, AddSectionKeepsFileNamesUnique)
{
    const std::string first = MakeFile("one/a.wav");
    ASSERT_TRUE(table.AddSection(first, 0, 0, enc::SBC, 4));
    struct Case {
        std::string path;
        bool added;
        std::string error;
    };
    // Adding the same path again is accepted, with no error and no second entry. The same name
    // from another folder is refused in any letter case, and the error quotes the refused name as
    // given.
    const std::vector<Case> cases{
        {first, true, ""},
        {MakeFile("two/a.wav"), false, "file name exists already : a.wav"},
        {MakeFile("three/A.WAV"), false, "file name exists already : A.WAV"},
        {MakeFile("two/b.wav"), true, ""},
    };
    for (const Case& c : cases) {
        AppGlobal().SoundFileError.clear();
        EXPECT_EQ(table.AddSection(c.path, 0, 0, enc::SBC, 4), c.added) << c.path;
        EXPECT_EQ(AppGlobal().SoundFileError, c.error) << c.path;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

TEST_F(TwSectionTableTest, ListAccess)
{
    // The durations are 12000 / 8000 = 1.5 s and 4000 / 8000 = 0.5 s, which make the 2.0 s total.
    Add("x/First.wav", 8000, 12000);
    TTwSection& second = Add("x/second.wav", 8000, 4000);
    // Indices outside the list give nullptr rather than throwing.
    EXPECT_EQ(table.GetSection(-1), nullptr);
    EXPECT_EQ(table.GetSection(2), nullptr);
    EXPECT_EQ(table.IndexOfFileName("first.WAV"), 0);
    EXPECT_EQ(table.IndexOfFileName("third.wav"), -1);
    EXPECT_EQ(table.IndexOfPath(second.SourcePath.Get()), 1);
    EXPECT_EQ(table.IndexOfSection(&second), 1);
    EXPECT_EQ(table.FindSection(nullptr), -1);
    EXPECT_DOUBLE_EQ(table.GetTotalDuration(), 2.0);

    // The list is replaced, not appended to: "stale" is gone and the numbering starts at 001.
    std::vector<std::string> lines{"stale"};
    table.ListFileNames(lines, true);
    EXPECT_EQ(lines, (std::vector<std::string>{"[001] First.wav", "[002] second.wav"}));

    EXPECT_TRUE(table.DeleteSection(0));
    EXPECT_EQ(Names(), (std::vector<std::string>{"second.wav"}));
}

TEST_F(TwSectionTableTest, BulkChangesRequeue)
{
    Add("a.wav").SetModel(enc::MP3);
    Add("b.wav");
    Add("c.wav");
    // SetModel on the first entry may queue a job, so the count is reset before the bulk change is
    // measured.
    queue.jobs = 0;
    // Only the two SBC entries change to AD4 and queue a reload, while the MP3 entry stays.
    // RequeueAll then queues all three, making 5.
    table.ReplaceModel(enc::SBC, enc::AD4);
    EXPECT_EQ(queue.jobs, 2);
    EXPECT_EQ(table.GetSection(0)->Model, enc::MP3);
    EXPECT_EQ(table.GetSection(1)->Model, enc::AD4);
    EXPECT_TRUE(table.RequeueAll());
    EXPECT_EQ(queue.jobs, 5);
}

TEST_F(TwSectionTableTest, ExportFilesCopiesEverySourceAndTakesTheCopies)
{
    Add("in/a.wav");
    Add("in/b.wav");
    int notices = 0;
    // There is one change notice for the whole export, not one per entry.
    table.SetOnChange([&](TVellComponent*) { ++notices; });
    // Neither level of the target folder exists yet.
    const auto out = dir.Path() / "out" / "deeper";
    const auto unguarded = [](const TTwSection&, const std::function<void()>& change) {
        change();
        return true;
    };
    // An empty result means no entry refused its change; afterwards each entry's path is its copy
    // in the target folder.
    EXPECT_TRUE(table.ExportFiles(out.string(), unguarded).empty());
    EXPECT_EQ(notices, 1);
    for (const char* name : {"a.wav", "b.wav"}) {
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
        EXPECT_EQ(table.IndexOfPath((out / name).string()), table.IndexOfFileName(name)) << name;
    }
}

// A section whose change is refused (the one in work) gets its copy but keeps its source.
TEST_F(TwSectionTableTest, ExportFilesLeavesARefusedSectionOnItsSource)
{
    TTwSection& kept = Add("in/a.wav");
    const std::string source = kept.SourcePath.Get();
    Add("in/b.wav");
    const auto out = dir.Path() / "out";
    const auto busyOnA = [&](const TTwSection& section, const std::function<void()>& change) {
        if (&section == &kept)
            return false;
        change();
        return true;
    };
    // The result lists only the names of refused entries.
    EXPECT_EQ(table.ExportFiles(out.string(), busyOnA), std::vector<std::string>{"a.wav"});
    EXPECT_TRUE(std::filesystem::exists(out / "a.wav"));
    EXPECT_EQ(kept.SourcePath.Get(), source);
    // The other entry still moves to its copy.
    EXPECT_EQ(table.GetSection(1)->SourcePath.Get(), (out / "b.wav").string());
}

TEST_F(TwSectionTableTest, SortByKeepsEqualItemsInOrder)
{
    // The sample rates are 22050, 8000 and 16000, the play rates 1000, 2000 and 1000, and the
    // durations 1.2 s, 1.9 s and 3.5 s. Every file holds one byte, so sorting by size keeps the
    // order it finds.
    Add("b.wav", 1000, 1200).SampleRate = 22050;
    Add("a.aif", 2000, 3800).SampleRate = 8000;
    TTwSection& last = Add("c.wav", 1000, 3500);
    last.SampleRate = 16000;
    // The last entry is the only AD4 one, and sorting by codec puts it ahead of the two SBC
    // entries.
    last.SetModel(enc::AD4);
    struct Case {
        std::string key;
        std::string order;
        std::vector<std::string> names;
    };
    // Each sort starts from the order the one before left.
    const std::vector<Case> cases{
        {"filename", "ascending", {"a.aif", "b.wav", "c.wav"}},
        {"filename", "descending", {"c.wav", "b.wav", "a.aif"}},
        {"filename", "Ascending", {"c.wav", "b.wav", "a.aif"}},
        {"size", "ascending", {"c.wav", "b.wav", "a.aif"}},
        {"sample rate", "ascending", {"a.aif", "c.wav", "b.wav"}},
        {"play rate", "descending", {"a.aif", "c.wav", "b.wav"}},
        // 1.9 s and 1.2 s compare equal, 3.5 s is longer.
        {"duration", "ascending", {"a.aif", "b.wav", "c.wav"}},
        {"duration", "descending", {"c.wav", "a.aif", "b.wav"}},
        {"type", "ascending", {"a.aif", "c.wav", "b.wav"}},
        {"path", "ascending", {"a.aif", "b.wav", "c.wav"}},
        {"codec", "ascending", {"c.wav", "a.aif", "b.wav"}},
    };
    // "Ascending" with a capital does not sort ascending, so the descending result stays. Sorting
    // by play rate descending puts a.aif first and keeps c before b, which tie at 1000. Sorting by
    // type puts the aif file before the wav files and keeps c before b.
    for (const Case& c : cases) {
        table.SortBy(c.key, c.order);
        EXPECT_EQ(Names(), c.names) << c.key << " " << c.order;
    }
}

TEST_F(TwSectionTableTest, DurationOrderIsTransitive)
{
    // 1.0 s, 1.9 s and 2.5 s at 1000 Hz: neighbours less than a second apart, the ends more.
    Add("a.wav", 1000, 1000);
    Add("b.wav", 1000, 1900);
    Add("c.wav", 1000, 2500);
    const struct {
        const char* order;
        std::vector<std::string> names;
    } cases[] = {{"descending", {"c.wav", "a.wav", "b.wav"}}, {"ascending", {"a.wav", "b.wav", "c.wav"}}};
    // The descending sort starts from the added order a, b, c; the ascending one starts from c, a,
    // b.
    for (const auto& c : cases) {
        table.SortBy("duration", c.order);
        EXPECT_EQ(Names(), c.names) << c.order;
    }
}

TEST_F(TwSectionTableTest, TreeRoundTripKeepsOrderAndSettings)
{
    // Chip 6001 with an MP3 default, which is saved as the text "mp3".
    context.chip = 6001;
    const std::string projectFile = MakeFile("proj/p.twp");
    table.DefaultEncoder = enc::MP3;
    // The entries differ in model, rates and compression, so loading can be checked field by
    // field; the third file lies outside the project's folder.
    ASSERT_TRUE(table.AddSection(MakeFile("proj/z.wav"), 16000, 0, enc::SBC, 2));
    ASSERT_TRUE(table.AddSection(MakeFile("proj/sub/a.mp3"), 0, 128000, enc::MP3, 4));
    ASSERT_TRUE(table.AddSection(MakeFile("elsewhere/m.wav"), 8000, 0, enc::AD4, 0));

    TTreeStream node("BODY");
    ASSERT_TRUE(table.SaveToTree(node, projectFile));
    EXPECT_EQ(node.GetString("SectionTable/DefaultEncoder"), "mp3");
    const TTreeStream* files = node.FindChild("FILE");
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->ChildCount(), 3);
    // Files below the project's folder are saved relative to it, starting with ".\" and with
    // backslash-separated folders.
    EXPECT_EQ(files->ChildName(0), ".\\z.wav");
    EXPECT_EQ(files->ChildName(1), ".\\sub\\a.mp3");

    TTwSectionTable loaded{context, queue, lock, project};
    EXPECT_TRUE(loaded.LoadFromTree(node, projectFile));
    // When every file loads without trouble, LastMessage stays empty.
    EXPECT_EQ(loaded.LastMessage, "");
    EXPECT_EQ(loaded.DefaultEncoder, enc::MP3);
    ASSERT_EQ(loaded.SectionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TTwSection& from = *table.GetSection(i);
        const TTwSection& to = *loaded.GetSection(i);
        // Paths are compared as filesystem paths, so a change of separators on loading does not
        // count as a difference.
        EXPECT_EQ(std::filesystem::path(to.SourcePath.Get()), std::filesystem::path(from.SourcePath.Get()));
        EXPECT_EQ(to.Model, from.Model);
        EXPECT_EQ(to.PlayRate, from.PlayRate);
        EXPECT_EQ(to.BitRate, from.BitRate);
        EXPECT_EQ(to.CR, from.CR);
    }
}

TEST_F(TwSectionTableTest, LoadFromTreeReportsMissingAndRefusedFiles)
{
    const std::string projectFile = MakeFile("proj/p.twp");
    MakeFile("proj/a.wav");
    MakeFile("b.wav");
    MakeFile("other/a.wav");
    TTreeStream node("BODY");
    TTreeStream& files = node.AddChild("FILE");
    files.AddChild(".\\a.wav");
    // Only this entry gives a model; the others take the table's defaults.
    files.AddChild("..\\b.wav").SetInt("Model", enc::SBC);
    files.AddChild(".\\gone.wav");
    files.AddChild("..\\other\\a.wav");
    // Listed again, and refused by its name: each is missing all the same.
    files.AddChild(".\\gone.wav");
    files.AddChild("..\\other\\gone.wav");

    // Chip 2300 with no DefaultEncoder in the tree gives AD4, the same as the empty DefaultEncoder
    // case below.
    context.chip = 2300;
    // Missing files make loading return false but do not stop it.
    EXPECT_FALSE(table.LoadFromTree(node, projectFile));
    EXPECT_EQ(table.DefaultEncoder, enc::AD4);
    // gone.wav becomes an entry although its file is missing. other/a.wav is refused by its name,
    // and so is the second gone.wav; other/gone.wav is not added.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav", "gone.wav"}));
    const TTwSection& defaults = *table.GetSection(0);
    // An entry without settings gets model AD4, play rate 0, bit rate 0 and compression 4.
    EXPECT_EQ(defaults.Model, enc::AD4);
    EXPECT_EQ(defaults.PlayRate, 0);
    EXPECT_EQ(defaults.BitRate, 0);
    EXPECT_EQ(defaults.CR, 4);
    EXPECT_EQ(table.GetSection(1)->Model, enc::SBC);
    // The missing entry is marked Failed at once.
    EXPECT_EQ(table.GetSection(2)->State, sectionstate::Failed);
    const std::string gone = table.GetSection(2)->SourcePath.Get();
    // The expected path is expanded against the project file and written with forward slashes, as
    // LastMessage shows it.
    const std::string otherGone = ReplaceChar(ExpandRelativePath(projectFile, "..\\other\\gone.wav"), '\\', '/');
    // The missing files come first, gone.wav twice and other/gone.wav too. The names refused as
    // duplicates follow.
    EXPECT_EQ(table.LastMessage, "file not found : \n" + gone + "\n" + gone + "\n" + otherGone
                                     + "\nfile name exists already : a.wav\nfile name exists already : gone.wav\n");
}

TEST_F(TwSectionTableTest, EmptyDefaultEncoderFollowsTheChipFamily)
{
    struct Case {
        TChipID chip;
        EncType encoder;
        std::string error;
    };
    // Chip 2300 gives AD4, 6001 and 6201 give SBC, and chip 0 throws "not ready".
    const std::vector<Case> cases{
        {2300, enc::AD4, ""},
        {6001, enc::SBC, ""},
        {6201, enc::SBC, ""},
        {0, enc::AD4, "TTwSectionTable::LoadFromTree() not ready !"},
    };
    for (const Case& c : cases) {
        context.chip = c.chip;
        TTreeStream node("BODY");
        node.SetString("SectionTable/DefaultEncoder", "");
        // Reset before each case, so the result depends only on the empty text and the chip.
        table.DefaultEncoder = enc::None;
        try {
            EXPECT_TRUE(table.LoadFromTree(node, "/p.twp"));
            EXPECT_EQ(c.error, "") << c.chip;
            EXPECT_EQ(table.DefaultEncoder, c.encoder) << c.chip;
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.error) << c.chip;
        }
    }
}

TEST_F(TwSectionTableTest, SetDefaultEncoderFollowsTheChipFamily)
{
    struct Case {
        TChipID chip;
        EncType type;
        EncType result;
        std::string error;
        std::vector<std::string> synced;
        EncType firstModel;
    };
    // Chip 2300 takes only AD4 and throws for SBC. 6101 takes both, and MP3 also syncs
    // "changed.PrimaryDecoder" and gives the entry model MP3. 6201 refuses AD4 with the error, and
    // 9999 ignores MP3 without an error. After a refusal, the SBC set beforehand stays.
    const std::vector<Case> cases{
        {2300, enc::AD4, enc::AD4, "", {}, enc::SBC},
        {2300, enc::SBC, enc::SBC, "Default Encoder Error !", {}, enc::SBC},
        {6101, enc::SBC, enc::SBC, "", {}, enc::SBC},
        {6101, enc::MP3, enc::MP3, "", {"changed.PrimaryDecoder"}, enc::MP3},
        {6201, enc::AD4, enc::SBC, "Default Encoder Error !", {}, enc::SBC},
        {9999, enc::MP3, enc::SBC, "", {}, enc::SBC},
    };
    for (const Case& c : cases) {
        // Each case gets a new table that shares the fixture's fakes.
        TTwSectionTable fresh{context, queue, lock, project};
        context.chip = c.chip;
        fresh.DefaultEncoder = enc::SBC;
        // The same file is reused each time; each fresh table starts empty, so the name is never a
        // duplicate.
        ASSERT_TRUE(fresh.AddSection(MakeFile("s.wav"), 0, 0, enc::SBC, 4));
        project.synced.clear();
        try {
            fresh.SetDefaultEncoder(c.type);
            EXPECT_EQ(c.error, "") << c.chip;
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.error) << c.chip;
        }
        EXPECT_EQ(fresh.DefaultEncoder, c.result) << c.chip;
        EXPECT_EQ(project.synced, c.synced) << c.chip;
        EXPECT_EQ(fresh.GetSection(0)->Model, c.firstModel) << c.chip;
    }
}

TEST_F(TwSectionTableTest, SentencesMarkUsageAndLinkTheFirstSection)
{
    context.chip = 2300;
    Raw("a.wav");
    Raw("b.wav").Used = true;
    Raw("A.WAV");
    // The steps name "A.wav" and "zz.wav", which no entry has, and the second step is linked to
    // b.wav beforehand.
    project.steps = {FakeStep("A.wav"), FakeStep("zz.wav")};
    project.steps[1].linked = table.GetSection(1);
    // Matching ignores case, so sections 0 and 2 are used and b.wav loses its mark. Step 0 links
    // to section 0, the first match, and the zz.wav step is unlinked although it was linked
    // before.
    table.Update_SectionUsage();
    EXPECT_TRUE(table.GetSection(0)->Used);
    EXPECT_FALSE(table.GetSection(1)->Used);
    EXPECT_TRUE(table.GetSection(2)->Used);
    EXPECT_EQ(project.steps[0].linked, table.GetSection(0));
    EXPECT_EQ(project.steps[1].linked, nullptr);

    // Without a trigger nothing changes; without a chip neither.
    project.hasTrigger = false;
    // Marking b.wav by hand shows whether an update ran: it stays marked with no trigger steps,
    // and again with chip 0.
    table.GetSection(1)->Used = true;
    table.Update_SectionUsage();
    EXPECT_TRUE(table.GetSection(1)->Used);
    context.chip = 0;
    project.hasTrigger = true;
    table.Update_SectionUsage();
    EXPECT_TRUE(table.GetSection(1)->Used);

    // An unknown chip throws instead of skipping.
    context.chip = 1234;
    try {
        table.Update_SectionUsage();
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "TTwSectionTable::Update_SectionUsage() not ready");
    }
}

TEST_F(TwSectionTableTest, UnusedSoundsWarnUnlessTheProfileForbidsThem)
{
    context.chip = 2300;
    Raw("a.wav");
    Raw("b.wav");
    project.steps = {FakeStep("b.wav")};
    Record();
    struct Case {
        std::string profile;
        int errors;
        std::string message;
    };
    // With no profile or with allow_unused_voice=1, an unused sound is a magenta warning and no
    // error. With 0 or 2 it is a red error, also kept in LastMessage.
    const std::vector<Case> cases{
        {"", 0, "magenta VoiceFile(0) a.wav is not used !"},
        {"system.rules.allow_unused_voice=1", 0, "magenta VoiceFile(0) a.wav is not used !"},
        {"system.rules.allow_unused_voice=0", 1, "red VoiceFile(0) a.wav is not used !"},
        {"system.rules.allow_unused_voice=2", 1, "red VoiceFile(0) a.wav is not used !"},
    };
    for (const Case& c : cases) {
        ScopedProfile profile(c.profile);
        messages.clear();
        table.LastMessage.clear();
        // Only a.wav is unused, since b.wav is named by the single step.
        EXPECT_EQ(table.Check_UnusedSections(), c.errors) << c.profile;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.profile;
        EXPECT_EQ(table.LastMessage, c.errors > 0 ? "VoiceFile(0) a.wav is not used !" : "") << c.profile;
    }
}

TEST_F(TwSectionTableTest, DuplicateNamesAreReportedAgainstTheFirst)
{
    Raw("a.wav");
    Raw("b.wav");
    Raw("A.wav");
    Raw("a.wav");
    Record();
    // Names match ignoring case. Each later copy is reported against index 0, the first, and the
    // message quotes the later entry's own name; LastMessage holds the last report.
    EXPECT_EQ(table.Check_DuplicateNames(), 2);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "red VoiceFile(0) and VoiceFile(2) are loaded with the same file name : A.wav !",
                            "red VoiceFile(0) and VoiceFile(3) are loaded with the same file name : a.wav !",
                        }));
    EXPECT_EQ(table.LastMessage, "VoiceFile(0) and VoiceFile(3) are loaded with the same file name : a.wav !");
}

// Names where an index by folded name could part from a search per name: other letter case,
// letters outside ASCII, bytes that are no UTF-8, folders and empty names.
TEST_F(TwSectionTableTest, PassesMatchNamesAsTheSearchDoes)
{
    context.chip = 2300;
    // The names sit at indices 0 to 9. The empty names are at 3 and 6; ǅ.wav and ǆ.wav at 7 and 8
    // differ only in letter case, as does the probe Ǆ.wav; and "\xC3.wav" is no UTF-8.
    const std::vector<std::string> names{"Ä.wav", "b.wav", "ä.WAV", "", "dir/c.wav", "\xC3.wav", "", "ǅ.wav", "ǆ.wav", "c.wav"};
    for (const std::string& name : names)
        Raw(name);
    const TFoldedNameIndex index = table.FileNameIndex();
    // For every probe, found or not, the folded index must pick the same first entry as the plain
    // lookup.
    for (const char* name : {"ä.wav", "B.WAV", "", "c.wav", "dir/C.wav", "\xC3.WAV", "\xE3.wav", "Ǆ.wav", "none.wav"})
        EXPECT_EQ(index.First(name), table.IndexOfFileName(name)) << name;

    // The steps name Ä.WAV (entries 0 and 2), the empty name (3 and 6), and DIR/c.wav (only 4,
    // because the folder must match and c.wav at 9 has none). They also name Ǆ.wav (7 and 8) and a
    // name in no entry.
    project.steps = {FakeStep("Ä.WAV"), FakeStep(""), FakeStep("DIR/c.wav"), FakeStep("Ǆ.wav"), FakeStep("none.wav")};
    table.Update_SectionUsage();
    std::vector<bool> used;
    for (int i = 0; i < table.SectionCount(); ++i)
        used.push_back(table.GetSection(i)->Used);
    // Besides b.wav, "\xC3.wav" at 5 and c.wav at 9 stay unused.
    EXPECT_EQ(used, (std::vector<bool>{true, false, true, true, true, false, true, true, true, false}));
    const std::vector<TTwSection*> linked{project.steps[0].linked, project.steps[1].linked, project.steps[2].linked,
                                          project.steps[3].linked, project.steps[4].linked};
    // Each step links to its first match and that match's index, or to nullptr and -1.
    EXPECT_EQ(linked, (std::vector<TTwSection*>{table.GetSection(0), table.GetSection(3), table.GetSection(4), table.GetSection(7), nullptr}));
    std::vector<int> indices;
    for (const FakeStep& step : project.steps)
        indices.push_back(step.linkedIndex);
    EXPECT_EQ(indices, (std::vector<int>{0, 3, 4, 7, -1}));

    Record();
    // Three pairs are reported, each against its first entry: 0 with 2, 3 with 6, and 7 with 8.
    EXPECT_EQ(table.Check_DuplicateNames(), 3);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "red VoiceFile(0) and VoiceFile(2) are loaded with the same file name : ä.WAV !",
                            "red VoiceFile(3) and VoiceFile(6) are loaded with the same file name :  !",
                            "red VoiceFile(7) and VoiceFile(8) are loaded with the same file name : ǆ.wav !",
                        }));
}

TEST_F(TwSectionTableTest, OptionReferencesFindTheFirstSoundIgnoringCase)
{
    context.chip = 6101;
    Raw("x.wav");
    Raw("É.wav");
    Raw("é.wav");
    // "é.WAV" matches both É.wav and é.wav ignoring case but marks only the first, unlike sentence
    // steps; "X.WAV" marks x.wav.
    project.refs = {{"Hello", "é.WAV", false}, {"Bye", "X.WAV", false}};
    table.Update_SectionUsage();
    EXPECT_TRUE(table.GetSection(0)->Used);
    EXPECT_TRUE(table.GetSection(1)->Used);
    EXPECT_FALSE(table.GetSection(2)->Used);
    Record();
    // Both references find a sound, so there is no error.
    EXPECT_EQ(table.Check_OptionFileRefs(), 0);
}

TEST_F(TwSectionTableTest, SoundsWithoutAudioAreErrors)
{
    const std::string wave = (dir.Path() / "tone.wav").string();
    // 800 samples at 8000 Hz is a tenth of a second of real audio, so the reload succeeds.
    twtest::WriteFileBytes(wave, twtest::MonoWave16(8000, std::vector<std::int16_t>(800, 1000)));
    TTwSection& good = Raw("tone.wav");
    good.SetSourceFile(wave);
    ASSERT_TRUE(good.Reload()) << good.ErrorText.Get();
    // A warning gives a magenta line but is not counted as an error.
    good.WarningText.Set("clipped");
    Raw("none.wav");
    Raw("bad.wav").ErrorText.Set("bad.wav : cannot open");
    TTwSection& mp3 = Raw("good.mp3");
    mp3.Model = enc::MP3;
    // An MP3 entry that holds coded data counts as having audio, so good.mp3 gives no line.
    mp3.CodedData.Write("xyz", 3);
    TTwSection& failedMp3 = Raw("failed.mp3");
    failedMp3.Model = enc::MP3;
    failedMp3.CodedData.Write("xyz", 3);
    // The Failed state counts as no audio despite the coded data.
    failedMp3.State = sectionstate::Failed;
    Raw("empty.mp3").Model = enc::MP3;
    Record();
    for (EncType encoder : {enc::SBC, enc::MP3}) {
        table.DefaultEncoder = encoder;
        messages.clear();
        // There are four errors: none.wav, bad.wav with its own error text, failed.mp3 and
        // empty.mp3. The default encoder, SBC or MP3, does not change the result.
        EXPECT_EQ(table.Check_ZeroSizeOfPCM(), 4);
        EXPECT_EQ(messages, (std::vector<std::string>{
                                "magenta VoiceFile(0) tone.wav : clipped",
                                "red VoiceFile(1) none.wav : cannot find audio data !",
                                "red VoiceFile(2) bad.wav : cannot open",
                                "red VoiceFile(4) failed.mp3 : cannot find audio data !",
                                "red VoiceFile(5) empty.mp3 : cannot find audio data !",
                            }));
    }
}

TEST_F(TwSectionTableTest, SectionCountHasAFamilyMaximum)
{
    struct Case {
        TChipID chip;
        int count;
        std::string message;
    };
    // Chip 2300 allows 1 to 256 sounds and chip 6101 up to 65534; having none is an error too.
    const std::vector<Case> cases{
        {2300, 0, "no sound file !"},
        {2300, 256, ""},
        {2300, 257, "too many voice files, cannot use more than 256 files."},
        {6101, 65534, ""},
        {6101, 65535, "too many voice files, cannot use more than 65534 files."},
    };
    Record();
    for (const Case& c : cases) {
        context.chip = c.chip;
        // The counts are set in order, so the table grows and shrinks between cases. Each error
        // gives one red message and sets LastMessage.
        table.SetCount(c.count);
        messages.clear();
        table.LastMessage.clear();
        EXPECT_EQ(table.Check_SectionCount(), c.message.empty() ? 0 : 1) << c.count;
        EXPECT_EQ(table.LastMessage, c.message) << c.count;
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{"red " + c.message});
    }
}

TEST_F(TwSectionTableTest, AllowNoSectionTurnsTheCountCheckOff)
{
    context.chip = 6101;
    project.allowNoSection = true;
    project.primaryDecoder = enc::SBC;
    table.DefaultEncoder = enc::SBC;
    Record();
    // With allow_no_section and a matching primary decoder, an empty table passes every check.
    EXPECT_EQ(table.CheckForBuild(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{});

    context.chip = 2300;
    project.steps = {FakeStep("a.wav")};
    // There are 257 entries, each with an error text and a name of its own, and only entry 0 is
    // named by a step.
    table.SetCount(257);
    for (int i = 0; i < 257; ++i) {
        table.GetSection(i)->FileName.Set(std::to_string(i) + ".wav");
        table.GetSection(i)->ErrorText.Set("x");
    }
    table.GetSection(0)->FileName.Set("a.wav");
    // Only the sounds without audio count; the unused ones warn.
    EXPECT_EQ(table.CheckForBuild(), 257);
    // The messages are 257 error lines plus 256 warnings for entries 1 to 256. No line mentions
    // the count, although 257 is above chip 2300's limit of 256.
    EXPECT_EQ(messages.size(), 256u + 257u);
}

TEST_F(TwSectionTableTest, OptionReferencesNeedTheirSound)
{
    context.chip = 6101;
    Raw("a.wav");
    // Only "missing.wav" is reported. "A.WAV" finds a.wav, and the other references give no
    // message although no entry has those names.
    project.refs = {{"Hello", "A.WAV", false}, {"Bye", "missing.wav", true}, {"Quiet", "No Sound", false},
                    {"Other", "DEFAULT", false}, {"Blank", "", false}, {"Off", "NOSOUND", false}};
    table.Update_SectionUsage();
    EXPECT_TRUE(table.GetSection(0)->Used);
    Record();
    EXPECT_EQ(table.Check_OptionFileRefs(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"red Option \"Bye\" -- file not included :   missing.wav"});
}

TEST_F(TwSectionTableTest, PrimaryDecoderMustBeOfferedByTheProgram)
{
    struct Case {
        EncType encoder;
        std::optional<std::int32_t> primary;
        std::string decoders;
        std::vector<std::string> messages;
    };
    // For chip 6201, the primary decoder value must equal the default encoder's type, 3 for SBC
    // and 4 for MP3 as parsed from "sbc" and "mp3". Otherwise, or when the value is absent, the
    // decoder is "not available". Separately, the decoder's name must appear in the project's
    // list, or it is "not supported" by the solution named from the body alias and app name. Both
    // checks can fail at once.
    const std::vector<Case> cases{
        {enc::SBC, 3, "SBC", {}},
        {enc::MP3, 4, "MP3", {}},
        {enc::SBC, std::nullopt, "SBC", {"red SBC decoder is not available for the current solution !"}},
        {enc::MP3, 3, "SBC MP3", {"red MP3 decoder is not available for the current solution !"}},
        {enc::MP3, 4, "SBC",
         {"red MP3 decoder is not supported by [ N6A.Talker ] solution !"}},
        {enc::SBC, 4, "",
         {"red SBC decoder is not available for the current solution !",
          "red SBC decoder is not supported by [ N6A.Talker ] solution !"}},
    };
    context.chip = 6201;
    Record();
    for (const Case& c : cases) {
        table.DefaultEncoder = c.encoder;
        project.primaryDecoder = c.primary;
        project.decoders = c.decoders;
        messages.clear();
        EXPECT_EQ(table.Check_PrimaryDecoder(), static_cast<int>(c.messages.size())) << c.decoders;
        EXPECT_EQ(messages, c.messages) << c.decoders;
    }
    context.chip = 2300;
    // Chip 2300 skips the check, and its primary decoder reads -1 even though the fake still
    // returns 4.
    EXPECT_EQ(table.Check_PrimaryDecoder(), 0);
    EXPECT_EQ(table.GetAppPrimaryDecoder(), -1);
}

TEST_F(TwSectionTableTest, PlayRateLimitSparesMp3)
{
    Raw("slow.wav").PlayRate = 16000;
    Raw("fast.wav").PlayRate = 16001;
    TTwSection& mp3 = Raw("fast.mp3");
    mp3.PlayRate = 44100;
    mp3.Model = enc::MP3;
    std::vector<std::string> lines{"stale"};
    // 16000 itself is allowed, 16001 is reported, and MP3 entries are skipped whatever their rate;
    // the line list is replaced.
    table.CheckPlayRateLimit(16000, lines);
    EXPECT_EQ(lines, std::vector<std::string>{"play rate cannot greater than 16000 Hz : fast.wav @ 16001 Hz"});
}

TEST_F(TwSectionTableTest, LayoutPutsCodedSoundsBackToBack)
{
    // The coded sizes are 10, 0 and 7 bytes, all taken from one source string.
    for (int size : {10, 0, 7})
        Raw(std::to_string(size) + ".wav").CodedData.Write("0123456789", size);
    // The empty entry's coded data is closed, to show that layout handles a closed one and leaves
    // it open.
    table.GetSection(1)->CodedData.Close();
    // The addresses run back to back: 0x1000, then 0x1000 + 10 = 0x100A for both the empty entry
    // and the next one, and the end is 0x100A + 7 = 0x1011.
    EXPECT_EQ(table.LayoutSections(0x1000), 0x1011);
    EXPECT_EQ(table.GetSection(0)->Address, 0x1000);
    EXPECT_EQ(table.GetSection(1)->Address, 0x100A);
    EXPECT_EQ(table.GetSection(2)->Address, 0x100A);
    EXPECT_TRUE(table.GetSection(1)->CodedData.IsOpen());
}

TEST_F(TwSectionTableTest, ConfirmationTable)
{
    TTwSection& sbc = Raw("");
    // Only this entry has a source file, and only it shows a nonzero checksum.
    sbc.SourcePath.Set(MakeFile("long name.wav"));
    sbc.FileName.Set("long name.wav");
    sbc.Model = enc::SBC;
    sbc.SampleRate = 16000;
    sbc.PlayRate = 16000;
    // 24000 samples at 16000 Hz give the 1.50" shown.
    sbc.SampleCount = 24000;
    TTwSection& mp3 = Raw("b.mp3");
    mp3.Model = enc::MP3;
    mp3.BitRate = 128000;
    mp3.SampleRate = 44100;
    TTwSection& ad4 = Raw("c.wav");
    ad4.Model = enc::AD4;
    ad4.PlayRate = 8000;
    // AD4 prints without its compression, while the SBC entry, whose CR is not set here, prints
    // CR4.
    ad4.CR = 2;

    Raw("");
    Raw("#1|a.wav");

    TLogFile log;
    table.ConfirmTable_ToText(log);
    // Text columns are padded to the widest cell. MP3 shows its bit rate in kbps, and entries
    // without a set model print as PCM16.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               R"(Section(0) long name.wav SBC.CR4     16000 16000  1.50" CF862289 )",
                               R"(Section(1) b.mp3         mp3.128kbps 44100     0  0.00" 00000000 )",
                               R"(Section(2) c.wav         AD4             0  8000  0.00" 00000000 )",
                               R"(Section(3)               PCM16           0     0  0.00" 00000000 )",
                               R"(Section(4) #1|a.wav      PCM16           0     0  0.00" 00000000 )",
                           }));

    THtmlFile html;
    table.ConfirmTable_ToHtml(html);
    const std::vector<std::string> lines = html.Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], R"(<tr class="sect_title"><td colspan="7">Section Table</td></tr>)");
    EXPECT_EQ(lines[2], R"(<tr  class="sect_h"><td class="  .">  Index </td><td class=" .">  Name </td><td class=" .">  Codec </td>)"
                        R"(<td class=" .">  Sample Rate </td><td class=" .">  Play Rate </td><td class=" .">  Duration </td><td class=" .">  Check Sum </td></tr>)");
    EXPECT_EQ(lines[3], R"(<tr><td> Section&nbsp;(0)</td><td> long name.wav</td><td> SBC.CR4</td><td> 16000</td><td> 16000</td><td>  1.50"</td><td> CF862289</td></tr>)");
    EXPECT_EQ(lines[4], R"(<tr><td> Section&nbsp;(1)</td><td> b.mp3</td><td> mp3.128kbps  </td><td> 44100</td><td> 0</td><td>  0.00"</td><td> 00000000</td></tr>)");
    EXPECT_EQ(lines[5], R"(<tr><td> Section&nbsp;(2)</td><td> c.wav</td><td>  AD4 </td><td> 0</td><td> 8000</td><td>  0.00"</td><td> 00000000</td></tr>)");
    EXPECT_EQ(lines[6], R"(<tr><td> Section&nbsp;(3)</td><td>  </td><td>  PCM16 </td><td> 0</td><td> 0</td><td>  0.00"</td><td> 00000000</td></tr>)");
    // "#" and "|" in names are written as &num; and &vert;.
    EXPECT_EQ(lines[7], R"(<tr><td> Section&nbsp;(4)</td><td> &num;1&vert;a.wav</td><td>  PCM16 </td><td> 0</td><td> 0</td><td>  0.00"</td><td> 00000000</td></tr>)");
    EXPECT_EQ(lines[9], "<p> </p>");
    // The entry's CheckSum field holds the value both tables show.
    EXPECT_EQ(sbc.CheckSum, 0xCF862289u);
}

TEST_F(TwSectionTableTest, ConfirmationTableEscapesMarkupInNames)
{
    const struct {
        const char* name;
        const char* cell;
    } cases[] = {
        {"x<b>.wav", "<td> x&lt;b&gt;.wav</td>"},
        {"R&B \"hit\".wav", "<td> R&amp;B &quot;hit&quot;.wav</td>"},
    };
    for (const auto& c : cases)
        Raw(c.name);
    THtmlFile html;
    table.ConfirmTable_ToHtml(html);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(html.Lines()[3 + i].find(cases[i].cell), std::string::npos) << html.Lines()[3 + i];
}

TEST_F(TwSectionTableTest, ConfirmationTextColumnsAreAsWideAsTheLongestCellInLetters)
{
    // "Grüß.wav" has 8 letters but 10 bytes, so counting bytes would make the name column 10 wide.
    // Counting letters gives 11 for "Section(n) ", plus 8 for the name and 1 for the blank, which
    // is 20.
    Raw("Grüß.wav");
    Raw("ab.wav");
    TLogFile log;
    table.ConfirmTable_ToText(log);
    // "Section(n) ", the name column of eight letters and its blank.
    for (const std::string& line : log.Lines())
        EXPECT_EQ(platform::Utf8Length(line.substr(0, line.find("PCM16"))), 20u) << line;
}

} // namespace
