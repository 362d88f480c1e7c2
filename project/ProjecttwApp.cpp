// The application half of the project: the chosen program's module, options, notes, patches,
// dynamic flags and the synchronisation of its options with the sound file table.
#include "project/Projecttw.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xf_patchrunner.h"
#include "appmodel/Xmlfile_appid.h"
#include "audio/EncType.h"
#include "core/Chipfamily.h"
#include "core/Msgbook.h"
#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "expr/Dbgflags.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"
#include "project/ITwSoundTable.h"
#include "project/Romidmap.h"
#include "project/detail/ProjecttwTexts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace {

namespace Msg = projecttext;

// The one chip id whose module is placed at kW40AppBase; every other chip gets AppBase 0.
constexpr TChipID kW40Chip = 6201;
constexpr std::uint32_t kW40AppBase = 0x10000;
// RecPlayer must be a single digit, 0 to 9, since it becomes the last character of the ROM id key.
constexpr std::int32_t kMaxRecPlayer = 9;
constexpr const char* kRecPlayerPath = "function/RecPlayer";
constexpr const char* kFunctionCategory = "function";
constexpr const char* kRecPlayerOption = "RecPlayer";
constexpr const char* kPrimaryDecoderPath = "function/PrimaryDecoder";
// An N2 image begins with this many 0xFF bytes, kN2LeadMarkByte at kN2LeadMark, then the module;
// being a multiple of 4, the lead leaves the size check to the module alone.
constexpr size_t kN2LeadSize = 2048;
constexpr size_t kN2LeadMark = 2046;
constexpr std::uint8_t kN2LeadMarkByte = 0xBD;

// N2 programs by the word their name contains, in the order of the test.
constexpr std::array<const char*, 4> kN2ProgramWords = {"serial1", "pulse", "serial3", "buttons"};
// The words an N2 note key ends with, by the word the name begins with, in the order of the test.
constexpr std::array<const char*, 4> kN2NoteWords = {"serial1", "serial3", "pulse", "buttons"};

// The word's index is the module's file number: "serial1" 00, "pulse" 01, "serial3" 02, "buttons"
// 03. The first word the name contains wins, so "pulse_serial1" gives 0; -1 when none.
int N2ProgramIndex(const std::string& name)
{
    for (size_t i = 0; i < kN2ProgramWords.size(); ++i) {
        if (name.find(kN2ProgramWords[i]) != std::string::npos)
            return static_cast<int>(i);
    }
    return -1;
}

// Unlike N2ProgramIndex, the word must open the name and the order differs; a name opening with
// none gives an empty suffix.
std::string N2NoteSuffix(const std::string& name)
{
    for (const char* word : kN2NoteWords) {
        if (name.starts_with(word))
            return word;
    }
    return {};
}

// The module's path as this file system spells it.
std::string ModulePath(const std::string& file)
{
    return platform::ResolvePath(AppPath + projecttext::kAppFolder + file).string();
}

std::optional<std::vector<std::uint8_t>> ReadModule(const std::string& path)
{
    std::error_code error;
    // A missing path or a folder gives no image; an empty file gives an empty vector, which only
    // the N6 path refuses.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The last four bytes, each as a decimal number.
std::string ModuleVersion(const std::vector<std::uint8_t>& image)
{
    const size_t n = image.size();
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", image[n - 4], image[n - 3], image[n - 2], image[n - 1]);
    return text;
}

std::string ModelAlias(const std::string& model)
{
    return SysMsgBook.Get(model, model);
}

std::string DynamicFlagExpression(std::string_view name, bool& found)
{
    // Matched by the flag's own name, exactly, not by the map key; the first match wins.
    for (const auto& [key, flag] : ChipAppXf.DynamicFlags().GetItems()) {
        if (flag.name == name) {
            found = true;
            return flag.value;
        }
    }
    found = false;
    return {};
}

} // namespace

std::int32_t TProjectTW::DefaultEncoder() const
{
    return sounds_ != nullptr ? sounds_->GetDefaultEncoder() : enc::None;
}

