#include "ui/TwWindows.h"

#include "ui/AboutForm.h"
#include "ui/BuildForm.h"
#include "ui/CmdTableForm.h"
#include "ui/SelectChipForm.h"
#include "ui/SelectProgramForm_N2.h"
#include "ui/SizeTableForm.h"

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
      SizeTableForm(std::make_unique<TSizeTableForm>())
{
    AboutForm->FormCreate();
    SelectChipForm->FormCreate();
}

TTwWindows::~TTwWindows() = default;
