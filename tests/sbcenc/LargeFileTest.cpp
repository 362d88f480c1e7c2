/*
 * Tests for TLargeFile in its two storage kinds, chosen for the whole process by SetDefaultMode:
 * 'r' for memory and 'd' for disk. The fixture runs each body once in each mode, points TMPDIR at
 * a private temporary folder, and sets the mode back to 'a' afterwards. The tests outside the
 * fixture set the mode and restore it themselves. They cover ranged reads, reads past the end,
 * saving, 16-bit values across block boundaries, Clear, resizing and leftover work files.
 */
#include "sbcenc/program/SbcLargeFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <vector>

namespace {

using n6sbc::TLargeFile;

// A repeating byte pattern, so shifted or truncated content does not compare equal.
std::string Bytes(int count)
{
    std::string bytes(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + 1);
    return bytes;
}

// Runs a test body once in memory storage and once in disk storage.
class LargeFileTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override { TLargeFile::SetDefaultMode(GetParam()); }
    void TearDown() override { TLargeFile::SetDefaultMode('a'); }

    twtest::TempDir dir;
    // Members are built in the order declared, so dir exists before TMPDIR is pointed at it.
    twtest::ScopedEnv tmp{"TMPDIR", dir.Path().string()};
};

TEST_P(LargeFileTest, ReadBeyondTheSizeFailsAndKeepsThePosition)
{
    twtest::WriteFileBytes(dir / "f.bin", Bytes(100));
    TLargeFile file;
    ASSERT_TRUE(file.LoadFromFile((dir / "f.bin").string()));
    file.SetPosition(95);
    char buffer[10];
    // Read is all or nothing: 95 + 10 = 105 passes the size of 100, so it fails and leaves the
    // position at 95.
    EXPECT_FALSE(file.Read(buffer, 10));
    EXPECT_EQ(file.GetErrorText(), "LFile::Read() out of range : 105 / 100");
    EXPECT_EQ(file.GetPosition(), 95);
}

TEST_P(LargeFileTest, ReadBytesBeyondTheEndGivesZeros)
{
    const std::string content = Bytes(100);
    twtest::WriteFileBytes(dir / "f.bin", content);
    TLargeFile file;
    ASSERT_TRUE(file.LoadFromFile((dir / "f.bin").string()));
    file.SetPosition(95);
    char buffer[10];
    // Unlike Read, ReadBytes succeeds and fills the 5 bytes past the end with zeros. It moves to
    // 105 and leaves the size at 100.
    EXPECT_TRUE(file.ReadBytes(buffer, 10));
    EXPECT_EQ(std::string(buffer, 10), content.substr(95) + std::string(5, '\0'));
    EXPECT_EQ(file.GetPosition(), 105);
    EXPECT_EQ(file.GetSize(), 100);
}

TEST_P(LargeFileTest, WrittenContentIsSavedExactly)
{
    const std::string content = Bytes(5000);
    TLargeFile file;
    file.Prepare();
    file.WriteBytes(content.data(), 5000);
    EXPECT_EQ(file.GetSize(), 5000);
    if (file.IsInRam()) {
        // The block count applies only to memory storage. 5000 bytes take 2 blocks, in line with
        // the 4096-byte boundary shown in the memory test.
        EXPECT_EQ(file.BlockCount(), 2u);
    }
    ASSERT_TRUE(file.SaveToFile((dir / "out.bin").string()));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "out.bin"), content);
}

