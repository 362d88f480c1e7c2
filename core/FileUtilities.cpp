/*
 * Gathers the file helpers: listing by wildcard mask, recursive file search, emptying of work
 * folders, file size and age, copying, registry values under the maker's key, and starting child
 * programs. Listing runs SplitMask, then MatchingEntries, which reads one folder and keeps the
 * names that match the pattern. It gives each name Windows-style attributes derived from its
 * status and sorts them ignoring case; the list functions then filter on those attributes. Each
 * registry call opens the key, moves any folder part of the ident into the section, and throws
 * tw::Error when a write fails.
 */
#include "core/FileUtilities.h"

#include "platform/AtomicFile.h"
#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/FileMask.h"
#include "platform/PathResolver.h"
#include "platform/RegistryStore.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistryWriteError = "Failed to write registry value ";
constexpr const char* kFileOpenErrorText = "Cannot open file ";

struct FolderEntry {
    std::string name;
    unsigned attributes = 0;
};

// A mask split at its last separator: the folder text (with the separator) and the wildcard.
struct Mask {
    std::string folder;
    std::string pattern;
};

Mask SplitMask(std::string_view mask)
{
    const size_t slash = mask.find_last_of("/\\");
    if (slash == std::string_view::npos)
        return {"", std::string(mask)};
    return {std::string(mask.substr(0, slash + 1)), std::string(mask.substr(slash + 1))};
}

unsigned AttributesOf(const fs::directory_entry& entry)
{
    std::error_code error;
    // symlink_status describes a link itself, so a link to a folder counts as a file and is never
    // descended into.
    const fs::file_status status = entry.symlink_status(error);
    unsigned attributes = fs::is_directory(status) ? FileAttribute::Directory : FileAttribute::Archive;
    // Dot names become Hidden, which keeps them out of AppendFiles and out of the recursive walk.
    if (entry.path().filename().string().starts_with('.'))
        attributes |= FileAttribute::Hidden;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        attributes |= FileAttribute::ReadOnly;
    return attributes;
}

std::vector<FolderEntry> MatchingEntries(const Mask& mask)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    const fs::path folder = platform::ResolvePath(mask.folder.empty() ? "." : mask.folder);
    // A missing or unreadable folder ends the loop with what has been gathered so far, which is
    // nothing if it fails at the start.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (platform::MatchesFileMask(mask.pattern, name))
            entries.push_back({name, AttributesOf(*it)});
    }
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        const int order = platform::CompareIgnoreCase(a.name, b.name);
        // Names that are equal ignoring case fall back to byte order, so the order is total and
        // the same on every run.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

bool IsListedFile(unsigned attributes)
{
    constexpr unsigned excluded = FileAttribute::Hidden | FileAttribute::SysFile | FileAttribute::Directory;
    // A listed file needs Archive and none of Hidden, SysFile or Directory; AttributesOf itself
    // never sets SysFile.
    return (attributes & excluded) == 0 && (attributes & FileAttribute::Archive) != 0;
}

bool IsVisitedFolder(unsigned attributes)
{
    return (attributes & FileAttribute::Directory) != 0 &&
           (attributes & (FileAttribute::Hidden | FileAttribute::SysFile)) == 0;
}

// A work folder's path holds a component beginning "TMP" or "BUILD"; the system's temporary
// folder in front of it does not count, so neither it nor any folder below it qualifies by itself.
bool IsWorkFolderPath(std::string_view folder)
{
    std::error_code error;
    // The temporary folder is cut off only at a component boundary. With temp /tmp, the path
    // /tmp/x/build qualifies through build and /tmp/abc does not. /tmpfoo is not cut and qualifies
    // through tmp.
    const std::string temp = fs::temp_directory_path(error).lexically_normal().string();
    std::string guard(folder);
    if (!error && temp.size() > 1 && guard.starts_with(temp) &&
        (guard.size() == temp.size() || guard[temp.size()] == '/'))
        guard.erase(0, temp.size());
    guard = platform::FoldCase(guard);
    // Turning slashes into backslashes lets "\tmp" and "\build" match only at the start of a
    // component. Case folding makes TMP and Build count as well.
    std::replace(guard.begin(), guard.end(), '/', '\\');
    return guard.find("\\tmp") != std::string::npos || guard.find("\\build") != std::string::npos;
}

std::string SectionKey(const std::string& section)
{
    return "Software\\" + std::string(CompanyKey) + "\\" + section;
}

// Opens the maker's key as the original does on every call: it is created when missing.
platform::RegistryStore OpenCompanyKey()
{
    platform::RegistryStore store;
    std::error_code error;
    // A failure to create the folder is ignored here; the read or write that follows reports its
    // own result.
    fs::create_directories(store.KeyFolder("Software\\" + std::string(CompanyKey)), error);
    return store;
}

