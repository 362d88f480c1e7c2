/*
 * Keeps an owned list of component pointers and passes change notices up the owner chain. Every
 * edit ends with Changed on the list, which runs DoChanged and onChange_ and then forwards through
 * onItemChange_. Add binds that callback in each item to its owner's ItemChanged. Suppression
 * stops only this forwarding, and ending it sends one notice of the list itself. TakeOut cuts an
 * item's links before FreeItem in both Clear and Remove, so a freed item's destructor finds no
 * owner to call back into.
 */
#include "core/Vellcomponent.h"

#include "platform/Error.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr const char* kInvalidItemIndex = "TVellComponent:: Invalid item index ";
constexpr const char* kListIndexError = "List index out of bounds ";
} // namespace

TVellComponent::TVellComponent(TVellComponent* owner) : owner_(owner) {}

TVellComponent::~TVellComponent()
{
    // Set first so that any Changed or ItemChanged reaching this object while it is torn down does
    // nothing.
    destroying_ = true;
    Clear();
    if (owner_ != nullptr)
        owner_->Detach(this);
}

void TVellComponent::FreeItem(TVellComponent* item)
{
    delete item;
}

void TVellComponent::TakeOut(TVellComponent* item)
{
    item->owner_ = nullptr;
    item->onItemChange_ = nullptr;
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end())
        items_.erase(it);
}

void TVellComponent::Clear()
{
    // The list is taken over whole, so emptying it is linear; items go in their order.
    std::vector<TVellComponent*> items;
    // With items_ already empty, each TakeOut finds nothing to erase and only cuts the item's
    // links.
    items.swap(items_);
    for (TVellComponent* item : items) {
        TakeOut(item);
        FreeItem(item);
    }
}

int TVellComponent::Add(TVellComponent* item)
{
    // An item whose previous owner no longer lists it is taken over without notifying that owner.
    // Adding an item already in this list moves it to the end, with two notices.
    if (item->owner_ != nullptr && item->owner_->IndexOf(item) >= 0)
        item->owner_->Detach(item);
    item->owner_ = this;
    item->onItemChange_ = [this](TVellComponent* sender) { ItemChanged(sender); };
    items_.push_back(item);
    Changed(this);
    return Count() - 1;
}

void TVellComponent::Remove(TVellComponent* item)
{
    TakeOut(item);
    FreeItem(item);
    Changed(this);
}

void TVellComponent::Detach(TVellComponent* item)
{
    TakeOut(item);
    Changed(this);
}

void TVellComponent::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    Remove(items_[static_cast<size_t>(index)]);
}

void TVellComponent::Move(int currentIndex, int newIndex)
{
    for (const int index : {currentIndex, newIndex}) {
        if (index < 0 || index >= Count())
            throw std::out_of_range(kListIndexError + ("(" + std::to_string(index) + ")"));
    }
    TVellComponent* item = items_[static_cast<size_t>(currentIndex)];
    items_.erase(items_.begin() + currentIndex);
    // newIndex counts positions after the removal: with three items, Move(0, 2) puts the first
    // item last.
    items_.insert(items_.begin() + newIndex, item);
    Changed(this);
}

void TVellComponent::Sort(const TVellCompare& compare)
{
    std::stable_sort(items_.begin(), items_.end(),
                     [&](TVellComponent* a, TVellComponent* b) { return compare(a, b) < 0; });
    Changed(this);
}

void TVellComponent::SetCount(int count)
{
    count = std::max(count, 0);
    if (count == Count())
        return;
    // Growth stops early when NewItem gives none, leaving fewer items than asked. Each Add and
    // Remove sends its own notice before the final one.
    while (Count() < count) {
        TVellComponent* item = NewItem();
        if (item == nullptr)
            break;
        Add(item);
    }
    while (Count() > count)
        Remove(items_.back());
    Changed(this);
}

TVellComponent* TVellComponent::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw tw::Error(kInvalidItemIndex + std::to_string(index));
    return items_[static_cast<size_t>(index)];
}

int TVellComponent::IndexOf(const TVellComponent* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TVellComponent::IndexInOwner() const
{
    return owner_ == nullptr ? 0 : owner_->IndexOf(this);
}

void TVellComponent::Changed(TVellComponent* sender)
{
    if (destroying_)
        return;
    DoChanged();
    if (onChange_)
        onChange_(sender);
    ItemChanged(sender);
}

void TVellComponent::ItemChanged(TVellComponent* sender)
{
    if (destroying_ || IsSuppressed() || !onItemChange_)
        return;
    onItemChange_(sender);
}

void TVellComponent::SetSuppress(bool suppress)
{
    // Because exchange returns the old state, only the call that turns suppression off sends the
    // notice. A second end, or an end without a start, sends none.
    const bool previous = suppress_.exchange(suppress ? 1 : 0) != 0;
    if (previous && !suppress && onItemChange_)
        onItemChange_(this);
}
