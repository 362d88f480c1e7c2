/*
 * Keeps the state of one project and its part of the project file: the chip it targets, the chosen
 * program name, flash density, N2 pin words and switches, and the work-file folder. SetBody
 * resolves a model name through the chip table and, outside loading, first empties everything
 * through ResetProject. LoadFromTree and SaveToTree read and write the same "PRJ" keys, driven by
 * the PinOptions and Flags tables, so both sides keep one order and one key set. The static
 * chipSource_ links the most recently built project to the program descriptions and the
 * application list, which ask it for the model name.
 */
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "core/Chipfamily.h"
#include "core/Msgbook.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"
#include "project/ITwSoundTable.h"
#include "project/detail/ProjecttwTexts.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace Msg = projecttext;

constexpr const char* kPrjNode = "PRJ";
constexpr const char* kAppXmlNode = "AppXml";
constexpr const char* kMetaName = "meta";
constexpr const char* kUnsavedWorkFolder = "SYS\\TMP";
// Indexed by density code minus one, matching GetFlashSize, where code c gives 1 << (15 + c)
// bytes: code 1 is 65536 bytes, "512Kb".
constexpr const char* DensityTexts[] = {"512Kb", "1Mb", "2Mb", "4Mb", "8Mb", "16Mb", "32Mb", "64Mb", "128Mb"};
// Highest density code; AutoDensityFor returns it for any size above 8 MiB, and codes above it
// have no text or flash size.
constexpr std::int32_t MaxDensity = 9;

bool FolderExists(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_directory(platform::ResolvePath(path), error);
}

bool Contains(const std::string& text, std::string_view word)
{
    return text.find(word) != std::string::npos;
}

// The child of that exact name (never a path: names may hold "/"), added when missing.
TTreeStream& ChildNamed(TTreeStream& parent, const std::string& name)
{
    if (TTreeStream* child = parent.FindChild(name))
        return *child;
    return parent.AddChild(name);
}

// Key of one pin word in the "PRJ" node, two digits wide: pin 3 gives "pin.config.p03".
std::string PinKey(int pin)
{
    char key[32];
    std::snprintf(key, sizeof key, "pin.config.p%02d", pin);
    return key;
}

// The integer and switch values of the node in their written order.
struct TPrjInt {
    const char* Key;
    // Member pointer, so SaveToTree, ReadPrjValues and ResetProject walk one table against any
    // project.
    std::int32_t TProjectTW::* Field;
    std::int32_t Default;
};
struct TPrjFlag {
    const char* Key;
    bool TProjectTW::* Field;
};

// The defaults equal the values ResetProject sets, so a file lacking these keys loads like a fresh
// project.
constexpr TPrjInt PinOptions[] = {
    {"auto_increment", &TProjectTW::AutoIncrement, 255},
    {"pull_high", &TProjectTW::PullHigh, 255},
    {"out_signal", &TProjectTW::OutSignal, 0},
};
// Stored as 1 or 0; a missing key reads back false, as ResetProject leaves them.
constexpr TPrjFlag Flags[] = {
    {"nonsleep", &TProjectTW::NonSleep},
    {"dac_out", &TProjectTW::DacOut},
    {"ext_reset", &TProjectTW::ExtReset},
    {"msb_first", &TProjectTW::MsbFirst},
    {"filter.trim_mute", &TProjectTW::FilterTrimMute},
    {"filter.normalize", &TProjectTW::FilterNormalize},
    {"filter.quality_enhanced", &TProjectTW::FilterQualityEnhanced},
};

} // namespace

// The project whose chip names the descriptions and the application list; the last one made.
TProjectTW* TProjectTW::chipSource_ = nullptr;

// bSupMP3_ is tested only here, once per project. triggerTable_ is declared last, so every other
// member is already built when it receives *this.
TProjectTW::TProjectTW()
    : pinSentenceIndex_{0, 255, 1, 2, 3, 4, 5, 6}
    , bSupMP3_(FolderExists("sys\\mp3"))
    , triggerTable_(*this)
{
    // The lambda holds a raw this; it is valid for as long as the table lives, since the project
    // owns the table.
    triggerTable_.SetDynamicFlagReader([this](std::string_view name) { return EvalDynamicFlag(name); });
    // Each new project becomes the chip source, replacing any earlier one.
    InstallChipSource(this);
}

TProjectTW::~TProjectTW()
{
    ClearMetaFolder();
    // Only the current chip source unhooks itself, so destroying an older project leaves a newer
    // one's link in place.
    if (chipSource_ == this)
        InstallChipSource(nullptr);
}

