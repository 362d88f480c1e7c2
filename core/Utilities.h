#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text and number utilities for option descriptions, data files, reports and stored paths.
// Texts are UTF-8; "characters" are code points where widths and limits are counted, each bad
// UTF-8 sequence counting as one (platform::Utf8Length).

// Number tests.
bool IsDecimalText(std::string_view text);
bool IsFloatText(std::string_view text);
bool IsHexText(std::string_view text);

// Digits only are decimal, any other hex text is read as hexadecimal ("1a", "0x1A", "1Ah");
// -1 when the text is no number. A decimal text outside the range raises tw::Error.
std::int32_t ParseNumber(std::string_view text);
std::int64_t ParseNumber64(std::string_view text);

// Hex digits with an optional "0x"; -1 for the empty text or a foreign character.
// Surplus digits lose their high bits.
std::int32_t HexToInt(std::string_view text);
std::int64_t HexToInt64(std::string_view text);

// A hex number that carries a "0x" prefix or an "h" suffix; -1 otherwise.
std::int32_t ParseHexNumber(std::string_view text);
std::int64_t ParseHexNumber64(std::string_view text);

// Strict text-to-integer conversion: optional sign and decimal digits. Raises tw::Error
// ("'<text>' is not a valid integer value") for anything else or a value out of range.
std::int32_t StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);

// The same readings without exceptions: none where ParseNumber would give -1 for no number
// or raise for a decimal out of range, and where StrToInt would raise.
std::optional<std::int32_t> TryParseNumber(std::string_view text);
std::optional<std::int64_t> TryParseNumber64(std::string_view text);
std::optional<std::int32_t> TryStrToInt(std::string_view text);
std::optional<std::int64_t> TryStrToInt64(std::string_view text);

// Stored sound paths. Both functions accept "\" and "/" as separators; relative paths are
// written with "\".
// The path made absolute against the folder of the base file; absolute paths come back unchanged,
// and the empty text when the path climbs above the base's root.
std::string ExpandRelativePath(std::string_view baseFile, std::string_view path);
// The target relative to the base folder (the folder of the base when a file exists there)
// when it lies inside it, else the target unchanged. A relative target is first taken as
// relative to that folder.
std::string MakeRelativePath(std::string_view base, std::string_view target);

// Formatting.
// The decimal value filled on the left up to |width|: with "0" for a positive width, blanks for a negative one.
std::string IntToStrPad(int value, int width);
// Positive width: blanks appended, a longer text cut with truncate; otherwise blanks put in front
// and a longer text cut to its first |width| characters with truncate. Returns the changed text.
std::string& PadText(std::string& text, int width, bool truncate);
// "," between groups of three digits: 1234567 -> "1,234,567", -1234 -> "-1,234".
std::string FormatThousands(std::int32_t value);
std::string ReplaceChar(std::string_view text, char from, char to);
// Every occurrence of find replaced; without caseSensitive only ASCII letters fold.
// Raises tw::Error "StrReplace() out of range !" when the result would exceed 254 characters.
std::string StrReplace(std::string_view text, std::string_view find, std::string_view replace, bool caseSensitive);
void SwapInt(int& a, int& b);
std::string StrOfChar(char c, int count);
