#pragma once

#include "appmodel/Xf_catetab.h"
#include "appmodel/Xf_configlist.h"
#include "appmodel/Xf_dynamicflaglist.h"
#include "appmodel/Xf_eventgridtable.h"
#include "appmodel/Xf_eventlist.h"
#include "appmodel/Xf_gridtab.h"
#include "appmodel/Xf_guisynclist.h"
#include "appmodel/Xf_rulelist.h"
#include "core/Logfile.h"
#include "core/Xmlfile.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ITwHeaderStore;
class ITwSectionTable;
class TTreeStream;

// One parsed application description: the options of a chip program, or the system options.
// It holds definitions only; the values live in a value tree the caller passes, on which it
// writes defaults, makes checks, packs the image header and writes the text report.
class TXf_App {
public:
    // The model name of the current project's chip.
    using BodyNameSource = std::function<std::string()>;

    // The chip program's description installs its grid table for the post-select events and the
    // bind-list values of expressions for its whole life: the grids that loaded are found even
    // when another grid of the file was dropped.
    explicit TXf_App(bool chipProgram = false);
    ~TXf_App();
    TXf_App(const TXf_App&) = delete;
    TXf_App& operator=(const TXf_App&) = delete;

    // The project installs itself as the source of the chip model's name.
    void SetBodyNameSource(BodyNameSource source) { bodyName_ = std::move(source); }

    bool IsLoaded() const { return document_ != nullptr; }
    // Empties everything but the last error and the path.
    void Clear();
    // "Sys\xml\app." + the model's alias + "." + program id + ".exm" with the model name as root id.
    bool LoadFromChip(std::string_view programId);
    bool LoadFromFile(std::string_view rootId, std::string_view path);
    // True when the file loaded and no member logged a problem. Parse errors of the file and
    // exceptions of the members pass through.
    bool Load(std::string_view path);
    void ReadRomSelector();

    // Always true: the default writers log into the categories and grids.
    bool InitOptionValues(TTreeStream& node);
    void CheckOptionValues(TTreeStream& node);
    // Two passes into the header: the grids' fills, then every value. True when nothing was logged.
    bool SaveToROM(TTreeStream& node, ITwHeaderStore& header, const ITwSectionTable* sections);
    void ConfirmTable_ToText(TTreeStream& node, TLogFile& log);

    const std::string& RootId() const { return rootId_; }
    const TLogFile& Log() const { return log_; }
    const std::string& LastError() const { return lastError_; }
    const std::string& Path() const { return path_; }
    const std::string& RomSelectorKey() const { return romSelectorKey_; }
    const std::string& RomSelectorPrefix() const { return romSelectorPrefix_; }
    TXf_CateTab& Categories() { return categories_; }
    TXf_GridTab& Grids() { return grids_; }
    const TXf_RuleList& Rules() const { return rules_; }
    const TXf_GuiSyncList& GuiSync() const { return guiSync_; }
    const TXf_EventList& Events() const { return events_; }
    const TXf_ConfigList& Config() const { return config_; }
    const TXf_DynamicFlagList& DynamicFlags() const { return dynamicFlags_; }
    const TTreeStream& OwnValueTree() const { return *ownTree_; }

private:
    void Fail(std::string message);
    void LoadMembers();
    std::string FirstRomSelectorText(std::string_view subtag) const;

    std::unique_ptr<TXmlFile> document_;
    std::string rootId_;
    TLogFile log_;
    std::string lastError_;
    std::string path_;
    std::string romSelectorKey_;
    std::string romSelectorPrefix_;
    TXf_CateTab categories_;
    TXf_GridTab grids_;
    TXf_RuleList rules_;
    TXf_GuiSyncList guiSync_;
    TXf_EventList events_;
    TXf_ConfigList config_;
    TXf_DynamicFlagList dynamicFlags_;
    std::unique_ptr<TTreeStream> ownTree_;
    BodyNameSource bodyName_;
    std::unique_ptr<TXf_EventGridTable> eventGrids_;
};

// The system options' description, then the chosen chip program's; destroyed in reverse order.
extern TXf_App SysOptionXf;
extern TXf_App ChipAppXf;
