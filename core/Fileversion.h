#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fixed file information of a version resource: 52 bytes.
struct TFixedFileInfo {
    std::uint32_t Signature = 0xFEEF04BD;
    std::uint32_t StrucVersion = 0x00010000;
    std::uint32_t FileVersionMS = 0; // major << 16 | minor
    std::uint32_t FileVersionLS = 0; // release << 16 | build
    std::uint32_t ProductVersionMS = 0;
    std::uint32_t ProductVersionLS = 0;
    std::uint32_t FileFlagsMask = 0;
    std::uint32_t FileFlags = 0;
    std::uint32_t FileOS = 0;
    std::uint32_t FileType = 0;
    std::uint32_t FileSubtype = 0;
    std::uint32_t FileDateMS = 0;
    std::uint32_t FileDateLS = 0;
};
static_assert(sizeof(TFixedFileInfo) == 52);

// Only our own programs carry a version: the running program, and the programs shipped with it
// in its folder. Their version is the build's. Any other file has none.
bool GetFixedFileInfo(std::string_view path, TFixedFileInfo& info);
// "major.minor.release.build", "0.0.0.0" for a file without version.
std::string GetFileVersionText(std::string_view path);
// major << 24 | minor << 16 | release << 8 | build, each cut to 8 bits; 0 and false without version.
bool GetFileVersionNumber(std::string_view path, std::uint32_t& number);

TFixedFileInfo MakeFixedFileInfo(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build);
std::string FileVersionText(const TFixedFileInfo& info);
std::uint32_t FileVersionNumber(const TFixedFileInfo& info);
