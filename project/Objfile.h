#pragma once

#include "core/Logfile.h"
#include "project/Dobjfunitem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TObjCursor;

// An object file of the maker's assembler, read into memory: header, table pointers, sections,
// public and external names, symbols and fix-ups, every field dumped into the parse log. A
// scrambled body is unscrambled first. The link checks report what keeps the file from being
// complete. A damaged file stops the parse with one error-log line; nothing is read outside
// its bytes.
class TObjFile {
public:
    struct TSection {
        bool AutoAllocated = false;
        bool RomSection = false;
        std::uint8_t Flags = 0; // bit 0 code section, bit 1 code-RAM section
        bool External = false;
        std::uint8_t Priority = 0;
        std::uint16_t ExternalRef = 0;
        std::uint32_t Start = 0; // also the RAM address of a code-RAM section
        std::uint32_t Length = 0;
        std::uint32_t CodeOffset = 0; // of the machine code in the file

        bool operator==(const TSection&) const = default;
    };
    struct TPublic {
        std::string Name;
        std::uint16_t FileIndex = 0;
        std::uint16_t Line = 0;
        bool Subroutine = false;

        bool operator==(const TPublic&) const = default;
    };
    struct TSymbol {
        std::string Name;
        std::uint16_t FileIndex = 0;
        std::uint16_t Line = 0;
        std::uint16_t SectionIndex = 0;
        std::uint32_t Offset = 0;
        std::uint32_t LineRecord = 0;
        std::uint16_t Subroutine = 0;
        std::uint8_t MacroLevel = 0;
        std::uint8_t MacroNumber = 0;

        bool operator==(const TSymbol&) const = default;
    };
    struct TFixup {
        std::string SourceFile;
        std::uint16_t Line = 0;
        std::uint16_t SectionIndex = 0;
        std::uint32_t Offset = 0;
        std::uint32_t LineRecord = 0;
        std::uint16_t Subroutine = 0;
        std::uint8_t MacroLevel = 0;
        std::uint8_t MacroNumber = 0;
        std::string Expression;
        bool Data = false;
        std::uint32_t CodeOffset = 0;
        std::uint32_t CopyCount = 0;     // data fix-up
        std::uint8_t DataSize = 0;       // data fix-up
        std::string EncodingRule;        // code fix-up
        bool Relative = false;           // code fix-up
        std::uint8_t InstructionLength = 0; // relative code fix-up

        bool operator==(const TFixup&) const = default;
    };

    // The newest file version whose section records lack the external-section fields.
    static constexpr std::string_view PlainSectionVersion = "2014.08.29";
    // Bit of the stored section count that marks a scrambled body.
    static constexpr std::uint16_t ScrambledBit = 0x8000;

    TObjFile();
    virtual ~TObjFile() = default;
    TObjFile(const TObjFile&) = delete;
    TObjFile& operator=(const TObjFile&) = delete;

    // Empties logs, records, function items, header and content.
    virtual void Clear();
    // Reads and parses the file, then checks its link state. False only when the file cannot
    // be read; what the parse and the checks find goes to the logs.
    bool Load(const std::string& path);
    // Undoes the body scrambling in place; the seed is the stored section-count word.
    static void UnscrambleBody(std::uint16_t seed, std::uint8_t* bytes, std::size_t count);

    const std::string& HeaderId() const { return headerId_; }
    const std::string& FileVersion() const { return fileVersion_; }
    const std::string& InstructionSet() const { return instructionSet_; }
    std::uint8_t CodeBusWidth() const { return codeBusWidth_; }
    std::uint8_t DataBusWidth() const { return dataBusWidth_; }
    bool SeparateBuses() const { return separateBuses_; }
    bool SourceIncluded() const { return sourceIncluded_; }
    bool CaseSensitive() const { return caseSensitive_; }
    bool Scrambled() const { return scrambled_; }

    const std::vector<TSection>& Sections() const { return sections_; }
    const std::vector<TPublic>& Publics() const { return publics_; }
    const std::vector<std::string>& Externals() const { return externals_; }
    const std::vector<TSymbol>& Symbols() const { return symbols_; }
    const std::vector<TFixup>& Fixups() const { return fixups_; }
    std::uint16_t SourceFileCount() const { return sourceFileCount_; }
    std::uint32_t LineRecordCount() const { return lineRecordCount_; }
    // The file's bytes, unscrambled.
    const std::string& Content() const { return content_; }

    std::vector<TDObjFunItem>& FunctionItems() { return functionItems_; }

    const TLogFile& ParseLog() const { return parseLog_; }
    const TLogFile& StepLog() const { return stepLog_; }
    const TLogFile& ErrorLog() const { return errorLog_; }
    const TLogFile& ListingLog() const { return listingLog_; }
    const std::string& LastError() const { return lastError_; }
    const std::string& FileName() const { return fileName_; }

protected:
    TLogFile& StepLogRef() { return stepLog_; }

private:
    void ParseTables();
    void ParseHeader(TObjCursor& cursor);
    void ParseTablePointers(TObjCursor& cursor);
    void Unscramble(std::uint32_t countOffset, std::uint16_t storedCount);
    void ParseSections(TObjCursor& cursor);
    void ParsePublics(TObjCursor& cursor);
    void ParseExternals(TObjCursor& cursor);
    void ParseSymbols(TObjCursor& cursor);
    void ParseFixups(TObjCursor& cursor);
    void CheckLinkState();
    void ListSymbols();
    void Fail(const std::string& message);

    std::string content_;
    std::string headerId_;
    std::string fileVersion_;
    std::string instructionSet_;
    std::uint8_t codeBusWidth_ = 0;
    std::uint8_t dataBusWidth_ = 0;
    bool separateBuses_ = false;
    bool sourceIncluded_ = false;
    bool caseSensitive_ = false;
    bool scrambled_ = false;

    std::uint16_t sectionCount_ = 0;
    std::uint32_t sectionOffset_ = 0;
    std::uint16_t publicCount_ = 0;
    std::uint32_t publicOffset_ = 0;
    std::uint16_t externalCount_ = 0;
    std::uint32_t externalOffset_ = 0;
    std::uint32_t symbolCount_ = 0;
    std::uint32_t symbolOffset_ = 0;
    std::uint32_t fixupCount_ = 0;
    std::uint32_t fixupOffset_ = 0;
    std::uint16_t sourceFileCount_ = 0;
    std::uint32_t sourceFileOffset_ = 0;
    std::uint32_t lineRecordCount_ = 0;
    std::uint32_t lineRecordOffset_ = 0;

    std::vector<TSection> sections_;
    std::vector<TPublic> publics_;
    std::vector<std::string> externals_;
    std::vector<TSymbol> symbols_;
    std::vector<TFixup> fixups_;
    std::vector<TDObjFunItem> functionItems_;

    TLogFile parseLog_;
    TLogFile stepLog_;
    TLogFile errorLog_;
    TLogFile listingLog_;
    std::string lastError_;
    std::string fileName_;
};
