/*
 * Writes the sentence texts of the last trigger to an .xlsx workbook through libxlsxwriter. The
 * workbook is first written to a scratch file, read back into memory and then handed to
 * WriteFileAtomically for the target path. The target therefore changes only when every step
 * before that has succeeded.
 */
#include "project/SentenceWorkbook.h"

#include "core/Global.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

constexpr const char* SheetName = "SentenceTable";
constexpr const char* TextFormat = "@";
constexpr const char* Extension = ".xlsx";

// Gives at least two upper-case hex digits: 5 gives "0x05" and 300 gives "0x12C"; the 16-byte
// buffer holds any unsigned int.
std::string HexText(int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(index));
    return text;
}

// A scratch file of the system's temporary folder, removed with the object.
class ScratchFile {
public:
    ScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-workbook-XXXXXX").string();
        // mkstemp fills in the XXXXXX in place and creates the file; on failure path_ stays empty,
        // which Save checks.
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            return;
        // Only the unique name is needed; the descriptor is closed because the workbook writer
        // opens the file by its path.
        close(fd);
        path_ = pattern;
    }
    ~ScratchFile()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool WriteWorkbook(const std::vector<std::string>& texts, const std::string& path)
{
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (workbook == nullptr)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName);
    lxw_format* text = workbook_add_format(workbook);
    format_set_num_format(text, TextFormat);
    // Column index 2 is sheet column C; rows and columns are zero-based, so row i here is sheet
    // row i + 1.
    worksheet_set_column(sheet, 2, 2, LXW_DEF_COL_WIDTH, text);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto row = static_cast<lxw_row_t>(i);
        const int index = static_cast<int>(i);
        worksheet_write_number(sheet, row, 0, index, nullptr);
        worksheet_write_string(sheet, row, 1, HexText(index).c_str(), nullptr);
        worksheet_write_string(sheet, row, 2, texts[i].c_str(), text);
    }
    // The file is written out only on close, so the result of the close decides success.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

bool ReadWhole(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

// Sentence i of the trigger becomes row i, and that index is what the row's first two columns
// show.
std::vector<std::string> TSentenceWorkbook::SentenceTexts(const TProjectTW& project)
{
    std::vector<std::string> texts;
    const TTwTrigger* trigger = project.TriggerTable().GetLastTrigger();
    if (trigger == nullptr)
        return texts;
    for (int i = 0; i < trigger->Count(); ++i)
        texts.push_back(trigger->GetGroup(i)->GetStepsText());
    return texts;
}

std::string TSentenceWorkbook::PathFor(const TProjectTW& project)
{
    if (project.FileName().empty())
        return AppPath + platform::ProgramPath().filename().string() + Extension;
    return std::filesystem::path(project.FileName()).replace_extension(Extension).string();
}

bool TSentenceWorkbook::Save(const std::vector<std::string>& texts, const std::string& path)
{
    // The writer makes a whole new file; it is built aside and then put in place in one step.
    const ScratchFile scratch;
    std::string bytes;
    // The && chain stops at the first failure and leaves the target path untouched; the scratch
    // file is removed on leaving either way.
    return !scratch.Path().empty() && WriteWorkbook(texts, scratch.Path()) && ReadWhole(scratch.Path(), bytes)
        && platform::WriteFileAtomically(path, bytes);
}
