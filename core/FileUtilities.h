#pragma once

#include "platform/Error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Files, folders, per-user settings below the maker's key, and child programs.
// Paths are texts as the program writes them: absolute, or "\" paths relative to the program folder.

// Attributes of folder entries. A dot-file is hidden, a folder is a directory, every other
// entry is an archive; a file without write permission for its owner is read-only.
namespace FileAttribute {
inline constexpr unsigned ReadOnly = 0x01;
inline constexpr unsigned Hidden = 0x02;
inline constexpr unsigned SysFile = 0x04;
inline constexpr unsigned Directory = 0x10;
inline constexpr unsigned Archive = 0x20;
inline constexpr unsigned AnyFile = 511;
} // namespace FileAttribute

// The file's size; -1 when it cannot be read.
std::int64_t FileSizeOf(std::string_view path);
// The file's modification time in nanoseconds; -1 when it cannot be read.
std::int64_t FileAgeOf(std::string_view path);
// The same for the file exactly as the path names it, without the case-insensitive lookup; none
// when there is no such file.
std::optional<std::int64_t> FileAgeAsWritten(std::string_view path);
// Copies an existing file, replacing the destination; false when there is no source or the copy fails.
bool CopyExistingFile(std::string_view source, std::string_view destination);
// Copies a file over the destination. The copy replaces it whole when done: a reader of the old
// file never sees a part of the new one, and a failed copy leaves the old file as it was.
bool CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// The mask is a folder and a wildcard read as platform::MatchesFileMask reads it ("*" and "?",
// letter case ignored; "*.*" matches every name).
// Listed paths are the mask's folder text up to its last separator followed by the entry's name,
// in name order ignoring case.
int ListFolderEntries(std::string_view mask, std::vector<std::string>& list, unsigned attributes);
int AppendFiles(std::string_view mask, std::vector<std::string>& list);
// Folders are listed before their sub-folders, depth first; links to folders are not followed.
int AppendFilesRecursive(std::string_view mask, std::vector<std::string>& list);
int FindFilesRecursive(std::string_view mask, std::vector<std::string>& list);
// Empties a work folder (a path holding "\TMP" or "\BUILD", either separator, any case) and keeps it.
void CleanWorkFolder(std::string_view folder);

// The error raised for a file that cannot be opened: Cannot open file "path". reason
tw::Error FileOpenError(std::string_view path, std::string_view reason = {});

// The maker's key below the current user's "Software" key.
inline constexpr std::string_view CompanyKey = "drovel";

void SplitRegSection(std::string& section, std::string& ident);
std::string ReadRegString(std::string section, std::string ident, std::string_view defaultValue);
void WriteRegString(std::string section, std::string ident, std::string_view value);
std::int32_t ReadRegInteger(std::string section, std::string ident, std::int32_t defaultValue);
void WriteRegInteger(std::string section, std::string ident, std::int32_t value);
void DeleteRegValue(std::string section, std::string ident);

enum class WaitMode { NoWait, Wait };
// Windows are not shown on this platform either way; kept so callers state their intent.
enum class WindowMode { Normal, Hidden };

// Starts the program with the arguments text split at blanks (double quotes group and are removed).
// False, with the exit code untouched, when it cannot be started. The exit code is the child's
// status when waited for, -1 for a child ended by a signal, and 259 when not waited for.
bool RunProcess(std::string_view program, std::string_view arguments, int& exitCode, WaitMode wait, WindowMode window);

// The arguments of a command-line text: blanks separate, double quotes group and are removed.
std::vector<std::string> SplitCommandLine(std::string_view arguments);