bool TProjectTW::LoadAppProgram(TTreeStream* tree, const std::string& name)
{
    // No chip: false without setting lastError_.
    if (chipId_ == 0)
        return false;
    if (ChipFamilyOf(chipId_, Msg::kLoadNotReady) == TChipFamily::N2)
        return LoadAppProgram_N2(name);
    return LoadAppProgram_N6(tree, name);
}

bool TProjectTW::LoadAppProgram_N6(TTreeStream* tree, std::string name)
{
    // Cleared first, so a failure below leaves no image from an earlier program.
    AppImage.clear();
    if (name.empty())
        name = solution_;
    if (name.empty())
        return true;
    // Failures below leave this placeholder version; AcceptModule replaces it on success.
    AppVersion = Msg::kUnknownVersion;
    const std::string id = AppIdList().FindByName(name).Id;
    if (id.empty()) {
        lastError_ = Msg::kInvalidAppName + name;
        return false;
    }
    const std::string model = GetBodyName();
    // Loaded before the module is looked for, so the program's messages stay loaded when the
    // module is missing.
    AppMsgBook.Load(AppPath + Msg::kAppMsgBookHead + MsgText(model, model) + "." + id + ".msg");
    if (tree == nullptr)
        tree = &GetAppXmlNode();
    // Throws tw::Error when RecPlayer is missing or outside 0..9.
    std::string module = ResolveModuleName(*tree, model, id);
    if (module.empty()) {
        lastError_ = UnsupportedAppText(*tree, name, id);
        return false;
    }
    const std::string alias = ModelAlias(model);
    // A model whose message book entry differs has that alias written into the module name.
    if (alias != model)
        module = StrReplace(module, model, alias, false);
    const std::string file = module + ".ROM";
    AppFileName = ModulePath(file);
    auto image = ReadModule(AppFileName);
    if (!image) {
        lastError_ = Msg::kN6ModuleNotFound + file;
        return false;
    }
    // Image and base are stored before AcceptModule checks them, so a refused image stays in
    // AppImage while lastError_ names the file.
    AppBase = chipId_ == kW40Chip ? kW40AppBase : 0;
    AppImage = std::move(*image);
    return AcceptModule(true);
}

// The module id of the model, program, mode and RecPlayer digit through the ROM id map, then
// the ROM selector's part; empty when the map does not support it and there is no selector.
std::string TProjectTW::ResolveModuleName(TTreeStream& tree, const std::string& model, const std::string& id)
{
    // ".s" for the SBC default encoder, ".m" for any other, including enc::None without a sound
    // table.
    const std::string modeLetter = DefaultEncoder() == enc::SBC ? ".s" : ".m";
    const std::int32_t recPlayer = tree.GetInt(kRecPlayerPath, -1);
    if (recPlayer < 0 || recPlayer > kMaxRecPlayer)
        throw tw::Error(Msg::kInvalidRecPlayer);
    // Model M, program id 7, SBC and RecPlayer 2 give the key "M.7.s2".
    std::string module = RomIdMap().ResolveModule(model + "." + id + modeLetter + std::to_string(recPlayer));
    const std::string& selectorKey = ChipAppXf.RomSelectorKey();
    // The selector's prefix and option value (0 when unset) are appended even to an empty map
    // result.
    if (!selectorKey.empty())
        module += "." + ChipAppXf.RomSelectorPrefix() + std::to_string(tree.GetInt(selectorKey, 0));
    return module;
}

// Naming the RecPlayer value writes its display texts into the option values.
std::string TProjectTW::UnsupportedAppText(TTreeStream& tree, const std::string& name, const std::string& id)
{
    // Loaded on demand so the RecPlayer option's display text can be found.
    if (!ChipAppXf.IsLoaded())
        ChipAppXf.LoadFromChip(id);
    std::string recPlayer;
    // FindOrCreate adds a "function" node to the option values when it is missing.
    if (TXf_Cate* function = ChipAppXf.Categories().FindCate(kFunctionCategory))
        recPlayer = function->GetDisplayStrOfOption(kRecPlayerOption, tree.FindOrCreate(kFunctionCategory));
    return Msg::kE593 + SysMsgBook.Get(Msg::kNotSupportedAppKey, Msg::kNotSupportedApp) + name + Msg::kPlus + recPlayer +
           Msg::kPlus + EncTypeToStr(DefaultEncoder());
}

