#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace twtest {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A private program folder (TONEWRIGHT_HOME) and registry (XDG_CONFIG_HOME) for one test.
class SandboxEnv {
public:
    SandboxEnv();

    std::filesystem::path ProgramFolder() const { return home_.Path(); }
    std::filesystem::path ConfigFolder() const { return config_.Path(); }

private:
    TempDir home_;
    TempDir config_;
    ScopedEnv homeEnv_;
    ScopedEnv configEnv_;
};

// Reads and writes whole files as bytes.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace twtest
