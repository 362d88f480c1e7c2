/*
 * Holds the program's global state and small shared helpers. AppGlobal builds one TGlobal on first
 * use. Its constructor records the version and the program folder, then creates and empties the
 * work folder; Init must be called afterwards to fill the chip map from ChipTable and read the GUI
 * options from the profile in the program folder. The language setting goes through the registry
 * helpers under the AppName section. Error texts go to a replaceable handler and fall back to
 * standard error while no handler is installed.
 */
#include "core/Global.h"

#include "core/Cfgprofile.h"
#include "core/Dbg.h"
#include "core/FileUtilities.h"
#include "core/Fileversion.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <vector>

// The final row, with id 0 and empty names, is the end marker at which BuildChipMap stops.
const std::array<TChipDetails, 7> ChipTable = {{
    {2300, "N2KW8Re", "8re"},
    {6103, "N6C26JV", "6c26"},
    {6101, "N6C31KT", "6c31"},
    {6102, "N6C8LJV", "6c8l"},
    {6001, "N6V73KT", "6v73"},
    {6201, "N6W40WN", "6w40"},
    {0, "", ""},
}};

const std::string AppName = "Tonewright";
std::string AppPath;
std::string BuildStamp;

namespace {

constexpr const char* kWorkFolder = "Sys\\Tmp\\";
constexpr const char* kWorkFolderMask = "SYS\\TMP\\*.*";
constexpr const char* kProfileName = "config.pro";
constexpr const char* kLanguageValue = "language";
// Option traces are written to this category, which ReadGuiOptions switches on before it reads any
// option.
constexpr int OptionTraceCategory = 4;

TErrorBoxHandler& ErrorBoxHandler()
{
    // As a function-local static, the handler is built on its first use, so it exists before any
    // call that sets or reads it.
    static TErrorBoxHandler handler;
    return handler;
}

void TraceOption(std::string_view key, std::string_view shown)
{
    TraceCategory(OptionTraceCategory, "option[ " + std::string(key) + " ] = " + std::string(shown));
}

// Text longer than 63 characters is cut off by snprintf.
std::string Format(const char* format, auto value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

TGlobal::TGlobal()
{
    Version = GetFileVersionText(platform::ProgramPath().string());
    // The trailing "/" lets the relative names of the work folder and the profile be appended
    // directly.
    ProgramFolder = platform::ProgramFolder().string() + "/";
    AppPath = ProgramFolder;
    std::error_code error;
    // A failure to create the folder is ignored here; ClearTmpFolder then simply finds no entries.
    std::filesystem::create_directories(platform::ResolvePath(ProgramFolder + kWorkFolder), error);
    ClearTmpFolder();
}

TGlobal::~TGlobal()
{
    ClearTmpFolder();
}

void TGlobal::Init()
{
    BuildChipMap();
    ReadGuiOptions();
}

void TGlobal::BuildChipMap()
{
    for (const TChipDetails& chip : ChipTable) {
        // Scanning stops at the id 0 marker; a repeated id would overwrite the earlier row.
        if (chip.Id == 0)
            break;
        ChipMap[chip.Id] = chip;
    }
}

void TGlobal::ReadGuiOptions()
{
    SetTraceCategory(OptionTraceCategory);
    CfgProfile.LoadFromFile(ProgramFolder + kProfileName);
    const auto readBool = [&](const char* key, bool& option) {
        option = ReadBoolOption(key, false);
        TraceOption(key, option ? "true" : "false");
    };
    readBool("gui.sbc_cr.fixed", GuiOptions.SbcCompressionRateFixed);

    const TVarItem* rate = CfgProfile.Find("gui.sbc_cr.default");
    // A missing or out-of-range value falls back to 4, so both 7 and -1 give 4.
    GuiOptions.DefaultSbcCompressionRate = rate == nullptr || rate->Number < 0 || rate->Number > 4 ? 4 : rate->Number;
    TraceOption("gui.sbc_cr.default", std::to_string(GuiOptions.DefaultSbcCompressionRate));

    readBool("gui.flash_size.fixed", GuiOptions.FlashSizeFixed);
    const TVarItem* flash = CfgProfile.Find("gui.flash_size.default");
    // A missing entry gives 0, meaning automatic; a present value is clamped to 1..128, so 0
    // becomes 1 and 512 becomes 128.
    GuiOptions.DefaultFlashSizeMB = flash == nullptr ? 0 : std::clamp(flash->Number, 1, 128);
    TraceOption("gui.flash_size.default", flash == nullptr ? "auto" : std::to_string(GuiOptions.DefaultFlashSizeMB) + "M");

    readBool("audio.no_filter", GuiOptions.AudioFiltersOff);
    const TVarItem* body = CfgProfile.Find("gui.body.fixed");
    GuiOptions.FixedChipBody = body == nullptr ? "" : body->Text;
    TraceOption("gui.body.fixed", GuiOptions.FixedChipBody);

    readBool("gui.hide.menu_audio", GuiOptions.HideAudioMenu);
    readBool("gui.hide.menu_download", GuiOptions.HideDownloadMenu);
    readBool("gui.hide.menu_tools", GuiOptions.HideToolsMenu);
    readBool("gui.hide.button_download", GuiOptions.HideDownloadButton);
    readBool("gui.hide.PrgCmdList", GuiOptions.HideProgramCommandList);
}

bool TGlobal::ReadBoolOption(std::string_view key, bool defaultValue) const
{
    const TVarItem* item = CfgProfile.Find(key);
    // Only a text equal to "true", ignoring case, yields true. Any other text, including "false",
    // yields defaultValue, so a caller passing true cannot be switched off through the profile.
    return item != nullptr && platform::SameTextIgnoreCase(item->Text, "true") ? true : defaultValue;
}

TChipID TGlobal::GetChipId(std::string_view modelName) const
{
    // The map is scanned in id order, and the first id whose model name matches is returned.
    for (const auto& [id, chip] : ChipMap) {
        if (platform::SameTextIgnoreCase(chip.ModelName, modelName))
            return id;
    }
    return 0;
}

std::string TGlobal::ReadLanguage() const
{
    return ReadRegString(AppName, kLanguageValue, "");
}

void TGlobal::WriteLanguage(std::string_view name) const
{
    WriteRegString(AppName, kLanguageValue, name);
}

void TGlobal::ClearTmpFolder() const
{
    std::vector<std::string> entries;
    ListFolderEntries(ProgramFolder + kWorkFolderMask, entries, FileAttribute::AnyFile);
    for (const std::string& entry : entries) {
        const auto path = platform::ResolvePath(entry);
        std::error_code error;
        // symlink_status keeps a link to a folder from counting as a folder, so the link itself is
        // unlinked; real sub-folders are skipped, and unlink failures are ignored.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
            ::unlink(path.c_str());
    }
}

TGlobal& AppGlobal()
{
    static TGlobal global;
    return global;
}

std::string FormatSize(std::int64_t bytes, int digits)
{
    if (bytes < 1024)
        return Format("%d ", static_cast<int>(bytes));
    const float size = static_cast<float>(bytes);
    // Example: 1536 bytes with digits 2 gives "1.50K". Any digits value other than 2 gives three
    // decimals.
    if (bytes < 1024 * 1024)
        return Format(digits == 2 ? "%.2fK" : "%.3fK", static_cast<double>(size / 1024.0f));
    return Format(digits == 2 ? "%.2fM" : "%.3fM", static_cast<double>(size / 1048576.0f));
}

std::string FormatPlayTime(float seconds)
{
    // Example: 125.5 seconds gives minutes 2 and rest 5.5, printed as "2' 5.50\"" because "%5.2f"
    // pads to five characters. Below 60 seconds the minutes part is left out.
    const int minutes = static_cast<int>(seconds / 60.0f);
    const float rest = seconds - 60.0f * static_cast<float>(minutes);
    if (minutes == 0)
        return Format("%5.2f", static_cast<double>(rest)) + "\"";
    return std::to_string(minutes) + "'" + Format("%5.2f", static_cast<double>(rest)) + "\"";
}

void SetErrorBoxHandler(TErrorBoxHandler handler)
{
    ErrorBoxHandler() = std::move(handler);
}

void ShowErrorBox(std::string_view text)
{
    // The handler is checked on every call, so a handler installed later takes effect at once.
    if (ErrorBoxHandler()) {
        ErrorBoxHandler()(std::string(text), AppName);
        return;
    }
    std::cerr << AppName << ": " << text << "\n";
}

void ShowErrorDialog(std::string_view text)
{
    ShowErrorBox(text);
}
