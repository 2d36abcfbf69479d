/*
 * Checks an intrusive singly linked list that takes ownership of the nodes handed to it as
 * unique_ptr. TItem adds its Id to a shared vector when it is destroyed, so the order of those
 * entries shows when each node was freed. Ids walks Head and NextOf to read the current order. The
 * cases build the list, index into it and search it, take nodes back with Remove, free them with
 * Delete, Clear or the list's own destruction, and give a node a position the list cannot link it
 * to.
 */
#include "spellengine/LinkedList.h"

#include <gtest/gtest.h>

using namespace spellengine;

namespace {

// A node that records its own destruction by appending Id to the vector Freed points to; with a
// null Freed, as for the node built on the stack, nothing is recorded.
struct TItem : TLinkedListNode {
    TItem(int id, std::vector<int>* freed) : Id(id), Freed(freed) {}
    ~TItem() override {
        if (Freed) Freed->push_back(Id);
    }
    int Id;
    std::vector<int>* Freed;
};

// The list takes the node; the test keeps a pointer to look at it.
std::unique_ptr<TLinkedListNode> Owned(TItem* item) { return std::unique_ptr<TLinkedListNode>(item); }

// The static_cast is valid only because every node these cases put in a list is a TItem.
std::vector<int> Ids(const TLinkedList& list) {
    std::vector<int> out;
    for (TLinkedListNode* n = list.Head(); n; n = list.NextOf(n)) out.push_back(static_cast<TItem*>(n)->Id);
    return out;
}

} // namespace

TEST(LinkedList, BuildsAndUnlinks) {
    std::vector<int> freed;
    TLinkedList list;
    auto* a = new TItem(1, &freed);
    auto* b = new TItem(2, &freed);
    auto* c = new TItem(3, &freed);
    auto* d = new TItem(4, &freed);
    list.Append(Owned(b));
    list.Prepend(Owned(a));
    list.Append(Owned(d));
    // Putting c before d gives the order b, c, d, so the list reads 1, 2, 3, 4.
    list.InsertBefore(d, Owned(c));
    // The call passes no anchor and no node; the count that follows stays 4.
    list.InsertBefore(nullptr, nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(0), a);
    EXPECT_EQ(list.GetItem(2), c);
    EXPECT_EQ(list.GetItem(3), list.Tail());
    // An index equal to Count and a negative index both fall outside the list and give nullptr.
    EXPECT_EQ(list.GetItem(4), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.FindPredecessor(c), b);
    EXPECT_EQ(list.FindPredecessor(a), nullptr);

    // Remove returns ownership, so node 4 stays alive until removed is reset, and only then
    // appears in freed.
    std::unique_ptr<TLinkedListNode> removed = list.Remove(d); // the tail: its predecessor takes over
    EXPECT_EQ(list.Tail(), c);
    EXPECT_EQ(c->Next, nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Remove(d), nullptr); // no longer a member: left alone
    EXPECT_EQ(list.Count(), 3);
    removed.reset();
    EXPECT_EQ(freed, std::vector<int>{4});

    // Delete frees a at once, which makes freed {4, 1} before Clear runs.
    list.Delete(a); // the head, freed through the node's destructor
    EXPECT_EQ(list.Head(), b);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3}));
    list.InsertBefore(b, Owned(new TItem(5, &freed))); // before the head is a prepend
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 2, 3}));
    // Clear frees the remaining nodes from head to tail, so 5, 2 and 3 follow the earlier 4 and 1.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(freed, (std::vector<int>{4, 1, 5, 2, 3}));
}

// Nodes still in a list when it is destroyed are freed with it; node 3 moves from single to list,
// so all three are freed in list order when the block ends.
TEST(LinkedList, OwnsItsNodesToTheEnd) {
    std::vector<int> freed;
    {
        TLinkedList list;
        list.Append(Owned(new TItem(1, &freed)));
        list.Append(Owned(new TItem(2, &freed)));
        auto* only = new TItem(3, &freed);
        TLinkedList single;
        single.Append(Owned(only));
        std::unique_ptr<TLinkedListNode> back = single.Remove(only); // head and tail at once
        EXPECT_EQ(single.Head(), nullptr);
        EXPECT_EQ(single.Tail(), nullptr);
        list.Append(std::move(back));
    }
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
}

// An anchor that is not a member leaves the new node unlinked; the list frees it straight away
// instead of losing it, and the list keeps only node 1.
TEST(LinkedList, FreesANodeItCannotLink) {
    std::vector<int> freed;
    TLinkedList list;
    list.Append(Owned(new TItem(1, &freed)));
    // Freed is null because this node lives on the stack and its destruction should not be
    // counted.
    TItem outside(2, nullptr);
    list.InsertBefore(&outside, Owned(new TItem(3, &freed)));
    EXPECT_EQ(Ids(list), std::vector<int>{1});
    EXPECT_EQ(freed, std::vector<int>{3});
}
