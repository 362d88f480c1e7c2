#pragma once

#include "core/St.h"
#include "core/StrList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Line scanning of configuration texts.
void StripSemicolonComment(std::string& text);
void StripSlashComment(std::string& text);
void StripComments(std::string& text);
// Splits text at the delimiters; kept delimiters become tokens of their own; empty tokens never occur.
// The list is cleared first; returns its count.
int TokenizeToList(std::string_view text, std::vector<std::string>& list, std::string_view delimiters, std::string_view kept);
// Replaces destination by the lines of source (none when source is null); returns the source's count.
int CopyStrings(const std::vector<std::string>* source, std::vector<std::string>& destination);
// The trimmed text before the first separator; the text loses everything up to the separator's
// first character. Empty and the text unchanged when the separator does not occur.
std::string CutHeadToken(std::string& text, std::string_view separator);
// The trimmed text after the last of the separator characters; the text is cut before it.
std::string CutTailToken(std::string& text, std::string_view separators);
std::string JoinStrings(const std::vector<std::string>& list, std::string_view separator);

// Expression tokenisers. Tokenize splits like TokenizeToList, with token character sets.
int Tokenize(const dv::sstr& text, StrList& list, const dv::sstr& separators, const dv::sstr& kept);
// Splits at blanks, punctuation and operators ("<<=", "&&", "!=", ...); each token carries its start column.
int TokenizeExpr(const dv::sstr& text, StrList& list);

// Number texts; failures yield -1 (or false), values wrap at 32 bits.
bool IsDecimal(const dv::sstr& token);
bool IsSignedDecimal(const dv::sstr& token);
std::int32_t DecimalOf(const dv::sstr& token);
// False for "" or a lone sign (value untouched); false with the partial value at a non-digit.
bool ParseSignedDecimal(const dv::sstr& token, std::int32_t& value);
// "0x..." or "...h" in any letter case.
std::int32_t ParseHexLiteral(const dv::sstr& token);
std::int32_t NumberOf(const dv::sstr& token);
dv::sstr IntToSstr(std::int32_t value);