bool TProjectTW::LoadAppProgram_N2(std::string name)
{
    if (name.empty())
        name = solution_;
    // Cleared here, unlike N6, where a failure leaves a placeholder.
    AppVersion.clear();
    // A project saved before its program was chosen has no module, as on N6 chips.
    if (name.empty()) {
        AppImage.clear();
        return true;
    }
    const int index = N2ProgramIndex(name);
    if (index < 0) {
        lastError_ = Msg::kInvalidAppName + name;
        return false;
    }
    char number[16];
    // Two digits: "serial3" gives "<alias>.02.bin", spelled with the model's alias.
    std::snprintf(number, sizeof number, ".%02d.bin", index);
    AppFileName = ModulePath(ModelAlias(GetBodyName()) + number);
    auto module = ReadModule(AppFileName);
    if (!module) {
        lastError_ = Msg::kN2ModuleNotFound + name;
        return false;
    }
    // The module follows the lead, so the program starts at offset 2048 of AppImage.
    AppImage.assign(kN2LeadSize, 0xFF);
    AppImage[kN2LeadMark] = kN2LeadMarkByte;
    AppImage.insert(AppImage.end(), module->begin(), module->end());
    // The lead already makes the image non-empty; the module's size must be a multiple of 4 for
    // the whole to be.
    return AcceptModule(false);
}

bool TProjectTW::AcceptModule(bool refuseEmpty)
{
    if (refuseEmpty && AppImage.empty()) {
        lastError_ = Msg::kEmptyModule + AppFileName;
        return false;
    }
    if (AppImage.size() % 4 != 0) {
        lastError_ = Msg::kNot4N + AppFileName;
        return false;
    }
    AppVersion = ModuleVersion(AppImage);
    return true;
}

bool TProjectTW::EvalDynamicFlag(std::string_view name)
{
    bool found = false;
    const std::string expression = DynamicFlagExpression(name, found);
    // A flag the program does not define is quietly false.
    if (!found)
        return false;
    const std::string head = Msg::kDynamicFlagHead + std::string(name);
    // A text of blanks holds no token either: it is as undefined as an empty one.
    StrList tokens;
    // Zero tokens means no expression: reported in red as not ready, and false.
    if (TokenizeExpr(dv::sstr(expression), tokens) == 0) {
        ReportMessage(MsgCallback, head + Msg::kDynamicFlagNotReady, MsgColourError);
        return false;
    }
    TDynaExpr engine;
    // Symbols resolve against the chosen program's option values, whose node is created when
    // missing.
    engine.SetSymbolTree(&GetAppXmlNode());
    const bool value = engine.EvalTokens(tokens);
    // A failed evaluation is reported in red; the value EvalTokens gave is still returned.
    if (engine.State() == TDynaExpr::StateFailed)
        ReportMessage(MsgCallback, head + Msg::kDynamicFlagFailed + engine.ErrorText().Text(), MsgColourError);
    return value;
}

std::string TProjectTW::GetAppNote(const std::string& programName) const
{
    const std::string shortCode = GetBodyShortName();
    // No chip, or no program either passed or chosen: empty note.
    if (shortCode.empty())
        return {};
    const std::string& name = programName.empty() ? solution_ : programName;
    if (name.empty())
        return {};
    const bool n2 = ChipFamilyOf(chipId_, Msg::kAppNoteNotReady) == TChipFamily::N2;
    // N6 keys use the whole name, N2 keys only the opening word: "6c31" and "serial3_x" give
    // "6c31.apnote.serial3"; a missing key gives kAppNoteDefault.
    return MsgText(shortCode + ".apnote." + (n2 ? N2NoteSuffix(name) : name), Msg::kAppNoteDefault);
}

