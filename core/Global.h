#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

using TChipID = std::int32_t;

// One row of the chip table.
struct TChipDetails {
    TChipID Id = 0;
    std::string ModelName;
    std::string ShortCode; // lower case, part of message-book keys
};

// The supported chips, ended by an entry with id 0.
extern const std::array<TChipDetails, 7> ChipTable;

// The product name: caption of the error boxes and registry section of the program's settings.
extern const std::string AppName;
// The program folder with a trailing separator, set when the global state is built.
extern std::string AppPath;
// The build date and time, set by the program's start-up.
extern std::string BuildStamp;

// The switches of the user interface read from "config.pro".
struct TGuiOptions {
    bool SbcCompressionRateFixed = false;
    std::int32_t DefaultSbcCompressionRate = 4;
    bool FlashSizeFixed = false;
    std::int32_t DefaultFlashSizeMB = 0; // 0: automatic
    bool AudioFiltersOff = false;
    std::string FixedChipBody;
    bool HideAudioMenu = false;
    bool HideDownloadMenu = false;
    bool HideToolsMenu = false;
    bool HideDownloadButton = false;
    bool HideProgramCommandList = false;
};

// The program's global state: name, version, folder, GUI options and the chip map. Building it
// creates and empties the work folder "Sys\Tmp\" below the program folder; destroying it
// empties the work folder again.
class TGlobal {
public:
    TGlobal();
    ~TGlobal();
    TGlobal(const TGlobal&) = delete;
    TGlobal& operator=(const TGlobal&) = delete;

    // Fills the chip map, then reads the GUI options from "config.pro".
    void Init();
    // The id of the model name (ignoring case), 0 when no chip has it.
    TChipID GetChipId(std::string_view modelName) const;
    // The registry value "language" of the program's section; "" when absent.
    std::string ReadLanguage() const;
    void WriteLanguage(std::string_view name) const;
    bool ReadBoolOption(std::string_view key, bool defaultValue) const;
    // Deletes the files in the work folder; sub-folders stay, failures are ignored.
    void ClearTmpFolder() const;

    std::string SoundFileError;
    std::string Version;
    std::string LogPrefix;
    std::string ProgramFolder;
    TGuiOptions GuiOptions;
    std::map<TChipID, TChipDetails> ChipMap;

private:
    void BuildChipMap();
    void ReadGuiOptions();
};

// The one global state, built on first use (the program's start-up uses it before any window).
TGlobal& AppGlobal();

// "1023 ", "1.50K", "3.000M": bytes below 1024, else kilobytes or megabytes with 2 or 3 decimals.
std::string FormatSize(std::int64_t bytes, int digits);
// Seconds as 5.2 digits followed by '"', with minutes and "'" in front from one minute on.
std::string FormatPlayTime(float seconds);

// Shows an error box captioned AppName. The user interface installs the box; until then the
// text goes to the standard error stream.
void ShowErrorBox(std::string_view text);
void ShowErrorDialog(std::string_view text);
using TErrorBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;
void SetErrorBoxHandler(TErrorBoxHandler handler);
