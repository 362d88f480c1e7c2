/*
 * Gathers the fixed message texts of the statement interpreter (TXmlTree_Utils) as named
 * constants, in two groups: statement, patch and variable-expansion errors, then post-select event
 * texts. Several pairs share one wording and differ only by the bracketed code, so the code is
 * what tells them apart.
 */
#pragma once

// The texts of the statement interpreter (TXmlTree_Utils), in one place.
namespace xmltreemsg {

// Statements, patches and variable expansion.
inline constexpr const char* kNoCommaInVarRef = "[E893] syntax error of variable expansion : ";
inline constexpr const char* kNoCloseInVarRef = "[E900] syntax error of variable expansion : ";
inline constexpr const char* kBadWidthInVarRef = "[E907] invalid digit of variable expansion : ";
inline constexpr const char* kUndefinedInVarRef = "[E935] try to expand an undefined variable : ";
inline constexpr const char* kMissingValue = "[E898] miss value of assignment :";
inline constexpr const char* kMissingLValue = "[E898] miss l-value of assignment :";
inline constexpr const char* kEmptyKey = "invalid event{2} of post_select_event :";
inline constexpr const char* kInvalidValue = "[E1064] invalid value :";
// Opens a parenthesis that only kNotAssignedTail closes.
inline constexpr const char* kPatchNotAssigned = "[E887] patch (";
inline constexpr const char* kNotAssignedTail = ")  is not assigned";
inline constexpr const char* kPatchIfWithoutBraces = "[X] statements of IF must be encapsulated in { } : ";
inline constexpr const char* kSyntaxError = "[X] syntax error : ";
// These two are bare codes with no text and no trailing space.
inline constexpr const char* kListFrameIfExpansionFailed = "[E860]";
inline constexpr const char* kListFrameAssignExpansionFailed = "[E723]";

// Post-select events.
inline constexpr const char* kNoStatement = "[?] no Post-Select Statement ";
inline constexpr const char* kNoListFrameStatement = "[E655] no Post-Select Statement ";
inline constexpr const char* kStatementsTrace = "[*] Post-Select Statements : ";
inline constexpr const char* kInvalidEventFormat = "[E621] invalid format of post_select_event of radio_group : ";
inline constexpr const char* kInvalidEventKey = "[E628] invalid numeric value : ";
inline constexpr const char* kOptionNotFound = "option not found : ";
inline constexpr const char* kCannotGetValue = "cannot get value : ";
inline constexpr const char* kBindTypeNotReady = "bind type not ready : ";
inline constexpr const char* kBindListNotFound = "bind.list not found : ";
inline constexpr const char* kUnknownListValue = "unknown value of bind.list : ";
inline constexpr const char* kNoDefaultFor2Dim = "[E503] cannot get default value : ";
inline constexpr const char* kNoDefaultColumn = "[E511] cannot get default value : ";
// Begins with a space and carries no code.
inline constexpr const char* kPathNotFound = " is not found !";

} // namespace xmltreemsg
