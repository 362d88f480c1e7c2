#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TVellComponent;

// Called with the object in which a change happened.
using TVellItemEvent = std::function<void(TVellComponent*)>;
// Less than, equal to or greater than 0, as the first item sorts before, with or after the second.
using TVellCompare = std::function<int(TVellComponent*, TVellComponent*)>;

// Base of the model lists: a named owner of an ordered list of items, themselves components.
// Change notices travel up the chain of owners; a batch edit holds them back and sends one
// notice when it ends.
//
// Items are freed through FreeItem. A derived class that overrides FreeItem must call Clear in
// its own destructor: the base destructor reaches only the base FreeItem, which deletes the item.
class TVellComponent {
public:
    explicit TVellComponent(TVellComponent* owner = nullptr);
    // Frees the items without notice, then leaves the owner's list (the owner is notified).
    virtual ~TVellComponent();
    TVellComponent(const TVellComponent&) = delete;
    TVellComponent& operator=(const TVellComponent&) = delete;

    // A new item for SetCount, or none for classes without items.
    virtual TVellComponent* NewItem() = 0;
    virtual void FreeItem(TVellComponent* item);
    // Called first by every notice of this object.
    virtual void DoChanged() {}

    void Clear();
    // Takes the item over (from its previous list, if any) and appends it; its index.
    int Add(TVellComponent* item);
    void Remove(TVellComponent* item);
    // Takes the item out without freeing it.
    void Detach(TVellComponent* item);
    // Ignores an index outside the list.
    void Delete(int index);
    // Raises std::out_of_range for an index outside the list.
    void Move(int currentIndex, int newIndex);
    // Keeps equal items in their order.
    void Sort(const TVellCompare& compare);
    void SetCount(int count);

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises tw::Error for an index outside the list.
    TVellComponent* Item(int index) const;
    int IndexOf(const TVellComponent* item) const;
    // 0 without an owner.
    int IndexInOwner() const;

    TVellComponent* Owner() const { return owner_; }
    const std::string& Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetOnChange(TVellItemEvent event) { onChange_ = std::move(event); }
    void SetOnItemChange(TVellItemEvent event) { onItemChange_ = std::move(event); }

    void Changed(TVellComponent* sender);
    void ItemChanged(TVellComponent* sender);
    // Starts (true) or ends (false) a batch edit; the end sends one notice of this object.
    void SetSuppress(bool suppress);
    // Safe to read from any thread.
    bool IsSuppressed() const { return suppress_.load(std::memory_order_relaxed) != 0; }

protected:
    void SetKind(std::string kind) { kind_ = std::move(kind); }

private:
    // Clears the item's owner link and its binding to this list, and takes it out of the list.
    void TakeOut(TVellComponent* item);

    std::vector<TVellComponent*> items_;
    bool destroying_ = false;
    std::atomic<std::uint8_t> suppress_{0};
    std::string kind_ = "TVellComponent";
    TVellComponent* owner_;
    std::string name_;
    TVellItemEvent onChange_;
    TVellItemEvent onItemChange_;
};
