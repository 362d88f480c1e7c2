/*
 * Test fixtures for the file system and environment: a fresh temporary folder deleted with its
 * contents, an environment variable set for a scope and then restored, a sandbox that points two
 * variables at two such folders, and whole-file byte reading and writing.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace twtest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tonewright-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern buffer itself becomes the folder's
    // path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name))
{
    // An empty old_ records that the variable was unset, so the destructor removes it instead of
    // restoring a value.
    if (const char* old = std::getenv(name_.c_str()))
        old_ = old;
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

// Members are built in declaration order, so both folders exist before the variables point at
// them, and on destruction the variables are restored before the folders are removed.
SandboxEnv::SandboxEnv()
    : homeEnv_("TONEWRIGHT_HOME", home_.Path().string()), configEnv_("XDG_CONFIG_HOME", config_.Path().string())
{
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace twtest
