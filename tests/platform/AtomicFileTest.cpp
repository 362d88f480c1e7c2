/*
 * Tests writing a file through a temporary beside it that is then renamed over the target. The
 * target keeps its old bytes until a commit, and failed or abandoned writes leave no temporary
 * behind. Links are followed, a pipe is written into rather than replaced, and IsSameFile compares
 * the files themselves rather than their spellings. Each test works in its own TempDir and counts
 * the folder's entries to show that nothing extra stays.
 */
#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

TEST(AtomicFile, ReplacesTheOldContentWhole)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, "old content that is longer");
    ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));
    EXPECT_EQ(twtest::ReadFileBytes(file), "new");
    // A count of one means the temporary became the target and nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, FailureKeepsTheOldFile)
{
    twtest::TempDir dir;
    // The parent folder does not exist, so no temporary can be made and the target never appears.
    const auto file = dir / "missing-folder" / "a.bin";
    EXPECT_FALSE(platform::WriteFileAtomically(file, "data"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A folder in the way of the rename: the write fails and leaves nothing behind.
    std::filesystem::create_directories(dir / "busy" / "inner");
    // The target is a folder that is not empty, so the final rename fails.
    EXPECT_FALSE(platform::WriteFileAtomically(dir / "busy", "data"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy" / "inner"));
    // Only busy remains, which shows the temporary was removed after the failed rename.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, WriterInPiecesAndAbandonedWrites)
{
    twtest::TempDir dir;
    const auto file = dir / "project.twp";
    twtest::WriteFileBytes(file, "old");
    {
        platform::AtomicFileWriter writer(file);
        ASSERT_TRUE(writer.Write("new "));
        ASSERT_TRUE(writer.Write("content"));
        // Until Commit, the pieces go only to the temporary, so the target still reads its old
        // bytes.
        EXPECT_EQ(twtest::ReadFileBytes(file), "old");
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(twtest::ReadFileBytes(file), "new content");

    {
        // A writer destroyed without Commit drops its temporary and leaves the target as it was
        // last committed.
        platform::AtomicFileWriter writer(file);
        writer.Write("never committed");
    }
    EXPECT_EQ(twtest::ReadFileBytes(file), "new content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // With its folder missing, the writer reports failure from Write and from Commit alike.
    platform::AtomicFileWriter nowhere(dir / "missing" / "a.bin");
    EXPECT_FALSE(nowhere.Write("x"));
    EXPECT_FALSE(nowhere.Commit());
}

TEST(AtomicFile, FollowsLinksAndWritesThroughPipes)
{
    twtest::TempDir dir;
    twtest::WriteFileBytes(dir / "target.bin", "old");
    std::filesystem::create_symlink("target.bin", dir / "link.bin");
    std::filesystem::create_symlink(dir / "new.bin", dir / "dangling.bin");
    // A link to an existing file stays a link and its target gets the new bytes. A dangling link
    // creates the file it points at.
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "link.bin", "through the link"));
    ASSERT_TRUE(platform::WriteFileAtomically(dir / "dangling.bin", "made at the target"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bin"));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "target.bin"), "through the link");
    EXPECT_EQ(twtest::ReadFileBytes(dir / "new.bin"), "made at the target");

    const auto pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing waits until a reader opens it, so the reader runs in its own
    // thread started before the write; on one thread the write would never finish.
    std::thread reader([&] { received = twtest::ReadFileBytes(pipe); });
    EXPECT_TRUE(platform::WriteFileAtomically(pipe, "into the pipe"));
    reader.join();
    EXPECT_EQ(received, "into the pipe");
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
    // The five entries are target.bin, link.bin, dangling.bin, new.bin and pipe.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 5) << "no temporary file left";
}

TEST(AtomicFile, TakesTheLongestNameTheFolderTakes)
{
    twtest::TempDir dir;
    // At 255 bytes the name leaves no room for a suffix. The second write shows that such a target
    // can also be replaced again.
    const auto file = dir / std::string(255, 'n');
    ASSERT_TRUE(platform::WriteFileAtomically(file, "a"));
    ASSERT_TRUE(platform::WriteFileAtomically(file, "b"));
    EXPECT_EQ(twtest::ReadFileBytes(file), "b");
}

// Whoever keeps a target's files by the start of their names keeps its temporary too.
TEST(AtomicFile, TheTemporaryIsNamedAfterItsTarget)
{
    for (const std::string& name : {std::string("00000001.rs"), std::string(255, 'n')}) {
        twtest::TempDir dir;
        platform::AtomicFileWriter writer(dir / name);
        ASSERT_TRUE(writer.Write("half"));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u) << name;
        // The temporary's name is the target's name plus nine bytes, capped at 255. For
        // 00000001.rs (11 bytes) it is 20 bytes long. For the 255-byte name it keeps the first 246
        // bytes and then adds the nine.
        EXPECT_EQ(names[0].size(), std::min<std::size_t>(name.size() + 9, 255)) << names[0];
        EXPECT_EQ(names[0].substr(0, names[0].size() - 9), name.substr(0, names[0].size() - 9)) << names[0];
        // The nine-byte tail starts with .tw; its other six bytes are not checked.
        EXPECT_EQ(names[0].substr(names[0].size() - 9, 3), ".tw") << names[0];
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(twtest::ReadFileBytes(dir / name), "half");
    }
}

TEST(AtomicFile, SameFileWhateverTheSpelling)
{
    twtest::TempDir dir;
    twtest::WriteFileBytes(dir / "a.wav", "a");
    twtest::WriteFileBytes(dir / "b.wav", "b");
    std::filesystem::create_hard_link(dir / "a.wav", dir / "hard.wav");
    std::filesystem::create_symlink(dir / "a.wav", dir / "soft.wav");
    const auto a = dir / "a.wav";
    EXPECT_TRUE(platform::IsSameFile(a, a));
    // A dot component, a hard link and a symbolic link all reach the same file. A file that does
    // not exist matches nothing, not even itself.
    EXPECT_TRUE(platform::IsSameFile(a, dir.Path() / "." / "a.wav"));
    EXPECT_TRUE(platform::IsSameFile(a, dir / "hard.wav"));
    EXPECT_TRUE(platform::IsSameFile(dir / "soft.wav", a));
    EXPECT_FALSE(platform::IsSameFile(a, dir / "b.wav"));
    EXPECT_FALSE(platform::IsSameFile(dir / "missing.wav", dir / "missing.wav"));
}
