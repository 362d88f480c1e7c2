#pragma once

#include "core/Htmlfile.h"
#include "core/Largefile.h"
#include "core/Logfile.h"
#include "project/Objfile.h"
#include "project/Twcststep.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The custom-step library of the selected chip program: the object file
// "SYS\LIB\TwLib.<alias>.<program id>.obj", the steps made from its marked functions, which of
// them the project uses, and their place in the image: a pointer table of the used steps'
// addresses and an end address, then their code words back to back.
class TTwCstStepObjFile : public TObjFile {
public:
    // The object file, the steps and the library name.
    void Clear() override;
    // Clears, then loads the library of the program with that id on the chip with that alias
    // (none when the id is empty). True unless a file that exists could not be read.
    bool Reload(std::string_view alias, std::string_view appId);
    // One step per marked function item, dumped into the step log; the number of steps.
    int ExtractSteps();
    static TTwCstStep StepFromFunction(const TDObjFunItem& item);

    void ResetUsed();
    // Marks the step at that index used; indexes outside the list are ignored.
    void MarkUsed(std::int32_t index);
    void SetUsedCount(int count) { usedCount_ = count; }
    int UsedCount() const { return usedCount_; }

    // Bytes of the used steps' pointer table and code; recounts the used steps.
    std::int32_t GetRomSize();
    // Gives the used steps their table indexes and addresses after a pointer table at that
    // address; the address after the last step's code.
    std::int32_t AssignAddresses(std::int32_t tableAddress);
    // The pointer table and the code words at the image's position; the position after them.
    std::int64_t Write_PtrTable(TLargeFile& image) const;
    std::int64_t Write_CodeWords(TLargeFile& image) const;

    void SaveText(TLogFile& log) const;
    void SaveHtml(THtmlFile& html) const;

    // MD5 digest of the loaded file, 32 lower-case hex digits; empty when none is loaded.
    const std::string& LibraryName() const { return libraryName_; }
    const std::vector<TTwCstStep>& Steps() const { return steps_; }

private:
    void DumpStep(const TTwCstStep& step);
    int CountUsedSteps() const;

    std::string libraryName_;
    std::vector<TTwCstStep> steps_;
    int usedCount_ = 0;
};