void TProjectTW::InstallChipSource(TProjectTW* project)
{
    chipSource_ = project;
    // Stays an empty function when project is null, and that empty source goes to both receivers.
    TXf_App::BodyNameSource source;
    if (project != nullptr)
        source = [project] { return project->GetBodyName(); };
    ChipAppXf.SetBodyNameSource(source);
    AppIdList().SetBodyNameSource(source);
}

void TProjectTW::ResetProject()
{
    // The old meta folder is emptied before SetFileName({}) points metaFolder_ at the unsaved work
    // folder, which ClearMetaFolder skips.
    ClearMetaFolder();
    optionTree_.ClearChildren();
    PinConfig.fill(0);
    solution_.clear();
    SetFileName({});
    bodyAlias_.clear();
    // Runs while chipId_ still holds the old chip, so the loaded description is cleared too.
    ForgetProgram();
    chipId_ = 0;
    MsgCallback = {};
    // SetDensity may set modified_; the last step of the reset clears it again.
    SetDensity(0);
    AutoIncrement = 255;
    PullHigh = 255;
    OutSignal = 0;
    for (const TPrjFlag& flag : Flags)
        this->*flag.Field = false;
    triggerTable_.Reset();
    if (sounds_ != nullptr)
        sounds_->Clear();
    modified_ = false;
}

// A description read while there is no chip yet waits for the chip to come.
void TProjectTW::ForgetProgram()
{
    AppImage.clear();
    if (chipId_ != 0)
        ChipAppXf.Clear();
}

TTreeStream& TProjectTW::GetBodyNode()
{
    return ChildNamed(optionTree_, GetBodyName());
}

TTreeStream& TProjectTW::GetAppXmlNode()
{
    return ChildNamed(GetBodyNode(), solution_);
}

TChipID TProjectTW::ChipIdOf(std::string_view modelName) const
{
    if (chips_ == nullptr)
        return 0;
    for (const auto& [id, chip] : *chips_) {
        // Letter case is ignored; the first match in ascending id order wins, and 0 means none.
        if (platform::SameTextIgnoreCase(chip.ModelName, modelName))
            return id;
    }
    return 0;
}

void TProjectTW::SetBody(const std::string& modelName)
{
    // The reset compares exact text and runs before the lookup, so outside loading an unknown name
    // still empties the project before the throw.
    if (GetBodyName() != modelName && !Loading)
        ResetProject();
    const TChipID id = ChipIdOf(modelName);
    if (id == 0)
        throw tw::Error(Msg::kBodyNotFound + modelName);
    // Same chip: the loaded program and its image are kept.
    if (id == chipId_)
        return;
    const TChipFamily family = ChipFamilyOf(id, Msg::kSetBodyNotReady);
    // The program description and module belong to the old chip, also while a file loads.
    ForgetProgram();
    chipId_ = id;
    if (sounds_ != nullptr)
        sounds_->SetDefaultEncoder(family == TChipFamily::N2 ? 0 : 3);
    // Reloaded only once chipId_ holds the new chip, so GetBodyName already answers with the new
    // model.
    AppIdList().Load();
}

std::string TProjectTW::GetBodyName() const
{
    if (chipId_ == 0 || chips_ == nullptr)
        return {};
    const auto found = chips_->find(chipId_);
    return found == chips_->end() ? std::string() : found->second.ModelName;
}

std::string TProjectTW::GetBodyShortName() const
{
    if (chipId_ == 0 || chips_ == nullptr)
        return {};
    const auto found = chips_->find(chipId_);
    return found == chips_->end() ? std::string() : found->second.ShortCode;
}

const std::string& TProjectTW::GetBodyAlias()
{
    // Cached until ResetProject clears it; an empty result is looked up again on the next call.
    if (bodyAlias_.empty()) {
        const std::string name = GetBodyName();
        bodyAlias_ = SysMsgBook.Get(name, name);
    }
    return bodyAlias_;
}

void TProjectTW::SetModified(bool modified)
{
    if (!modified)
        throw tw::Error(Msg::kModifiedFalse);
    modified_ = true;
}

void TProjectTW::SetFileName(const std::string& path)
{
    // Unsaved: the folder is the program's own work folder, which ClearMetaFolder never empties
    // because it is not named "meta".
    if (path.empty()) {
        metaFolder_.Set(platform::ResolvePath(kUnsavedWorkFolder).string() + "/");
    } else {
        // The old project's meta folder is emptied while metaFolder_ still points at it.
        if (!fileName_.empty())
            ClearMetaFolder();
        const auto separator = path.find_last_of("/\\");
        // Both separators count: "C:/work/a.prj" gives "C:/work/meta/"; a bare "a.prj" gives the
        // relative "meta/".
        metaFolder_.Set((separator == std::string::npos ? std::string() : path.substr(0, separator + 1)) + kMetaName + "/");
        // The new folder is emptied too, even when it is the same as the old one.
        ClearMetaFolder();
    }
    fileName_ = path;
}