TEST_P(LargeFileTest, SixteenBitValuesSpanBlocksBothWays)
{
    TLargeFile file;
    file.Prepare();
    file.SetSize(10000);
    // Starting at 4095 makes the first 16-bit value straddle a block boundary.
    file.SetPosition(4095);
    file.BeginWrite();
    for (std::int16_t v = -3; v < 3000; ++v)
        file.WriteInt16(v);
    file.EndWrite();
    file.SetPosition(4095);
    file.BeginRead();
    for (std::int16_t v = -3; v < 3000; ++v) {
        std::int16_t read = 0;
        file.ReadInt16(read);
        ASSERT_EQ(read, v);
    }
    // Past the content the readers give zeros.
    file.SetPosition(file.GetSize() - 1);
    file.BeginRead();
    std::int16_t tail = 1;
    // tail straddles the last byte, and its value is not checked; beyond lies wholly past the
    // content.
    file.ReadInt16(tail);
    std::int16_t beyond = 1;
    file.ReadInt16(beyond);
    EXPECT_EQ(beyond, 0);
}

TEST_P(LargeFileTest, ClearLeavesAConsistentEmptyFile)
{
    const std::string content = Bytes(5000);
    TLargeFile file;
    file.Prepare();
    file.WriteBytes(content.data(), 5000);
    file.Clear();
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetPosition(), 0);
    char buffer[4];
    // After Clear, a 4-byte Read fails just as on a new empty file.
    EXPECT_FALSE(file.Read(buffer, 4));
    ASSERT_TRUE(file.SaveToFile((dir / "empty.bin").string()));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "empty.bin"), "");
}

INSTANTIATE_TEST_SUITE_P(Storage, LargeFileTest, ::testing::Values('r', 'd'),
    [](const ::testing::TestParamInfo<char>& info) { return info.param == 'r' ? "Memory" : "Disk"; });

TEST(LargeFileMemoryTest, SetSizeCutsAndGrowsBlocksWithoutOldBytes)
{
    TLargeFile::SetDefaultMode('r');
    TLargeFile file;
    file.SetSize(4097);
    // 4097 bytes need a second block, and cutting back to 4096 frees it.
    EXPECT_EQ(file.BlockCount(), 2u);
    file.SetSize(4096);
    EXPECT_EQ(file.BlockCount(), 1u);
    const std::string content = Bytes(100);
    file.SetPosition(0);
    file.WriteBytes(content.data(), 100);
    // Shrinking to 10 and growing again to 100 must not bring back bytes 10 to 99: they read as
    // zeros.
    file.SetSize(10);
    file.SetSize(100);
    file.SetPosition(0);
    char buffer[100];
    ASSERT_TRUE(file.Read(buffer, 100));
    EXPECT_EQ(std::string(buffer, 100), content.substr(0, 10) + std::string(90, '\0'));
    TLargeFile::SetDefaultMode('a');
}

// The work files have no name while they are in use, so a run killed halfway leaves none.
TEST(LargeFileDiskTest, ReadsALoadedFileInPlaceAndLeavesNoTemporaryFiles)
{
    twtest::TempDir dir;
    twtest::ScopedEnv tmp("TMPDIR", dir.Path().string());
    twtest::WriteFileBytes(dir / "f.bin", Bytes(100));
    TLargeFile::SetDefaultMode('d');
    // Counts the entries in the temporary folder.
    const auto files = [&] { return std::distance(std::filesystem::directory_iterator(dir.Path()), {}); };
    {
        TLargeFile file;
        ASSERT_TRUE(file.LoadFromFile((dir / "f.bin").string()));
        EXPECT_EQ(file.GetSize(), 100);
        // Prepare drops the loaded content, as the second call below shows with size 0, and the
        // 10000 bytes are then written from the start.
        file.Prepare();
        const std::string bytes = Bytes(10000);
        file.WriteBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(files(), 1) << "only the loaded file";
        std::string back(bytes.size(), '\0');
        file.SetPosition(0);
        ASSERT_TRUE(file.Read(back.data(), static_cast<std::int64_t>(back.size())));
        EXPECT_EQ(back, bytes);
        file.Prepare();
        EXPECT_EQ(file.GetSize(), 0);
    }
    // After the file object is destroyed, only f.bin remains in the folder.
    EXPECT_EQ(files(), 1);
    TLargeFile::SetDefaultMode('a');
}

} // namespace
