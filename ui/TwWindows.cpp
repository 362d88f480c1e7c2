/*
 * Creates every window once and wires it to the model. Members are built in declaration order,
 * which the initialiser list follows, so the objects that later forms take by reference
 * (BuildPhases, WaveOut, PlaySounds) exist before those forms do. The constructor then runs
 * FormCreate for the forms that need it and hands the confirmation table's header lines to the
 * model.
 */
#include "ui/TwWindows.h"

#include "ui/AboutForm.h"
#include "ui/BuildForm.h"
#include "ui/CmdTableForm.h"
#include "ui/ConfirmTableForm.h"
#include "ui/ModifyMp3SectionForm.h"
#include "ui/ModifySbcSectionForm.h"
#include "ui/ReplaceAudioFileForm.h"
#include "ui/ResampleForm_MP3.h"
#include "ui/ResampleForm_N2.h"
#include "ui/ResampleForm_N6.h"
#include "ui/PlayForm.h"
#include "ui/SectionSoundSource.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SelectProgramForm_N6.h"
#include "ui/SizeTableForm.h"
#include "ui/SysOptionForm.h"

#include "appmodel/Xf_app.h"
#include "audio/AlsaWaveOut.h"

#include "project/TwModel.h"

#include <QDialog>

TTwWindows::TTwWindows(TTwModel& model)
    : ShowModal([](QDialog& dialog) { return dialog.exec(); }),
      CmdTableForm(std::make_unique<TCmdTableForm>()),
      AboutForm(std::make_unique<TAboutForm>()),
      SelectProgramForm_N2(std::make_unique<TSelectProgramForm_N2>(model.Project)),
      SelectChipForm(std::make_unique<TSelectChipForm>()),
      BuildPhases(model),
      BuildForm(std::make_unique<TBuildForm>(BuildPhases)),
      SizeTableForm(std::make_unique<TSizeTableForm>()),
      SysOptionForm(std::make_unique<TSysOptionForm>(SysOptionXf)),
      SelectProgramForm_N6(std::make_unique<TSelectProgramForm_N6>(model.Project, ChipAppXf, &model.Sections)),
      ReplaceAudioFileForm(std::make_unique<TReplaceAudioFileForm>()),
      ConfirmTableForm(std::make_unique<TConfirmTableForm>()),
      ResampleForm_N2(std::make_unique<TResampleForm_N2>()),
      ResampleForm_N6(std::make_unique<TResampleForm_N6>()),
      ResampleForm_MP3(std::make_unique<TResampleForm_MP3>()),
      ModifyMp3SectionForm(std::make_unique<TModifyMp3SectionForm>()),
      ModifySbcSectionForm(std::make_unique<TModifySbcSectionForm>()),
      WaveOut(std::make_unique<TAlsaWaveOut>()),
      PlaySounds(std::make_unique<TSectionSoundSource>(model.Sections)),
      PlayForm(std::make_unique<TPlayForm>(*WaveOut, *PlaySounds))
{
    AboutForm->FormCreate();
    SelectChipForm->FormCreate();
    // Loads the option description here, once, so a load failure is reported at start-up rather
    // than at each show.
    SysOptionForm->FormCreate();
    model.ConfirmTable.HeaderLines = ConfirmTableForm->HeaderLines;
}

TTwWindows::~TTwWindows() = default;
