/*
 * Holds the fixed texts that the project class puts into its exceptions, failures and messages.
 * Texts that end in a space, ": " or an opening quote are heads, and the name or value is appended
 * to them.
 */
#pragma once

// The exact texts of the project's exceptions, failures and messages.
namespace projecttext {

// Ends in a space, ready for text to be appended.
constexpr const char* kModifiedFalse = "TProjectTW::SetModified(false) not allowed ";
constexpr const char* kBodyNotFound = "[X] body name not found in IcTable : ";
constexpr const char* kSetBodyNotReady = "TProjectTW::SetBody() not ready !";
constexpr const char* kGetTgMode = "TProjectTW::GetTgMode()";
constexpr const char* kSetTgMode = "TProjectTW::SetTgMode()";
constexpr const char* kGetOptSet = "TProjectTW::GetOptSet() not ready !";
constexpr const char* kNoPrjNode = " node(\"PRJ\") not found !";

// Application module.
constexpr const char* kLoadNotReady = "LoadAppProgram() not ready !";
// Every text in this group that begins with "System Error !\n\n" leaves a blank line between that
// head and the name that follows it.
constexpr const char* kInvalidRecPlayer = "LoadAppProgram() invalid RecPlayerMode !";
constexpr const char* kInvalidAppName = "System Error !\n\ninvalid application name : ";
// The version text shown when no version is known.
constexpr const char* kUnknownVersion = "?.?.?.?";
// A message-book key followed by its default text.
constexpr const char* kNotSupportedAppKey = "err_not_supported_app";
constexpr const char* kNotSupportedApp = "not supported application : ";
constexpr const char* kE593 = "[E593] ";
constexpr const char* kPlus = "  +  ";
// The same failure as the next text, with a space in place of the blank line.
constexpr const char* kN6ModuleNotFound = "System Error ! module not found : ";
constexpr const char* kN2ModuleNotFound = "System Error !\n\nmodule not found : ";
constexpr const char* kEmptyModule = "System Error !\n\nempty module : ";
constexpr const char* kNot4N = "System Error !\n\n4N module is required : ";
// The folders are written with backslashes, and the name is appended after the trailing one.
constexpr const char* kAppFolder = "SYS\\APP\\";
constexpr const char* kAppMsgBookHead = "sys\\MsgBook_app.";

// Options of the chosen program.
constexpr const char* kNoApIdObject = "[X] System Error ! fail to get ApId object .";
constexpr const char* kAppNoteNotReady = "TProjectTW::GetAppNote() not ready !";
constexpr const char* kAppNoteDefault = "{ system error ! app note not found }";
// The flag's name goes between this head and one of the two tails below it.
constexpr const char* kDynamicFlagHead = "dynamic flag \"";
constexpr const char* kDynamicFlagNotReady = "\" : definition not ready !";
constexpr const char* kDynamicFlagFailed = "\" : ";
constexpr const char* kPrimaryDecoderChanged = "changed.PrimaryDecoder";
// Both GuiSync heads take an argument after the parenthesis; kDsToTreeTail closes it.
constexpr const char* kTreeToDsHead = "GuiSync_TreeToDs(";
constexpr const char* kDsToTreeHead = "GuiSync_DsToTree(";
constexpr const char* kDsToTreeTail = " ) not ready !";

} // namespace projecttext
