/*
 * Loads an application description from an XML file into member tables for categories, grids,
 * rules, GUI sync, config, dynamic flags and events. It also gathers each member's log into one
 * log, so a load succeeds only when no member logged a problem. Load clears everything, checks
 * that the file exists, parses it and requires the root-id node. Only then does it read the rom
 * selector and load the members in a fixed order. Categories and grids share the object's own
 * value tree. The value calls (defaults, checks, ROM packing, text report) hand a caller-supplied
 * tree to the categories and then to the grids.
 */
#include "appmodel/Xf_app.h"

#include "core/Global.h"
#include "core/ITwHeaderStore.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "platform/PathResolver.h"

#include <filesystem>
#include <vector>

namespace {

constexpr const char* kAppFolder = "Sys\\xml\\app.";
constexpr const char* kAppExtension = ".exm";
constexpr const char* kFileNotFoundKey = "err_file_not_found";
constexpr const char* kFileNotFoundDefault = "file not found";
constexpr const char* kRootNotFound = "[E109] root of Xf_App mismatched or not found : ";
constexpr const char* kInvalidProjectInfo = "System Error !  invalid project info.";

// The path is resolved by the platform first; a filesystem error is swallowed and reads as a
// missing file.
bool FileExists(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ResolvePath(path), error);
}

} // namespace

TXf_App SysOptionXf;
// Only this instance passes true, so only it owns and installs an event grid table.
TXf_App ChipAppXf(true);

TXf_App::TXf_App(bool chipProgram) : ownTree_(std::make_unique<TTreeStream>())
{
    if (!chipProgram)
        return;
    // grids_ is declared before eventGrids_, so the grids the table is built over already exist
    // here.
    eventGrids_ = std::make_unique<TXf_EventGridTable>(grids_);
    SetChipEventGrids(eventGrids_.get());
}

TXf_App::~TXf_App()
{
    // The global slot is cleared only while it still holds this table, so a table installed by
    // another instance stays in place.
    if (eventGrids_ && ChipEventGrids() == eventGrids_.get())
        SetChipEventGrids(nullptr);
}

void TXf_App::Clear()
{
    // Done ahead of grids_.Clear(), the grids the table was built over.
    if (eventGrids_)
        eventGrids_->Forget();
    romSelectorKey_.clear();
    romSelectorPrefix_.clear();
    // IsLoaded turns false; lastError_ and path_ survive a clear.
    document_.reset();
    log_.Clear();
    categories_.Clear();
    grids_.Clear();
    // Only the children go: categories and grids keep raw pointers to this tree, so the tree
    // object itself must stay.
    ownTree_->ClearChildren();
    rules_.Clear();
    guiSync_.Clear();
    config_.Clear();
    dynamicFlags_.Clear();
    events_.Clear();
}

void TXf_App::Fail(std::string message)
{
    // lastError_ keeps only the newest message, while the log keeps every one.
    lastError_ = std::move(message);
    log_.Add(lastError_);
}

bool TXf_App::LoadFromChip(std::string_view programId)
{
    // With no source installed, the root id is empty.
    rootId_ = bodyName_ ? bodyName_() : std::string();
    // The alias is the message book's entry for the model name, falling back to the name itself.
    // Example: model X1 with no entry and program 3 gives AppPath + "Sys\xml\app.X1.3.exm".
    const std::string alias = SysMsgBook.Get(rootId_, rootId_);
    path_ = AppPath + kAppFolder + alias + "." + std::string(programId) + kAppExtension;
    // path_ is set only here; LoadFromFile leaves it as it was.
    return Load(path_);
}

bool TXf_App::LoadFromFile(std::string_view rootId, std::string_view path)
{
    rootId_ = rootId;
    return Load(path);
}

bool TXf_App::Load(std::string_view path)
{
    Clear();
    if (!FileExists(path)) {
        Fail("[X] " + SysMsgBook.Get(kFileNotFoundKey, kFileNotFoundDefault) + " :" + std::string(path));
        return false;
    }
    // Held only once it parsed, so a file the parser refuses leaves the description empty.
    auto document = std::make_unique<TXmlFile>();
    if (!document->LoadFromFile(path)) {
        Fail(document->LastError);
        return false;
    }
    document_ = std::move(document);
    // The document is already held when the root is missing, so IsLoaded is true even though Load
    // returns false.
    if (!document_->FindNode(rootId_)) {
        Fail(kRootNotFound + rootId_);
        return false;
    }
    // The selector is read before the members, so it is set even when a member later logs a
    // failure.
    ReadRomSelector();
    LoadMembers();
    // A member that logs does not stop the later members from loading.
    return log_.Count() == 0;
}

void TXf_App::LoadMembers()
{
    // The shared value tree is attached before each table loads, so their option nodes are created
    // inside it.
    categories_.SetValueTree(ownTree_.get());
    categories_.Load(*document_, rootId_);
    log_.Append(categories_.Log());
    grids_.ValueTreeRoot = ownTree_.get();
    grids_.Load(*document_, rootId_);
    log_.Append(grids_.Log);
    rules_.Load(*document_, rootId_);
    log_.Append(rules_.Log());
    guiSync_.Load(*document_, rootId_);
    log_.Append(guiSync_.Log());
    config_.Load(*document_, rootId_);
    log_.Append(config_.Log());
    dynamicFlags_.Load(*document_, rootId_);
    log_.Append(dynamicFlags_.Log());
    events_.Load(*document_, rootId_);
    log_.Append(events_.Log());
}

std::string TXf_App::FirstRomSelectorText(std::string_view subtag) const
{
    std::vector<std::string> texts;
    document_->ListChildren(rootId_, "rom_selector", texts, subtag);
    // When several elements match, the first one wins; none gives an empty string.
    return texts.empty() ? std::string() : texts.front();
}

void TXf_App::ReadRomSelector()
{
    romSelectorKey_ = FirstRomSelectorText("key");
    // The prefix is read only when a key exists, so a prefix without a key stays empty.
    romSelectorPrefix_ = romSelectorKey_.empty() ? std::string() : FirstRomSelectorText("prefix");
}

bool TXf_App::InitOptionValues(TTreeStream& node)
{
    log_.Clear();
    categories_.InitDefaults(node);
    grids_.LoadDefault(node);
    return log_.Count() == 0;
}

void TXf_App::CheckOptionValues(TTreeStream& node)
{
    categories_.CheckValues(node);
    grids_.CheckValues(node);
}

bool TXf_App::SaveToROM(TTreeStream& node, ITwHeaderStore& header, const ITwSectionTable* sections)
{
    log_.Clear();
    // An own tree with no children fails before anything is packed, and the header is left
    // untouched.
    if (ownTree_->ChildCount() == 0) {
        Fail(kInvalidProjectInfo);
        return false;
    }
    const TCatePackTarget target{header, sections};
    // The store mask is reset at the start of each pass, so pass 1 (grid fills) and pass 0
    // (values) track their stores separately.
    for (const int pass : {1, 0}) {
        header.ResetStoreMask();
        categories_.SaveToROM(node, pass, target);
        log_.Append(categories_.Log());
        grids_.SaveToROM(header, node, pass);
        log_.Append(grids_.Log);
    }
    return log_.Count() == 0;
}

void TXf_App::ConfirmTable_ToText(TTreeStream& node, TLogFile& log)
{
    categories_.ConfirmTable_ToText(node, log);
    grids_.ConfirmTable_ToText(node, log);
}
