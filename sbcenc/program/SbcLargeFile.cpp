/*
 * Holds a growable byte sequence either as 4096-byte blocks in memory or in a disk file.
 * UpdateStorage chooses between them from the mode and, in mode 'a', from the process's private
 * memory. Position and Size are shared by every access path: range reads and writes are split into
 * per-block pieces, while the cursor readers and the 16-bit writer walk block by block after
 * BeginRead or BeginWrite. On disk one block is mirrored in Cache, tagged by CachedBlock; the
 * writer fills it, writes it back before moving on, and EndWrite flushes it.
 */
#include "sbcenc/program/SbcLargeFile.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "sbcenc/program/MemUsage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace n6sbc {
namespace {

// Fail appends the disk file name and the errno text to these; the others go to tw::Error or
// ErrorText as they stand.
constexpr const char* kCannotOpenDiskFile = "TLargeFile::OpenDiskFile() cannot open disk file";
constexpr const char* kLackOfFreeSpace = "TLargeFile() lack of free space !";
constexpr const char* kReadBlock = "TLargeFile::ReadBlock()";
constexpr const char* kOutOfRange = "LFile::Read() out of range : ";
constexpr const char* kCannotOpenFile = "TLargeFile: cannot open file ";
constexpr const char* kCannotWriteFile = "TLargeFile::SaveToFile() cannot write file ";
constexpr const char* kDiskError = "TLargeFile: disk file error ";

// Above this many private bytes new content goes to a temporary file.
constexpr std::uint64_t MemoryLimit = 1610612736;

// Read only by the constructor, so SetDefaultMode affects objects made afterwards, never existing
// ones.
char DefaultMode = 'a';

std::int64_t BlockStart(std::int64_t k) { return k * MemBlockSize; }

// Calls visit(block, offset in block, byte count, bytes done) for each piece of count bytes
// from position on that lies inside one block.
template <typename Visit>
void ForEachPiece(std::int64_t position, std::int64_t count, Visit visit)
{
    // Example: position 4000 and count 200 give 96 bytes at offset 4000 of block 0 (done 0), then
    // 104 bytes at offset 0 of block 1 (done 96).
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t at = position + done;
        const int offset = static_cast<int>(at % MemBlockSize);
        const int piece = static_cast<int>(std::min<std::int64_t>(MemBlockSize - offset, count - done));
        visit(at / MemBlockSize, offset, piece, done);
        done += piece;
    }
}

} // namespace

TLargeFile::TLargeFile() : Mode(DefaultMode) {}

TLargeFile::~TLargeFile()
{
    Clear();
}

void TLargeFile::SetDefaultMode(char mode) { DefaultMode = mode; }

void TLargeFile::Fail(const std::string& text)
{
    throw tw::Error(text + DiskFileName + ": " + std::strerror(errno));
}

void TLargeFile::UpdateStorage()
{
    // Mode is matched without regard to case. An unrecognised letter keeps the current storage,
    // and in mode 'a' a failed memory query chooses disk.
    bool inRam = InRam;
    switch (std::tolower(static_cast<unsigned char>(Mode))) {
    case 'a': {
        ProcessMemoryCounters counters;
        inRam = QueryOwnMemory(counters) && counters.privateBytes < MemoryLimit;
        break;
    }
    case 'd': inRam = false; break;
    case 'r': inRam = true; break;
    default: break;
    }
    if (inRam == InRam)
        return;
    // InRam still holds the old choice here, so the storage being left is the one released: either
    // the blocks are freed with Position and Size zeroed, or the work file is closed.
    if (InRam)
        Clear();
    else
        CloseDisk();
    InRam = inRam;
}

void TLargeFile::CloseDisk()
{
    if (DiskStream >= 0)
        ::close(DiskStream);
    // Resetting the tag makes the next GetMemBlock read from disk instead of returning stale cache
    // bytes.
    DiskStream = -1;
    CachedBlock = -1;
}

std::int64_t TLargeFile::DiskSize() const
{
    struct stat info {};
    return DiskStream >= 0 && ::fstat(DiskStream, &info) == 0 ? info.st_size : 0;
}

