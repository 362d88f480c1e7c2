#pragma once

// The texts mfrecode leaves in its job's "result" value.
namespace mfrecode::texts {

inline constexpr const char* Done = "ok";
inline constexpr const char* NoSource = "no source path";
inline constexpr const char* NoDestination = "no destination path";
inline constexpr const char* SameFile = "the destination is the source";
inline constexpr const char* DecoderUnavailable = "mp3 decoder not available";
inline constexpr const char* CannotOpen = "cannot open mp3 file";
inline constexpr const char* NoAudio = "no mp3 audio found";
inline constexpr const char* FormatChanged = "sample rate or channels change within the file";
inline constexpr const char* TooLong = "too long for a wave file";
inline constexpr const char* CannotWrite = "cannot write wave file";

} // namespace mfrecode::texts
