// The main window's commands on the sound file list.

#include "ui/MainForm.h"

#include "ui/FileDropFilter.h"
#include "ui/Guard.h"
#include "ui/Hourglass.h"
#include "ui/ListSelection.h"
#include "ui/ModifyMp3SectionForm.h"
#include "ui/ModifySbcSectionForm.h"
#include "ui/ReplaceAudioFileForm.h"
#include "ui/ResampleForm_MP3.h"
#include "ui/ResampleForm_N2.h"
#include "ui/ResampleForm_N6.h"
#include "ui/SectionListModel.h"
#include "ui/SoundOpenDialog.h"
#include "ui/TwDialog.h"
#include "ui/TwWindows.h"
#include "ui/UiServices.h"

#include "audio/SoundFileRate.h"
#include "audio/TwSectionTable.h"
#include "core/Chipfamily.h"
#include "core/Global.h"
#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "core/VellBatchEdit.h"
#include "platform/Error.h"
#include "platform/TextCase.h"
#include "project/TwModel.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

namespace texts {
// The path goes in front of this text, so its leading blank lines set the message apart from the
// path.
constexpr const char* kInvalidFormat = "\n\nInvalid file format ! \n\n *.wav or *.mp3 is expected.";
constexpr const char* kAddNotReady = "System Error ! { TMainForm::AddSectionList, 1021}\n\nnot ready !";
constexpr const char* kReplaceNotReady = "System Error ! { TMainForm::ReplaceSection, 953}\n\nnot ready !";
constexpr const char* kEncodeParametersNotReady = "popEncodeParametersClick() not ready !";
// Each of these three texts is followed by the refused file names, one per line.
constexpr const char* kCannotRemove = "cannot remove the encoding audio file : ";
constexpr const char* kCannotReplace = "cannot replace the encoding audio file : ";
constexpr const char* kCannotCollect = "cannot collect the encoding audio file : ";
constexpr const char* kSaveBeforeCollect = "Please save the project before collect files !";
constexpr const char* kNoWaveFile = "no wave file in the project !";
constexpr const char* kAskCollect = "collect all wave files into the subfolder of project ?";
constexpr const char* kCollected = "All wave files are put into :\n\n";
// Joined to the project file's folder with the path operator, so collected files land in a
// subfolder next to the project file.
constexpr const char* kCollectFolder = "Data_Source/";
constexpr const char* kMp3ToWave =
    "Tonewright converts mp3 to wav automatically !\n\n If sound quality is unacceptable, please try to use audio "
    "editors, such as Sound Forge, Cool Edit,and Gold Waves, to convert files manually !";
constexpr const char* kWaveToWave =
    "Tonewright converts sound source to wav(16-bit,mono) automatically !\n\n If sound quality is unacceptable, "
    "please use audio editors, such as Sound Forge, Cool Edit,and Gold Waves, to convert files manually !";
constexpr const char* kWaveToAd4 = "Tonewright encodes sound files to ADPCM4 automatically !";
} // namespace texts

// The questions of the decoder choice and of removal.
constexpr TBookText kAskRemove{"ask_for_del_audio_file", "Do you want to remove the selected files ?"};
// Each question goes through AskedYes: the key and the text built into it are both passed to
// BookText.
constexpr TBookText kAskAd4{"ask_for_use_ad4", "Do you want to use AD4 decoder when play the selected files ?"};
constexpr TBookText kAskPcm16{"ask_for_use_pcm16", "Do you want to use PCM16 decoder when play the selected files ?"};
constexpr TBookText kAskSbc{"ask_for_use_sbc", "Do you want to use SBC decoder when play the selected files ?"};
// Asked with TDecoderScope::Primary, so the question speaks of more than the selection.
constexpr TBookText kAskPrimarySbc{"ask_for_major_sbc", "Change decoder to SBC for all selected and mp3 files ?"};
constexpr TBookText kAskPrimaryMp3{"ask_for_major_mp3", "Change decoder to MP3 for all selected and SBC files ?"};

