#include "audio/TwSectionTable.h"

#include "core/Global.h"
#include "core/Treestream.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FakeContext : public ISoundContext {
public:
    TChipID GetChipId() const override { return chip; }
    std::string GetMetaFolder() const override { return meta; }
    std::string GetProgramFolder() const override { return meta; }

    TChipID chip = 6101;
    std::string meta;
};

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
    explicit FakeStep(std::string voice) : voice_(std::move(voice)) {}
    std::string GetVoiceName() const override { return voice_; }
    void SetSection(TTwSection* section) override { linked = section; }

    TTwSection* linked = nullptr;

private:
    std::string voice_;
};

class FakeProject : public ISectionProject {
public:
    bool EvalDynamicFlag(std::string_view name) const override { return name == "allow_no_section" && allowNoSection; }
    bool IsDecoderAvailable(std::string_view decoder) const override { return decoders.find(decoder) != std::string::npos; }
    std::string GetBodyAlias() const override { return "N6A"; }
    std::string GetAppName() const override { return "Talker"; }
    std::optional<std::int32_t> GetAppInt(std::string_view path) const override
    {
        return path == "function/PrimaryDecoder" ? primaryDecoder : std::nullopt;
    }
    void GuiSync_DsChanged(std::string_view what) override { synced.emplace_back(what); }
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override
    {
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
        EXPECT_TRUE(table.AddSection(MakeFile(relative), playRate, 0, enc::SBC, 4));
        TTwSection& section = *table.GetSection(table.SectionCount() - 1);
        section.SampleCount = samples;
        return section;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        table.ListFileNames(names, false);
        return names;
    }

    twtest::TempDir dir;
    FakeContext context;
    CountingQueue queue;
    BusyLock lock;
    FakeProject project;
    TTwSectionTable table{context, queue, lock, project};
};

TEST_F(TwSectionTableTest, AddSectionWaitsForTheLockAndQueuesTheFirstReload)
{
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

TEST_F(TwSectionTableTest, AddSectionKeepsFileNamesUnique)
{
    const std::string first = MakeFile("one/a.wav");
    ASSERT_TRUE(table.AddSection(first, 0, 0, enc::SBC, 4));
    struct Case {
        std::string path;
        bool added;
        std::string error;
    };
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
    Add("x/First.wav", 8000, 12000);
    TTwSection& second = Add("x/second.wav", 8000, 4000);
    EXPECT_EQ(table.GetSection(-1), nullptr);
    EXPECT_EQ(table.GetSection(2), nullptr);
    EXPECT_EQ(table.IndexOfFileName("first.WAV"), 0);
    EXPECT_EQ(table.IndexOfFileName("third.wav"), -1);
    EXPECT_EQ(table.IndexOfPath(second.SourcePath.Get()), 1);
    EXPECT_EQ(table.IndexOfSection(&second), 1);
    EXPECT_EQ(table.FindSection(nullptr), -1);
    EXPECT_DOUBLE_EQ(table.GetTotalDuration(), 2.0);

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
    queue.jobs = 0;
    table.ReplaceModel(enc::SBC, enc::AD4);
    EXPECT_EQ(queue.jobs, 2);
    EXPECT_EQ(table.GetSection(0)->Model, enc::MP3);
    EXPECT_EQ(table.GetSection(1)->Model, enc::AD4);
    EXPECT_TRUE(table.RequeueAll());
    EXPECT_EQ(queue.jobs, 5);
}

TEST_F(TwSectionTableTest, SortByKeepsEqualItemsInOrder)
{
    Add("b.wav", 1000, 1200).SampleRate = 22050;
    Add("a.aif", 2000, 3800).SampleRate = 8000;
    TTwSection& last = Add("c.wav", 1000, 3500);
    last.SampleRate = 16000;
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
    for (const Case& c : cases) {
        table.SortBy(c.key, c.order);
        EXPECT_EQ(Names(), c.names) << c.key << " " << c.order;
    }
}

TEST_F(TwSectionTableTest, TreeRoundTripKeepsOrderAndSettings)
{
    context.chip = 6001;
    const std::string projectFile = MakeFile("proj/p.twp");
    table.DefaultEncoder = enc::MP3;
    ASSERT_TRUE(table.AddSection(MakeFile("proj/z.wav"), 16000, 0, enc::SBC, 2));
    ASSERT_TRUE(table.AddSection(MakeFile("proj/sub/a.mp3"), 0, 128000, enc::MP3, 4));
    ASSERT_TRUE(table.AddSection(MakeFile("elsewhere/m.wav"), 8000, 0, enc::AD4, 0));

    TTreeStream node("BODY");
    ASSERT_TRUE(table.SaveToTree(node, projectFile));
    EXPECT_EQ(node.GetString("SectionTable/DefaultEncoder"), "mp3");
    const TTreeStream* files = node.FindChild("FILE");
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->ChildCount(), 3);
    EXPECT_EQ(files->ChildName(0), ".\\z.wav");
    EXPECT_EQ(files->ChildName(1), ".\\sub\\a.mp3");

    TTwSectionTable loaded{context, queue, lock, project};
    EXPECT_TRUE(loaded.LoadFromTree(node, projectFile));
    EXPECT_EQ(loaded.LastMessage, "");
    EXPECT_EQ(loaded.DefaultEncoder, enc::MP3);
    ASSERT_EQ(loaded.SectionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TTwSection& from = *table.GetSection(i);
        const TTwSection& to = *loaded.GetSection(i);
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
    files.AddChild("..\\b.wav").SetInt("Model", enc::SBC);
    files.AddChild(".\\gone.wav");
    files.AddChild("..\\other\\a.wav");

    context.chip = 2300;
    EXPECT_FALSE(table.LoadFromTree(node, projectFile));
    EXPECT_EQ(table.DefaultEncoder, enc::AD4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav", "gone.wav"}));
    const TTwSection& defaults = *table.GetSection(0);
    EXPECT_EQ(defaults.Model, enc::AD4);
    EXPECT_EQ(defaults.PlayRate, 0);
    EXPECT_EQ(defaults.BitRate, 0);
    EXPECT_EQ(defaults.CR, 4);
    EXPECT_EQ(table.GetSection(1)->Model, enc::SBC);
    EXPECT_EQ(table.GetSection(2)->State, sectionstate::Failed);
    const std::string gone = table.GetSection(2)->SourcePath.Get();
    EXPECT_EQ(table.LastMessage, "file not found : \n" + gone + "\nfile name exists already : a.wav\n");
}

TEST_F(TwSectionTableTest, EmptyDefaultEncoderFollowsTheChipFamily)
{
    struct Case {
        TChipID chip;
        EncType encoder;
        std::string error;
    };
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

} // namespace
