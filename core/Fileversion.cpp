/*
 * Decides whether a path names one of the program's own executables and, if it does, reports the
 * build's version as a fixed-file-info record, as dotted text or as a packed 32-bit number.
 * GetFixedFileInfo is the gate. IsOwnProgram resolves the path, retrying without an ".exe" ending,
 * and accepts either the running program itself or a regular file with a listed name in the
 * program folder; every other path gets no version. The text and number forms are both derived
 * from the MS and LS words that MakeFixedFileInfo packs.
 */
#include "core/Fileversion.h"

#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"
#include "platform/Version.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> OwnPrograms = {"Tonewright", "N6SBC", "drovelsrc", "mfrecode"};

// The error-code overload returns false instead of throwing when a path is missing, and the extra
// error check makes any failure count as different entries.
bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// The "> 4" test leaves a name that is only ".exe" unchanged; the ending is matched ignoring case,
// so "X.EXE" becomes "X".
std::string WithoutExe(std::string name)
{
    if (name.size() > 4 && platform::SameTextIgnoreCase(std::string_view(name).substr(name.size() - 4), ".exe"))
        name.resize(name.size() - 4);
    return name;
}

bool IsShippedProgram(const fs::path& file)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return false;
    const std::string name = WithoutExe(file.filename().string());
    const bool ownName = std::any_of(OwnPrograms.begin(), OwnPrograms.end(),
                                     [&](std::string_view program) { return platform::SameTextIgnoreCase(name, program); });
    // The parent folder may be either the program folder or the running program's own folder, and
    // each is compared as the same filesystem entry rather than as text.
    return ownName && (SameFile(file.parent_path(), platform::ProgramFolder()) ||
                       SameFile(file.parent_path(), platform::ProgramPath().parent_path()));
}

bool IsOwnProgram(std::string_view path)
{
    // "X.exe" names the program X of this platform.
    std::error_code error;
    fs::path file = platform::ResolvePath(path);
    // The ".exe" ending is dropped only when the path as given does not exist, so an existing
    // "X.exe" is checked under the name it was given.
    if (!fs::exists(file, error))
        file = platform::ResolvePath(WithoutExe(std::string(path)));
    return SameFile(file, platform::ProgramPath()) || IsShippedProgram(file);
}

std::uint16_t High(std::uint32_t word) { return static_cast<std::uint16_t>(word >> 16); }
std::uint16_t Low(std::uint32_t word) { return static_cast<std::uint16_t>(word & 0xFFFF); }

} // namespace

TFixedFileInfo MakeFixedFileInfo(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build)
{
    TFixedFileInfo info;
    // Example: 1, 2, 3, 4 gives FileVersionMS 0x00010002 and FileVersionLS 0x00030004; the product
    // version then copies both words.
    info.FileVersionMS = std::uint32_t{major} << 16 | minor;
    info.FileVersionLS = std::uint32_t{release} << 16 | build;
    info.ProductVersionMS = info.FileVersionMS;
    info.ProductVersionLS = info.FileVersionLS;
    return info;
}

std::string FileVersionText(const TFixedFileInfo& info)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", High(info.FileVersionMS), Low(info.FileVersionMS),
                  High(info.FileVersionLS), Low(info.FileVersionLS));
    return text;
}

std::uint32_t FileVersionNumber(const TFixedFileInfo& info)
{
    return (High(info.FileVersionMS) & 0xFFu) << 24 | (Low(info.FileVersionMS) & 0xFFu) << 16 |
           (High(info.FileVersionLS) & 0xFFu) << 8 | (Low(info.FileVersionLS) & 0xFFu);
}

bool GetFixedFileInfo(std::string_view path, TFixedFileInfo& info)
{
    if (!IsOwnProgram(path))
        return false;
    info = MakeFixedFileInfo(platform::VersionMajor, platform::VersionMinor, platform::VersionPatch, platform::VersionBuild);
    return true;
}

std::string GetFileVersionText(std::string_view path)
{
    TFixedFileInfo info;
    return GetFixedFileInfo(path, info) ? FileVersionText(info) : "0.0.0.0";
}

bool GetFileVersionNumber(std::string_view path, std::uint32_t& number)
{
    // The number is zeroed first, so a path without a version leaves 0 behind.
    number = 0;
    TFixedFileInfo info;
    if (!GetFixedFileInfo(path, info))
        return false;
    number = FileVersionNumber(info);
    return true;
}
