#include "project/TwModel.h"

#include "core/Global.h"
#include "expr/ProjectFlagSource.h"

TTwModel::TTwModel(IGuiDispatcher& dispatcher) : EncThread(dispatcher)
{
    Project.SetChipMap(&AppGlobal().ChipMap);
    Project.SetSoundTable(&SoundView);
    Project.SetSectionTable(&Sections);
    Project.SetWorkFileInUse([this](const std::string& path) { return EncThread.IsWorkFileInUse(path); });
    EncThread.SetSectionTable(&Sections);
    Coder.Attach(Project, Sections, EncThread.TableLock(), ChipAppXf);
    SetProjectFlagSource(&Project);
}

TTwModel::~TTwModel()
{
    EncThread.Stop();
    if (GetProjectFlagSource() == &Project)
        SetProjectFlagSource(nullptr);
    // The project outlives the thread and empties its work folder as it goes: no file is in use any more.
    Project.SetWorkFileInUse({});
}