// The highest play rate of N2 sounds added through the open dialog.
constexpr std::int32_t kN2RateLimit = 23438;
// The compression rate of new N2 entries.
constexpr std::int32_t kN2CompressionRate = 4;

// The chip's family; none for an id that no family takes.
std::optional<TChipFamily> FamilyOf(TChipID chip)
{
    // ChipFamilyOf throws tw::Error for an id that no family takes; catching it here lets callers
    // compare the result with a family, and an empty result equals none of them.
    try {
        return ChipFamilyOf(chip, "");
    } catch (const tw::Error&) {
        return std::nullopt;
    }
}

// Only TAnswer::Yes counts; any other answer gives false.
bool AskedYes(const TBookText& question)
{
    return UiServices().Ask(BookText(question.key, question.defaultText)) == TAnswer::Yes;
}

std::string LowerExtension(const std::string& path)
{
    // The extension keeps its dot and is empty for a path without one; "Song.MP3" gives ".mp3".
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsMp3File(const std::string& path)
{
    return LowerExtension(path) == ".mp3";
}

bool IsSoundFile(const std::string& path)
{
    // Only .wav and .mp3 pass, in any letter case: "a.Wav" is taken and "a.wave" is not.
    return IsMp3File(path) || LowerExtension(path) == ".wav";
}

std::string InvalidFormatText(const std::string& path)
{
    return path + texts::kInvalidFormat;
}

// The rate the entry plays at; for an entry not loaded yet, the rate of its source file.
std::int32_t ExpectedPlayRate(const TTwSection& section)
{
    const std::int32_t rate = section.PlayRate;
    // A zero PlayRate marks the entry as not loaded yet.
    return rate != 0 ? rate : SoundFileRate(section.SourcePath.Get());
}

// Deletes the entry unless the encoding thread works on it; false then.
bool RemoveSection(TTwModel& model, TTwSection& section)
{
    // The index is looked up inside the callback, at the moment of the change, and not before the
    // check.
    return model.EncThread.ChangeUnlessCurrent(
        section, [&] { model.Sections.DeleteSection(model.Sections.IndexOfSection(&section)); });
}

std::optional<std::int32_t> AskMp3Rate(TTwWindows& windows, std::int32_t current)
{
    TResampleForm_MP3& dialog = *windows.ResampleForm_MP3;
    dialog.SetRate(current);
    // Any result but Accepted leaves the rate unchanged, and the caller then changes nothing.
    if (windows.ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetRate();
}

std::optional<std::int32_t> AskN6Rate(TTwWindows& windows, std::int32_t current)
{
    TResampleForm_N6& dialog = *windows.ResampleForm_N6;
    dialog.edSampleRate->setText(QString::number(current));
    if (windows.ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The edit is seeded with the current rate, so accepting without typing hands that rate back.
    return ParseNumber(dialog.edSampleRate->text().trimmed().toStdString());
}

// The N2 list's rate in kHz as the chip's play rate: read in single precision, then scaled in double.
std::int32_t N2PlayRate(const QString& kiloHertz)
{
    const float rate = kiloHertz.trimmed().toFloat();
    // For example, "23.438" becomes the float just below 23.438, and 23437.9997… truncates to
    // 23437.
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(rate) * 1000));
}

} // namespace

