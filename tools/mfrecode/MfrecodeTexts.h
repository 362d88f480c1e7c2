/*
 * Fixed texts for the job's result value: kDone on success and one text for each failure that
 * Convert or Mp3Decoder reports. Whoever reads the value tells the cases apart by the exact text.
 */
#pragma once

// The texts mfrecode leaves in its job's "result" value.
namespace mfrecode::texts {

inline constexpr const char* kDone = "ok";
inline constexpr const char* kNoSource = "no source path";
inline constexpr const char* kNoDestination = "no destination path";
inline constexpr const char* kSameFile = "the destination is the source";
inline constexpr const char* kDecoderUnavailable = "mp3 decoder not available";
inline constexpr const char* kCannotOpen = "cannot open mp3 file";
inline constexpr const char* kNoAudio = "no mp3 audio found";
inline constexpr const char* kFormatChanged = "sample rate or channels change within the file";
// Used when the counted sample bytes exceed MaxWaveDataBytes.
inline constexpr const char* kTooLong = "too long for a wave file";
inline constexpr const char* kOutOfMemory = "out of memory";
inline constexpr const char* kCannotWrite = "cannot write wave file";

} // namespace mfrecode::texts
