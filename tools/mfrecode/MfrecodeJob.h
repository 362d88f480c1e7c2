#pragma once

#include <string_view>

// mfrecode's registry job: the MP3 file in, the WAVE file out, the outcome in "result".
namespace mfrecode::job {

inline constexpr std::string_view Key = "Software\\drovel\\mfrecode";
inline constexpr std::string_view ValueSourcePath = "SrcPath";
inline constexpr std::string_view ValueDestinationPath = "DstPath";
inline constexpr std::string_view ValueResult = "result";

} // namespace mfrecode::job