void CheckWritten(bool written, const std::string& section, const std::string& ident)
{
    if (!written)
        throw tw::Error(kRegistryWriteError + SectionKey(section) + "\\" + ident);
}

// The status of a file named by an absolute path with "/" separators and no "..": where the file
// exists as written, the resolver gives that same path, so one look at it is enough.
bool StatAsWritten(std::string_view path, struct stat& info)
{
    const bool plain = path.starts_with('/') && path.find('\\') == std::string_view::npos && path.find("/../") == std::string_view::npos
        && !path.ends_with("/..");
    return plain && ::stat(std::string(path).c_str(), &info) == 0;
}

} // namespace

tw::Error FileOpenError(std::string_view path, std::string_view reason)
{
    std::string text = kFileOpenErrorText + ("\"" + std::string(path) + "\".");
    if (!reason.empty())
        text += " " + std::string(reason);
    return tw::Error(text);
}

std::int64_t FileSizeOf(std::string_view path)
{
    std::error_code error;
    const auto size = fs::file_size(platform::ResolvePath(path), error);
    // -1 marks a missing or unreadable file, so an empty file still reports 0.
    return error ? -1 : static_cast<std::int64_t>(size);
}

namespace {

std::int64_t ModificationAge(const struct stat& info)
{
    // Combines the modification seconds and nanoseconds into one nanosecond count; 2 s and 5 ns
    // give 2000000005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

std::int64_t FileAgeOf(std::string_view path)
{
    struct stat info {};
    // The path as written is tried first. The resolved path is checked only when that fails, and
    // -1 means neither one exists.
    if (!StatAsWritten(path, info) && ::stat(platform::ResolvePath(path).c_str(), &info) != 0)
        return -1;
    return ModificationAge(info);
}

std::optional<std::int64_t> FileAgeAsWritten(std::string_view path)
{
    struct stat info {};
    // Unlike FileAgeOf, this does no resolving: the path is used exactly as given, and an empty
    // path yields no value.
    if (path.empty() || ::stat(std::string(path).c_str(), &info) != 0)
        return std::nullopt;
    return ModificationAge(info);
}

bool CopyExistingFile(std::string_view source, std::string_view destination)
{
    std::error_code error;
    const fs::path from = platform::ResolvePath(source);
    // A missing source or a folder returns false before the destination is touched.
    if (!fs::is_regular_file(from, error))
        return false;
    return CopyFileOver(from, platform::ResolvePath(destination), error);
}

bool CopyFileOver(const fs::path& from, const fs::path& to, std::error_code& error)
{
    error.clear();
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // The copy runs in 64 KiB blocks through an atomic writer, so the destination is replaced only
    // at Commit. A read error reports io_error; a failed write or commit reports the writer's
    // errno, or EIO when it has none.
    platform::AtomicFileWriter out(to);
    std::vector<char> block(std::size_t{1} << 16);
    bool written = true;
    while (written && in.read(block.data(), static_cast<std::streamsize>(block.size())).gcount() > 0)
        written = out.Write(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    if (in.bad())
        error = std::make_error_code(std::errc::io_error);
    else if (!written || !out.Commit())
        error = std::error_code(out.ErrorNumber() != 0 ? out.ErrorNumber() : EIO, std::generic_category());
    return !error;
}

int ListFolderEntries(std::string_view mask, std::vector<std::string>& list, unsigned attributes)
{
    list.clear();
    const Mask parts = SplitMask(mask);
    for (const FolderEntry& entry : MatchingEntries(parts)) {
        // Entries must share a bit with the requested attributes. Each kept name is prefixed with
        // the mask's folder text, so results are relative exactly when the mask is.
        if ((entry.attributes & attributes) != 0 && entry.name != "." && entry.name != "..")
            list.push_back(parts.folder + entry.name);
    }
    return static_cast<int>(list.size());
}

int AppendFiles(std::string_view mask, std::vector<std::string>& list)
{
    // Appends without clearing and returns the total length of the list, not the count added.
    const Mask parts = SplitMask(mask);
    for (const FolderEntry& entry : MatchingEntries(parts)) {
        if (IsListedFile(entry.attributes))
            list.push_back(parts.folder + entry.name);
    }
    return static_cast<int>(list.size());
}

int AppendFilesRecursive(std::string_view mask, std::vector<std::string>& list)
{
    const Mask parts = SplitMask(mask);
    AppendFiles(mask, list);
    const char separator = parts.folder.empty() ? '/' : parts.folder.back();
    // Subfolders are found with "*" rather than the file pattern, so folders whose names do not
    // match the pattern are still searched.
    for (const FolderEntry& entry : MatchingEntries({parts.folder, "*"})) {
        if (IsVisitedFolder(entry.attributes))
            AppendFilesRecursive(parts.folder + entry.name + separator + parts.pattern, list);
    }
    return static_cast<int>(list.size());
}

int FindFilesRecursive(std::string_view mask, std::vector<std::string>& list)
{
    list.clear();
    return AppendFilesRecursive(mask, list);
}

void CleanWorkFolder(std::string_view folder)
{
    // Paths of three characters or fewer are never cleaned. The work-folder test limits deletion
    // to folders whose paths hold a tmp or build component.
    if (folder.size() <= 3 || !IsWorkFolderPath(folder))
        return;

    const std::string mask = std::string(folder) + (folder.back() == '/' || folder.back() == '\\' ? "" : "/") + "*.*";
    std::vector<std::string> files;
    FindFilesRecursive(mask, files);
    std::error_code error;
    // Files go first; then each subfolder is emptied recursively and removed. The folder given is
    // kept, and only its contents go.
    for (const std::string& file : files)
        fs::remove(platform::ResolvePath(file), error);

    std::vector<std::string> entries;
    ListFolderEntries(mask, entries, FileAttribute::AnyFile);
    for (const std::string& entry : entries) {
        const fs::path path = platform::ResolvePath(entry);
        // Testing the link's own status means a link to a folder is never followed. The file pass
        // has already removed that link as a file.
        if (!fs::is_directory(fs::symlink_status(path, error)))
            continue;
        CleanWorkFolder(entry);
        fs::remove(path, error);
    }
}

void SplitRegSection(std::string& section, std::string& ident)
{
    // A backslash in the ident moves its folder part into the section: section Options with ident
    // Paths\Last becomes Options\Paths and Last. An ident without a backslash, or with only a
    // leading one, is left unchanged.
    const size_t slash = ident.rfind('\\');
    if (slash == std::string::npos || slash == 0)
        return;
    section += "\\" + ident.substr(0, slash);
    ident.erase(0, slash + 1);
}

std::string ReadRegString(std::string section, std::string ident, std::string_view defaultValue)
{
    const platform::RegistryStore store = OpenCompanyKey();
    SplitRegSection(section, ident);
    // value_or supplies the default when the store returns no value.
    return store.ReadString(SectionKey(section), ident).value_or(std::string(defaultValue));
}

void WriteRegString(std::string section, std::string ident, std::string_view value)
{
    const platform::RegistryStore store = OpenCompanyKey();
    SplitRegSection(section, ident);
    CheckWritten(store.WriteString(SectionKey(section), ident, value), section, ident);
}

std::int32_t ReadRegInteger(std::string section, std::string ident, std::int32_t defaultValue)
{
    const platform::RegistryStore store = OpenCompanyKey();
    SplitRegSection(section, ident);
    return store.ReadInteger(SectionKey(section), ident).value_or(defaultValue);
}

void WriteRegInteger(std::string section, std::string ident, std::int32_t value)
{
    const platform::RegistryStore store = OpenCompanyKey();
    SplitRegSection(section, ident);
    CheckWritten(store.WriteInteger(SectionKey(section), ident, value), section, ident);
}

void DeleteRegValue(std::string section, std::string ident)
{
    const platform::RegistryStore store = OpenCompanyKey();
    SplitRegSection(section, ident);
    store.DeleteValue(SectionKey(section), ident);
}

std::vector<std::string> SplitCommandLine(std::string_view arguments)
{
    std::vector<std::string> result;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (const char c : arguments) {
        // A quote toggles quoting and is dropped, but it still starts a word, so "" on its own
        // yields an empty argument. Unquoted spaces and tabs end a word: a "b c" gives a and b c.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                result.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        result.push_back(current);
    return result;
}

bool RunProcess(std::string_view program, std::string_view arguments, int& exitCode, WaitMode wait, WindowMode)
{
    std::string name(program);
    // One pair of surrounding quotes is stripped from the program name before the search.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    const auto executable = platform::FindProgram(name);
    if (!executable)
        return false;
    auto child = platform::ChildProcess::Start(*executable, SplitCommandLine(arguments));
    if (!child)
        return false;
    // When not waiting, exitCode is set to ChildProcess::StillRunning rather than a real code.
    // False means the program was not found or did not start.
    exitCode = wait == WaitMode::Wait ? child->Wait() : platform::ChildProcess::StillRunning;
    return true;
}
