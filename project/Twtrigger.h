#pragma once

#include "core/Msgcallback.h"
#include "core/Vellcomponent.h"

#include <cstdint>

class TProjectTW;
class TTreeStream;
class TTwGroup;

// A trigger: the project's sentences in their numbered order.
class TTwTrigger : public TVellComponent {
public:
    // Made without owner: adding it to a table gives it one.
    TTwTrigger();
    TVellComponent* NewItem() override;

    TTwGroup* GetGroup(int index) const;
    TTwGroup* GetLastGroup() const;
    TTwGroup* AddGroup();

    // The pointer table of 4 bytes per sentence and the sentences' codes.
    std::int32_t GetRomSize() const;
    int CheckSyntax(const TMsgCallback& callback);
    // Gives the sentences their addresses from start on, one after the other; the end address.
    std::int32_t AssignAddresses(std::int32_t start);

    // The node "TG<index + 1>" below the table's node, index being the trigger's place in its table
    // (given, since finding it is a search of the table).
    bool LoadFromTree(const TTreeStream& tableNode, int index);
    bool SaveToTree(TTreeStream& tableNode, int index) const;

    // The project of the table that holds the trigger; none for a free trigger.
    TProjectTW* Project() const;
};
