/*
 * Message texts of the sound file entry, its resampler and converter runs and its MP3 encoding, as
 * named constants; most are whole sentences or prefixes that a path or value follows.
 */
#pragma once

// The message texts of the sound file entry and its conversions.
namespace sectiontext {

inline constexpr const char* kFileNotFound = "[E202] file not found : ";
inline constexpr const char* kNotSupportedFormat = "[E352] not supported format !";
inline constexpr const char* kNoSoundData = "no sound data to encode";
// Spans two lines through its embedded newline.
inline constexpr const char* kVbrWarning =
    "Warning ! This VBR mp3 is re-encoded into CBR format automatically ! \nIt's required to double check the sound quailty.";
inline constexpr const char* kModelNotDefined = "TTwSection::GetModelStr() not defined !";
inline constexpr const char* kWriteNotReady = "TTwSection::WriteToROM() not ready !";
inline constexpr const char* kWritePositionN6 = "TTwSection::WriteToROM_N6()";
inline constexpr const char* kResamplerNotStarted = "System Error ! drovelsrc failure(1)";
inline constexpr const char* kResamplerRefused = "drovelsrc : not supported wave format !";
inline constexpr const char* kResamplerNoOutput = "drovelsrc failure(3)";
inline constexpr const char* kConverterNotStarted = "System Error ! fail to call mfrecode.";
inline constexpr const char* kConverterNoOutput = "mfrecode failure";
inline constexpr const char* kMp3SampleRate = "invalid sample rate for mp3 codec :";
inline constexpr const char* kMp3BitRate = "invalid bit rate for mp3 codec :";
// The last three are printf patterns: this one takes one value printed as eight upper-case hex
// digits, and the two rate texts take the coded rate first and the setting second, both as int.
inline constexpr const char* kMp3EncoderError = " mp3 encoder error : %08X ";
inline constexpr const char* kCodedRateLower = "coded bit rate ( %d bps ) is less than setting value ( %d bps ) ";
inline constexpr const char* kCodedRateHigher = "coded bit rate ( %d bsp ) is greater than setting value ( %d bps ) ";

} // namespace sectiontext
