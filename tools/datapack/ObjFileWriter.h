#pragma once

#include <string>
#include <string_view>

// Writes object files of the maker's assembler from a record list, one record a line, fields
// separated by blanks, numbers decimal or with 0x; "#" starts a comment line:
//   header ID VERSION ISET CODEBUS DATABUS SEPARATE SOURCE CASE
//   scrambled                      (the body after the section-count word is scrambled)
//   section AUTO ROM FLAGS EXTERNAL PRIORITY EXTREF START CODE
//                                  (CODE: hex bytes, "-" for none; the length is their count;
//                                   the three external fields are written only for versions
//                                   after 2014.08.29)
//   public NAME FILE LINE SUB
//   external NAME
//   symbol NAME FILE LINE SECT OFFSET MLINE FN DEPTH MACRO
//   fixup SRCFILE LINE SECT OFFSET MLINE FN DEPTH MACRO EXPR data COPIES SIZE
//   fixup SRCFILE LINE SECT OFFSET MLINE FN DEPTH MACRO EXPR code RULE RELATIVE [LENGTH]
//   sources COUNT  /  lines COUNT  (tables only counted, written empty)
// Tables follow the table pointers in the order sections, publics, externals, symbols,
// fix-ups, then the machine code. Raises tw::Error naming the line of a malformed record.
std::string WriteObjFile(std::string_view records);