// Menu items and popup items share their handlers, so each command has one code path however it is
// reached.
void TMainForm::BuildFileCommands()
{
    Wire(btnAddSound, &QPushButton::clicked, &TMainForm::btnAddSoundClick);
    const std::pair<QAction*, void (TMainForm::*)()> items[] = {
        {miAddAudioFile, &TMainForm::btnAddSoundClick},
        {popAddAudioFile, &TMainForm::btnAddSoundClick},
        {miRemoveAudioFile, &TMainForm::miRemoveAudioFileClick},
        {popRemoveAudioFile, &TMainForm::miRemoveAudioFileClick},
        {miReplaceAudioFile, &TMainForm::popReplaceAudioFileClick},
        {popReplaceAudioFile, &TMainForm::popReplaceAudioFileClick},
        {popReload, &TMainForm::popReloadClick},
        {popResample, &TMainForm::popResampleClick},
        {popEncodeParameters, &TMainForm::popEncodeParametersClick},
        {miSelectAD4, &TMainForm::popSelDecoder_AD4Click},
        {popSelectPCM, &TMainForm::popSelDecoder_PCMClick},
        {miSelectSBC, &TMainForm::popSelDecoder_SBCClick},
        {miSelectMP3, &TMainForm::popSelDecoder_MP3Click},
        {miCollectAllWaveFiles, &TMainForm::miCollectAllWaveFilesClick},
        {miTrimMute, &TMainForm::miTrimMuteClick},
        {miNormalize, &TMainForm::miNormalizationClick},
        {miQualityEnhanced, &TMainForm::miQualityEnhancedClick},
        {miMP3Wave16bitmono, &TMainForm::miMP3Wave16bitmonoClick},
        {miWaveWave16bitmono, &TMainForm::miWaveWave16bitmonoClick},
        {miWaveToAD4, &TMainForm::miWaveToAD4Click},
    };
    for (const auto& [item, handler] : items)
        Wire(item, &QAction::triggered, handler);
    // WidgetWithChildrenShortcut limits Delete to the time when the focus is inside the file list.
    Wire(new QShortcut(QKeySequence::Delete, FileVT, nullptr, nullptr, Qt::WidgetWithChildrenShortcut),
         &QShortcut::activated, &TMainForm::miRemoveAudioFileClick);

    // The popup opens on the rows and on the header.
    for (QWidget* area : {static_cast<QWidget*>(FileVT), static_cast<QWidget*>(FileVT->header())}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        // The tree's context menu position arrives in its viewport's coordinates, and the header's
        // in its own, so each maps from its own widget.
        QWidget* origin = area == FileVT ? FileVT->viewport() : area;
        connect(area, &QWidget::customContextMenuRequested, this, [this, origin](const QPoint& position) {
            // The items are enabled for the current selection before the menu shows.
            Guarded([this] { popFileVTPopup(); });
            popFileVT->popup(origin->mapToGlobal(position));
        });
    }
    // Dropped paths go to FileVTWindowProc, which filters them by extension.
    new TFileDropFilter(*FileVT->viewport(), [this](const QStringList& dropped) { FileVTWindowProc(dropped); });
}

int TMainForm::GetSelectedSections()
{
    // Every command below reads SelectedSections, so each one calls this first to match the view's
    // current selection.
    SelectedSections = SelectedItems<TTwSection>(*FileVT, [this](int row) { return FileList->SectionAt(row); });
    return static_cast<int>(SelectedSections.size());
}

void TMainForm::ReselectSections()
{
    // The Select flag adds these rows to any selection that is already there; the entries are
    // found again by pointer after the list is rebuilt.
    SelectItems(*FileVT, SelectedSections, [this](int row) { return FileList->SectionAt(row); }, QItemSelectionModel::Select);
}

void TMainForm::RefreshAndReselect()
{
    RefreshFileList();
    ReselectSections();
}

bool TMainForm::AllSelectedHaveCodec(EncType type)
{
    // std::all_of is true on an empty range, so the count check is what makes an empty selection
    // false.
    return GetSelectedSections() > 0 && std::all_of(SelectedSections.begin(), SelectedSections.end(),
                                                    [type](const TTwSection* section) { return section->Model == type; });
}

void TMainForm::btnAddSoundClick()
{
    const QStringList chosen = OpenSoundFiles();
    if (chosen.isEmpty())
        return;
    std::vector<std::string> files;
    for (const QString& file : chosen)
        files.push_back(file.toStdString());
    // The sort ignores letter case and is stable, so names that differ only in case keep the
    // dialog's order.
    std::stable_sort(files.begin(), files.end(),
                     [](const std::string& a, const std::string& b) { return platform::CompareIgnoreCase(a, b) < 0; });
    AddSectionList(files);
    // This runs after the add, because it finds the new entries by their paths.
    LimitSampleRate(files);
}

