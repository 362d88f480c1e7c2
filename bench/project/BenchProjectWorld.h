/*
 * Wires a TProjectTW to a chip map and a sound table view, and a TTwSectionTable to an encode
 * queue that drops every job. This lets benchmarks load and use a project without background work.
 * Members are built in declaration order, each from the ones declared above it.
 */
#pragma once

// A project with its sound table, wired as the program wires them, with no encoding thread.
#include "audio/IEncodeQueue.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"
#include "project/SectionProjectLink.h"
#include "project/SoundTableView.h"

namespace twbench {

class IdleQueue : public IEncodeQueue {
public:
    // The empty body discards every job it is given.
    void Enqueue(TEncJobKind, TTwSection*) override {}
};

struct ProjectWorld {
    ProjectWorld()
    {
        for (const TChipDetails& chip : ChipTable) {
            // Chips with Id 0 are left out. The rest are keyed by Id, and a later entry with the
            // same Id replaces an earlier one.
            if (chip.Id != 0)
                chips[chip.Id] = chip;
        }
        project.SetChipMap(&chips);
        project.SetSoundTable(&view);
        project.ResetProject();
    }

    // Keep this declaration order: link, sections, view and file take references to the members
    // above them during construction.
    TProjectTW::ChipMap chips;
    TProjectTW project;
    TSectionProjectLink link{project};
    IdleQueue queue;
    TSectionTableMutex lock;
    TTwSectionTable sections{link, queue, lock, link};
    TSoundTableView view{sections};
    TProjectFile file{project, sections};
};

} // namespace twbench
