/*
 * Holds the fixed message texts of the sentence model as named constants, grouped by the check
 * that reports them. Some are printf-style formats whose %d or %s placeholders take a number or a
 * string. Others are pieces that a message is joined from, with the offending text appended after
 * them. The message-book keys sit beside the default texts they go with.
 */
#pragma once

// The texts of the sentence model: steps, sentences, triggers and the trigger table.
namespace SentenceText {

// Names.
inline constexpr const char* kSentenceName = "Sentence(%d)";
// Both names take one integer through %d, so 3 gives Sentence(3) and 12 gives Step(12).
inline constexpr const char* kStepName = "Step(%d)";

// Step checks; each follows the step's full name.
inline constexpr const char* kVoiceHead = " : Voice \"";
// Closes the quoted voice name that kVoiceHead opens, so the step name, kVoiceHead, the voice and
// this text read as one message.
inline constexpr const char* kVoiceNotIncluded = "\"  is not included !";
inline constexpr const char* kInvalidMute = " : invalid mute value  : ";
inline constexpr const char* kInvalidFloat = "invalid float value : ";
// The N6 and N2 variants differ only in the limit they state: 510 seconds against 2.55 seconds.
inline constexpr const char* kMuteAboveN6 = " : mute length is greater than 510 sec !";
inline constexpr const char* kMuteAboveN2 = " : mute length is greater than 2.55 sec !";
inline constexpr const char* kUnknownCommand = " is an unknown command : ";
// Each customized step-id text ends in a colon and a space, so the offending text can be appended
// after it.
inline constexpr const char* kCstMapping = " mapping error of customized step-id : ";
inline constexpr const char* kCstNoArgument = " no argument is required : ";
inline constexpr const char* kCstTooManyTokens = " too many tokens : ";
inline constexpr const char* kCstSyntax = " syntax error : ";
inline constexpr const char* kCstSectionNotFound = " section not found : ";
inline constexpr const char* kCstSectionRange = " section index is out of range : ";
inline constexpr const char* kCstSentenceInvalid = " invalid sentence index : ";
inline constexpr const char* kCstSentenceRange = " sentence index is out of range : ";
inline constexpr const char* kCstInvalidArgument = " invalid argument : ";
// Takes two integers, the lower bound and then the upper bound, before the argument text is
// appended.
inline constexpr const char* kCstArgumentRange = " argument is out of range ( %d <= arg <= %d ) : ";

// Sentence loop checks.
inline constexpr const char* kNestedLoop = " nested loop is not allowed !";
inline constexpr const char* kEmptyLoop = " closes an empty loop !";
inline constexpr const char* kLoopTooLong = "Loop( %s , %s ) contains too many commands ";
inline constexpr const char* kLoopBeginMissing = " <loop.begin> not found !";
inline constexpr const char* kLoopEndMissing = "%s missing <loop.end>";
inline constexpr const char* kBehindLoopEnd = "cannot reach %s behind <loop.end> command";
inline constexpr const char* kEndMissing = "command <end> not found in %s";
inline constexpr const char* kBehindEnd = "cannot reach %s behind <end> command";

// Trigger table checks: message-book keys and their defaults.
inline constexpr const char* kNoTrigger = "System Error : no TG !";
// One key serves both defaults that follow, which differ only in the sentence limit they state:
// 256 against 65534.
inline constexpr const char* kTooManyKey = "chk_too_many_group";
inline constexpr const char* kTooManyN2 = "too many sentences ( max is 256 sentences ) !";
inline constexpr const char* kTooManyN6 = "too many sentences ( max is 65534 sentences ) !";
inline constexpr const char* kNoGroupKey = "chk_no_group";
inline constexpr const char* kNoGroup = "no sentence found !";
// Takes the sentence number through %d and prints it in the same form as kSentenceName.
inline constexpr const char* kEmptySentence = "Sentence(%d) is empty !";
inline constexpr const char* kNoStepKey = "err_no_step";
inline constexpr const char* kNoStep = "cannot find any step in project !";
inline constexpr const char* kNoTableNode = " node(\"TG_TABLE\") not found !";

// Faults of callers and of unsupported chips.
inline constexpr const char* kSetCmdTypeFault = "TTwStep::SetCmdType()";
inline constexpr const char* kStepByteCntNotReady = "TTwStep::GetByteCnt() not ready !";
inline constexpr const char* kStepWriteNotReady = "TTwStep::WriteToROM() not ready";
inline constexpr const char* kPlayEncoderFault = "TTwStep::WriteToROM(1)";
inline constexpr const char* kStepSizeMismatch = "System Error ! step size mismatched.";
inline constexpr const char* kCstNullId = "TTwStep::GetCodeDWord_CstStepId() null CstStepId ";
inline constexpr const char* kCstArgCountNotReady = "TTwStep::Check_Syntax_N6_CstStepId() not ready !";
inline constexpr const char* kGroupWriteNotReady = "TTwGroup::WriteToROM() not ready";
inline constexpr const char* kGroupCountNotReady = "TTwTriggerTable::Check_GroupCount() not ready !";

} // namespace SentenceText
