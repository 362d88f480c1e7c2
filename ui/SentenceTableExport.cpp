/*
 * Writes the project's sentence texts to the workbook path derived from the project, then reports
 * that path on success or a system error otherwise.
 */
#include "ui/SentenceTableExport.h"

#include "ui/TwDialog.h"
#include "ui/UiServices.h"

#include "project/SentenceWorkbook.h"

#include <filesystem>

namespace {
constexpr const char* kSaved = " has been saved !";
constexpr const char* kSystemError = "System Error !";
} // namespace

void ExportSentenceTable(const TProjectTW& project)
{
    const std::string path = TSentenceWorkbook::PathFor(project);
    std::error_code error;
    // Success needs both a true result from Save and the file being present afterwards; an error
    // from the existence check counts as absent.
    if (!TSentenceWorkbook::Save(TSentenceWorkbook::SentenceTexts(project), path) || !std::filesystem::exists(path, error)) {
        UiServices().ShowError(kSystemError);
        return;
    }
    UiServices().ShowInfo(QStr(path) + kSaved);
}
