#pragma once

#include <string>

class QTextDocument;

// The family of the console's monospaced pieces, written as the rich text's second font.
inline constexpr const char* MonospaceFamily = "Courier New";

// The document as rich text: a colour table of the colours its text uses, "\cfN" runs, the
// monospaced font for text set in "Courier New", "\uN?" for every character outside ASCII.
std::string WriteRtf(const QTextDocument& document);
