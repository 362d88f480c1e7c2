/*
 * Tests TVellComponent, an owning list whose items are lists of the same kind, through TTestList.
 * Adding, deleting, moving and sorting items notify the owner chain. A notice raised deep in the
 * tree climbs to the top list's OnItemChange with its original sender, while the levels in between
 * only run DoChanged. Suppression, set directly or through the scoped TVellBatchEdit, holds
 * notices back and sends one at the end. A static count of live TTestList objects checks that
 * SetCount, destruction and Clear free exactly the items they drop.
 */
#include "core/Vellcomponent.h"
#include "core/VellBatchEdit.h"

#include "platform/Error.h"
#include "tests/support/ExceptionText.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A list whose items are lists of the same kind; counts its own constructions and destructions.
class TTestList : public TVellComponent {
public:
    // value is read only by the sort comparator; alive counts every instance so tests can compare
    // before and after.
    explicit TTestList(TVellComponent* owner = nullptr, int value = 0) : TVellComponent(owner), value(value) { ++alive; }
    ~TTestList() override { --alive; }

    TVellComponent* NewItem() override
    {
        ++newItemCalls;
        // Called when SetCount grows the list; each new item is built with this list as owner.
        return new TTestList(this);
    }
    // Counts how often this level is told that something below it changed.
    void DoChanged() override { ++doChangedCalls; }

    TTestList* At(int index) const { return static_cast<TTestList*>(Item(index)); }

    int value;
    int newItemCalls = 0;
    int doChangedCalls = 0;
    // Shared by all tests, so each test compares against a value read at its start rather than
    // against zero.
    static inline int alive = 0;
};

// A top table whose notices are recorded.
class VellcomponentTest : public ::testing::Test {
protected:
    VellcomponentTest()
    {
        table_.SetName("TgTable");
        // Records the sender of every notice that reaches the top table.
        table_.SetOnItemChange([this](TVellComponent* sender) { notices_.push_back(sender); });
    }
    // notices_ is declared after table_ and so is destroyed first; clearing the handler keeps a
    // late notice from writing into it.
    ~VellcomponentTest() override { table_.SetOnItemChange(nullptr); }

    TTestList table_;
    std::vector<TVellComponent*> notices_;
};

TEST_F(VellcomponentTest, AddNotifiesTopWithTheListAsSender)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table_.Add(new TTestList(&table_)), i);
    // Each Add sends one notice whose sender is the table itself, not the added item.
    EXPECT_EQ(notices_, std::vector<TVellComponent*>(3, &table_));
    EXPECT_EQ(table_.At(1)->Owner(), &table_);
    EXPECT_EQ(table_.At(2)->IndexInOwner(), 2);
    // Kind reports the base class name even for a subclass.
    EXPECT_EQ(table_.Kind(), "TVellComponent");
    EXPECT_EQ(table_.Name(), "TgTable");
}

TEST_F(VellcomponentTest, NoticesTravelUpTheChainWithTheSameSender)
{
    auto* trigger = new TTestList;
    table_.Add(trigger);
    auto* sentence = new TTestList;
    trigger->Add(sentence);
    auto* step = new TTestList;
    sentence->Add(step);
    int sentenceOnChange = 0;
    sentence->SetOnChange([&](TVellComponent*) { ++sentenceOnChange; });
    notices_.clear();

    // Four levels (table, trigger, sentence, step); the notice raised on step reaches the top
    // unchanged.
    step->ItemChanged(step);
    EXPECT_EQ(notices_, std::vector<TVellComponent*>{step});
    EXPECT_EQ(sentenceOnChange, 0); // forwarded notices skip the levels' own events
    // The forwarding level still runs DoChanged once.
    EXPECT_EQ(sentence->doChangedCalls, 1);

    // A change made on sentence itself fires its own OnChange and reaches the top with sentence as
    // sender.
    sentence->Delete(0);
    EXPECT_EQ(sentenceOnChange, 1);
    EXPECT_EQ(notices_.back(), sentence);
}

TEST_F(VellcomponentTest, BatchEditSendsOneNoticeAtTheEnd)
{
    auto* child = new TTestList;
    table_.Add(child);
    notices_.clear();

    // Four edits at two levels follow while the table is suppressed.
    table_.SetSuppress(true);
    EXPECT_TRUE(table_.IsSuppressed());
    table_.Add(new TTestList);
    child->Add(new TTestList);
    child->Delete(0);
    table_.Remove(child);
    EXPECT_TRUE(notices_.empty());
    table_.SetSuppress(false);
    // One notice for the whole batch, with the suppressed table as sender.
    EXPECT_EQ(notices_, std::vector<TVellComponent*>{&table_});
    // Ending when no batch is open sends nothing more.
    table_.SetSuppress(false);
    EXPECT_EQ(notices_.size(), 1u);

    table_.SetSuppress(true); // a batch without changes still ends with one notice
    table_.SetSuppress(false);
    EXPECT_EQ(notices_.size(), 2u);
}

