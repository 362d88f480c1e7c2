#pragma once

#include <string_view>

class QTextDocument;

// Reads rich text into the document: paragraphs and line breaks, bold, italic, underline,
// the colours of the colour table, font sizes, "\uN" characters and "\'hh" bytes in the code
// page of "\ansicpg" (CP1252 when none is given). Font tables, style sheets, pictures and
// other destinations are skipped.
void ReadRtf(std::string_view rtf, QTextDocument& document);
