#pragma once

#include <array>
#include <cstdint>

// N6SBC's status codes are 16 bits wide but a process exit status keeps only 8. N6SBC and its
// caller share this table: 0 is success, the codes below are exit codes 1 up in order, and
// any other status leaves as 255.
namespace platform::n6sbc {

inline constexpr std::uint16_t StatusSuccess = 0x0000;
inline constexpr std::uint16_t StatusArgumentCount = 0x1000;
inline constexpr std::uint16_t StatusKeyword = 0x1001;
inline constexpr std::uint16_t StatusSourceOpen = 0x2100;
inline constexpr std::uint16_t StatusNoRiff = 0x2202;
inline constexpr std::uint16_t StatusNoWave = 0x2203;
inline constexpr std::uint16_t StatusNoFmt = 0x2204;
inline constexpr std::uint16_t StatusNoData = 0x2207;
inline constexpr std::uint16_t StatusNoSamples = 0x2205;
inline constexpr std::uint16_t StatusSampleRate = 0x2102;
inline constexpr std::uint16_t StatusRateIndex = 0x2103;
inline constexpr std::uint16_t StatusCancelled = 0x1FFF;
inline constexpr std::uint16_t StatusReadFailure = 0x1F1F;
inline constexpr std::uint16_t StatusCodedFile = 0x2110;

inline constexpr std::array<std::uint16_t, 13> StatusCodes = {StatusArgumentCount, StatusKeyword, StatusSourceOpen,
    StatusNoRiff, StatusNoWave, StatusNoFmt, StatusNoData, StatusNoSamples, StatusSampleRate, StatusRateIndex,
    StatusCancelled, StatusReadFailure, StatusCodedFile};

inline constexpr int UnknownExitCode = 255;
inline constexpr int UnknownStatus = -1;

constexpr int ExitCodeFromStatus(int status)
{
    if (status == StatusSuccess)
        return 0;
    for (std::size_t i = 0; i < StatusCodes.size(); ++i) {
        if (StatusCodes[i] == status)
            return static_cast<int>(i) + 1;
    }
    return UnknownExitCode;
}

// The status an exit code stands for; UnknownStatus for 255 and any code not in the table.
constexpr int StatusFromExitCode(int exitCode)
{
    if (exitCode == 0)
        return StatusSuccess;
    if (exitCode >= 1 && exitCode <= static_cast<int>(StatusCodes.size()))
        return StatusCodes[static_cast<std::size_t>(exitCode - 1)];
    return UnknownStatus;
}

} // namespace platform::n6sbc
