#pragma once

#include "core/Htmlfile.h"
#include "core/Logfile.h"
#include "project/Cststepitem.h"
#include "project/Twcststepobjfile.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct TCstStepCheckTexts;

// The custom steps of the selected chip program, read from its text profile: variable lines
// "$name = value" and step lines "key { type, id, count, min, max, fixed }". Every problem
// becomes one line of the error log and the definition is not stored; parsing goes on.
// Definitions are kept by normalized key in byte order, which orders the step names and the
// numbering of used steps.
class TCstStepProfile {
public:
    TCstStepProfile();

    // Empties lines, error log, definitions, variables and identity, and the library.
    void Clear();
    // Clears, then loads the profile "SYS\LIB\CstStep_<alias>.<program id>.ini" of the program
    // with that id on the chip with that alias (TProjectTW::GetBodyAlias, GetAppId), when it
    // exists, and binds the program's library; nothing is loaded when the id is empty. True when
    // no error was logged.
    bool ReloadProfile(std::string_view alias, std::string_view appId);
    // Reloads the library and adds a definition for each of its steps; true when no error was logged.
    bool BindObjLib(std::string_view alias, std::string_view appId);
    // A definition of type option from a library step, checked as a profile line is; true when stored.
    bool CheckLibStep(const TTwCstStep& step);
    // Clears, then reads and parses the file; true when no error was logged.
    bool LoadFromFile(std::string_view path);
    // Parses the lines into the current definitions; true when no error was logged.
    bool ParseLine(const std::vector<std::string>& lines);

    // The definition of a normalized key, or none.
    TCstStepItem* FindStep(std::string_view key);
    const TCstStepItem* FindStep(std::string_view key) const;
    // The first definition in key order with that step id, or none.
    const TCstStepItem* GetStepNameById(std::int32_t stepId) const;
    // Lower case, trimmed, without blanks and tabs.
    static std::string NormalizeKey(std::string_view text);
    // The keys as written, in key order, ": n" appended to those taking a free argument; the count.
    int GetStepNames(std::vector<std::string>& names) const;

    // Every used count back to 0, every library step unused.
    void ResetUsed();
    // Counts the used definitions, bound and unbound, and numbers the bound ones in key order
    // with the step ids 0x00A8, 0x01A8, ...; marks their library steps used and gives the
    // library the bound count. True when any definition is used.
    bool CountUsed();
    int BoundUsedCount() const { return boundUsed_; }
    int UnboundUsedCount() const { return unboundUsed_; }

    // The report blocks of the used custom steps.
    void SaveText(TLogFile& log) const;
    void SaveHtml(THtmlFile& html) const;

    TTwCstStepObjFile& Library() { return library_; }
    const TLogFile& ErrorLog() const { return errorLog_; }
    // MD5 digest of the loaded file, 32 lower-case hex digits; empty when none is loaded.
    const std::string& Identity() const { return identity_; }
    const std::string& FileName() const { return fileName_; }
    const std::map<std::string, std::string>& Variables() const { return variables_; }
    const std::map<std::string, TCstStepItem>& Items() const { return items_; }

private:
    using Fields = std::array<std::string, 6>; // type, id, count, min, max, fixed

    bool ParseVariable(int index, const std::vector<std::string>& tokens);
    void ParseStepLine(int index, const std::string& line);
    // Which fields of a definition could be read.
    struct ValueReads {
        bool TypeKnown = true;
        bool Min = true;
        bool Max = true;
        bool Fixed = true;
    };

    bool ParseStepRecord(int line, const std::string& key, const Fields& fields);
    bool CheckAndStore(TCstStepItem item, const ValueReads& reads, const TCstStepCheckTexts& texts, int line);
    void CheckCombinations(const TCstStepItem& item, const TCstStepCheckTexts& texts, int line);
    void AddError(std::string message) { errorLog_.Add(message); }
    bool IsReserved(const std::string& key) const;

    std::vector<std::string> lines_;
    int boundUsed_ = 0;
    int unboundUsed_ = 0;
    std::string fileName_;
    std::map<std::string, TCstStepItem> items_;
    std::map<std::string, std::string> variables_;
    TLogFile errorLog_;
    std::string identity_;
    std::vector<std::string> reserved_;
    TTwCstStepObjFile library_;
};
