// The table's lookups by path and by file name answer as a search of the whole table does, the
// first match winning, after every way the list or an entry's source can change; so does the
// encoding thread's look-up of an entry.
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"

#include "core/Treestream.h"

#include "platform/TextCase.h"

#include "tests/audio/SectionTestFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Upper-cases only ASCII letters. The cast to unsigned char keeps the bytes of UTF-8 letters such
// as Ä from reaching std::toupper as negative values, and in the default C locale those bytes stay
// as they are, so "two/Ä.wav" becomes "TWO/Ä.WAV".
std::string AsciiUpper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Compares the table's lookups with a plain search over every entry. The table sits on an idle
// queue and a real mutex, so nothing is encoded and queued entries only turn pending.
class SectionTableLookupTest : public ::testing::Test {
protected:
    SectionTableLookupTest()
    {
        context.meta = (dir.Path() / "meta").string() + "/";
        // Two entries share the folder "one" and four share "two". Their names mix letter case,
        // and one name has a letter outside ASCII.
        for (const char* file : {"one/a.wav", "one/B.wav", "two/Ä.wav", "two/c.wav", "two/g.wav", "two/h.wav"})
            Add(file);
    }

    std::string MakeFile(const std::string& relative)
    {
        const fs::path path = dir.Path() / relative;
        fs::create_directories(path.parent_path());
        twtest::WriteFileBytes(path, "x");
        return path.string();
    }

    bool Add(const std::string& relative) { return table.AddSection(MakeFile(relative), 16000, 0, enc::SBC, 4); }

    // Gives the reference answer: the first entry whose field equals the text ignoring case, or
    // -1. The member pointer lets one loop serve both source paths and file names.
    static int Searched(const TTwSectionTable& sections, std::string_view text, TGuardedText TTwSection::*field)
    {
        for (int i = 0; i < sections.SectionCount(); ++i) {
            if (platform::SameTextIgnoreCase((sections.GetSection(i)->*field).Get(), text))
                return i;
        }
        return -1;
    }

    // Every path and name of the table as it is, in their own and in upper case, and some that
    // are in no table.
    std::vector<std::string> Probes() const
    {
        // The fixed probes cover the empty text, names in no entry, case variants of present names
        // including a non-ASCII one, and a name with a folder. A plain search never matches that
        // last probe against a bare file name.
        std::vector<std::string> probes{"", "none.wav", "ä.WAV", "A.WAV", "b.wav", "c.WAV", "d.wav", "dir/a.wav"};
        for (int i = 0; i < table.SectionCount(); ++i) {
            // The probes are rebuilt before every check, so they follow the paths and names as
            // each change leaves them.
            for (const std::string& text : {table.GetSection(i)->SourcePath.Get(), table.GetSection(i)->FileName.Get()}) {
                probes.push_back(text);
                probes.push_back(AsciiUpper(text));
            }
        }
        return probes;
    }

    void ExpectSearchedAnswers(const std::string& step) const
    {
        for (const std::string& probe : Probes()) {
            EXPECT_EQ(table.IndexOfPath(probe), Searched(table, probe, &TTwSection::SourcePath)) << step << ": " << probe;
            EXPECT_EQ(table.IndexOfFileName(probe), Searched(table, probe, &TTwSection::FileName)) << step << ": " << probe;
        }
        // The encoding thread's look-up, in table order, backwards and for no entry.
        const int count = table.SectionCount();
        // The loop walks the entries forward and then back. With 3 entries the indices are 0, 1,
        // 2, 2, 1, 0, so both directions of look-up are checked.
        for (int i = 0; i < 2 * count; ++i) {
            const int index = i < count ? i : 2 * count - 1 - i;
            EXPECT_EQ(table.FindSection(table.GetSection(index)), index) << step;
        }
        // A null entry is never found.
        EXPECT_EQ(table.FindSection(nullptr), -1) << step;
    }

    twtest::TempDir dir;
    twtest::TFakeSoundContext context;
    twtest::TIdleQueue queue;
    TSectionTableMutex lock;
    twtest::TNoProject project;
    TTwSectionTable table{context, queue, lock, project};
};

// Each change runs once, in order, on what the changes before it left, and every lookup is checked
// after it. The whole sequence ends with 3 entries.
TEST_F(SectionTableLookupTest, AnswersAsTheSearchAfterEveryChange)
{
    // A second table on the same context, queue and lock, used to take an entry away from this
    // one.
    TTwSectionTable other{context, queue, lock, project};
    TTreeStream saved;
    const std::string projectPath = (dir.Path() / "p.twp").string();
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add and refuse entries and rename them through their sources. They also move,
    // sort, delete and resize; destroy or detach an entry; hand one to another table; export; save
    // and clear; and load again.
    const std::vector<Change> changes{
        {"added", [&] { EXPECT_TRUE(Add("three/d.wav")); }},
        {"same path in other case", [&] { EXPECT_TRUE(table.AddSection(AsciiUpper(table.GetSection(0)->SourcePath.Get()), 0, 0, enc::SBC, 4)); }},
        {"same name refused", [&] { EXPECT_FALSE(Add("three/a.WAV")); }},
        {"renamed to a later name", [&] { table.GetSection(0)->SetSourceFile(MakeFile("three/C.wav")); }},
        {"renamed to an earlier name", [&] { table.GetSection(6)->SetSourceFile(MakeFile("four/b.WAV")); }},
        {"renamed away", [&] { table.GetSection(1)->SetSourceFile(MakeFile("four/e.wav")); }},
        {"moved", [&] { table.Move(6, 0); }},
        {"sorted", [&] { table.SortBy("filename", "descending"); }},
        {"deleted", [&] { table.DeleteSection(0); }},
        {"removed", [&] { table.Remove(table.GetSection(1)); }},
        {"grown", [&] { table.SetCount(table.SectionCount() + 2); }},
        {"shrunk", [&] { table.SetCount(table.SectionCount() - 2); }},
        {"entry destroyed", [&] { delete table.GetSection(0); }},
        {"entry taken by another table", [&] { other.Add(table.GetSection(0)); }},
        {"entry detached", [&] {
             // The entry is detached first; the test then owns it and deletes it.
             TTwSection* section = table.GetSection(0);
             table.Detach(section);
             delete section;
         }},
        {"exported", [&] {
             // The guard runs every change at once and accepts it, so each entry ends up pointing
             // at its exported copy.
             table.ExportFiles((dir.Path() / "out").string(), [](const TTwSection&, const std::function<void()>& change) {
                 change();
                 return true;
             });
         }},
        {"saved and cleared", [&] {
             // The tree is saved before clearing, so the "loaded" step can bring the same entries
             // back.
             table.SaveToTree(saved, projectPath);
             table.Clear();
         }},
        {"added after clearing", [&] { EXPECT_TRUE(Add("five/a.wav")); }},
        {"loaded", [&] { EXPECT_TRUE(table.LoadFromTree(saved, projectPath)); }},
        {"added after loading", [&] { EXPECT_TRUE(Add("five/f.wav")); }},
    };
    ExpectSearchedAnswers("start");
    for (const Change& change : changes) {
        change.apply();
        ExpectSearchedAnswers(change.name);
    }
    EXPECT_EQ(table.SectionCount(), 3);
}

} // namespace
