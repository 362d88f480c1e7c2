#pragma once

#include "core/MemoryStream.h"
#include "core/Stream.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

// The large files' temporary folder: "SYS/TMP.<program name>/" below the program folder. Set, and
// the folder created, by the first large file; removed at exit.
const std::string& LargeFileTempFolder();

// A regular file opened for reading; error tells why it could not be.
std::ifstream OpenRegularFile(const std::filesystem::path& source, std::error_code& error);

// A random-access byte file held in memory. A file loaded by name is read whole into memory, so
// the source may change or vanish meanwhile. Any access to a closed file raises an error whose
// text begins with a bracketed message id followed by the source name.
class TLargeFile : public TStream {
public:
    TLargeFile();
    // Opens an empty file; a start-closed file frees it again.
    explicit TLargeFile(bool startClosed);
    ~TLargeFile() override;
    TLargeFile(const TLargeFile&) = delete;
    TLargeFile& operator=(const TLargeFile&) = delete;

    std::int64_t GetSize() override;
    void SetSize(std::int32_t size);
    void SetSize64(std::int64_t size) override;
    std::int32_t Read(void* buffer, std::int32_t count) override;
    // Always count: what lies past the end reads as zeros.
    std::int32_t ReadFully(void* buffer, std::int32_t count);
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    // Writes the whole source at this file's position; the source's position is kept.
    std::int64_t CopyFromStream(TStream& source);
    std::int32_t Seek(std::int32_t offset, std::uint16_t origin);
    std::int64_t Seek64(std::int64_t offset, TSeekOrigin origin) override;

    void SetLength(std::int64_t size);
    std::int64_t GetPosition();
    void SetPosition(std::int64_t position);
    // The byte at 0 <= offset < size; the position is kept.
    std::uint8_t GetByte(std::int64_t offset);
    void SetByte(std::uint8_t value, std::int64_t offset);

    bool IsOpen() const { return stream_ != nullptr; }
    void Open();
    void Close();
    // Raises when the file cannot be read, leaving the file open and empty.
    bool LoadFromFile(std::string_view path);
    bool SaveToFile(std::string_view path);

    bool SaveToStream(TStream& destination);
    bool CopyTo(TLargeFile& destination);
    bool CopyFrom(TLargeFile& source);
    // Replaces the content with the source from its position to its end.
    bool LoadFromStream(TStream& source);

    const std::string& ErrorText() const;
    const std::string& SourceName() const;

private:
    TMemoryStream& Stream(const char* closedMessage);
    // Fills the stream with the whole file; error tells why it could not.
    void ReadWholeFile(const std::filesystem::path& source, std::error_code& error);
    // Copies size bytes from the source's position in pieces through one buffer.
    static void CopyPieces(TStream& source, TStream& destination, std::int64_t size, std::int32_t piece);

    // Made by the first text set: most files never get one, and a sound holds a score of files.
    struct TTexts {
        std::string errorText;
        std::string sourceName;
    };
    TTexts& Texts();

    std::unique_ptr<TMemoryStream> stream_;
    std::unique_ptr<TTexts> texts_;
};