void TMainForm::FileVTWindowProc(const QStringList& dropped)
{
    std::vector<std::string> files;
    for (const QString& file : dropped) {
        // Files of other types are dropped here without a message, so CheckSoundFileType never
        // reports a dropped file. Dropped files are also neither sorted nor rate-limited.
        if (IsSoundFile(file.toStdString()))
            files.push_back(file.toStdString());
    }
    AddSectionList(files);
}

bool TMainForm::AddSectionList(const std::vector<std::string>& files)
{
    // Unlike FamilyOf, this lets a tw::Error from ChipFamilyOf leave the method.
    return AddSoundFiles(files, ChipFamilyOf(project_.ChipId(), texts::kAddNotReady) == TChipFamily::N6);
}

bool TMainForm::CheckSoundFileType(const std::string& path)
{
    if (IsSoundFile(path))
        return true;
    // The text is stored in AppGlobal().SoundFileError as well as shown, the same slot that
    // AddSoundFiles shows after a refused add.
    AppGlobal().SoundFileError = InvalidFormatText(path);
    // The hourglass is usually active here, so the normal cursor is restored while the error
    // shows.
    THourglass::WithNormalCursor([this] { ShowError(AppGlobal().SoundFileError); });
    return false;
}

// N2 reports a refused add at once, N6 after the list; both stop there. An N6 table that takes
// an MP3 file first follows the program's primary decoder.
bool TMainForm::AddSoundFiles(const std::vector<std::string>& files, bool n6)
{
    bool added = true;
    bool refused = false;
    {
        const THourglass hourglass;
        const TVellBatchEdit batch(sections_);
        for (const std::string& path : files) {
            // A file of the wrong type is reported and skipped, but the loop goes on; a refusal by
            // AddSection stops it. Both make the result false.
            if (!CheckSoundFileType(path)) {
                added = false;
                continue;
            }
            // The default encoder is set only when this MP3 file would be the table's first entry.
            // A WAV file added first fills the table, and a later MP3 file then changes nothing.
            if (n6 && IsMp3File(path) && sections_.SectionCount() == 0)
                sections_.SetDefaultEncoder(sections_.GetAppPrimaryDecoder() == enc::MP3 ? enc::MP3 : enc::SBC);
            // N6 takes the user's default SBC rate; N2 always gets 4.
            const std::int32_t cr = n6 ? AppGlobal().GuiOptions.DefaultSbcCompressionRate : kN2CompressionRate;
            if (!sections_.AddSection(path, 0, 0, sections_.DefaultEncoder, cr)) {
                added = false;
                refused = true;
                break;
            }
        }
        // The N2 error shows inside the scope, while the batch edit and the hourglass are still
        // alive.
        if (refused && !n6)
            THourglass::WithNormalCursor([this] { ShowError(AppGlobal().SoundFileError); });
    }
    RefreshFileList();
    // The N6 error shows only after the batch ends and the list is refreshed.
    if (refused && n6)
        ShowError(AppGlobal().SoundFileError);
    return added;
}

void TMainForm::LimitSampleRate(const std::vector<std::string>& files)
{
    // A chip without a family also returns here.
    if (FamilyOf(project_.ChipId()) != TChipFamily::N2)
        return;
    for (const std::string& path : files) {
        TTwSection* section = sections_.GetSection(sections_.IndexOfPath(path));
        // For example, an unloaded 44100 Hz file reads 44100 through ExpectedPlayRate; that is
        // above 23438, so its play rate is set to 23438. A path that finds no entry gives null and
        // is passed over.
        if (section != nullptr && ExpectedPlayRate(*section) > kN2RateLimit)
            section->SetPlayRate(kN2RateLimit);
    }
}

void TMainForm::popReplaceAudioFileClick()
{
    // Exactly one entry must be selected; zero or several do nothing.
    if (GetSelectedSections() != 1)
        return;
    TTwSection& section = *SelectedSections.front();
    TReplaceAudioFileForm& dialog = *windows_->ReplaceAudioFileForm;
    dialog.SetSection(&sections_, sections_.IndexOfSection(&section));
    if (windows_->ShowModal(dialog) != QDialog::Accepted)
        return;
    // UpdateAllGroups decides whether the trigger table's voice names follow the new file name.
    ReplaceSection(section, dialog.NewPath().trimmed().toStdString(), dialog.UpdateAllGroups());
}

