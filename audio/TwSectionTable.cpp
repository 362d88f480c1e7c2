/*
 * Keeps the project's ordered list of sound sections: it creates, adds, finds, sorts, exports and
 * lists them, and saves them to and loads them from a project tree. Lookups by path and file name
 * go through a cached TSectionLookup. A stamp records the list change count, the count of source
 * changes across all sections and the entry count; when the stamp no longer matches, the lookup is
 * rebuilt, and a clean single append extends it instead. Adding, sorting and emptying happen under
 * the table lock. LoadFromTree empties the table, picks the default encoder and then adds each
 * FILE child through AddSection.
 */
#include "audio/TwSectionTable.h"

#include "audio/SectionTableLockHold.h"
#include "audio/detail/SectionFiles.h"
#include "audio/detail/SectionTableChips.h"
#include "audio/detail/SectionTableTexts.h"

#include "core/Global.h"
#include "core/Utilities.h"
#include "core/VellBatchEdit.h"

#include "platform/Error.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <locale>
#include <map>

namespace {

// The folder of the project file, with its separator.
std::string ProjectFolder(const std::string& projectPath)
{
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the result is empty;
    // "a/b/p.prj" gives "a/b/".
    return projectPath.substr(0, projectPath.find_last_of("/\\") + 1);
}

// Compares in the user's locale order, case-sensitive.
int LocaleCompare(const std::string& a, const std::string& b)
{
    // Built once. std::locale("") throws runtime_error when the environment names a locale the
    // library cannot make, and the classic order is used then.
    static const std::locale userLocale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& collate = std::use_facet<std::collate<char>>(userLocale);
    // The result is negative, zero or positive, the same sign scale as CompareNumbers, so SortBy
    // can reverse any key by multiplying with its direction.
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

template <typename T>
int CompareNumbers(T a, T b)
{
    // Only operator< is used; 3 and 5 give -1, 5 and 3 give 1, equal values give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

double WholeSeconds(const TTwSection& section)
{
    // For example, 2.4 s and 2.9 s both floor to 2 and compare equal.
    return std::floor(section.GetDuration());
}

using TSectionCompare = std::function<int(const TTwSection&, const TTwSection&)>;

const std::map<std::string_view, TSectionCompare>& SortKeys()
{
    // Built on first use; the keys are string literals, so the string_view keys stay valid for the
    // program's life.
    static const std::map<std::string_view, TSectionCompare> keys{
        {"filename", [](const TTwSection& a, const TTwSection& b) { return LocaleCompare(a.FileName.Get(), b.FileName.Get()); }},
        {"type", [](const TTwSection& a, const TTwSection& b) { return LocaleCompare(a.Ext.Get(), b.Ext.Get()); }},
        {"sample rate", [](const TTwSection& a, const TTwSection& b) { return CompareNumbers(a.SampleRate.load(), b.SampleRate.load()); }},
        // Durations compare by whole seconds, so that the order is transitive.
        {"duration", [](const TTwSection& a, const TTwSection& b) { return CompareNumbers(WholeSeconds(a), WholeSeconds(b)); }},
        {"codec", [](const TTwSection& a, const TTwSection& b) { return LocaleCompare(a.GetModelStr(), b.GetModelStr()); }},
        {"play rate", [](const TTwSection& a, const TTwSection& b) { return CompareNumbers(a.PlayRate.load(), b.PlayRate.load()); }},
        {"path", [](const TTwSection& a, const TTwSection& b) { return LocaleCompare(a.SourcePath.Get(), b.SourcePath.Get()); }},
    };
    return keys;
}

} // namespace

TTwSectionTable::TTwSectionTable(ISoundContext& context, IEncodeQueue& queue, ISectionTableLock& lock,
                                 ISectionProject& project)
    : context_(context), queue_(queue), lock_(lock), project_(project)
{
    SetKind("TTwSectionTable");
}

TTwSectionTable::~TTwSectionTable() = default;

// Add makes the table its owner; owned from the start, every Add would search the list for it.
TVellComponent* TTwSectionTable::NewItem()
{
    // The section has no owner yet and shares the table's context, queue and lock.
    return new TTwSection(nullptr, context_, queue_, &lock_);
}

TTwSection* TTwSectionTable::GetSection(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return static_cast<TTwSection*>(Item(index));
}

TSectionLookup::TStamp TTwSectionTable::LookupStamp() const
{
    // listChanges_ grows with every DoChanged, SourceChanges counts source changes of all
    // sections, and the count catches size changes that did not pass through DoChanged.
    return {listChanges_, TTwSection::SourceChanges(), Count()};
}

const TSectionLookup& TTwSectionTable::Lookup() const
{
    const TSectionLookup::TStamp now = LookupStamp();
    // Any difference in the stamp rebuilds the lookup from each index's source path and file name.
    if (!lookup_.Fits(now)) {
        lookup_.Take(
            now, [this](int i) { return GetSection(i)->SourcePath.Get(); }, [this](int i) { return GetSection(i)->FileName.Get(); });
    }
    return lookup_;
}

int TTwSectionTable::IndexOfPath(std::string_view path) const
{
    return Lookup().FirstPath(path);
}

int TTwSectionTable::IndexOfFileName(std::string_view name) const
{
    return Lookup().FirstName(name);
}

// The encoding thread asks for the sections in the order of their jobs, mostly the table's order
// (a loaded project queues every sound): the entry after the last one found is tried first.
int TTwSectionTable::FindSection(const TTwSection* section) const
{
    // Relaxed order is enough because the value is only a hint: it is confirmed against Item(next)
    // before use. lastFound_ starts at -1, so the first call tries index 0; after finding index 4,
    // the next call tries 5.
    const int next = lastFound_.load(std::memory_order_relaxed) + 1;
    if (next < Count() && Item(next) == section) {
        lastFound_.store(next, std::memory_order_relaxed);
        return next;
    }
    // Falls back to a full search; on -1 the old hint is kept.
    const int index = IndexOf(section);
    if (index >= 0)
        lastFound_.store(index, std::memory_order_relaxed);
    return index;
}

TFoldedNameIndex TTwSectionTable::FileNameIndex() const
{
    // A snapshot of the names at this moment; a section added afterwards is not in it.
    return TFoldedNameIndex::Of(Count(), [this](int i) { return GetSection(i)->FileName.Get(); });
}

void TTwSectionTable::ListFileNames(std::vector<std::string>& lines, bool numbered) const
{
    lines.clear();
    for (int i = 0; i < Count(); ++i) {
        // Numbers start at 1, so the first entry is numbered from i + 1.
        const std::string number = numbered ? "[" + IntToStrPad(i + 1, 3) + "] " : std::string();
        lines.push_back(number + GetSection(i)->FileName.Get());
    }
}

double TTwSectionTable::GetTotalDuration() const
{
    double total = 0;
    for (int i = 0; i < Count(); ++i)
        total += GetSection(i)->GetDuration();
    return total;
}

bool TTwSectionTable::DeleteSection(int index)
{
    // No bounds check is made here; the result is always true.
    Delete(index);
    return true;
}

bool TTwSectionTable::AddSection(const std::string& path, std::int32_t playRate, std::int32_t bitRate, EncType model, std::int32_t cr)
{
    LastMessage.clear();
    // A path already listed counts as success and adds nothing.
    if (IndexOfPath(path) >= 0)
        return true;
    const std::string name = sectionfiles::FileNamePart(path);
    // The name is matched ignoring case, so "b/Beep.wav" is refused when "a/beep.wav" is listed;
    // the reason goes to the global error text, not LastMessage.
    if (IndexOfFileName(name) >= 0) {
        AppGlobal().SoundFileError = std::string(sectiontabletexts::kNameExists) + name;
        return false;
    }
    // Model and rates are set before AppendLocked reads the source file.
    auto* section = static_cast<TTwSection*>(NewItem());
    section->SetModel(model);
    section->PlayRate = playRate;
    section->BitRate = bitRate;
    section->CR = cr;
    return AppendLocked(section, path);
}

// The lookup follows the append when nothing but the append and its source changed meanwhile.
bool TTwSectionTable::AppendLocked(TTwSection* section, const std::string& path)
{
    // The stamp is taken before the append so that AppendLocked can tell whether only the append
    // changed it.
    const TSectionLookup::TStamp before = LookupStamp();
    const TSectionTableLockHold hold(lock_);
    try {
        // Add comes first so the list holds the section; SetSourceFile may throw, and then the
        // section is deleted and false is returned.
        Add(section);
        section->SetSourceFile(path);
    } catch (const std::exception& error) {
        AppGlobal().SoundFileError = error.what();
        delete section;
        return false;
    }
    const TSectionLookup::TStamp now = LookupStamp();
    // For example, before = {10, 7, 3} expects {11, 8, 4}. Any other stamp leaves the lookup
    // stale, and the next Lookup rebuilds it.
    if (lookup_.Fits(before) && now == TSectionLookup::TStamp{before.listChanges + 1, before.sourceChanges + 1, before.count + 1})
        lookup_.Append(section->SourcePath.Get(), section->FileName.Get(), now);
    return true;
}

void TTwSectionTable::ReplaceModel(EncType oldType, EncType newType)
{
    for (int i = 0; i < Count(); ++i) {
        // Every section still on oldType moves to newType through SetModel.
        if (GetSection(i)->Model == oldType)
            GetSection(i)->SetModel(newType);
    }
}

void TTwSectionTable::SetDecoder(const std::vector<TTwSection*>& sections, EncType type, TDecoderScope scope)
{
    // The batch edit object lives for the whole loop and the default change.
    const TVellBatchEdit batch(*this);
    for (TTwSection* section : sections) {
        // An entry coded as MP3 already is coded again at the encoder's default bit rate.
        if (type == enc::MP3)
            section->SetBitRate(0);
        section->SetModel(type);
        // Only Selected queues encoding jobs here; Primary relies on SetDefaultEncoder, which
        // changes the sections still on the old default.
        if (scope == TDecoderScope::Selected)
            queue_.Enqueue(TEncJobKind::Encode, section);
    }
    if (scope == TDecoderScope::Primary)
        SetDefaultEncoder(type);
}

bool TTwSectionTable::RequeueAll()
{
    // Every section is requeued; the result is always true.
    for (int i = 0; i < Count(); ++i)
        GetSection(i)->Requeue();
    return true;
}

std::vector<std::string> TTwSectionTable::ExportFiles(const std::string& folder, const TSectionChange& change)
{
    std::error_code ignored;
    // Errors from making the folder are ignored here.
    std::filesystem::create_directories(folder, ignored);
    // "out" becomes "out/", while "out/" and "out\\" stay as they are.
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    const std::string into = separated ? folder : folder + "/";
    std::vector<std::string> refused;
    for (int i = 0; i < Count(); ++i) {
        TTwSection& section = *GetSection(i);
        if (!section.ExportFile(into, change))
            refused.push_back(section.FileName.Get());
    }
    // One change notice follows all exports, whether or not any was refused.
    Changed(nullptr);
    return refused;
}

void TTwSectionTable::SortBy(std::string_view key, std::string_view order)
{
    // An unknown key returns before the lock is taken.
    const auto found = SortKeys().find(key);
    if (found == SortKeys().end())
        return;
    // The match is exact: "ascending" gives 1, while "Ascending" or "up" gives -1.
    const int direction = order == "ascending" ? 1 : -1;
    const TSectionCompare& compare = found->second;
    const TSectionTableLockHold hold(lock_);
    // The three-way result is multiplied by the direction, so -1 reverses every key.
    Sort([&](TVellComponent* a, TVellComponent* b) {
        return direction * compare(*static_cast<TTwSection*>(a), *static_cast<TTwSection*>(b));
    });
}

std::string TTwSectionTable::FamilyDefaultEncoder() const
{
    // Only the N2 and N6 families have a default; any other chip throws.
    const TChipID chip = context_.GetChipId();
    if (sectiontablechips::IsN2(chip))
        return "ad4";
    if (sectiontablechips::IsN6(chip))
        return "sbc";
    throw tw::Error("TTwSectionTable::LoadFromTree() not ready !");
}

bool TTwSectionTable::LoadFromTree(TTreeStream& node, const std::string& projectPath)
{
    {
        const TSectionTableLockHold hold(lock_);
        // The emptying has its own scope, so the lock is released before AddSection, which takes
        // it again in AppendLocked.
        SetCount(0);
    }
    std::string encoder = node.FindOrCreate("SectionTable").GetString("DefaultEncoder");
    // An empty or absent setting falls back to the chip family's default, which throws for other
    // chips.
    if (encoder.empty())
        encoder = FamilyDefaultEncoder();
    DefaultEncoder = StrToEncType(encoder);

    std::string missing;
    std::string refused;
    if (const TTreeStream* files = node.FindChild("FILE")) {
        for (int i = 0; i < files->ChildCount(); ++i) {
            const TTreeStream& entry = files->Child(i);
            // Projects saved on Windows name their sounds with "\".
            const std::string path = ReplaceChar(ExpandRelativePath(projectPath, entry.Name()), '\\', '/');
            const int before = Count();
            // Missing values default to PlayRate 0, BitRate 0, model AD4 and CR 4.
            if (!AddSection(path, entry.GetInt("PlayRate", 0), entry.GetInt("BitRate", 0), entry.GetInt("Model", enc::AD4),
                            entry.GetInt("CR", 4)))
                refused += AppGlobal().SoundFileError + "\n";
            // A new entry has just looked at its file; a path already listed or refused is looked at here.
            const bool found = Count() > before ? GetSection(Count() - 1)->SourceFound.load() : sectionfiles::Exists(path);
            if (!found)
                missing += path + "\n";
        }
    }
    LastMessage.clear();
    if (!missing.empty())
        LastMessage = sectiontabletexts::kFileNotFound + missing;
    LastMessage += refused;
    // True only when every file was found; refused entries alone do not make it false.
    return missing.empty();
}

bool TTwSectionTable::SaveToTree(TTreeStream& node, const std::string& projectPath) const
{
    node.FindOrCreate("SectionTable").SetString("DefaultEncoder", EncTypeToStr(DefaultEncoder));
    TTreeStream& files = node.FindOrCreate("FILE");
    // Old children are cleared so that deleted sections leave no entries behind.
    files.ClearChildren();
    for (int i = 0; i < Count(); ++i) {
        const TTwSection& section = *GetSection(i);
        // Each entry is named by its source path relative to the project's folder.
        TTreeStream& entry = files.AddChild(MakeRelativePath(ProjectFolder(projectPath), section.SourcePath.Get()));
        entry.SetInt("Model", section.Model);
        // A rate still pending is the user's: a reopened project resamples to it.
        entry.SetInt("PlayRate", section.TargetPlayRate());
        entry.SetInt("BitRate", section.BitRate);
        entry.SetInt("CR", section.CR);
    }
    return true;
}
