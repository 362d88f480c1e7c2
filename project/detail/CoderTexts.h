/*
 * Holds the fixed message and trace texts of the image builder and its option store, grouped by
 * the step that reports them. Texts that end in ": " or a space are heads that have a value
 * appended after them, and the others carry printf fields of their own.
 */
#pragma once

// The texts of the image builder and its option store.
namespace CoderText {

// Option store.
inline constexpr const char* kInvalidStore = "invalid store : ";
// Each of these store texts ends in ": " so that the offending value can follow it.
inline constexpr const char* kInvalidAddress = "System Error ! invalid Store.Address : ";
inline constexpr const char* kInvalidMask = "System Error ! invalid Store.Mask : ";
inline constexpr const char* kInvalidShift = "System Error ! invalid Store.Shift : ";
inline constexpr const char* kOutOfRange = "[E1382] out of value range !";
inline constexpr const char* kOutOfDataType = "SaveToROM_StoreNode() out of data type ! ";
inline constexpr const char* kOverlapByte = "System Error ! overlap byte fields : ";
inline constexpr const char* kOverlapWord = "System Error ! overlap word fields : ";
inline constexpr const char* kOverlapDword = "System Error ! overlap dword fields : ";

// Chip ids no form is ready for.
inline constexpr const char* kPerformCheckRulesNotReady = " TCoder::PerformCheckRules() not ready !";
// Like the text above, each of these begins with a space.
inline constexpr const char* kGenerateRomNotReady = " TCoder::GenerateROM() not ready !";
inline constexpr const char* kWriteHeaderNotReady = " TCoder::Write_Header() not ready !";
inline constexpr const char* kWriteGroupPtrNotReady = " TCoder::Write_GroupPtr() not ready !";
inline constexpr const char* kWriteSectionPtrNotReady = " TCoder::Write_SectionPtr() not ready !";
inline constexpr const char* kWriteGroupsNotReady = " TCoder::Write_Groups() not ready !";
inline constexpr const char* kWriteSectionsNotReady = " TCoder::Write_Sections() not ready !";

// Layout pass.
inline constexpr const char* kInvalidRomSize = "System Error ! invalid Program ROM size.";
// Three %s fields and one %d field, in the order of the printf call that fills them.
inline constexpr const char* kFlashTooSmall =
    "code size is too large for spi flash ! flash( %s bytes ) - code( %s bytes ) = %d ( -%s Bytes )";
// The layout trace lines print addresses as six upper-case hex digits.
inline constexpr const char* kHeaderEnd = " header.end = %06X";
inline constexpr const char* kCstPtrsBegin = " cst_step_ptrs.begin = %06X";
inline constexpr const char* kCstPtrsEnd = " cst_step_ptrs.end = %06X";
inline constexpr const char* kCstStepsBegin = " cst_steps.begin: %06X";
// This one alone ends in two newlines.
inline constexpr const char* kCstStepsEnd = " cst_steps.end: %06X\n\n";
inline constexpr const char* kGroupPtrsBegin = " group_ptrs.begin = %06X";
inline constexpr const char* kGroupPtrsEnd = " group_ptrs.end = %06X";
inline constexpr const char* kGroupsBegin = " groups.begin = %06X";
inline constexpr const char* kGroupsEnd = " groups.end = %06X";
inline constexpr const char* kSectPtrsBegin = " sect_ptrs.begin = %06X";
inline constexpr const char* kSectPtrsEnd = " sect_ptrs.end = %06X";
inline constexpr const char* kSectionsBegin = " sections.begin = %06X";
// A separator line written ahead of the generation trace.
inline constexpr const char* kGenRomLine =
    "###[ gen ROM ]##################################################################";

// N6 header: table addresses that differ from the layout's, or do not fit 24 bits.
inline constexpr const char* kCstTableMismatch =
    "System Error ! address of CstStepTable mismatched ! (fpos:%06X,base:%06X) ";
// The upper limit here is 0xffffff, the highest value that 24 bits hold.
inline constexpr const char* kCstTableTooHigh = "[X] System Error ! address of CstStepTable should be less than 0xffffff !";
inline constexpr const char* kGroupTableMismatch =
    "[E353] System Error ! address of GroupTable mismatched ! (fpos:%06X,base:%06X) ";
inline constexpr const char* kGroupTableTooHigh = "[X] System Error ! address of GroupTable should be less than 0xffffff !";
// Unlike the two mismatch texts before it, this one has no format fields.
inline constexpr const char* kSectionTableMismatch = "System Error ! address of SectionTable mismatched !";
inline constexpr const char* kSectionTableTooHigh =
    "[X] System Error ! address of SectionTable should be less than 0xffffff !";
// A trace text with no format fields.
inline constexpr const char* kCstByteCountTrace = "{ ObjFile.GetTotalByteCnt }";
inline constexpr const char* kVoiceTableMoved = "[X] Error !!";

// Generation.
inline constexpr const char* kTransformFailed = "System Error ! lib8retransform ";
// Ends in a space, with the file name to follow.
inline constexpr const char* kSaveFailed = "Cannot create file ";
// A checksum as eight upper-case hex digits.
inline constexpr const char* kCheckSum = "%08X";

} // namespace CoderText
