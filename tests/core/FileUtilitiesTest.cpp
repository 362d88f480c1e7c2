/*
 * Tests the file helpers against the program and config folders of a SandboxEnv. Covered are sizes
 * and modification times, copying, mask-based listing, recursive search, cleaning the work folder,
 * a registry store kept as folders and files under the config folder, command-line splitting and
 * running processes. A path starting with a backslash is taken relative to the program folder, and
 * its case is ignored, as "\\FIVE" and "\\SYS\\TMP\\" show.
 */
#include "core/FileUtilities.h"

#include "platform/Error.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using twtest::WriteFileBytes;

namespace {

class FileUtilitiesTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (sandbox_.ProgramFolder() / name).string(); }
    void Touch(const std::string& name, const std::string& bytes = "x") const { WriteFileBytes(Path(name), bytes); }
    // The config folder, where the registry store keeps its keys under "drovel".
    fs::path Config() const { return sandbox_.ConfigFolder(); }

    twtest::SandboxEnv sandbox_;
};

TEST_F(FileUtilitiesTest, FileSizeOfGivesFullSizeOrMinusOne)
{
    Touch("empty", "");
    Touch("five", "12345");
    EXPECT_EQ(FileSizeOf(Path("empty")), 0);
    EXPECT_EQ(FileSizeOf(Path("five")), 5);
    // A missing file gives -1, not 0, so it differs from an empty file.
    EXPECT_EQ(FileSizeOf(Path("missing")), -1);
    EXPECT_EQ(FileSizeOf("\\FIVE"), 5); // program-relative, case ignored

    // A sparse file past 4 GiB keeps its full size.
    const int fd = ::open(Path("big").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The file is sparse, so it takes no disk space. Its size is 2^32 + 7 = 4294967303, which
    // would read as 7 if the size were cut to 32 bits.
    ASSERT_EQ(::ftruncate(fd, (std::int64_t{1} << 32) + 7), 0);
    ::close(fd);
    EXPECT_EQ(FileSizeOf(Path("big")), (std::int64_t{1} << 32) + 7);
}

TEST_F(FileUtilitiesTest, FileAgeOfFindsTheFileAsTheResolverDoes)
{
    Touch("f");
    Touch("real/f");
    Touch("real/sub/g");
    fs::create_directory_symlink(Path("real/sub"), Path("link"));
    // "real/f" is set one hour older than "f", so a lookup that lands on the wrong file is caught.
    fs::last_write_time(Path("real/f"), fs::last_write_time(Path("f")) - std::chrono::hours(1));
    struct stat info {};
    ASSERT_EQ(::stat(Path("f").c_str(), &info), 0);
    // FileAgeOf is compared with the modification time in nanoseconds: seconds times 10^9 plus
    // nanoseconds.
    const std::int64_t outer = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
    const std::pair<std::string, std::int64_t> cases[] = {
        {Path("f"), outer},
        {Path("F"), outer},
        {Path("./f"), outer},
        // ".." leaves the link by its spelling, not by where it points.
        {Path("link/../f"), outer},
        {Path("missing"), -1},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(FileAgeOf(path), expected) << path;
}

TEST_F(FileUtilitiesTest, CopyExistingFileReplacesDestinationAndNeedsSource)
{
    Touch("a", "new");
    Touch("b", "old content");
    // A reader of the old file, a job reading a sound say, reads it whole while the copy replaces it.
    std::ifstream reader(Path("b"), std::ios::binary);
    // The open reader still gets the old bytes, so the destination is replaced rather than
    // overwritten in place.
    EXPECT_TRUE(CopyExistingFile(Path("a"), Path("b")));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old content");
    EXPECT_EQ(twtest::ReadFileBytes(Path("b")), "new");

    // A missing source, a folder as source and a destination whose folder does not exist all
    // return false, and no destination file appears.
    EXPECT_FALSE(CopyExistingFile(Path("missing"), Path("c")));
    EXPECT_FALSE(fs::exists(Path("c")));
    fs::create_directory(Path("dir"));
    EXPECT_FALSE(CopyExistingFile(Path("dir"), Path("c")));
    EXPECT_FALSE(CopyExistingFile(Path("a"), Path("nofolder/c")));
}

TEST_F(FileUtilitiesTest, ListFolderEntriesFiltersByAttributesAndClears)
{
    Touch("w/b.wav");
    Touch("w/A.WAV");
    Touch("w/.hidden.wav");
    Touch("w/noext");
    fs::create_directory(Path("w/sub"));
    std::vector<std::string> list{"stale"};

    // The list is cleared first ("stale" is gone), and the count is returned. "*.*" also matches
    // names without a dot and folders. AnyFile includes hidden files and folders.
    EXPECT_EQ(ListFolderEntries(Path("w/*.*"), list, FileAttribute::AnyFile), 5);
    EXPECT_EQ(list, (std::vector<std::string>{Path("w/.hidden.wav"), Path("w/A.WAV"), Path("w/b.wav"), Path("w/noext"), Path("w/sub")}));

    // "*.wav" matches the dot-file too, and the Hidden filter keeps only that file.
    EXPECT_EQ(ListFolderEntries(Path("w/*.wav"), list, FileAttribute::Hidden), 1);
    EXPECT_EQ(list, std::vector<std::string>{Path("w/.hidden.wav")});
    EXPECT_EQ(ListFolderEntries(Path("w/*"), list, FileAttribute::Directory), 1);
    EXPECT_EQ(list, std::vector<std::string>{Path("w/sub")});
    // The mask's folder text is kept as written.
    EXPECT_EQ(ListFolderEntries("W\\s*", list, FileAttribute::AnyFile), 1);
    EXPECT_EQ(list, std::vector<std::string>{"W\\sub"});
    // A folder that does not exist gives 0 entries.
    EXPECT_EQ(ListFolderEntries(Path("missing/*.*"), list, FileAttribute::AnyFile), 0);
}

TEST_F(FileUtilitiesTest, MasksTakeBracketsLiterallyAndFoldUnicodeCase)
{
    Touch("w/a[1].wav");
    Touch("w/a1.wav");
    Touch("w/Äb.wav");
    std::vector<std::string> list;

    // Brackets match only themselves, so "a1.wav" is not listed.
    EXPECT_EQ(ListFolderEntries(Path("w/a[1].wav"), list, FileAttribute::AnyFile), 1);
    EXPECT_EQ(list, std::vector<std::string>{Path("w/a[1].wav")});
    // Case folding covers non-ASCII letters, so "äB.WAV" finds "Äb.wav".
    EXPECT_EQ(ListFolderEntries(Path("w/äB.WAV"), list, FileAttribute::AnyFile), 1);
    EXPECT_EQ(list, std::vector<std::string>{Path("w/Äb.wav")});
}

TEST_F(FileUtilitiesTest, AppendFilesRecursiveListsFolderBeforeSubFoldersAndSkipsHidden)
{
    Touch("w/z.wav");
    Touch("w/a/x.wav");
    Touch("w/a/deep/y.wav");
    Touch("w/b/skip.txt");
    Touch("w/.h/hidden.wav");
    Touch("w/.dot.wav");
    fs::create_directory_symlink(Path("w/a"), Path("w/link"));
    std::vector<std::string> list{"kept"};

    // AppendFilesRecursive keeps what the list already held and returns the new list size: 1 + 3 =
    // 4. A folder's own files come before its subfolders. Hidden folders, dot-files and the
    // symlinked folder are skipped, so x.wav appears only once.
    EXPECT_EQ(AppendFilesRecursive(Path("w/*.wav"), list), 4);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", Path("w/z.wav"), Path("w/a/x.wav"), Path("w/a/deep/y.wav")}));
    // FindFilesRecursive clears the list first, so it returns 3 and z.wav comes first.
    EXPECT_EQ(FindFilesRecursive(Path("w/*.wav"), list), 3);
    EXPECT_EQ(list.front(), Path("w/z.wav"));
}

TEST_F(FileUtilitiesTest, CleanWorkFolderEmptiesOnlyWorkFolders)
{
    Touch("Sys/Tmp/a.dat");
    Touch("Sys/Tmp/sub/deeper/b.dat");
    Touch("Sys/Tmp/keep/.hidden");
    Touch("data/c.dat");
    Touch("outside/precious.dat");
    fs::create_directory_symlink(Path("outside"), Path("Sys/Tmp/link"));

    // None of these is a work folder, so all four calls must leave their contents alone.
    CleanWorkFolder(Path("data"));
    CleanWorkFolder("/");
    CleanWorkFolder(fs::temp_directory_path().string());
    CleanWorkFolder(sandbox_.ProgramFolder().string());
    EXPECT_TRUE(fs::exists(Path("data/c.dat")));

    // Files, subfolders and the symlink are removed, but the link's target is not. The folder
    // itself stays, and so does the folder holding only a hidden file.
    CleanWorkFolder(Path("Sys/Tmp"));
    EXPECT_TRUE(fs::is_directory(Path("Sys/Tmp")));
    EXPECT_FALSE(fs::exists(Path("Sys/Tmp/a.dat")));
    EXPECT_FALSE(fs::exists(Path("Sys/Tmp/sub")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("Sys/Tmp/link"))));
    EXPECT_TRUE(fs::exists(Path("Sys/Tmp/keep/.hidden")));
    EXPECT_TRUE(fs::exists(Path("outside/precious.dat")));

    Touch("Sys/Tmp/c.dat");
    CleanWorkFolder("\\SYS\\TMP\\"); // program-relative
    EXPECT_FALSE(fs::exists(Path("Sys/Tmp/c.dat")));
}

TEST_F(FileUtilitiesTest, SplitRegSectionMovesIdentFolders)
{
    struct Case {
        std::string section, ident, wantSection, wantIdent;
    };
    // All ident parts but the last move onto the section, for example "S" with "a\\b\\c" gives
    // "S\\a\\b" and "c". An ident with a leading backslash, or with no backslash, stays as it is.
    for (const Case& c : std::vector<Case>{{"S", "a\\b\\c", "S\\a\\b", "c"},
                                           {"SRC", "x\\y", "SRC\\x", "y"},
                                           {"S", "\\v", "S", "\\v"},
                                           {"S", "plain", "S", "plain"}}) {
        std::string section = c.section, ident = c.ident;
        SplitRegSection(section, ident);
        EXPECT_EQ(section, c.wantSection) << c.ident;
        EXPECT_EQ(ident, c.wantIdent) << c.ident;
    }
}

TEST_F(FileUtilitiesTest, RegistryReadsCreateMakerKeyButNotSection)
{
    // Reads create the "drovel" folder but not the section's folder. The section folder is made
    // only by the first write, and its name is lower-cased.
    EXPECT_EQ(ReadRegString("N6SBC", "cancel", ""), "");
    EXPECT_EQ(ReadRegInteger("N6SBC", "total", -5), -5);
    EXPECT_TRUE(fs::is_directory(Config() / "drovel"));
    EXPECT_FALSE(fs::exists(Config() / "drovel" / "n6sbc"));

    WriteRegString("N6SBC", "cancel", "1");
    EXPECT_TRUE(fs::is_directory(Config() / "drovel" / "n6sbc"));
    // Section and value names are matched in any case.
    EXPECT_EQ(ReadRegString("n6sbc", "Cancel", ""), "1");
}

TEST_F(FileUtilitiesTest, RegistryValuesRoundTripAndDelete)
{
    WriteRegString("N6SBC", "total", "12");
    EXPECT_EQ(ReadRegInteger("N6SBC", "total", 0), 12);
    WriteRegString("N6SBC", "word", "twelve");
    // A text value read as an integer gives the default. An integer written as -3 reads back as
    // the text "-3".
    EXPECT_EQ(ReadRegInteger("N6SBC", "word", 7), 7);
    WriteRegInteger("SRC", "Result", -3);
    EXPECT_EQ(ReadRegInteger("SRC", "result", 0), -3);
    EXPECT_EQ(ReadRegString("SRC", "result", ""), "-3");

    // A section written as "SRC\\x" is the same place as the ident "x\\y" under "SRC", because of
    // SplitRegSection.
    WriteRegString("SRC\\x", "y", "deep");
    EXPECT_EQ(ReadRegString("SRC", "x\\y", ""), "deep");

    DeleteRegValue("SRC", "Result");
    EXPECT_EQ(ReadRegInteger("SRC", "Result", 99), 99);
    // Deleting from a section that does not exist must not create it.
    DeleteRegValue("NoSuchSection", "v");
    EXPECT_FALSE(fs::exists(Config() / "drovel" / "nosuchsection"));
}

TEST_F(FileUtilitiesTest, RefusedRegistryWriteRaises)
{
    // A plain file sits where the section folder must go, so both writes throw tw::Error.
    WriteFileBytes(Config() / "drovel" / "blocked", "a file where a key should be");
    EXPECT_THROW(WriteRegString("blocked", "v", "1"), tw::Error);
    EXPECT_THROW(WriteRegInteger("blocked", "v", 1), tw::Error);
}

TEST_F(FileUtilitiesTest, SplitCommandLineRemovesQuotes)
{
    // Spaces separate arguments, and double quotes group and are removed. An empty pair of quotes
    // gives an empty argument. Backslashes are kept.
    EXPECT_EQ(SplitCommandLine(R"(-i "C:\my dir\a.wav"  -r 8000 "")"),
              (std::vector<std::string>{"-i", "C:\\my dir\\a.wav", "-r", "8000", ""}));
    EXPECT_TRUE(SplitCommandLine("   ").empty());
}

TEST_F(FileUtilitiesTest, RunProcessReportsExitCodes)
{
    struct Case {
        std::string arguments;
        int want;
    };
    // The exit code is passed through. A child killed by a signal reports -1.
    for (const Case& c : std::vector<Case>{{"-c \"exit 3\"", 3}, {"-c \"exit 0\"", 0}, {"-c \"kill -9 $$\"", -1}}) {
        int code = 1234;
        EXPECT_TRUE(RunProcess("sh", c.arguments, code, WaitMode::Wait, WindowMode::Hidden)) << c.arguments;
        EXPECT_EQ(code, c.want) << c.arguments;
    }
    int code = 1234;
    // With NoWait the call returns at once and sets the code to 259, not the child's result.
    EXPECT_TRUE(RunProcess("/bin/sh", "-c \"sleep 0.2\"", code, WaitMode::NoWait, WindowMode::Normal));
    EXPECT_EQ(code, 259);
}

TEST_F(FileUtilitiesTest, RunProcessOfMissingProgramLeavesExitCode)
{
    int code = 1234;
    // Each failure (a program not on PATH, a path that does not exist, a file that is not
    // executable) returns false and leaves code at 1234.
    EXPECT_FALSE(RunProcess("no-such-program.exe", "", code, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_FALSE(RunProcess(Path("missing/tool"), "", code, WaitMode::NoWait, WindowMode::Hidden));
    Touch("notexec.exe");
    EXPECT_FALSE(RunProcess(Path("notexec.exe"), "", code, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_EQ(code, 1234);
}

TEST_F(FileUtilitiesTest, RunProcessFindsExeNamesInProgramFolderFirst)
{
    Touch("Helper", "#!/bin/sh\nexit $(($1 + 1))\n");
    Touch("sh", "#!/bin/sh\nexit 7\n");
    fs::permissions(Path("Helper"), fs::perms::owner_all);
    fs::permissions(Path("sh"), fs::perms::owner_all);
    int code = 0;
    // An ".exe" name is looked up without the suffix, in any case, in the program folder. Helper
    // exits with its argument plus one, so 4 gives 5.
    EXPECT_TRUE(RunProcess("helper.exe", "4", code, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(RunProcess("\"" + Path("HELPER.EXE") + "\"", "1", code, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_EQ(code, 2);
    // The program-folder "sh" exits with 7, so the program folder is searched before the system's
    // sh.
    EXPECT_TRUE(RunProcess("sh.exe", "", code, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_EQ(code, 7);
}

TEST_F(FileUtilitiesTest, RunProcessGivesChildNoInheritedDescriptorsAndEmptyInput)
{
    // Opened without O_CLOEXEC, so the child sees the descriptor only if RunProcess does not close
    // it.
    const int fd = ::open(Path(".").c_str(), O_RDONLY); // no close-on-exec
    ASSERT_GE(fd, 3);
    int code = -5;
    // The script succeeds only if the descriptor is missing from the child and standard input
    // reads as empty.
    const std::string script = "[ ! -e /proc/$$/fd/" + std::to_string(fd) + " ] && [ -z \"$(cat)\" ]";
    EXPECT_TRUE(RunProcess("sh", "-c \"" + script + "\"", code, WaitMode::Wait, WindowMode::Hidden));
    ::close(fd);
    EXPECT_EQ(code, 0);
}

} // namespace
