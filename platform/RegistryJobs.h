#pragma once

#include <string_view>

// The registry jobs that the console programs share with the main program: each program's key
// under the maker's key and the names of its values. Both sides name them from here.
namespace platform {

// N6SBC's progress exchange: it writes "position" and "total", the caller writes "cancel".
namespace n6sbc {
inline constexpr std::string_view Section = "N6SBC";
inline constexpr std::string_view Key = "Software\\drovel\\N6SBC";
inline constexpr std::string_view ValuePosition = "position";
inline constexpr std::string_view ValueTotal = "total";
inline constexpr std::string_view ValueCancel = "cancel";
inline constexpr std::string_view ValueError = "error";
} // namespace n6sbc

// drovelsrc's job: source, destination and rate in; "Result" and "ErrCnt" out.
namespace drovelsrc {
inline constexpr std::string_view Section = "SRC";
inline constexpr std::string_view Key = "Software\\drovel\\SRC";
inline constexpr std::string_view ValueSourcePath = "sSrcPath";
inline constexpr std::string_view ValueDestinationPath = "sDstPath";
inline constexpr std::string_view ValueSampleRate = "SampleRate";
inline constexpr std::string_view ValueResult = "Result";
inline constexpr std::string_view ValueErrorCount = "ErrCnt";
} // namespace drovelsrc

// mfrecode's job: the MP3 file in, the WAVE file out.
namespace mfrecode {
inline constexpr std::string_view Section = "mfrecode";
inline constexpr std::string_view Key = "Software\\drovel\\mfrecode";
inline constexpr std::string_view ValueSourcePath = "SrcPath";
inline constexpr std::string_view ValueDestinationPath = "DstPath";
inline constexpr std::string_view ValueResult = "result";
} // namespace mfrecode

} // namespace platform
