#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes a file in pieces. A regular file (or a new one) is written to a temporary file in the
// same folder, named after the target with ".tw" and six characters behind, and Commit renames
// it over the target, so a failed or abandoned write leaves the old file as it was and no
// partial file under the target's name. A symbolic link is followed to its target; an existing
// device or pipe is written through, never replaced.
class AtomicFileWriter {
public:
    // Rewrite::Yes lets WriteAt change bytes already written; what goes to a device or pipe
    // then waits in an unnamed temporary file and is written through at Commit.
    enum class Rewrite { No, Yes };

    explicit AtomicFileWriter(const std::filesystem::path& target, Rewrite rewrite = Rewrite::No);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any write has failed.
    bool Write(std::string_view bytes);
    // Overwrites bytes at the offset from the start of the file (a size field filled in at the
    // end); false once any write has failed.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    // Closes the file and renames it over the target; false when any step failed.
    bool Commit();
    // The errno of the first failed step; 0 while every step went well.
    int ErrorNumber() const { return error_; }

private:
    void OpenTemporary();
    void OpenSpool();
    bool CopySpoolToTarget();
    bool Fail();
    void Discard();

    std::filesystem::path target_;
    std::string temp_;
    int fd_ = -1;
    bool direct_ = false;
    bool spooled_ = false;
    int error_ = 0;
};

// Writes the bytes to a temporary file in the same folder and renames it over the target,
// so a failed write leaves the old file as it was. Returns false when any step fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// True when both paths name one existing file, whatever the spelling (links included).
bool IsSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

} // namespace platform
