/*
 * Gives a trigger its sentences and rolls their work up from them. A trigger's ROM size, syntax
 * errors and address layout are sums or runs over its sentences in index order, and tree loading
 * and saving hand each sentence its index so that it finds its own child node. GetGroup is the
 * single checked way to reach a sentence; the loops rely on SetCount and NewItem having filled the
 * trigger with TTwGroup items.
 */
#include "project/Twtrigger.h"

#include "core/Treestream.h"
#include "project/Twgroup.h"
#include "project/Twtriggertable.h"

namespace {
// Each sentence costs one 4-byte pointer in the trigger's pointer table, on top of its code.
constexpr std::int32_t PointerSize = 4;
} // namespace

TTwTrigger::TTwTrigger()
{
    SetName("TG");
}

TVellComponent* TTwTrigger::NewItem()
{
    return new TTwGroup;
}

TProjectTW* TTwTrigger::Project() const
{
    // The project is reached only through an owning trigger table; with no owner, or an owner of
    // another type, the result is nullptr.
    const auto* table = dynamic_cast<const TTwTriggerTable*>(Owner());
    return table == nullptr ? nullptr : &table->Project();
}

TTwGroup* TTwTrigger::GetGroup(int index) const
{
    // An index outside 0..Count()-1 gives nullptr, so GetLastGroup on an empty trigger gives
    // nullptr as well.
    return index < 0 || index >= Count() ? nullptr : static_cast<TTwGroup*>(Item(index));
}

TTwGroup* TTwTrigger::GetLastGroup() const
{
    return GetGroup(Count() - 1);
}

TTwGroup* TTwTrigger::AddGroup()
{
    auto* group = new TTwGroup;
    Add(group);
    return group;
}

std::int32_t TTwTrigger::GetRomSize() const
{
    // Example: three sentences of 10, 6 and 8 bytes give 4 * 3 + 24 = 36 bytes.
    std::int32_t bytes = PointerSize * Count();
    for (int i = 0; i < Count(); ++i)
        bytes += GetGroup(i)->GetByteCnt();
    return bytes;
}

int TTwTrigger::CheckSyntax(const TMsgCallback& callback)
{
    int errors = 0;
    for (int i = 0; i < Count(); ++i)
        errors += GetGroup(i)->CheckSyntax(callback);
    return errors;
}

std::int32_t TTwTrigger::AssignAddresses(std::int32_t start)
{
    std::int32_t address = start;
    for (int i = 0; i < Count(); ++i) {
        TTwGroup* group = GetGroup(i);
        // The pointer table is not laid out here; each sentence starts where the one before it
        // ends. Example: start 0x100 with sizes 10 and 6 gives 0x100 and 0x10A, and 0x110 is
        // returned.
        group->Address = address;
        address += group->GetByteCnt();
    }
    return address;
}

bool TTwTrigger::SaveToTree(TTreeStream& tableNode, int index) const
{
    // Node names are one-based: index 0 is stored as "TG1".
    TTreeStream& node = tableNode.FindOrCreate("TG" + std::to_string(index + 1));
    for (int i = 0; i < Count(); ++i)
        GetGroup(i)->SaveToTree(node, i);
    return true;
}

bool TTwTrigger::LoadFromTree(const TTreeStream& tableNode, int index)
{
    const TTreeStream* node = tableNode.FindChild("TG" + std::to_string(index + 1));
    if (node == nullptr)
        return false;
    // One sentence per child of the node; each sentence then loads its own child by index.
    SetCount(node->ChildCount());
    for (int i = 0; i < Count(); ++i)
        GetGroup(i)->LoadFromTree(*node, i);
    return true;
}
