#pragma once

#include "core/Logfile.h"

#include <string>
#include <string_view>

// A log that writes HTML tables line by line. Every line goes through Add, so it carries the
// prefix and obeys the switch.
class THtmlFile : public TLogFile {
public:
    void BeginTable(std::string_view cssClass);
    void Add_TableCaption(std::string_view cssClass, std::string_view text, int columns);
    // Cells separated by "#", each "class|span|text"; "." stands for no class or no span, and
    // span is "c<n>", "r<n>" or both joined by ",". Raises tw::Error for a malformed row.
    void Add_TableRow(std::string_view rowClass, std::string_view cells);
    // "</table>" and count empty paragraphs.
    void EndTable(int count);
    // A text as the text of a row cell: markup characters and the row's own separators "#" and
    // "|" become entities; an empty text becomes one blank.
    static std::string CellText(std::string_view text);
    // Raises tw::Error for a malformed span.
    static void GetSpan(std::string_view span, int& columnSpan, int& rowSpan);
};
