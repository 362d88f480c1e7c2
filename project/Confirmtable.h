#pragma once

#include "core/Htmlfile.h"
#include "core/Logfile.h"

#include <string>
#include <vector>

class TCoder;
class TProjectTW;
class TTreeStream;
class TTwSectionTable;
class TXf_App;

// The confirmation reports of an N6 build, a text file and an HTML page with the same content:
// the tool, project, chip and program, the image's checksum and MD5, the custom steps used,
// every option value of the chip program, the sentences and the sound files. Both are rebuilt
// for every report and written whole or not at all.
class TConfirmTable {
public:
    TConfirmTable(TProjectTW& project, TTwSectionTable& sections, TXf_App& chipApp, const TCoder& coder);

    // The head of the HTML page, copied in front of it as it is; read at start-up.
    std::vector<std::string> HeaderLines;

    // The text report to the path with the extension ".txt", then, when that was written, the
    // page to the path with ".htm". True when both were written; else LastError says why.
    bool SaveToFiles(const std::string& path);
    // Removes both files that SaveToFiles writes for the path, whichever exist.
    static void RemoveFiles(const std::string& path);
    // Each builds its report and saves it; false with LastError when that fails.
    bool SaveText(const std::string& path);
    bool SaveHtml(const std::string& path);

    const std::string& LastError() const { return lastError_; }
    const TLogFile& Text() const { return text_; }
    const THtmlFile& Html() const { return html_; }

private:
    void BuildText();
    void AddBrieflyText();
    template <typename Write>
    void AddTextBlock(const char* banner, Write write);
    void BuildHtml();
    void AddBrieflyTable();
    template <typename Build>
    bool Report(Build build);

    TProjectTW& project_;
    TTwSectionTable& sections_;
    TXf_App& chipApp_;
    const TCoder& coder_;
    TTreeStream* valueTree_ = nullptr;
    TLogFile text_;
    THtmlFile html_;
    std::string lastError_;
};
