#pragma once

#include "appmodel/Xf_app.h"
#include "audio/EncThread.h"
#include "audio/TwSectionTable.h"
#include "project/Coder.h"
#include "project/Confirmtable.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"
#include "project/SectionProjectLink.h"
#include "project/SoundTableView.h"

class IGuiDispatcher;

// The program's model: the project, its sound file table with the encoding thread, the project
// file, the image builder and the confirmation reports, built in this order and wired to one
// another as the program uses them; the project answers the engines' project flags. The encoding
// thread runs from construction on and is stopped before anything it works on goes.
class TTwModel {
public:
    explicit TTwModel(IGuiDispatcher& dispatcher);
    ~TTwModel();
    TTwModel(const TTwModel&) = delete;
    TTwModel& operator=(const TTwModel&) = delete;

    TProjectTW Project;
    TSectionProjectLink Link{Project};
    TEncThread EncThread;
    TTwSectionTable Sections{Link, EncThread, EncThread.TableLock(), Link};
    TSoundTableView SoundView{Sections};
    TProjectFile ProjectFile{Project, Sections};
    TCoder Coder;
    TConfirmTable ConfirmTable{Project, Sections, ChipAppXf, Coder};
};
