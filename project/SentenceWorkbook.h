#pragma once

#include <string>
#include <vector>

class TProjectTW;

// The sentence table as a workbook: one sheet "SentenceTable" without header row, row i + 1
// holding i as a number, i as "0x%02X" and the sentence's step texts, column C formatted as
// text so that no sentence is read as a number or a formula.
class TSentenceWorkbook {
public:
    // The step texts of the sentences of the last trigger, in order; none without a trigger.
    static std::vector<std::string> SentenceTexts(const TProjectTW& project);
    // The project's path with ".xlsx" in place of its extension; the program file's path
    // + ".xlsx" while the project has none.
    static std::string PathFor(const TProjectTW& project);
    // Writes the workbook so that a failed save leaves the old file as it was.
    static bool Save(const std::vector<std::string>& texts, const std::string& path);
};
