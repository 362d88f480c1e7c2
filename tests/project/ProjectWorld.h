#pragma once

#include "audio/IEncodeQueue.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "project/Projectfile.h"
#include "project/Projecttw.h"
#include "project/SectionProjectLink.h"
#include "project/SoundTableView.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "tests/project/SentenceFixture.h"

#include <string>
#include <vector>

namespace twtest {

// Jobs are taken by no thread: entries stay pending.
class IdleQueue : public IEncodeQueue {
public:
    void Enqueue(TEncJobKind, TTwSection*) override {}
};

// A reset project with the real sound file table and project file, as the program wires them.
struct ProjectWorld {
    ProjectWorld()
    {
        project.SetChipMap(&chips);
        project.SetSoundTable(&view);
        project.ResetProject();
    }

    // A sentence of the project's last trigger.
    void AddSentence(const std::string& text) { project.TriggerTable().GetLastTrigger()->AddGroup()->SetText(text); }

    std::vector<std::string> SentenceTexts() const
    {
        std::vector<std::string> texts;
        const TTwTrigger& trigger = *project.TriggerTable().GetLastTrigger();
        for (int i = 0; i < trigger.Count(); ++i)
            texts.push_back(trigger.GetGroup(i)->GetStepsText());
        return texts;
    }

    std::vector<std::string> SoundNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < sections.SectionCount(); ++i)
            names.push_back(sections.GetSection(i)->FileName.Get());
        return names;
    }

    TProjectTW::ChipMap chips = TestChipMap();
    TProjectTW project;
    TSectionProjectLink link{project};
    IdleQueue queue;
    TSectionTableMutex lock;
    TTwSectionTable sections{link, queue, lock, link};
    TSoundTableView view{sections};
    TProjectFile file{project, sections};
};

} // namespace twtest