bool TMainForm::ReplaceSection(TTwSection& section, const std::string& path, bool rename)
{
    // Called only for its error on a chip with no family; the family it returns is not used.
    ChipFamilyOf(project_.ChipId(), texts::kReplaceNotReady);
    if (!IsSoundFile(path)) {
        ShowError(InvalidFormatText(path));
        return false;
    }
    // The name is copied before the change, because ReplaceVoice needs both the old and the new
    // name.
    const std::string oldName = section.FileName.Get();
    bool replaced = false;
    {
        const THourglass hourglass;
        // The job in work reads the entry's waves and coded data: its source stays.
        replaced = model_.EncThread.ChangeUnlessCurrent(section, [&] {
            // The play rate comes from the new file.
            section.PlayRate = 0;
            section.PendingRate = 0;
            section.SetSourceFile(path);
        });
        // The sentence list is refreshed only when at least one voice entry was renamed.
        if (replaced && rename && project_.TriggerTable().ReplaceVoice(oldName, section.FileName.Get()) > 0)
            RefreshSentenceList();
    }
    // The error shows after the hourglass scope has closed, so the normal cursor is back.
    if (!replaced) {
        ShowError(texts::kCannotReplace + ("\n" + oldName));
        return false;
    }
    // Usage is recounted before the refresh, so the list shows the new file's usage.
    sections_.Update_SectionUsage();
    RefreshFileList();
    return true;
}

void TMainForm::miRemoveAudioFileClick()
{
    // The question is asked only when something is selected.
    if (GetSelectedSections() == 0 || !AskedYes(kAskRemove))
        return;
    std::string refused;
    {
        const TVellBatchEdit batch(sections_);
        for (auto section = SelectedSections.rbegin(); section != SelectedSections.rend(); ++section) {
            // The name is copied first, because a successful removal deletes the entry.
            const std::string name = (*section)->FileName.Get();
            if (!RemoveSection(model_, **section))
                refused += "\n" + name;
        }
    }
    // The stored pointers may now point at deleted entries, so they are dropped.
    SelectedSections.clear();
    if (!refused.empty())
        ShowError(texts::kCannotRemove + refused);
    RefreshFileList();
}

void TMainForm::popReloadClick()
{
    if (GetSelectedSections() > 0)
        QueueReloads(SelectedSections);
}

void TMainForm::QueueReloads(const std::vector<TTwSection*>& sections)
{
    {
        const TVellBatchEdit batch(sections_);
        // All reloads are queued inside a single batch edit; the selection is restored after the
        // refresh.
        for (TTwSection* section : sections)
            model_.EncThread.Enqueue(TEncJobKind::Reload, section);
    }
    RefreshAndReselect();
}

void TMainForm::popResampleClick()
{
    const std::optional<TChipFamily> family = FamilyOf(project_.ChipId());
    // No family, or any other family, does nothing.
    if (family == TChipFamily::N2)
        Resample_N2();
    else if (family == TChipFamily::N6)
        Resample_N6();
}

void TMainForm::Resample_N2()
{
    TResampleForm_N2& dialog = *windows_->ResampleForm_N2;
    dialog.InitTexts();
    if (windows_->ShowModal(dialog) != QDialog::Accepted)
        return;
    // The dialog's text is in kHz; see N2PlayRate.
    const std::int32_t rate = N2PlayRate(dialog.SampleRateText());
    // The selection is read only after the dialog closes, and every selected entry gets the same
    // rate. With nothing selected, only the modified flag and the refresh happen.
    GetSelectedSections();
    for (TTwSection* section : SelectedSections)
        section->SetPlayRate(rate);
    SetModifiedAndRefresh();
}

