/*
 * Tests TLargeFile, a stream kept in memory that has a temporary folder for each process. Both the
 * temporary folder and the program folder are fixed once per process, so the fixture sets
 * TONEWRIGHT_HOME before the first large file. Covered are the errors on a closed file, the seek,
 * read and write rules, loading, saving, and copying across 64 KiB pieces. A helper process is run
 * to check that the folder is removed at exit.
 */
#include "core/Largefile.h"

#include "core/FileUtilities.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The temporary folder is fixed by the first large file of the process: every test of this
// program shares one program folder for it.
const fs::path& SharedProgramFolder()
{
    // Static locals are made on the first call and live until the program ends, so every test sees
    // the same TONEWRIGHT_HOME.
    static twtest::TempDir home;
    static twtest::ScopedEnv env("TONEWRIGHT_HOME", home.Path().string());
    return home.Path();
}

class LargefileTest : public ::testing::Test {
protected:
    // Runs before each test, so the variable is set before any large file exists.
    void SetUp() override { SharedProgramFolder(); }

    std::string Source(const std::string& name, const std::string& bytes) const
    {
        twtest::WriteFileBytes(dir_ / name, bytes);
        return (dir_ / name).string();
    }
    static std::string Content(TLargeFile& file)
    {
        // Saves the whole content whatever the position, so checks do not depend on where the file
        // stands.
        TMemoryStream out;
        file.SaveToStream(out);
        return std::string(out.Bytes().begin(), out.Bytes().end());
    }
    static void Fill(TLargeFile& file, const std::string& bytes)
    {
        // Opens, empties, then writes, so the position ends just past the bytes written.
        file.Open();
        file.SetSize64(0);
        file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    twtest::TempDir dir_;
};

using twtest::ExceptionText;

TEST_F(LargefileTest, ClosedFileRaisesMessageIdWithSourceName)
{
    TLargeFile file;
    std::uint8_t buffer[4];
    TMemoryStream other;
    // Each operation on a closed file raises its own message id, followed by the source name. Here
    // the name is empty because nothing was loaded. CopyFromStream raises the same id as Write.
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"[E0145] file off : ", [&] { file.GetSize(); }},
        {"[E0219] file off : ", [&] { file.SetSize(1); }},
        {"[E0227] file off : ", [&] { file.SetSize64(1); }},
        {"[E0153] file off : ", [&] { file.Read(buffer, 4); }},
        {"[E0161] file off : ", [&] { file.ReadFully(buffer, 4); }},
        {"[E0183] file off : ", [&] { file.Write(buffer, 4); }},
        {"[E0191] file off : ", [&] { file.Seek(0, 0); }},
        {"[E0200] file off : ", [&] { file.Seek64(0, TSeekOrigin::Beginning); }},
        {"[E0236] file off : ", [&] { file.SetLength(0); }},
        {"[E0244] file off : ", [&] { file.GetPosition(); }},
        {"[E0252] file off : ", [&] { file.SetPosition(0); }},
        {"[E0183] file off : ", [&] { file.CopyFromStream(other); }},
    };
    for (const auto& [message, action] : cases)
        EXPECT_EQ(ExceptionText(action), message);

    const std::string source = Source("a.wav", "abc");
    file.LoadFromFile(source);
    file.Close();
    // After a load and Close, the message names the loaded path.
    EXPECT_EQ(ExceptionText([&] { file.Read(buffer, 4); }), "[E0153] file off : " + source);
    // Saving a closed file returns false and creates no file.
    EXPECT_FALSE(file.SaveToFile((dir_ / "out").string()));
    EXPECT_FALSE(fs::exists(dir_ / "out"));

    file.Open();
    // Reopening after Close reads 0 bytes.
    EXPECT_EQ(file.Read(buffer, 4), 0);
}

TEST_F(LargefileTest, StartClosedFlagAndOpenKeepContent)
{
    // true starts the file closed and false starts it open and empty. Opening an open file keeps
    // its content.
    TLargeFile closed(true);
    EXPECT_FALSE(closed.IsOpen());
    TLargeFile open(false);
    ASSERT_TRUE(open.IsOpen());
    EXPECT_EQ(open.GetSize(), 0);
    open.Write("xy", 2);
    open.Open();
    EXPECT_EQ(open.GetSize(), 2);
    EXPECT_EQ(open.ErrorText(), "");
}

