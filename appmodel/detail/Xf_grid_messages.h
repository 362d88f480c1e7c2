/*
 * Collects the error, trace and display texts of the grid family as constants, grouped by the
 * stage they report on. Most of them are pieces rather than whole messages. Many begin with ':',
 * '.', ']' or ')', or end in a blank or '(', so they read only next to another text such as a
 * name. A few, such as those starting with "System Error !", stand as whole texts.
 */
#pragma once

// The texts of the grid family (TXf_Grid and its option kinds), in one place.
namespace gridmsg {

// Loading grids, flag and flags options.
inline constexpr const char* kGridNotFound = "[X] grid not found : ";
// A head ends with '(' and a tail starts with ')', so kParseNotReadyHead, then a text, then
// kNotReadyTail gives a closed parenthesis.
inline constexpr const char* kParseNotReadyHead = "TXf_Grid::Parse_Grid(";
inline constexpr const char* kNotReadyTail = ") not ready !";
// Texts starting with ':' or '.' read after a name; e.g. "main" followed by kExprUndefined gives
// "main.expr is undefined !".
inline constexpr const char* kNonameExpr = ": has a noname expr !";
inline constexpr const char* kExprUndefined = ".expr is undefined !";
inline constexpr const char* kFlagsColCnt = ": ColCnt <=0 !";
inline constexpr const char* kColCntTooLarge = ": ColCnt > 4096 !";
inline constexpr const char* kRowTooLarge = ": row > 4096 !";
inline constexpr const char* kNullXnode = ": null xnode !";
inline constexpr const char* kNullColumnName = ": has null column name !";
inline constexpr const char* kFlagsInvalidColIdx = ": invalid col-idx !";
inline constexpr const char* kInvalidPolarity = ": invalid polarity !";
// Texts starting with ']' read only after a text that left a '[' open, and those ending in '(' or
// a blank expect more text after them.
inline constexpr const char* kStoreInvalidFormat = "].store : invalid format ";
inline constexpr const char* kNotNumerical = "] : not numerical value (";
inline constexpr const char* kShiftOutOfRange = "] : shift out of range (";
inline constexpr const char* kCheckedListCount = ": bit.checked.cnt <> bit.list.cnt !";
inline constexpr const char* kListStoreCount = ": bit.list.cnt <> bit.store.cnt !";
inline constexpr const char* kInvalidChecked = "] : invalid number !";
inline constexpr const char* kBitListFormat1 = "] : invalid format(1) !";
inline constexpr const char* kBitListFormat2 = "] : invalid format(2) !";
inline constexpr const char* kShouldBe4Items = "] : should be 4 items !";
inline constexpr const char* kFlagNotNumerical = "] : not numerical value ! ";
inline constexpr const char* kFlagShiftOutOfRange = "] : shift out of range ! ";
inline constexpr const char* kCaptionCount = ": list.cnt <> BitList.Cnt !";
// A printf-style format that takes, in order, a name, an address as four hex digits, a mask in
// hex, a shift, a default value, and two texts for visible and lock.
inline constexpr const char* kTraceFormat = "%s: addr = 0x%04X, mask=%04X, shift=%d, default=%d, visible =%s, Lock =%s";

// Two-dimensional options and their lists.
inline constexpr const char* kColCnt = ": ColCnt <= 0 !";
inline constexpr const char* kMaxColTooLarge = ": max_col > 4096 !";
inline constexpr const char* kDimInvalidColIdx = ": invalid col-idx : ";
inline constexpr const char* kColIdxAboveMax = ": col-idx > max_col : ";
// kListFormat and kRangeFormat hold only a bracketed code and a blank, so despite their names they
// carry no wording of their own.
inline constexpr const char* kListFormat = "[E686] ";
inline constexpr const char* kBindFormat8 = "].bind : invalid format(8) ";
inline constexpr const char* kRangeFormat = "[E724] ";
inline constexpr const char* kBindFormat9 = "].bind : invalid format(9) ";
// kBindTypeHead and kBindTypeTail enclose a text in parentheses after a ']' continuation, and the
// tail ends in a blank.
inline constexpr const char* kBindTypeHead = "].bind_type(";
inline constexpr const char* kBindTypeTail = ") not ready ";
inline constexpr const char* kNonameList = ": has a noname list !";
inline constexpr const char* kRangeMaxInvalid = ".max is invalid !";
inline constexpr const char* kRangeMinInvalid = ".min is invalid !";
inline constexpr const char* kRangeMinAboveMax = ".min > max !";
inline constexpr const char* kInvalidItemCount = " : invalid item count !";
inline constexpr const char* kColorsCount = ".colors.items.size != colors.item.count !";
inline constexpr const char* kPostSelectInvalid = ".post_select_event invalid : ";
inline constexpr const char* kSelectTooShort = ".select.items is less than expected count !";
inline constexpr const char* kXslCount = ".select.xsl.cnt mismatched !";
inline constexpr const char* kSelectFormat3 = "] invalid format(3) !";
inline constexpr const char* kSelectFormat4 = "] invalid format(4) !";
inline constexpr const char* kDimStoreCount = ".store.items.size  != store.item.count !";
inline constexpr const char* kStoreFormat5 = "] invalid format(5) !";
inline constexpr const char* kSelValueOutOfRange = "].SelValue out of range !";
inline constexpr const char* kSelValueDuplicated = "].SelValue duplicated  !";
inline constexpr const char* kOpListNotEven = "].OpList.cnt not even !";
inline constexpr const char* kInvalidAddress = "] invalid address !";
inline constexpr const char* kInvalidBitValue = "] invalid bit value !";

// Radio-group options.
inline constexpr const char* kIndexInGroupId = "[E1990] ";
inline constexpr const char* kIndexInGroup = "] invalid index in group !";
// Each Id constant holds only a bracketed code and a blank; several share their name with the text
// beside them, such as kNonameGroupId with kNonameGroup.
inline constexpr const char* kNonameGroupId = "[E1375] ";
inline constexpr const char* kNonameGroup = ": has a noname radio_group !";
inline constexpr const char* kItemCountId = "[E1390] ";
inline constexpr const char* kDefaultId = "[E1402] ";
inline constexpr const char* kMaxValueId = "[E1422] ";
// kInvalidHead and kInvalidTail put a name in double quotes; e.g. head, "max_value", tail gives `
// : invalid "max_value" !`.
inline constexpr const char* kInvalidHead = " : invalid \"";
inline constexpr const char* kInvalidTail = "\" !";
inline constexpr const char* kValueStoreCountId = "[E1439] ";
inline constexpr const char* kValueStoreCount = ".value_store.cnt mismatched !";
inline constexpr const char* kStoreFormat6Id = "[E1459] ";
inline constexpr const char* kStoreFormat6 = "] invalid format(6) !";
inline constexpr const char* kSelValueId = "[E1467] ";
inline constexpr const char* kSelValueAboveMax = "].SelValue > max_value !";
inline constexpr const char* kRedefinedId = "[E1486] ";
inline constexpr const char* kRedefined = ") is redefined !";
inline constexpr const char* kStoreFormat7Id = "[E1501] ";
inline constexpr const char* kStoreFormat7 = ") invalid format(7) !";
inline constexpr const char* kStoreAddress = ") invalid address !";
// kDefaultHandlerHead and kDefaultHandlerTail wrap an option name into a sentence, with the tail
// adding the ".post_select_event" part and a trailing blank.
inline constexpr const char* kDefaultHandlerHead = "default handler of ";
inline constexpr const char* kDefaultHandlerTail = ".post_select_event has been defined ";

// Defaults, range checks and packing.
inline constexpr const char* kDefaultNotReadyHead = "TXf_Grid::LoadDefault_Grid(";
inline constexpr const char* kPackNotReadyHead = "TXf_Grid::SaveToROM_Grid(";
inline constexpr const char* kFillInvalidHead = ".fill_default_values(";
inline constexpr const char* kFillInvalidTail = ") is invalid !";
// A printf-style format that takes a name and two integers joined by " => ", and ends in a line
// feed.
inline constexpr const char* kCheckFormat = "%s : %d => %d\n";
// kOptionNotFoundHead and kOptionNotFoundTail enclose an option name in parentheses; the head has
// two blanks after its code.
inline constexpr const char* kOptionNotFoundHead = "[E2259]  grid.option(";
inline constexpr const char* kOptionNotFoundTail = ") not found !";
inline constexpr const char* kBindNotReadyHead = "SaveToROM_2DimType(";
// Whole messages that need no name around them.
inline constexpr const char* kListStoreViolation = "System Error ! list.store violation !";
inline constexpr const char* kListValueNotFound = "System Error ! list.store cannot found selected value !";
inline constexpr const char* kListShiftOutOfRange = "System Error ! list.shift out of range !";
// These two enclose an item index in brackets; e.g. head, "2", tail gives
// "...op_list.items[2].value is invalid !".
inline constexpr const char* kListOpInvalidHead = "System Error ! list.store.op_list.items[";
inline constexpr const char* kListOpInvalidTail = "].value is invalid !";
inline constexpr const char* kEmptyValueStore = "empty <value_store>";
inline constexpr const char* kNoDefaultStoreItem = "<value_store> no default-spec";
inline constexpr const char* kRadioEmptyValueStore = "radio_group has an empty <value_store>";
inline constexpr const char* kIndexSuffix = ".index";

// Column status and dynamic option texts.
inline constexpr const char* kFlagStatusHead = "FlagCol_GetStatus(";
inline constexpr const char* kDimStatusHead = "DimCol_GetStatus(";
inline constexpr const char* kStatusBindHead = ").bind(";
inline constexpr const char* kRadioStatusHead = "DimCol_CmpIdxOfRadioGroup(";
// The status heads end in '(' and this tail starts with ')' and two blanks, so a head, a name and
// this tail make a closed phrase.
inline constexpr const char* kStatusNotReadyTail = ")  not ready !";
inline constexpr const char* kNotAvailable = "{E730} ";
inline constexpr const char* kNotAvailableColumn = " => ";
inline constexpr const char* kNotAvailableBind = " => bind( ";
inline constexpr const char* kNotAvailableItem = ").List[";
inline constexpr const char* kNotAvailableTail = "] is not available !";
inline constexpr const char* kDynamicPrefix = "$text_list";
inline constexpr const char* kSyntaxError = "syntax error of dynamic_text : ";
inline constexpr const char* kInvalidReference = "invalid name of ref-option :";
inline constexpr const char* kCategoryNotReady = "category not ready :";
// A whole message split over two lines by its line feed and ending in a colon.
inline constexpr const char* kOptionNotReady = " [X] TXf_Grid::GetDynaTextOfOption(2570)\n option not ready :";
inline constexpr const char* kTextListMissing = "$text_list(e99)";

// Confirm table.
inline constexpr const char* kControlSuffix = "_def_";
// A printf-style format that takes a row number and two names; its two line feeds leave a blank
// line before the second part.
inline constexpr const char* kRedefinedFormat = "UI.Grid.Row[%d].Name = \"%s\"\n\n is redefined as \"%s\" ";
// kRedefinedHead and kDrawCellNotReadyHead end in two line feeds, leaving a blank line before what
// follows; kNullGridDef has the same shape but is complete.
inline constexpr const char* kRedefinedHead = "System Error ! { TXf_Grid::ConfirmTable_GenGridArray, 2745}\n\n";
inline constexpr const char* kNullGridDef = "System Error ! { TXf_Grid::ConfirmTable_OnDrawCell, 2830}\n\nnull GridDef";
inline constexpr const char* kDrawCellNotReadyHead = "System Error ! { TXf_Grid::ConfirmTable_OnDrawCell, 2851}\n\n";
inline constexpr const char* kTypeNotReady = " type not ready : ";
inline constexpr const char* kNoColumn = " . ";
// The tick marks differ in width: three characters when ticked, a single blank when not.
inline constexpr const char* kTicked = "[v]";
inline constexpr const char* kUnticked = " ";

} // namespace gridmsg