bool TLargeFile::OpenDiskFile(const std::string& name, OpenMode mode)
{
    // Always returns true, because every failure throws. InRam is left as it is, and the shown
    // callers reach this only in disk storage.
    CloseDisk();
    DiskMode = mode;
    if (name.empty()) {
        // The work file has no name from the start: nothing is left behind, however the run ends.
        std::string pattern = (std::filesystem::temp_directory_path() / "dv_XXXXXX").string();
        // mkstemp writes the real name over the Xs in place, so pattern keeps it for error
        // messages after the unlink.
        DiskStream = ::mkstemp(pattern.data());
        if (DiskStream < 0)
            throw tw::Error(kCannotOpenDiskFile);
        ::unlink(pattern.c_str());
        DiskFileName = pattern;
    } else {
        DiskFileName = name;
        DiskStream = ::open(name.c_str(), mode == OpenMode::Create ? (O_RDWR | O_CREAT | O_TRUNC) : O_RDONLY, 0644);
        if (DiskStream < 0)
            Fail(kCannotOpenFile);
    }
    Position = 0;
    Size = DiskSize();
    CachedBlock = -1;
    return true;
}

void TLargeFile::Prepare()
{
    // In memory the existing blocks and Size stay and only the position rewinds; on disk a fresh
    // unnamed work file replaces any open one.
    UpdateStorage();
    if (InRam) {
        Position = 0;
        return;
    }
    OpenDiskFile("", OpenMode::Create);
    Size = 0;
}

void TLargeFile::SetSize(std::int64_t size)
{
    // Disk storage without an open file first goes through Prepare, which may also switch storage;
    // a target of 0 then needs nothing more.
    if (!InRam && DiskStream < 0) {
        Prepare();
        if (size == 0) {
            Size = 0;
            return;
        }
    }
    if (InRam) {
        // Rounds up: size 5000 keeps 2 blocks, and bytes 904 to 4095 of block 1 are then zeroed.
        const size_t count = static_cast<size_t>((size + MemBlockSize - 1) / MemBlockSize);
        Blocks.resize(std::min(count, Blocks.size()));
        // A kept partial block must not bring old bytes back when the content grows again.
        if (!Blocks.empty() && size % MemBlockSize != 0 && static_cast<size_t>(size / MemBlockSize) < Blocks.size())
            std::fill(Blocks.back()->data + size % MemBlockSize, Blocks.back()->data + MemBlockSize, 0);
        if (count > 0)
            GetBlockForWrite(static_cast<std::int64_t>(count) - 1);
    } else if (size == 0) {
        // A disk size of 0 closes the work file rather than truncating it.
        CloseDisk();
    } else if (::ftruncate(DiskStream, size) != 0) {
        Fail(kDiskError);
    }
    Size = size;
}

void TLargeFile::SetPosition(std::int64_t position)
{
    // Moving past the end grows the content: new memory blocks are zero-filled, and ftruncate
    // extends a disk file with zero bytes.
    if (position > Size)
        SetSize(position);
    Position = position;
}

TMemBlock* TLargeFile::GetMemBlock(std::int64_t k)
{
    if (InRam)
        return k >= 0 && k < static_cast<std::int64_t>(Blocks.size()) ? Blocks[static_cast<size_t>(k)].get() : nullptr;
    if (CachedBlock != k) {
        // On disk the single Cache holds block k. Bytes past those read are zeroed, so a block
        // past the file's end reads as zeros. The returned pointer is reused for the next block
        // asked for.
        const ssize_t got = DiskStream >= 0 ? ::pread(DiskStream, Cache.data, MemBlockSize, BlockStart(k)) : 0;
        Cache.count = got > 0 ? static_cast<std::int32_t>(got) : 0;
        std::fill(Cache.data + Cache.count, Cache.data + MemBlockSize, 0);
        CachedBlock = k;
    }
    return &Cache;
}

TMemBlock* TLargeFile::GetBlockForWrite(std::int64_t k)
{
    if (!InRam)
        return GetMemBlock(k);
    try {
        while (static_cast<std::int64_t>(Blocks.size()) <= k)
            Blocks.push_back(std::make_unique<TMemBlock>());
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported both through ErrorText and as a thrown tw::Error.
        ErrorText = kLackOfFreeSpace;
        throw tw::Error(kLackOfFreeSpace);
    }
    return Blocks[static_cast<size_t>(k)].get();
}

TMemBlock* TLargeFile::NextWriteBlock(std::int64_t k)
{
    // The sequential writer moves on only after filling a block, so the whole cached block is
    // written back before the cache is refilled for k.
    if (!InRam && CachedBlock != k && CachedBlock >= 0)
        WriteCache(MemBlockSize);
    return GetBlockForWrite(k);
}

