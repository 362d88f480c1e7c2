#pragma once

#include "core/ITwHeaderStore.h"
#include "core/Logfile.h"
#include "core/Msgcallback.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ISectionTableLock;
class TLargeFile;
class TProjectTW;
class TTwSectionTable;
class TTwTrigger;
class TXf_App;

// The image builder: lays the project out in the chip's serial flash (build step 4) and writes
// the image (build step 5). An N6 image is a 268-byte header followed by the custom-step,
// sentence and voice tables, each at a 256-byte boundary; an N2 image is the application
// module, a 48-byte header and the tables back to back, passed through the N2 transform.
// Option values are packed into the N6 header through the store: each store writes a bit field
// at a byte offset and marks its bits in a used-bit map, so two options claiming the same bits
// are reported.
class TCoder : public ITwHeaderStore {
public:
    static constexpr int N6HeaderSize = 268;
    static constexpr int N2HeaderSize = 48;
    using N6Header = std::array<std::uint8_t, N6HeaderSize>;
    using N2Header = std::array<std::uint8_t, N2HeaderSize>;

    // Chip addresses of the areas, as the last layout pass placed them.
    struct TLayout {
        std::int32_t ModuleEnd = 0; // N2: the module's size rounded up to 4
        std::int32_t CstPtrs = 0;
        std::int32_t FirstCst = 0;
        std::int32_t GroupPtrs = 0;
        std::int32_t FirstGroup = 0;
        std::int32_t SectPtrs = 0;
        std::int32_t FirstSection = 0;
        std::int32_t End = 0;
        std::int32_t RoundedEnd = 0; // N6: the end rounded up to 4096
        std::int32_t Sentences = 0;
        std::int32_t Voices = 0;
        std::int32_t CstSteps = 0;
    };

    TCoder();
    ~TCoder() override;
    TCoder(const TCoder&) = delete;
    TCoder& operator=(const TCoder&) = delete;

    // The project, its sound file table with the table's lock, and the chip program's
    // description; installs CalcCodeSize as the project's code size.
    void Attach(TProjectTW& project, TTwSectionTable& sections, ISectionTableLock& lock, TXf_App& app);

    // Build step 4: places every area and checks the flash size; the error count.
    int PerformCheckRules();
    // Build step 5, after a step 4 without errors: writes the output files; the error count.
    int GenerateROM();
    // After a layout pass: the module followed by the N2 image, as the N2 transform takes it.
    void ComposeImage_N2(TLargeFile& output);
    // The end of the image as it would be laid out now, placing sentences, voices and custom
    // steps again; 0 for a chip without image form. Safe while the encoding thread runs.
    std::int32_t CalcCodeSize();

    // Clears the used-bit map; the header keeps its bytes.
    void ResetStoreMask() override;
    // Stores value at a place written "address,mask,shift"; the type text is not used.
    void SaveToROM_Store(std::string_view type, std::string_view store, std::int32_t value) override;
    // Stores (value AND mask) << shift into the byte, word or dword that mask << shift spans.
    void SaveToROM_StoreNode(std::int32_t address, std::int32_t shift, std::uint32_t value, std::uint64_t mask) override;

    // Name of the field being stored, set by the packers; the overlap messages end with it.
    void SetStoreLabel(std::string label) override { storeLabel_ = std::move(label); }
    const std::string& StoreLabel() const { return storeLabel_; }

    const N6Header& Header() const { return header_; }
    const N6Header& StoreMask() const { return storeMask_; }
    const std::string& LastError() const { return lastError_; }
    // Checksum and MD5 of the image file this generation wrote; empty otherwise.
    std::uint32_t CheckSum() const { return checkSum_; }
    const std::string& CheckSumText() const { return checkSumText_; }
    const std::string& Md5Text() const { return md5Text_; }
    // One line per store error; the header writer counts each as a build error.
    const std::vector<std::string>& StoreErrorLog() const { return storeErrorLog_; }
    void ClearStoreErrorLog() { storeErrorLog_.clear(); }
    const TLayout& Layout() const { return layout_; }
    const TLogFile& LayoutLog() const { return layoutLog_; }

    // The output paths of a build, set before it: the builder writes only the image (".spi.bin")
    // and the module (".ROM").
    std::string DataMapPath;
    std::string DataRomPath;
    std::string ImagePath;
    std::string ModulePath;
    // Where errors are reported, in red; may be empty.
    TMsgCallback MsgCallback;

private:
    // Store.
    void StoreError(std::string message);
    int FieldWidth(std::uint64_t fieldMask) const;

    // Layout (CoderLayout.cpp).
    std::int32_t ChipId() const;
    TTwTrigger* LastTrigger() const;
    std::int32_t SentenceCount() const;
    // The last trigger's sentences from base on; the end address.
    std::int32_t PlaceSentences(std::int32_t base);
    // The voices from base on, under the table lock; the end address.
    std::int32_t PlaceVoices(std::int32_t base);
    TLayout PlaceN6(bool logged);
    TLayout PlaceN2(std::int32_t moduleEnd);
    int PerformCheckRules_N6();
    int PerformCheckRules_N2();
    // Loads the chip program's module, checks its size and sums its words; the error count.
    int LoadModule();
    int CheckFlashSize();
    void LayoutLine(const char* format, std::int32_t value);
    int Report(std::string message);

    // Generation (CoderN6.cpp, CoderN2.cpp).
    int Write_Header();
    int Write_Header_N6();
    int Write_Header_N2();
    // A table address as its header field (address >> 8); an address other than the layout's or
    // above 24 bits is reported, not counted.
    int ReportHeaderAddress(std::int32_t address, std::int32_t laidOut, const char* mismatch, const char* tooHigh);
    void Write_CstStepPtr();
    void Write_CstSteps();
    void Write_GroupPtr();
    void Write_SectionPtr();
    void Write_Groups();
    void Write_Sections();
    // Moves the image to a table's address; the gap up to it gets the fill byte.
    void MoveTo(std::int32_t address);
    int GenerateROM_N6();
    int GenerateROM_N6W40();
    int GenerateROM_N2();
    // Header, tables, sentences and voices into a new image starting at base.
    int WriteImage_N6(std::int32_t base);
    // The image from offset on to the image path, then the checksum; the error count.
    int SaveImage(std::int64_t offset);
    // The bytes from offset to the end of the file to the path; the error count.
    int SaveOutput(TLargeFile& file, std::int64_t offset, const std::string& path);
    int SaveOutput(std::string_view bytes, const std::string& path);
    int SaveFailed(const std::string& path);
    void TakeCheckSum();
    void ClearCheckSum();

    N2Header n2Header_{};
    N6Header header_{};
    N6Header storeMask_{};
    TLayout layout_;
    std::int32_t tailCount_ = 0;
    std::int32_t writePos_ = 0;
    std::uint32_t wordSum_ = 0;
    std::vector<std::string> storeErrorLog_;
    TLogFile layoutLog_;
    std::unique_ptr<TLargeFile> image_;
    std::string lastError_;
    std::uint32_t checkSum_ = 0;
    std::string checkSumText_;
    std::string md5Text_;
    std::string storeLabel_;
    TProjectTW* project_ = nullptr;
    TTwSectionTable* sections_ = nullptr;
    ISectionTableLock* lock_ = nullptr;
    TXf_App* app_ = nullptr;
};
