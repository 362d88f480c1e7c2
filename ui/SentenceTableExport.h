#pragma once

class TProjectTW;

// "Export Sentence Table": writes the project's sentences into a workbook beside the project
// file and tells where it went, or that it failed.
void ExportSentenceTable(const TProjectTW& project);