// Only a folder named "meta" is emptied, so the program's own work folder is never touched
// here, wherever the program is installed. Unlinking a file does not fail while it is open, so
// the encoding thread is asked which files it still works on.
void TProjectTW::ClearMetaFolder() const
{
    std::filesystem::path folder = platform::ResolvePath(metaFolder_.Get());
    // A trailing separator leaves an empty filename: "C:/work/meta/" becomes "C:/work/meta", whose
    // filename is "meta".
    if (!folder.has_filename())
        folder = folder.parent_path();
    if (folder.filename() != kMetaName)
        return;
    std::error_code error;
    // With the error_code overload a missing folder yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        // Subfolders are kept; only files directly inside are removed, and each failure is
        // ignored.
        if (entry.is_directory(ignored) || (workFileInUse_ && workFileInUse_(entry.path().string())))
            continue;
        std::filesystem::remove(entry.path(), ignored);
    }
}

void TProjectTW::SetDensity(std::int32_t code)
{
    if (code == density_)
        return;
    density_ = code;
    modified_ = true;
}

std::int32_t TProjectTW::SetDensityMbit(std::int32_t megabits)
{
    if (megabits <= 0)
        return 0;
    // bit_width(n) is floor(log2 n) + 1: 4 Mbit gives 4 ("4Mb") and 3 Mbit gives 3 ("2Mb"),
    // rounding down; 256 or more gives a code above MaxDensity, for which GetFlashSize gives 0 and
    // GetDensityText "?".
    density_ = 1 + std::bit_width(static_cast<std::uint32_t>(megabits));
    return density_;
}

std::int64_t TProjectTW::GetCodeSize() const
{
    return codeSize_ ? codeSize_() : 0;
}

std::int32_t TProjectTW::AutoDensityFor(std::int64_t codeSize)
{
    const std::int64_t bits = codeSize * 8;
    for (std::int32_t code = 1; code < MaxDensity; ++code) {
        // Compared in bits: code c holds 1 << (18 + c) bits, so 100000 bytes (800000 bits) exceed
        // code 1's 524288 and fit code 2's 1048576.
        if (bits <= (std::int64_t{1} << (18 + code)))
            return code;
    }
    return MaxDensity;
}

std::int32_t TProjectTW::GetAutoDensity() const
{
    return AutoDensityFor(GetCodeSize());
}

std::int64_t TProjectTW::GetFlashSize() const
{
    // Code 0 means automatic and is replaced by the code that the current image size needs.
    const std::int32_t code = density_ == 0 ? GetAutoDensity() : density_;
    return code >= 1 && code <= MaxDensity ? std::int64_t{1} << (15 + code) : 0;
}

float TProjectTW::GetUsagePercent() const
{
    const std::int64_t flash = GetFlashSize();
    return flash == 0 ? 0.0f : static_cast<float>(static_cast<double>(GetCodeSize()) * 100.0 / static_cast<double>(flash));
}

std::string TProjectTW::GetDensityText() const
{
    const std::int32_t code = density_ == 0 ? GetAutoDensity() : density_;
    return code >= 1 && code <= MaxDensity ? DensityTexts[code - 1] : "?";
}

std::int32_t TProjectTW::GetTgMode(int pin) const
{
    if (pin < 0 || pin >= PinCount)
        throw tw::Error(Msg::kGetTgMode);
    // Only the low 3 bits are the mode; a word read from a file may carry more bits, which are
    // ignored here.
    return PinConfig[static_cast<size_t>(pin)] & 7;
}

// A negative mode is refused like one above 5: its low bits would read back as mode 7.
void TProjectTW::SetTgMode(int pin, std::int32_t mode)
{
    if (pin < 0 || pin >= PinCount || mode < 0 || mode > MaxTgMode)
        throw tw::Error(Msg::kSetTgMode);
    // The mode replaces the whole word, dropping any higher bits a file gave it.
    PinConfig[static_cast<size_t>(pin)] = mode;
    modified_ = true;
}

