#pragma once

// The registry sections and values of the outside programs' jobs, below the maker's key.
namespace outsidejobs {

inline constexpr const char* ResamplerSection = "SRC";
inline constexpr const char* ResamplerSource = "sSrcPath";
inline constexpr const char* ResamplerDestination = "sDstPath";
inline constexpr const char* ResamplerRate = "SampleRate";
inline constexpr const char* ResamplerResult = "Result";
inline constexpr const char* ResamplerErrorCount = "ErrCnt";

inline constexpr const char* ConverterSection = "mfrecode";
inline constexpr const char* ConverterSource = "SrcPath";
inline constexpr const char* ConverterDestination = "DstPath";
inline constexpr const char* ConverterResult = "result";

} // namespace outsidejobs
