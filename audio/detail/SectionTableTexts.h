#pragma once

// The texts the sound file table reports and raises.
namespace sectiontabletexts {

inline constexpr const char* NameExists = "file name exists already : ";
inline constexpr const char* FileNotFound = "file not found : \n";
inline constexpr const char* DefaultEncoderError = "Default Encoder Error !";
inline constexpr const char* SameFileName = " are loaded with the same file name : ";
inline constexpr const char* NoAudio = " : cannot find audio data !";
inline constexpr const char* PlayRateTooHigh = "play rate cannot greater than ";
inline constexpr const char* DecoderNotSupported = " decoder is not supported by [ ";
inline constexpr const char* Solution = " ] solution !";
inline constexpr const char* PrimaryDecoderChanged = "changed.PrimaryDecoder";
inline constexpr const char* AllowUnusedVoice = "system.rules.allow_unused_voice";
inline constexpr const char* AllowNoSection = "allow_no_section";

} // namespace sectiontabletexts
