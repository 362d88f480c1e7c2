#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes a file in pieces to a temporary file in the same folder; Commit renames it over the
// target, so a failed or abandoned write leaves the old file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any write has failed.
    bool Write(std::string_view bytes);
    // Closes the file and renames it over the target; false when any step failed.
    bool Commit();

private:
    void Discard();

    std::filesystem::path target_;
    std::string temp_;
    int fd_ = -1;
    bool ok_ = false;
};

// Writes the bytes to a temporary file in the same folder and renames it over the target,
// so a failed write leaves the old file as it was. Returns false when any step fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace platform