void TLargeFile::WriteCache(int bytes)
{
    if (::pwrite(DiskStream, Cache.data, static_cast<size_t>(bytes), BlockStart(CachedBlock)) != bytes)
        Fail(kDiskError);
}

void TLargeFile::ReadBlock(std::int64_t k, int offset, std::uint8_t* destination, int count)
{
    if (!InRam) {
        // Disk reads go straight to the file, not through the cache; a short read throws.
        if (::pread(DiskStream, destination, static_cast<size_t>(count), BlockStart(k) + offset) != count)
            Fail(kDiskError);
        return;
    }
    const TMemBlock* block = GetMemBlock(k);
    if (block == nullptr || offset + count > MemBlockSize)
        throw tw::Error(kReadBlock);
    std::memcpy(destination, block->data + offset, static_cast<size_t>(count));
}

bool TLargeFile::Read(void* destination, std::int64_t count)
{
    // A range past Size sets ErrorText, returns false and leaves Position unmoved; for example,
    // 300 bytes from 3900 with Size 4096 reports 4200 / 4096.
    if (Position + count > Size) {
        ErrorText = kOutOfRange + std::to_string(Position + count) + " / " + std::to_string(Size);
        return false;
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    ForEachPiece(Position, count, [&](std::int64_t k, int offset, int piece, std::int64_t done) {
        ReadBlock(k, offset, out + done, piece);
    });
    Position += count;
    return true;
}

bool TLargeFile::ReadBytes(void* destination, std::int64_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    // Unlike Read, there is no range check: any part past the stored bytes, or a failed disk read
    // (got -1), comes back as zeros, and Position still advances by count.
    ForEachPiece(Position, count, [&](std::int64_t k, int offset, int piece, std::int64_t done) {
        ssize_t got = 0;
        if (!InRam) {
            got = DiskStream >= 0 ? ::pread(DiskStream, out + done, static_cast<size_t>(piece), BlockStart(k) + offset) : 0;
        } else if (const TMemBlock* block = GetMemBlock(k)) {
            std::memcpy(out + done, block->data + offset, static_cast<size_t>(piece));
            got = piece;
        }
        std::fill(out + done + std::max<ssize_t>(got, 0), out + done + piece, 0);
    });
    Position += count;
    return true;
}

void TLargeFile::WriteBytes(const void* source, std::int64_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    if (!InRam) {
        if (DiskStream < 0 || ::pwrite(DiskStream, in, static_cast<size_t>(count), Position) != count)
            Fail(kDiskError);
        // The direct write can overlap the cached block, so the cache is dropped and will be
        // reread.
        CachedBlock = -1;
    } else {
        ForEachPiece(Position, count, [&](std::int64_t k, int offset, int piece, std::int64_t done) {
            TMemBlock* block = GetBlockForWrite(k);
            std::memcpy(block->data + offset, in + done, static_cast<size_t>(piece));
            block->count = std::max(block->count, offset + piece);
        });
    }
    Position += count;
    if (Size < Position)
        SetSize(Position);
}

void TLargeFile::BeginRead()
{
    // The cursor is taken from Position only here; after that ReadByte advances both, so BeginRead
    // must be called again after SetPosition or Read.
    ReadCursorIndex = Position / MemBlockSize;
    ReadCursorOffset = static_cast<int>(Position % MemBlockSize);
}

std::uint8_t TLargeFile::ReadByte()
{
    if (ReadCursorOffset == MemBlockSize) {
        ++ReadCursorIndex;
        ReadCursorOffset = 0;
    }
    // Past the content the readers give zeros.
    const TMemBlock* block = Position < Size ? GetMemBlock(ReadCursorIndex) : nullptr;
    const std::uint8_t value = block != nullptr ? block->data[ReadCursorOffset] : 0;
    ++ReadCursorOffset;
    ++Position;
    return value;
}

void TLargeFile::ReadUInt8(std::uint8_t& value) { value = ReadByte(); }

// The low byte is read in its own statement so it comes before the high byte: 0x34 then 0x12 gives
// 0x1234.
void TLargeFile::ReadInt16(std::int16_t& value)
{
    const std::uint8_t low = ReadByte();
    value = static_cast<std::int16_t>(low | (ReadByte() << 8));
}

void TLargeFile::ReadFloat(float& value)
{
    std::uint8_t bytes[4];
    for (auto& b : bytes)
        b = ReadByte();
    std::memcpy(&value, bytes, sizeof value);
}

void TLargeFile::ReadDouble(double& value)
{
    std::uint8_t bytes[8];
    for (auto& b : bytes)
        b = ReadByte();
    std::memcpy(&value, bytes, sizeof value);
}

void TLargeFile::BeginWrite()
{
    WriteCursorIndex = Position / MemBlockSize;
    WriteCursorOffset = static_cast<int>(Position % MemBlockSize);
    // On disk this loads the block at Position into the cache, so the existing bytes of a partly
    // written block survive its write-back.
    WriteCursorBlock = GetBlockForWrite(WriteCursorIndex);
}

void TLargeFile::WriteInt16(std::int16_t value)
{
    const std::uint16_t bits = static_cast<std::uint16_t>(value);
    for (const std::uint8_t byte : {static_cast<std::uint8_t>(bits & 0xff), static_cast<std::uint8_t>(bits >> 8)}) {
        if (WriteCursorOffset == MemBlockSize) {
            WriteCursorBlock = NextWriteBlock(++WriteCursorIndex);
            WriteCursorOffset = 0;
        }
        WriteCursorBlock->data[WriteCursorOffset++] = byte;
        WriteCursorBlock->count = std::max(WriteCursorBlock->count, WriteCursorOffset);
        ++Position;
    }
}

void TLargeFile::EndWrite()
{
    // Size becomes Position even when that is smaller than before; on disk the last cached block
    // is written up to the cursor.
    Size = Position;
    if (!InRam && CachedBlock >= 0 && WriteCursorOffset > 0)
        WriteCache(WriteCursorOffset);
}

bool TLargeFile::LoadFromFile(const std::string& path, std::int64_t count)
{
    UpdateStorage();
    try {
        // On disk the file itself becomes the storage, opened read-only rather than copied, and
        // count is not used.
        if (!InRam)
            return OpenDiskFile(path, OpenMode::ReadOnly);
        std::ifstream stream(path, std::ios::binary);
        if (!stream) {
            ErrorText = kCannotOpenFile + path;
            return false;
        }
        return LoadFromStream(&stream, count);
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
}

bool TLargeFile::LoadFromStream(std::istream* stream, std::int64_t count)
{
    // Always switches to memory storage and empties it, even when the stream then proves unusable.
    CloseDisk();
    InRam = true;
    Clear();
    if (stream == nullptr)
        return false;
    stream->seekg(0, std::ios::end);
    const std::int64_t streamSize = stream->tellg();
    stream->seekg(0, std::ios::beg);
    if (streamSize < count || !*stream)
        return false;
    // A count of 0 loads the whole stream, so 10000 bytes fill blocks of 4096, 4096 and 1808. A
    // failed read returns false, leaving the loaded blocks but Size 0.
    const std::int64_t total = count == 0 ? streamSize : count;
    for (std::int64_t k = 0; BlockStart(k) < total; ++k) {
        TMemBlock* block = GetBlockForWrite(k);
        const int piece = static_cast<int>(std::min<std::int64_t>(MemBlockSize, total - BlockStart(k)));
        if (!stream->read(reinterpret_cast<char*>(block->data), piece))
            return false;
        block->count = piece;
    }
    Size = total;
    Position = 0;
    return true;
}

bool TLargeFile::SaveToFile(const std::string& path)
{
    // Gathers the whole content into one string; a memory block that does not exist leaves zeros.
    std::string bytes(static_cast<size_t>(Size), '\0');
    for (std::int64_t k = 0; BlockStart(k) < Size; ++k) {
        const int piece = static_cast<int>(std::min<std::int64_t>(MemBlockSize, Size - BlockStart(k)));
        if (const TMemBlock* block = GetMemBlock(k))
            std::memcpy(bytes.data() + BlockStart(k), block->data, static_cast<size_t>(piece));
    }
    // Written beside the target and renamed over it: a failed save leaves no partial file.
    if (!platform::WriteFileAtomically(path, bytes))
        throw tw::Error(kCannotWriteFile + path);
    return true;
}

void TLargeFile::Clear()
{
    if (InRam)
        Blocks.clear();
    else
        CloseDisk();
    Position = 0;
    Size = 0;
}

} // namespace n6sbc
