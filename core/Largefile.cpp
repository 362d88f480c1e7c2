/*
 * Keeps a random-access byte file in a TMemoryStream owned by TLargeFile, loads and saves it
 * whole, and copies it to and from other streams. Every read, write, seek and size call goes
 * through Stream, which raises a tw::Error with that call's message when the file is closed. Error
 * and source texts live in a TTexts made on first need, and until then readers get a shared empty
 * string. The first file built also builds the shared temporary folder under a mutex, and a
 * file-scope cleaner hands that folder to CleanWorkFolder and removes it at exit.
 */
#include "core/Largefile.h"

#include "core/Debugger.h"
#include "core/FileUtilities.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

namespace Message {
// Each closed-file message has its own id, so the raised text shows which call found the file
// closed; Stream appends the source name.
constexpr const char* kGetSize = "[E0145] file off : ";
constexpr const char* kSetSize = "[E0219] file off : ";
constexpr const char* kSetSize64 = "[E0227] file off : ";
constexpr const char* kRead = "[E0153] file off : ";
constexpr const char* kReadFully = "[E0161] file off : ";
constexpr const char* kWrite = "[E0183] file off : ";
constexpr const char* kSeek = "[E0191] file off : ";
constexpr const char* kSeek64 = "[E0200] file off : ";
constexpr const char* kSetLength = "[E0236] file off : ";
constexpr const char* kGetPosition = "[E0244] file off : ";
constexpr const char* kSetPosition = "[E0252] file off : ";
constexpr const char* kGetByteRange = " TLargeFile::GetByte(676) out of range !";
constexpr const char* kSetByteRange = " TLargeFile::SetByte(697) out of range !";
constexpr const char* kStreamCreation = "[0135] ";
constexpr const char* kSaveFailed = "Cannot create file ";
constexpr const char* kCleanerLine = "AutoTmpFolderCleaner(): ";
} // namespace Message

// CopyPiece sizes the buffer for whole loads, saves and copies; only CopyFromStream uses
// StreamPiece.
constexpr std::int32_t CopyPiece = 65536;
constexpr std::int32_t StreamPiece = 4096;

// The texts of a file that never got one.
const std::string kNoText;

std::mutex folderMutex;
std::string tempFolder;
// Set once the folder is built, so that later files skip the lock.
std::atomic<bool> tempFolderBuilt{false};

// Built once by the first large file.
void BuildTempFolder()
{
    // Fast path: once the release store below is seen, tempFolder is complete and no lock is
    // needed.
    if (tempFolderBuilt.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(folderMutex);
    // A thread that waited on the lock while another built the folder finds it set here and
    // leaves.
    if (!tempFolder.empty())
        return;
    const std::string name = platform::ProgramPath().stem().string();
    const fs::path folder = platform::ResolvePath("SYS\\TMP." + name);
    std::error_code error;
    // A failure to create the folder is ignored; the path is still recorded, with a trailing slash
    // added.
    fs::create_directories(folder, error);
    tempFolder = folder.string() + "/";
    tempFolderBuilt.store(true, std::memory_order_release);
}

// Removes the temporary folder when the program ends.
class TAutoTmpFolderCleaner {
public:
    // The monitor channel must outlive this object, so it is built first.
    TAutoTmpFolderCleaner() { DbgMon(); }
    ~TAutoTmpFolderCleaner()
    {
        const std::string folder = LargeFileTempFolder();
        DbgMon().Print(Message::kCleanerLine + folder);
        // Only a path whose case-folded text contains "/tmp" is cleaned, so an empty or unexpected
        // folder is left alone.
        if (folder.empty() || platform::FoldCase(folder).find("/tmp") == std::string::npos)
            return;
        CleanWorkFolder(folder);
        std::error_code error;
        // The error is ignored, and removing a folder fails if anything is still in it.
        fs::remove(folder, error);
    }
    TAutoTmpFolderCleaner(const TAutoTmpFolderCleaner&) = delete;
    TAutoTmpFolderCleaner& operator=(const TAutoTmpFolderCleaner&) = delete;
};

// A namespace-scope object, so its destructor runs during static destruction after main returns.
TAutoTmpFolderCleaner AutoTmpFolderCleaner;

} // namespace

const std::string& LargeFileTempFolder()
{
    std::lock_guard lock(folderMutex);
    return tempFolder;
}

TLargeFile::TLargeFile()
{
    BuildTempFolder();
}