std::uint8_t TProjectTW::GetOptSet(int index) const
{
    switch (index) {
    // Bit 0 is set when DacOut is off, bit 1 when NonSleep is off, bit 2 when MsbFirst is on:
    // DacOut on, NonSleep off and MsbFirst on give 2 + 4 = 6. ExtReset takes no part.
    case 0: return static_cast<std::uint8_t>((DacOut ? 0 : 1) + (NonSleep ? 0 : 2) + (MsbFirst ? 4 : 0));
    case 1: return static_cast<std::uint8_t>(PullHigh);
    case 2: return static_cast<std::uint8_t>(AutoIncrement);
    // Only the low 4 bits of OutSignal; PullHigh and AutoIncrement above are cut to their low
    // byte.
    case 3: return static_cast<std::uint8_t>(OutSignal & 15);
    default: throw tw::Error(Msg::kGetOptSet);
    }
}

std::string TProjectTW::NormalizeSolution(const std::string& solution)
{
    // "onekey" is tested first; then the first listed word found wins, so a name holding both
    // "pulse" and "serial1" gives "pulse", and a name holding none is returned unchanged.
    if (Contains(solution, "onekey"))
        return "pulse";
    for (const char* word : {"pulse", "serial1", "serial3", "buttons"}) {
        if (Contains(solution, word))
            return word;
    }
    return solution;
}

bool TProjectTW::GetFilterSwitch(std::string_view name) const
{
    if (name == "Normalize")
        return FilterNormalize;
    if (name == "TrimMute")
        return FilterTrimMute;
    return false;
}

bool TProjectTW::GetProjectFlag(std::string_view name, std::int32_t& value) const
{
    if (!platform::SameTextIgnoreCase(name, "bSupMP3"))
        return false;
    value = bSupMP3_ ? 1 : 0;
    return true;
}

bool TProjectTW::SaveToTree(TTreeStream& bodyNode)
{
    // An existing "PRJ" node is reused and its values are set key by key in table order.
    TTreeStream& prj = bodyNode.FindOrCreate(kPrjNode);
    prj.SetString("solution", solution_);
    prj.SetString("ic", GetBodyName());
    prj.SetString("tool.stamp", BuildStamp);
    prj.SetInt("density", density_);
    for (const TPrjInt& value : PinOptions)
        prj.SetInt(value.Key, this->*value.Field);
    for (const TPrjFlag& flag : Flags)
        prj.SetInt(flag.Key, this->*flag.Field ? 1 : 0);
    for (int pin = 0; pin < PinCount; ++pin)
        prj.SetInt(PinKey(pin), PinConfig[static_cast<size_t>(pin)]);
    // The whole option tree, every chip model and program, is copied below "AppXml".
    prj.FindOrCreate(kAppXmlNode).AssignChildren(optionTree_);
    modified_ = false;
    return true;
}

bool TProjectTW::LoadFromTree(const TTreeStream& bodyNode)
{
    const TTreeStream* prj = bodyNode.FindChild(kPrjNode);
    if (prj == nullptr) {
        lastError_ = Msg::kNoPrjNode;
        return false;
    }
    // Setting another chip resets the project, path included; the path stays the file's,
    // also when a value cannot be read, so the sounds are found beside it.
    const std::string keptFileName = fileName_;
    try {
        // Throws tw::Error for an unknown model; the catch restores the path and passes the error
        // on.
        SetBody(prj->GetString("ic"));
        // Reduced before use, since GetAppXmlNode looks up the program's option node by this name.
        solution_ = NormalizeSolution(prj->GetString("solution"));
        ReadPrjValues(*prj);
    } catch (...) {
        SetFileName(keptFileName);
        throw;
    }
    // Restoring the path also points metaFolder_ at the "meta" folder beside the file and empties
    // it.
    SetFileName(keptFileName);
    // Without an "AppXml" node the option tree is emptied, so no values of an earlier project
    // remain.
    if (const TTreeStream* appXml = prj->FindChild(kAppXmlNode))
        optionTree_.AssignChildren(*appXml);
    else
        optionTree_.ClearChildren();
    // A program that cannot be found or loaded keeps the option values as read.
    InitAppOptions();
    // True once "PRJ" was read, whatever InitAppOptions returned.
    return true;
}

void TProjectTW::ReadPrjValues(const TTreeStream& prj)
{
    // Missing keys fall back to density 0 (automatic), the table defaults, switches off and pin
    // words 0.
    SetDensity(prj.GetInt("density", 0));
    for (const TPrjInt& value : PinOptions)
        this->*value.Field = prj.GetInt(value.Key, value.Default);
    for (const TPrjFlag& flag : Flags)
        this->*flag.Field = prj.GetInt(flag.Key, 0) != 0;
    for (int pin = 0; pin < PinCount; ++pin)
        PinConfig[static_cast<size_t>(pin)] = prj.GetInt(PinKey(pin), 0);
}

std::string TProjectTW::GetAppId() const
{
    if (solution_.empty())
        return {};
    return AppIdList().FindByName(solution_).Id;
}
