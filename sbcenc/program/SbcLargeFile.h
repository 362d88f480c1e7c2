#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace n6sbc {

inline constexpr int MemBlockSize = 4096;

// One block of content held in memory.
struct TMemBlock {
    std::int32_t count = 0; // valid bytes
    std::uint8_t data[MemBlockSize] = {};
};

// A byte store of N6SBC, held in memory as 4096-byte blocks or, when the process already uses
// much memory, in a disk file of which one block is cached. Random byte access, sequential
// little-endian readers and a 16-bit writer. Single-threaded.
class TLargeFile {
public:
    enum class OpenMode { Create, ReadOnly };

    TLargeFile();
    ~TLargeFile();
    TLargeFile(const TLargeFile&) = delete;
    TLargeFile& operator=(const TLargeFile&) = delete;

    // The storage mode every new object starts with: 'a' automatic, 'd' disk, 'r' memory.
    static void SetDefaultMode(char mode);

    std::int64_t GetSize() const { return Size; }
    std::int64_t GetPosition() const { return Position; }
    void SetPosition(std::int64_t position);
    void SetSize(std::int64_t size);

    bool Read(void* destination, std::int64_t count);
    bool ReadBytes(void* destination, std::int64_t count);
    void WriteBytes(const void* source, std::int64_t count);

    void BeginRead();
    void ReadInt16(std::int16_t& value);
    void ReadUInt8(std::uint8_t& value);
    void ReadFloat(float& value);
    void ReadDouble(double& value);
    void BeginWrite();
    void WriteInt16(std::int16_t value);
    void EndWrite();

    void Prepare();
    bool LoadFromFile(const std::string& path, std::int64_t count = 0);
    bool LoadFromStream(std::istream* stream, std::int64_t count = 0);
    bool SaveToFile(const std::string& path);
    void Clear();
    bool OpenDiskFile(const std::string& name, OpenMode mode);

    bool IsInRam() const { return InRam; }
    size_t BlockCount() const { return Blocks.size(); }
    const std::string& GetErrorText() const { return ErrorText; }

private:
    void UpdateStorage();
    void CloseDisk();
    std::int64_t DiskSize() const;
    TMemBlock* GetMemBlock(std::int64_t k);
    TMemBlock* GetBlockForWrite(std::int64_t k);
    TMemBlock* NextWriteBlock(std::int64_t k);
    void WriteCache(int bytes);
    void ReadBlock(std::int64_t k, int offset, std::uint8_t* destination, int count);
    std::uint8_t ReadByte();
    void Fail(const std::string& text);

    std::vector<std::unique_ptr<TMemBlock>> Blocks;
    std::int64_t Position = 0;
    std::int64_t Size = 0;
    TMemBlock* WriteCursorBlock = nullptr;
    std::int64_t WriteCursorIndex = 0;
    int WriteCursorOffset = 0;
    std::int64_t ReadCursorIndex = 0;
    int ReadCursorOffset = 0;
    char Mode;
    bool InRam = false;
    int DiskStream = -1;
    std::string DiskFileName;
    TMemBlock Cache;
    std::int64_t CachedBlock = -1;
    OpenMode DiskMode = OpenMode::ReadOnly;
    std::string ErrorText;
};

} // namespace n6sbc