// Delegates first so the temporary folder exists; a failed allocation leaves the file closed with
// the reason in errorText.
TLargeFile::TLargeFile(bool startClosed) : TLargeFile()
{
    try {
        stream_ = std::make_unique<TMemoryStream>();
    } catch (const std::exception& e) {
        Texts().errorText = std::string(Message::kStreamCreation) + e.what();
    }
    if (startClosed)
        stream_.reset();
}

TLargeFile::~TLargeFile() = default;

TLargeFile::TTexts& TLargeFile::Texts()
{
    if (!texts_)
        texts_ = std::make_unique<TTexts>();
    return *texts_;
}

const std::string& TLargeFile::ErrorText() const
{
    // Without texts the shared kNoText is returned, so the reference stays valid for as long as
    // the caller holds it.
    return texts_ ? texts_->errorText : kNoText;
}

const std::string& TLargeFile::SourceName() const
{
    return texts_ ? texts_->sourceName : kNoText;
}

TMemoryStream& TLargeFile::Stream(const char* closedMessage)
{
    // Every stream operation passes here; the source name is empty for a file never loaded by
    // name.
    if (!stream_)
        throw tw::Error(closedMessage + SourceName());
    return *stream_;
}

std::int64_t TLargeFile::GetSize()
{
    return Stream(Message::kGetSize).GetSize();
}

void TLargeFile::SetSize(std::int32_t size)
{
    Stream(Message::kSetSize).SetSize64(size);
}

void TLargeFile::SetSize64(std::int64_t size)
{
    Stream(Message::kSetSize64).SetSize64(size);
}

std::int32_t TLargeFile::Read(void* buffer, std::int32_t count)
{
    return Stream(Message::kRead).Read(buffer, count);
}

std::int32_t TLargeFile::ReadFully(void* buffer, std::int32_t count)
{
    const std::int32_t n = Stream(Message::kReadFully).Read(buffer, count);
    // Example: count 10 with 4 bytes left reads 4, zeroes bytes 4 to 9 and returns 10, while the
    // position advances only by the 4 bytes read.
    if (count > n)
        std::fill_n(static_cast<std::uint8_t*>(buffer) + n, count - n, std::uint8_t{0});
    return count;
}

std::int32_t TLargeFile::Write(const void* buffer, std::int32_t count)
{
    return Stream(Message::kWrite).Write(buffer, count);
}

std::int32_t TLargeFile::Seek(std::int32_t offset, std::uint16_t origin)
{
    TMemoryStream& stream = Stream(Message::kSeek);
    // An origin past End is no TSeekOrigin value, so the position is returned unchanged rather
    // than cast into the enum.
    if (origin > static_cast<std::uint16_t>(TSeekOrigin::End))
        return static_cast<std::int32_t>(stream.GetPosition());
    return static_cast<std::int32_t>(stream.Seek64(offset, static_cast<TSeekOrigin>(origin)));
}

std::int64_t TLargeFile::Seek64(std::int64_t offset, TSeekOrigin origin)
{
    return Stream(Message::kSeek64).Seek64(offset, origin);
}

void TLargeFile::SetLength(std::int64_t size)
{
    Stream(Message::kSetLength).SetSize64(size);
}

std::int64_t TLargeFile::GetPosition()
{
    return Stream(Message::kGetPosition).GetPosition();
}

void TLargeFile::SetPosition(std::int64_t position)
{
    Stream(Message::kSetPosition).SetPosition(position);
}

std::uint8_t TLargeFile::GetByte(std::int64_t offset)
{
    // Checked against the current size, so an offset past the end raises instead of reading
    // nothing.
    if (offset < 0 || offset >= GetSize())
        throw tw::Error(Message::kGetByteRange);
    const std::int64_t position = GetPosition();
    SetPosition(offset);
    std::uint8_t value = 0;
    Read(&value, 1);
    SetPosition(position);
    return value;
}

void TLargeFile::SetByte(std::uint8_t value, std::int64_t offset)
{
    if (offset < 0 || offset >= GetSize())
        throw tw::Error(Message::kSetByteRange);
    const std::int64_t position = GetPosition();
    SetPosition(offset);
    // The offset is below the size, so this overwrites in place and never grows the file.
    Write(&value, 1);
    SetPosition(position);
}

void TLargeFile::Open()
{
    // An open file keeps its content; only a closed one gets a fresh empty stream, and a failed
    // allocation leaves it closed with errorText set.
    if (IsOpen())
        return;
    try {
        stream_ = std::make_unique<TMemoryStream>();
    } catch (const std::exception& e) {
        Texts().errorText = e.what();
    }
}

