/*
 * Message texts of the sound file table as named constants, several beginning or ending in a
 * separator so that a name or value is joined on, and three names in dotted or underscore form
 * that are not sentences.
 */
#pragma once

// The texts the sound file table reports and raises.
namespace sectiontabletexts {

inline constexpr const char* kNameExists = "file name exists already : ";
inline constexpr const char* kFileNotFound = "file not found : \n";
inline constexpr const char* kDefaultEncoderError = "Default Encoder Error !";
inline constexpr const char* kSameFileName = " are loaded with the same file name : ";
inline constexpr const char* kNoAudio = " : cannot find audio data !";
inline constexpr const char* kPlayRateTooHigh = "play rate cannot greater than ";
// This text and kSolution open and close a bracket between them.
inline constexpr const char* kDecoderNotSupported = " decoder is not supported by [ ";
inline constexpr const char* kSolution = " ] solution !";
inline constexpr const char* kPrimaryDecoderChanged = "changed.PrimaryDecoder";
inline constexpr const char* kAllowUnusedVoice = "system.rules.allow_unused_voice";
inline constexpr const char* kAllowNoSection = "allow_no_section";

} // namespace sectiontabletexts