void TMainForm::Resample_N6()
{
    // The texts are set even when nothing is selected and the method returns.
    windows_->ResampleForm_N6->InitTexts();
    if (GetSelectedSections() == 0)
        return;
    // The first selected entry's rate seeds the dialog, even when several are selected.
    const std::int32_t current = SelectedSections.front()->PlayRate;
    const std::optional<std::int32_t> rate =
        sections_.DefaultEncoder == enc::MP3 ? AskMp3Rate(*windows_, current) : AskN6Rate(*windows_, current);
    if (!rate)
        return;
    for (TTwSection* section : SelectedSections)
        section->SetPlayRate(*rate);
    SetModifiedAndRefresh();
}

void TMainForm::popEncodeParametersClick()
{
    if (GetSelectedSections() == 0)
        return;
    // The first selected entry picks the editor; any codec but SBC or MP3 throws.
    const EncType type = SelectedSections.front()->Model;
    if (type == enc::SBC)
        EditSbcParameters();
    else if (type == enc::MP3)
        EditMp3Parameters();
    else
        throw tw::Error(texts::kEncodeParametersNotReady);
}

void TMainForm::EditMp3Parameters()
{
    TModifyMp3SectionForm& dialog = *windows_->ModifyMp3SectionForm;
    // Several selected entries show 0 instead of one entry's bit rate. A negative result from the
    // dialog means no change.
    dialog.SetBitRate(SelectedSections.size() == 1 ? SelectedSections.front()->BitRate.load() : 0);
    if (windows_->ShowModal(dialog) != QDialog::Accepted)
        return;
    const int rate = dialog.GetBitRate();
    if (rate < 0)
        return;
    {
        const TVellBatchEdit batch(sections_);
        for (TTwSection* section : SelectedSections) {
            // A mixed selection changes only its MP3 entries.
            if (section->Model == enc::MP3)
                section->SetBitRate(rate);
        }
    }
    SetModifiedAndRefresh();
    RefreshAndReselect();
}

void TMainForm::EditSbcParameters()
{
    TModifySbcSectionForm& dialog = *windows_->ModifySbcSectionForm;
    // The entry's compression rate is used as the dialog's index, and the chosen index goes back
    // through SetCompressionRate. -1 stands for a selection of several entries.
    dialog.ZipRateIndex = SelectedSections.size() == 1 ? SelectedSections.front()->GetCompressionRate() : -1;
    if (windows_->ShowModal(dialog) != QDialog::Accepted)
        return;
    const int index = dialog.GetZipRateIndex();
    if (index < 0)
        return;
    {
        const TVellBatchEdit batch(sections_);
        for (TTwSection* section : SelectedSections) {
            // Only SBC entries take the index.
            if (section->Model == enc::SBC)
                section->SetCompressionRate(index);
        }
    }
    SetModifiedAndRefresh();
    RefreshAndReselect();
}

void TMainForm::popSelDecoder_AD4Click()
{
    if (GetSelectedSections() == 0 || !AskedYes(kAskAd4))
        return;
    // The Selected scope limits the change to the chosen entries.
    sections_.SetDecoder(SelectedSections, enc::AD4, TDecoderScope::Selected);
    RefreshAndReselect();
}

void TMainForm::popSelDecoder_PCMClick()
{
    if (GetSelectedSections() == 0 || !AskedYes(kAskPcm16))
        return;
    sections_.SetDecoder(SelectedSections, enc::PCM16, TDecoderScope::Selected);
    RefreshAndReselect();
}

void TMainForm::popSelDecoder_SBCClick()
{
    // When the project supports MP3, SBC becomes the primary decoder instead of a choice for the
    // selected entries only.
    if (project_.SupportsMp3())
        SelectSbcAsPrimary();
    else
        SelectSbcDecoder();
}

void TMainForm::SelectSbcAsPrimary()
{
    // The question is asked even with nothing selected, since the Primary scope reaches the MP3
    // entries too.
    GetSelectedSections();
    if (!AskedYes(kAskPrimarySbc))
        return;
    sections_.SetDecoder(SelectedSections, enc::SBC, TDecoderScope::Primary);
    RefreshAndReselect();
}

void TMainForm::SelectSbcDecoder()
{
    if (GetSelectedSections() == 0 || !AskedYes(kAskSbc))
        return;
    sections_.SetDecoder(SelectedSections, enc::SBC, TDecoderScope::Selected);
    RefreshAndReselect();
}