void TLargeFile::Close()
{
    stream_.reset();
}

bool TLargeFile::LoadFromFile(std::string_view path)
{
    // Recorded first so the raised error and later closed-file messages name this source.
    Texts().sourceName = std::string(path);
    // Any earlier content is replaced by a fresh stream, even when the read then fails.
    stream_ = std::make_unique<TMemoryStream>();
    std::error_code error;
    ReadWholeFile(platform::ResolvePath(path), error);
    if (error) {
        // A partial read is discarded so the file is left open and empty.
        stream_->SetSize64(0);
        Texts().errorText = error.message();
        throw FileOpenError(texts_->sourceName, texts_->errorText);
    }
    stream_->SetPosition(0);
    return true;
}

std::ifstream OpenRegularFile(const fs::path& source, std::error_code& error)
{
    // A directory, a missing path or a failed status check all report no_such_file_or_directory;
    // the last case overwrites the status error.
    if (!fs::is_regular_file(source, error)) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    std::ifstream in(source, std::ios::binary);
    if (!in)
        error.assign(errno != 0 ? errno : EIO, std::generic_category());
    return in;
}

void TLargeFile::ReadWholeFile(const fs::path& source, std::error_code& error)
{
    std::ifstream in = OpenRegularFile(source, error);
    if (error)
        return;
    const auto size = fs::file_size(source, error);
    if (error)
        return;
    // Sized once up front: growing piece by piece would copy a large file over and over.
    stream_->SetSize64(static_cast<std::int64_t>(size));
    std::vector<char> buffer(CopyPiece);
    // loaded counts the bytes actually written, which may differ from the size seen above.
    std::int64_t loaded = 0;
    // The final short piece is taken too: read fails at end of file, but gcount still counts what
    // it got.
    while (in.read(buffer.data(), CopyPiece) || in.gcount() > 0)
        loaded += stream_->Write(buffer.data(), static_cast<std::int32_t>(in.gcount()));
    if (in.bad())
        error = std::make_error_code(std::errc::io_error);
    // A file that shrank meanwhile holds what was read.
    stream_->SetSize64(loaded);
}

bool TLargeFile::SaveToFile(std::string_view path)
{
    // A closed file writes nothing and returns false without setting an error text.
    if (!IsOpen())
        return false;
    const auto& bytes = stream_->Bytes();
    if (platform::WriteFileAtomically(platform::ResolvePath(path), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    Texts().errorText = Message::kSaveFailed + ("\"" + std::string(path) + "\"");
    return false;
}

void TLargeFile::CopyPieces(TStream& source, TStream& destination, std::int64_t size, std::int32_t piece)
{
    std::vector<std::uint8_t> buffer(static_cast<size_t>(piece));
    // Stops early when the source gives no bytes, so a short source copies what it has without
    // looping forever.
    while (size > 0) {
        const std::int32_t n = source.Read(buffer.data(), static_cast<std::int32_t>(std::min<std::int64_t>(piece, size)));
        if (n <= 0)
            return;
        destination.Write(buffer.data(), n);
        size -= n;
    }
}

bool TLargeFile::SaveToStream(TStream& destination)
{
    // Copies from the start whatever the position was, and leaves the position at the end.
    SetPosition(0);
    CopyPieces(*this, destination, GetSize(), CopyPiece);
    return true;
}

bool TLargeFile::CopyTo(TLargeFile& destination)
{
    // Open keeps the destination's content, so the bytes land at its current position.
    destination.Open();
    SetPosition(0);
    CopyPieces(*this, destination, GetSize(), CopyPiece);
    return true;
}

bool TLargeFile::CopyFrom(TLargeFile& source)
{
    return source.CopyTo(*this);
}

bool TLargeFile::LoadFromStream(TStream& source)
{
    Open();
    // Emptying first makes the new content replace the old instead of overlaying it; the source's
    // position ends past the copied bytes.
    SetSize64(0);
    CopyPieces(source, *this, source.GetSize() - source.GetPosition(), CopyPiece);
    return true;
}

std::int64_t TLargeFile::CopyFromStream(TStream& source)
{
    // Called for its check alone: a closed file raises here, before the source's position is
    // touched.
    Stream(Message::kWrite);
    const std::int64_t position = source.GetPosition();
    const std::int64_t size = source.GetSize();
    // The whole source is copied from its start, and the returned size is the source's size even
    // when fewer bytes arrive.
    source.SetPosition(0);
    CopyPieces(source, *this, size, StreamPiece);
    source.SetPosition(position);
    return size;
}