TEST_F(VellcomponentTest, ScopedBatchEditEndsOnceAndOnlyOutermost)
{
    notices_.clear();
    try {
        // The outer edit starts suppression, and the inner one nests inside it.
        const TVellBatchEdit outer(table_);
        {
            const TVellBatchEdit inner(table_);
            table_.Add(new TTestList);
        }
        EXPECT_TRUE(table_.IsSuppressed()) << "the inner edit leaves the end to the outer one";
        EXPECT_TRUE(notices_.empty());
        // The throw ends the outer edit through its destructor, which still has to send the one
        // notice.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(table_.IsSuppressed());
    EXPECT_EQ(notices_, std::vector<TVellComponent*>{&table_});
}

TEST_F(VellcomponentTest, SetCountCreatesAndFreesItems)
{
    table_.SetCount(2);
    notices_.clear();
    // Read after two items exist, so growing to 5 should add exactly 3 live objects.
    const int before = TTestList::alive;
    table_.SetCount(5);
    // newItemCalls counts both SetCount calls: 2, then 3 more.
    EXPECT_EQ(table_.newItemCalls, 5);
    // Growing by 3 gives 4 notices and shrinking from 5 to 1 below gives 5, so a call that changes
    // the count sends one notice per item plus one.
    EXPECT_EQ(notices_.size(), 4u);
    EXPECT_EQ(TTestList::alive, before + 3);

    notices_.clear();
    table_.SetCount(5);
    EXPECT_TRUE(notices_.empty());
    table_.SetCount(1);
    EXPECT_EQ(notices_.size(), 5u);
    // 4 of the 5 items are freed, leaving one fewer than the 2 counted at the start.
    EXPECT_EQ(TTestList::alive, before - 1);
    // A negative count is treated as 0.
    table_.SetCount(-3);
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(VellcomponentTest, IndexErrorsAndIgnoredDeletes)
{
    table_.SetCount(2);
    notices_.clear();
    // Delete ignores an index outside 0..Count()-1 and sends no notice.
    table_.Delete(-1);
    table_.Delete(2);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(table_.Count(), 2);

    // Item raises tw::Error naming the bad index, while Move raises std::out_of_range.
    EXPECT_EQ(twtest::ExceptionText([&] { table_.Item(2); }), "TVellComponent:: Invalid item index 2");
    EXPECT_THROW(table_.Item(-1), tw::Error);
    EXPECT_THROW(table_.Move(0, 2), std::out_of_range);
    EXPECT_THROW(table_.Move(-1, 0), std::out_of_range);
    TTestList loose;
    // An item with no owner reports index 0, and IndexOf answers -1 for an item the list does not
    // hold.
    EXPECT_EQ(loose.IndexInOwner(), 0);
    EXPECT_EQ(table_.IndexOf(&loose), -1);
}

TEST_F(VellcomponentTest, MoveAndStableSortReorder)
{
    // Values 3, 1, 2, 1, with two equal keys to test stability.
    for (const int value : {3, 1, 2, 1})
        table_.Add(new TTestList(nullptr, value));
    std::vector<TVellComponent*> before;
    for (int i = 0; i < table_.Count(); ++i)
        before.push_back(table_.Item(i));
    notices_.clear();

    // The comparator returns a negative, zero or positive difference.
    table_.Sort([](TVellComponent* a, TVellComponent* b) {
        return static_cast<TTestList*>(a)->value - static_cast<TTestList*>(b)->value;
    });
    // Ascending order keeps the first 1 (before[1]) ahead of the second (before[3]).
    EXPECT_EQ((std::vector<TVellComponent*>{table_.Item(0), table_.Item(1), table_.Item(2), table_.Item(3)}),
              (std::vector<TVellComponent*>{before[1], before[3], before[2], before[0]}));
    // Moves before[0] from the last slot to the front, giving before[0], before[1], before[3],
    // before[2].
    table_.Move(3, 0);
    EXPECT_EQ(table_.Item(0), before[0]);
    EXPECT_EQ(table_.Item(1), before[1]);
    // One notice for the sort and one for the move.
    EXPECT_EQ(notices_.size(), 2u);
}

TEST_F(VellcomponentTest, DetachKeepsItemAndCutsItsLink)
{
    auto* item = new TTestList;
    table_.Add(item);
    // Detach removes the item from the list and clears its owner but leaves it alive.
    table_.Detach(item);
    EXPECT_EQ(item->Owner(), nullptr);
    EXPECT_EQ(table_.Count(), 0);
    notices_.clear();
    item->ItemChanged(item); // no longer bound to the table
    EXPECT_TRUE(notices_.empty());

    TTestList other;
    table_.Add(item);
    // Adding the item to other takes it out of the table first.
    other.Add(item); // an item belongs to one list only
    EXPECT_EQ(table_.Count(), 0);
    EXPECT_EQ(item->Owner(), &other);
}

TEST_F(VellcomponentTest, DestructionFreesItemsAndNotifiesOnlyTheOwner)
{
    const int before = TTestList::alive;
    auto* child = new TTestList;
    table_.Add(child);
    child->SetCount(3);
    child->At(0)->SetCount(2);
    // child, its 3 items and the 2 items under the first of them make 6 objects.
    EXPECT_EQ(TTestList::alive, before + 6);
    int childNotices = 0;
    child->SetOnItemChange([&](TVellComponent*) { ++childNotices; });
    notices_.clear();

    // Deleting frees the whole subtree; the child's own handler stays silent and the table gets
    // one notice with itself as sender.
    delete child;
    EXPECT_EQ(TTestList::alive, before);
    EXPECT_EQ(childNotices, 0);
    EXPECT_EQ(notices_, std::vector<TVellComponent*>{&table_});
    EXPECT_EQ(table_.Count(), 0);

    table_.SetCount(2);
    notices_.clear();
    // Clear frees the items but, unlike SetCount, sends no notice.
    table_.Clear();
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(TTestList::alive, before);
}

} // namespace