bool TProjectTW::InitAppOptions()
{
    const TAppIdItem& item = AppIdList().FindByName(solution_);
    // An item with an empty name is how the list reports an unknown program.
    if (item.Name.empty()) {
        lastError_ = Msg::kNoApIdObject;
        return false;
    }
    // A description that fails to load returns false without setting lastError_ here.
    if (!ChipAppXf.LoadFromChip(item.Id))
        return false;
    TTreeStream defaults;
    TTreeStream& values = GetAppXmlNode();
    // MergeMissing adds only absent values, so values read from the file win over the defaults.
    if (ChipAppXf.InitOptionValues(defaults))
        values.MergeMissing(defaults);
    // Checked even when no defaults were produced.
    ChipAppXf.CheckOptionValues(values);
    return true;
}

bool TProjectTW::IsDecoderAvailable(std::string_view decoder) const
{
    if (!ChipAppXf.IsLoaded())
        return false;
    const TCateOptionItem* option = ChipAppXf.Categories().FindOption(kPrimaryDecoderPath);
    // A substring test on the option's item text: "MP3" matches any entry containing it.
    return option != nullptr && option->items.find(decoder) != std::string::npos;
}

// Without patches the program's option node is not made, so a file re-saves as it was read.
bool TProjectTW::RunProjectLoadedPatches()
{
    if (ChipAppXf.Events().GetItems().empty())
        return true;
    RunLoadTimePatches(ChipAppXf.Events(), GetAppXmlNode());
    return true;
}

bool TProjectTW::GuiSync_TreeToDs()
{
    bool handled = true;
    for (const TGuiSyncItem& item : ChipAppXf.GuiSync().GetItems()) {
        if (item.action != Msg::kPrimaryDecoderChanged) {
            // Any other action makes the result false, but the remaining items are still applied.
            handled = false;
            continue;
        }
        const std::int32_t encoder = GetAppXmlNode().GetInt(item.option, -1);
        // Only SBC and MP3 are accepted; a missing option reads -1 and throws as well.
        if (encoder != enc::SBC && encoder != enc::MP3)
            throw tw::Error(Msg::kTreeToDsHead + item.action + ", " + item.option + " )");
        // With several matching items, the last one sets the encoder.
        if (sounds_ != nullptr)
            sounds_->SetDefaultEncoder(encoder);
    }
    return handled;
}

// The sound file table stores its new encoder before it calls here, so the post-select events
// that set the encoder again find it unchanged and end the round.
bool TProjectTW::GuiSync_DsChanged(std::string_view event)
{
    // Compared exactly here, while the item below is found ignoring letter case.
    if (event != Msg::kPrimaryDecoderChanged)
        return false;
    const auto& items = ChipAppXf.GuiSync().GetItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const TGuiSyncItem& i) { return platform::SameTextIgnoreCase(i.action, event); });
    // No item or no option: the event counts as handled, with nothing changed.
    if (item == items.end() || item->option.empty())
        return true;
    TTreeStream& values = GetAppXmlNode();
    const std::int32_t encoder = DefaultEncoder();
    values.SetInt(item->option, encoder);
    // The post-select events receive the encoder number as the selected value's text.
    if (const TCateOptionItem* option = ChipAppXf.Categories().FindOption(item->option))
        Do_PostSelectEventList(values, option, std::to_string(encoder));
    return true;
}

bool TProjectTW::GuiSync_DsToTree(TTreeStream& tree)
{
    for (const TGuiSyncItem& item : ChipAppXf.GuiSync().GetItems()) {
        // Every item must be the PrimaryDecoder action; any other throws.
        if (item.action != Msg::kPrimaryDecoderChanged)
            throw tw::Error(Msg::kDsToTreeHead + item.action + Msg::kDsToTreeTail);
        // An item without an option ends the loop, and later items are not written.
        if (item.option.empty())
            break;
        // Written into the given tree, not into the project's option values.
        tree.SetInt(item.option, DefaultEncoder());
    }
    return true;
}
