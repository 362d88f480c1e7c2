#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The per-user registry as a folder tree under $XDG_CONFIG_HOME (default ~/.config).
// A key below HKEY_CURRENT_USER, such as "Software\drovel\SRC", is the folder "drovel/src"
// (the leading "Software" dropped, names lower-cased); each value is one file whose first
// line is its type, "sz" or "dword", followed by the value. Writes replace the file in one
// rename; every read opens the file afresh, so two processes can exchange values.
class RegistryStore {
public:
    // The store rooted at $XDG_CONFIG_HOME as it is at the time of the call.
    RegistryStore();
    explicit RegistryStore(std::filesystem::path root);

    std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
    // A text value is read as a decimal number; none when it is not one.
    std::optional<std::int32_t> ReadInteger(std::string_view key, std::string_view name) const;

    bool WriteString(std::string_view key, std::string_view name, std::string_view value) const;
    bool WriteInteger(std::string_view key, std::string_view name, std::int32_t value) const;

    bool DeleteValue(std::string_view key, std::string_view name) const;
    bool KeyExists(std::string_view key) const;

    // The folder of a key and the file of a value.
    std::filesystem::path KeyFolder(std::string_view key) const;
    std::filesystem::path ValueFile(std::string_view key, std::string_view name) const;

private:
    struct Value {
        std::string type;
        std::string data;
    };
    std::optional<Value> Read(std::string_view key, std::string_view name) const;
    bool Write(std::string_view key, std::string_view name, std::string_view type, std::string_view data) const;

    std::filesystem::path root_;
};

} // namespace platform
