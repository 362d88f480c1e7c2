/*
 * Keeps registry-style values as files under a root folder: KeyToRelative turns a key or value
 * name into a lower-cased relative path, Read and Write handle the type line and data of one file,
 * and the typed methods wrap them with the tags "sz" and "dword". The root is the only state; each
 * read or write opens its file anew.
 */
#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"
#include "platform/TextCase.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

std::filesystem::path DefaultRoot()
{
    // An unset or empty XDG_CONFIG_HOME falls back to $HOME/.config, and to ./.config when HOME is
    // unset as well.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
        return config;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config";
}

// Key names are lower-cased and "\" separates folders; empty parts, "." and ".." are dropped
// so a key can never leave the store.
std::filesystem::path KeyToRelative(std::string_view key)
{
    std::filesystem::path result;
    bool first = true;
    size_t start = 0;
    // The <= lets the loop visit a final empty part; "Software\drovel\SRC" gives the parts
    // "software", "drovel" and "src", and the result "drovel/src".
    while (start <= key.size()) {
        const size_t end = std::min(key.find_first_of("\\/", start), key.size());
        const std::string part = FoldCase(key.substr(start, end - start));
        // Only the first non-empty part is dropped as "software", so "a\Software" keeps it, while
        // "\Software\x" still drops it because empty parts leave first set.
        const bool skip = part.empty() || part == "." || part == ".." || (first && part == "software");
        if (!part.empty())
            first = false;
        if (!skip)
            result /= part;
        start = end + 1;
    }
    return result;
}

std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number, so "12x" and "" give none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    // A dword may have been written unsigned; both readings give the same 32 bits.
    if (value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    // Example: "4294967295" passes the range test and becomes -1, the same 32 bits as "-1".
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

RegistryStore::RegistryStore() : root_(DefaultRoot()) {}

RegistryStore::RegistryStore(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path RegistryStore::KeyFolder(std::string_view key) const
{
    return root_ / KeyToRelative(key);
}

std::filesystem::path RegistryStore::ValueFile(std::string_view key, std::string_view name) const
{
    // Only the last component of the name is kept, so a name such as "a\b" cannot reach into a
    // subfolder of the key.
    return KeyFolder(key) / KeyToRelative(name).filename();
}

std::optional<RegistryStore::Value> RegistryStore::Read(std::string_view key, std::string_view name) const
{
    std::ifstream in(ValueFile(key, name), std::ios::binary);
    if (!in)
        return std::nullopt;
    // The file is read whole; the type is the text before the first newline and the data
    // everything after it, newlines included.
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t newline = content.find('\n');
    // A file without any newline is not taken as a value.
    if (newline == std::string::npos)
        return std::nullopt;
    return Value{content.substr(0, newline), content.substr(newline + 1)};
}

bool RegistryStore::Write(std::string_view key, std::string_view name, std::string_view type,
                          std::string_view data) const
{
    const auto file = ValueFile(key, name);
    std::error_code error;
    // The key's folders are created as needed before the write.
    std::filesystem::create_directories(file.parent_path(), error);
    std::string content(type);
    content += '\n';
    content += data;
    return WriteFileAtomically(file, content);
}

std::optional<std::string> RegistryStore::ReadString(std::string_view key, std::string_view name) const
{
    auto value = Read(key, name);
    if (!value)
        return std::nullopt;
    // The stored type is not checked, so a dword value reads as its decimal text.
    return value->data;
}

std::optional<std::int32_t> RegistryStore::ReadInteger(std::string_view key, std::string_view name) const
{
    auto value = Read(key, name);
    if (!value)
        return std::nullopt;
    // Any type is accepted as long as its data parses as a number.
    return ParseDecimal(value->data);
}

bool RegistryStore::WriteString(std::string_view key, std::string_view name, std::string_view value) const
{
    return Write(key, name, "sz", value);
}

bool RegistryStore::WriteInteger(std::string_view key, std::string_view name, std::int32_t value) const
{
    return Write(key, name, "dword", std::to_string(value));
}

bool RegistryStore::DeleteValue(std::string_view key, std::string_view name) const
{
    std::error_code error;
    // Returns false both when the file did not exist and when removing it fails.
    return std::filesystem::remove(ValueFile(key, name), error);
}

bool RegistryStore::KeyExists(std::string_view key) const
{
    std::error_code error;
    return std::filesystem::is_directory(KeyFolder(key), error);
}

} // namespace platform