TEST_F(LargefileTest, MemoryStreamRulesForReadWriteSeekAndSize)
{
    TLargeFile file(false);
    file.Write("abcd", 4);
    // Seeking past the end does not change the size. The next write fills the gap with zeros: 4
    // bytes, 6 zeros, then "z" makes 11.
    EXPECT_EQ(file.Seek(10, 0), 10); // past the end is allowed
    EXPECT_EQ(file.GetSize(), 4);
    file.Write("z", 1);
    EXPECT_EQ(Content(file), std::string("abcd\0\0\0\0\0\0z", 11));

    file.SetPosition(9);
    // Shortening to 3 moves position 9 back to 3. Seek64(-1, End) then gives 2, Seek(-1, 1) gives
    // 1, and an unknown origin leaves 1, so the read gets 'b'.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_EQ(file.Seek64(-1, TSeekOrigin::End), 2);
    EXPECT_EQ(file.Seek(-1, 1), 1);
    EXPECT_EQ(file.Seek(0, 7), 1); // an unknown origin leaves the position
    char c = 0;
    EXPECT_EQ(file.Read(&c, 1), 1);
    EXPECT_EQ(c, 'b');

    // At a negative position, reads and writes move 0 bytes. A negative size throws, and the
    // content stays "abc".
    file.SetPosition(-5);
    EXPECT_EQ(file.Read(&c, 1), 0);
    EXPECT_EQ(file.Write("q", 1), 0);
    EXPECT_THROW(file.SetSize(-1), tw::Error);
    EXPECT_EQ(Content(file), "abc");
}

TEST_F(LargefileTest, ReadFullyZeroFillsPastTheEnd)
{
    TLargeFile file(false);
    Fill(file, std::string(100, 'x'));
    file.SetPosition(96);
    std::array<char, 10> buffer;
    buffer.fill('?');
    // Starting at 96 of 100 bytes, four real bytes are read and six zeros follow. The requested 10
    // is returned.
    EXPECT_EQ(file.ReadFully(buffer.data(), 10), 10);
    EXPECT_EQ(std::string(buffer.data(), 10), std::string("xxxx\0\0\0\0\0\0", 10));
}

TEST_F(LargefileTest, ByteAccessChecksRangeAndKeepsPosition)
{
    TLargeFile file(false);
    Fill(file, "Q");
    file.SetPosition(1);
    // GetByte and SetByte take offsets from the start and do not move the position. Only offsets 0
    // to size - 1 are accepted.
    EXPECT_EQ(file.GetByte(0), 'Q');
    EXPECT_EQ(file.GetPosition(), 1);
    file.SetByte('R', 0);
    EXPECT_EQ(file.GetByte(0), 'R');
    EXPECT_EQ(file.GetPosition(), 1);

    for (const std::int64_t offset : {std::int64_t{-1}, std::int64_t{1}}) {
        EXPECT_EQ(ExceptionText([&] { file.GetByte(offset); }), " TLargeFile::GetByte(676) out of range !");
        EXPECT_EQ(ExceptionText([&] { file.SetByte(0, offset); }), " TLargeFile::SetByte(697) out of range !");
    }
}

TEST_F(LargefileTest, LoadFromFileHoldsTheContentWithoutACopy)
{
    const std::string source = Source("snd.wav", "RIFF-data");
    TLargeFile file;
    // Loading records the source name and starts at position 0.
    ASSERT_TRUE(file.LoadFromFile(source));
    EXPECT_EQ(file.SourceName(), source);
    EXPECT_EQ(file.GetPosition(), 0);
    const fs::path folder = LargeFileTempFolder();
    // The folder is SYS/TMP.<program stem> under the program folder, with a trailing separator. It
    // is created but stays empty.
    EXPECT_EQ(folder, SharedProgramFolder() / "SYS" / ("TMP." + platform::ProgramPath().stem().string()) / "");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder)); // the content is in memory only
    // The content survives removal of the source, so it does not depend on the source file.
    fs::remove(source);
    EXPECT_EQ(Content(file), "RIFF-data");
}

