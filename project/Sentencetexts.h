/*
 * Holds the fixed message texts of the sentence model as compile-time constants, grouped by the
 * check that reports them. Texts with %d or %s are format patterns whose arguments must be filled
 * in. The others are joined to a name or value by the caller, which is why many of them begin or
 * end with a space.
 */
#pragma once

// The texts of the sentence model: steps, sentences, triggers and the trigger table.
namespace SentenceText {

// Names.
inline constexpr const char* SentenceName = "Sentence(%d)";
// %d takes the step's number, as it does the sentence's number in SentenceName.
inline constexpr const char* StepName = "Step(%d)";

// Step checks; each follows the step's full name.
inline constexpr const char* VoiceHead = " : Voice \"";
// Closes the quote that VoiceHead opens, with the voice name placed between the two.
inline constexpr const char* VoiceNotIncluded = "\"  is not included !";
inline constexpr const char* InvalidMute = " : invalid mute value  : ";
// Has no leading space, unlike the texts around it.
inline constexpr const char* InvalidFloat = "invalid float value : ";
inline constexpr const char* MuteAboveN6 = " : mute length is greater than 510 sec !";
inline constexpr const char* MuteAboveN2 = " : mute length is greater than 2.55 sec !";
inline constexpr const char* UnknownCommand = " is an unknown command : ";
inline constexpr const char* CstMapping = " mapping error of customized step-id : ";
inline constexpr const char* CstNoArgument = " no argument is required : ";
inline constexpr const char* CstTooManyTokens = " too many tokens : ";
inline constexpr const char* CstSyntax = " syntax error : ";
inline constexpr const char* CstSectionNotFound = " section not found : ";
inline constexpr const char* CstSectionRange = " section index is out of range : ";
inline constexpr const char* CstSentenceInvalid = " invalid sentence index : ";
inline constexpr const char* CstSentenceRange = " sentence index is out of range : ";
inline constexpr const char* CstInvalidArgument = " invalid argument : ";
// Takes the lower and upper bound as two %d arguments, placed before the argument text.
inline constexpr const char* CstArgumentRange = " argument is out of range ( %d <= arg <= %d ) : ";

// Sentence loop checks.
inline constexpr const char* NestedLoop = " nested loop is not allowed !";
inline constexpr const char* EmptyLoop = " closes an empty loop !";
// Takes two text arguments, shown inside Loop( , ).
inline constexpr const char* LoopTooLong = "Loop( %s , %s ) contains too many commands ";
inline constexpr const char* LoopBeginMissing = " <loop.begin> not found !";
// Each of these four texts takes one text argument through %s.
inline constexpr const char* LoopEndMissing = "%s missing <loop.end>";
inline constexpr const char* BehindLoopEnd = "cannot reach %s behind <loop.end> command";
inline constexpr const char* EndMissing = "command <end> not found in %s";
inline constexpr const char* BehindEnd = "cannot reach %s behind <end> command";

// Trigger table checks: message-book keys and their defaults.
inline constexpr const char* NoTrigger = "System Error : no TG !";
// A key is followed by its default text; TooManyKey has two defaults, TooManyN2 and TooManyN6,
// each stating its own maximum.
inline constexpr const char* TooManyKey = "chk_too_many_group";
inline constexpr const char* TooManyN2 = "too many sentences ( max is 256 sentences ) !";
inline constexpr const char* TooManyN6 = "too many sentences ( max is 65534 sentences ) !";
inline constexpr const char* NoGroupKey = "chk_no_group";
inline constexpr const char* NoGroup = "no sentence found !";
// Takes the sentence number through %d, in the same form as SentenceName.
inline constexpr const char* EmptySentence = "Sentence(%d) is empty !";
inline constexpr const char* NoStepKey = "err_no_step";
inline constexpr const char* NoStep = "cannot find any step in project !";
// Starts with a space and names the node TG_TABLE in the text itself.
inline constexpr const char* NoTableNode = " node(\"TG_TABLE\") not found !";

// Faults of callers and of unsupported chips.
inline constexpr const char* SetCmdTypeFault = "TTwStep::SetCmdType()";
inline constexpr const char* StepByteCntNotReady = "TTwStep::GetByteCnt() not ready !";
inline constexpr const char* StepWriteNotReady = "TTwStep::WriteToROM() not ready";
inline constexpr const char* PlayEncoderFault = "TTwStep::WriteToROM(1)";
inline constexpr const char* StepSizeMismatch = "System Error ! step size mismatched.";
inline constexpr const char* CstNullId = "TTwStep::GetCodeDWord_CstStepId() null CstStepId ";
inline constexpr const char* CstArgCountNotReady = "TTwStep::Check_Syntax_N6_CstStepId() not ready !";
inline constexpr const char* GroupWriteNotReady = "TTwGroup::WriteToROM() not ready";
inline constexpr const char* GroupCountNotReady = "TTwTriggerTable::Check_GroupCount() not ready !";

} // namespace SentenceText