void TMainForm::popSelDecoder_MP3Click()
{
    // As with SBC as primary, this asks even with no selection.
    GetSelectedSections();
    if (!AskedYes(kAskPrimaryMp3))
        return;
    sections_.SetDecoder(SelectedSections, enc::MP3, TDecoderScope::Primary);
    RefreshAndReselect();
    // The app program is loaded again after the decoder changes; a failure shows the project's
    // LastError.
    if (!project_.LoadAppProgram(nullptr, ""))
        ShowError(project_.LastError());
}

void TMainForm::popFileVTPopup()
{
    const int selected = GetSelectedSections();
    const bool any = selected > 0;
    for (QAction* item : {popRemoveAudioFile, popResample, popSelectPCM})
        item->setEnabled(any);
    // AD4 is the N2 family's own decoder, which its programs do not name.
    const bool ad4 = FamilyOf(project_.ChipId()) == TChipFamily::N2 || project_.IsDecoderAvailable("AD4");
    miSelectAD4->setEnabled(any && ad4);
    miSelectSBC->setEnabled(any && project_.IsDecoderAvailable("SBC"));
    miSelectMP3->setEnabled(any && project_.SupportsMp3() && project_.IsDecoderAvailable("MP3"));
    // Replacing needs exactly one entry, which is the same rule popReplaceAudioFileClick checks.
    popReplaceAudioFile->setEnabled(selected == 1);
    const bool sbcEditable = !AppGlobal().GuiOptions.SbcCompressionRateFixed && AllSelectedHaveCodec(enc::SBC);
    // The item is hidden, not disabled, unless every selected entry shares a codec. SBC counts
    // only while its compression rate is not fixed.
    popEncodeParameters->setVisible(sbcEditable || AllSelectedHaveCodec(enc::MP3));
}

void TMainForm::miCollectAllWaveFilesClick()
{
    // The subfolder is placed beside the project file, so an unsaved project has no place for it.
    if (project_.FileName().empty()) {
        ShowInfo(texts::kSaveBeforeCollect);
        return;
    }
    if (sections_.SectionCount() == 0) {
        ShowInfo(texts::kNoWaveFile);
        return;
    }
    if (UiServices().Ask(texts::kAskCollect) != TAnswer::Yes)
        return;
    // A project at /p/song.proj collects into /p/Data_Source/.
    const std::string folder =
        (std::filesystem::path(project_.FileName()).parent_path() / texts::kCollectFolder).string();
    // The entry in work keeps its source: the job reads its waves and coded data.
    const std::vector<std::string> refused =
        sections_.ExportFiles(folder, std::bind_front(&TEncThread::ChangeUnlessCurrent, &model_.EncThread));
    // The folder is reported even when some files were refused; the refusals follow as a separate
    // error.
    ShowInfo(texts::kCollected + folder);
    if (!refused.empty())
        ShowError(texts::kCannotCollect + ("\n" + JoinStrings(refused, "\n")));
    RefreshFileList();
}

void TMainForm::miTrimMuteClick()
{
    project_.FilterTrimMute = miTrimMute->isChecked();
    project_.SetModified(true);
    // Of the three filters, only trimming requeues every entry and signals the table change; the
    // other two only set the flag and mark the project modified.
    sections_.RequeueAll();
    OnSectionTableChanged();
}

void TMainForm::miNormalizationClick()
{
    project_.FilterNormalize = miNormalize->isChecked();
    project_.SetModified(true);
}

void TMainForm::miQualityEnhancedClick()
{
    project_.FilterQualityEnhanced = miQualityEnhanced->isChecked();
    project_.SetModified(true);
}

void TMainForm::miMP3Wave16bitmonoClick()
{
    // These three commands only show a warning; nothing is converted here.
    ShowWarning(texts::kMp3ToWave);
}

void TMainForm::miWaveWave16bitmonoClick()
{
    ShowWarning(texts::kWaveToWave);
}

void TMainForm::miWaveToAD4Click()
{
    ShowWarning(texts::kWaveToAd4);
}