TEST_F(LargefileTest, FailedLoadRaisesAndLeavesAnEmptyOpenFile)
{
    TLargeFile file;
    file.LoadFromFile(Source("first", "stale copy"));
    const std::string missing = (dir_ / "missing.wav").string();
    // The failed load drops the old content and leaves the file open and empty. The exception text
    // includes both the path and ErrorText.
    const std::string error = ExceptionText([&] { file.LoadFromFile(missing); });
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(file.ErrorText().empty());
    EXPECT_NE(error.find(file.ErrorText()), std::string::npos);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0);
    // A folder as source gives a message starting with "Cannot open file".
    EXPECT_EQ(ExceptionText([&] { file.LoadFromFile(dir_.Path().string()); }).rfind("Cannot open file", 0), 0u);
}

TEST_F(LargefileTest, SaveToFileWritesWholeContentWhateverThePosition)
{
    TLargeFile file(false);
    Fill(file, "content");
    file.SetPosition(3);
    ASSERT_TRUE(file.SaveToFile((dir_ / "out.bin").string()));
    EXPECT_EQ(twtest::ReadFileBytes(dir_ / "out.bin"), "content");
    // A missing folder makes SaveToFile return false and sets ErrorText.
    EXPECT_FALSE(file.SaveToFile((dir_ / "no" / "folder" / "out.bin").string()));
    EXPECT_FALSE(file.ErrorText().empty());
}

TEST_F(LargefileTest, WholeFileCopiesAcrossPieceBoundaries)
{
    // 3 * 65536 + 17 = 196625 bytes, each i * 7, so a piece copied to the wrong place is caught.
    std::string bytes(3 * 65536 + 17, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    TLargeFile source(false);
    Fill(source, bytes);

    TLargeFile destination; // closed: CopyTo opens it
    ASSERT_TRUE(source.CopyTo(destination));
    EXPECT_EQ(Content(destination), bytes);
    destination.SetPosition(5);
    // CopyFrom writes at the destination's position 5: 5 old bytes plus all 196625.
    ASSERT_TRUE(destination.CopyFrom(source)); // to the destination's position
    EXPECT_EQ(Content(destination), bytes.substr(0, 5) + bytes);

    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    stream.SetPosition(10);
    TLargeFile loaded;
    // LoadFromStream starts at the stream's position, so the first 10 bytes are skipped.
    loaded.LoadFromStream(stream); // from the stream's position
    EXPECT_EQ(Content(loaded), bytes.substr(10));

    TLargeFile target(false);
    Fill(target, "head");
    // CopyFromStream starts from the beginning of the stream whatever its position, appends after
    // "head", and leaves the stream at its end.
    EXPECT_EQ(target.CopyFromStream(stream), static_cast<std::int64_t>(bytes.size())); // from its start
    EXPECT_EQ(stream.GetPosition(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(Content(target), "head" + bytes);
}

TEST_F(LargefileTest, TemporaryFolderIsGoneAfterTheProgramEnds)
{
    twtest::TempDir home;
    twtest::ScopedEnv env("TONEWRIGHT_HOME", home.Path().string());
    const std::string source = Source("s.wav", "abc");
    int exitCode = -5;
    // The helper runs as its own process with its own TONEWRIGHT_HOME. Exit 0 means its temporary
    // folder existed while it ran.
    ASSERT_TRUE(RunProcess(TW_LARGE_FILE_HELPER, "\"" + source + "\"", exitCode, WaitMode::Wait, WindowMode::Hidden));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(fs::is_directory(home.Path() / "SYS"));
    // SYS remains but is empty, so the TMP folder was removed at exit. The source file is not
    // touched.
    EXPECT_TRUE(fs::is_empty(home.Path() / "SYS"));
    EXPECT_TRUE(fs::exists(source));
}

} // namespace
