#pragma once

#include "ui/ModelBuildPhases.h"

#include <functional>
#include <memory>

class IWaveOutDevice;
class QDialog;
class TAboutForm;
class TBuildForm;
class TCmdTableForm;
class TConfirmTableForm;
class TModifyMp3SectionForm;
class TModifySbcSectionForm;
class TReplaceAudioFileForm;
class TResampleForm_MP3;
class TResampleForm_N2;
class TResampleForm_N6;
class TPlayForm;
class TSectionSoundSource;
class TSelectChipForm;
class TSelectProgramForm_N2;
class TSelectProgramForm_N6;
class TSizeTableForm;
class TSysOptionForm;
class TTwModel;

// The windows the main window's commands show, each created once, in the program's start-up
// order, after the main window has read its books, and wired to the model: the N6 program
// dialog's voice editor offers the project's sounds, the report writer takes the report head.
class TTwWindows {
public:
    explicit TTwWindows(TTwModel& model);
    ~TTwWindows();
    TTwWindows(const TTwWindows&) = delete;
    TTwWindows& operator=(const TTwWindows&) = delete;

    // Shows a window modally and gives its result; tests put their own driver in.
    std::function<int(QDialog&)> ShowModal;

    std::unique_ptr<TCmdTableForm> CmdTableForm;
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TSelectProgramForm_N2> SelectProgramForm_N2;
    std::unique_ptr<TSelectChipForm> SelectChipForm;
    TModelBuildPhases BuildPhases;
    std::unique_ptr<TBuildForm> BuildForm;
    std::unique_ptr<TSizeTableForm> SizeTableForm;
    std::unique_ptr<TSysOptionForm> SysOptionForm;
    std::unique_ptr<TSelectProgramForm_N6> SelectProgramForm_N6;
    // The sound parameter dialogs of the sound file list.
    std::unique_ptr<TReplaceAudioFileForm> ReplaceAudioFileForm;
    // Holds the head of the HTML confirmation report, handed to the report writer.
    std::unique_ptr<TConfirmTableForm> ConfirmTableForm;
    std::unique_ptr<TResampleForm_N2> ResampleForm_N2;
    std::unique_ptr<TResampleForm_N6> ResampleForm_N6;
    std::unique_ptr<TResampleForm_MP3> ResampleForm_MP3;
    std::unique_ptr<TModifyMp3SectionForm> ModifyMp3SectionForm;
    std::unique_ptr<TModifySbcSectionForm> ModifySbcSectionForm;
    // The play window plays the project's sounds through the sound device.
    std::unique_ptr<IWaveOutDevice> WaveOut;
    std::unique_ptr<TSectionSoundSource> PlaySounds;
    std::unique_ptr<TPlayForm> PlayForm;
};
