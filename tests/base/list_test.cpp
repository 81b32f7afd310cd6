/*
 * Tests cLomar_LIST, a keyed list of data pointers with one movable cursor. First, Last, Next and
 * Prev move the cursor. Add inserts at either end without moving the cursor. The Remove calls
 * relocate the cursor when they delete its node. Lookups return the first match.
 */
#include "foundation/base/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list of keys 1..count whose data points into `items`, appended in order.
class ListTest : public testing::Test {
protected:
    // Add with true appends at the end, so the keys run 1..count and each one points at the
    // matching items slot.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(list.Add(i + 1, &items[i], true));
    }

    // The walk leaves the cursor on the last node.
    std::vector<int32_t> Keys() {
        std::vector<int32_t> keys;
        for (bool more = list.First(); more; more = list.Next()) keys.push_back(list.GetCurrentKey());
        return keys;
    }

    // Backs the data pointers, so tests can compare them by address.
    int items[8] = {};
    cLomar_LIST list;
};

TEST_F(ListTest, EmptyListHasNoCursor) {
    EXPECT_FALSE(list.First());
    EXPECT_FALSE(list.Last());
    EXPECT_FALSE(list.Next());
    EXPECT_FALSE(list.RemoveCurrent());
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.GetCurrentKey(), -1);
    EXPECT_EQ(list.FindKey(1), nullptr);
}

TEST_F(ListTest, AddAtFrontBecomesHeadAndLeavesCursor) {
    Fill(3);
    list.Last();
    // Adding with false puts the node at the head, and the cursor stays on key 3.
    ASSERT_TRUE(list.Add(9, &items[7], false));
    EXPECT_EQ(list.GetCurrentKey(), 3);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{9, 1, 2, 3}));
}

TEST_F(ListTest, CursorStopsAtBothEnds) {
    Fill(3);
    ASSERT_TRUE(list.Last());
    // Next at the last node fails and leaves the cursor where it was.
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.GetCurrent(), &items[2]);
    EXPECT_TRUE(list.Prev());
    EXPECT_TRUE(list.Prev());
    EXPECT_FALSE(list.Prev());
    EXPECT_EQ(list.GetCurrentKey(), 1);
}

TEST_F(ListTest, FindReturnsFirstMatch) {
    Fill(3);
    ASSERT_TRUE(list.Add(2, &items[5], true));  // a second node with key 2
    // After this, key 2 has two nodes; GetByKey returns the earlier one's data.
    EXPECT_EQ(list.GetByKey(2), &items[1]);
    EXPECT_EQ(list.FindData(&items[5])->key, 2);
    EXPECT_EQ(list.GetByKey(7), nullptr);
    EXPECT_FALSE(list.Remove(&items[6]));
}

TEST_F(ListTest, RemoveCurrentMovesToFollowingNode) {
    Fill(3);
    list.First();
    list.Next();
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_EQ(list.GetCurrentKey(), 3);
    // With no node after it, the cursor becomes empty and the current key reads -1.
    EXPECT_TRUE(list.RemoveCurrent());  // the last node: nothing follows
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.GetCurrentKey(), -1);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{1}));
}

TEST_F(ListTest, RemoveNodeUnderCursorMovesToSuccessorElsePredecessor) {
    Fill(4);
    list.First();
    list.Next();
    list.RemoveNode(list.FindKey(2));
    EXPECT_EQ(list.GetCurrentKey(), 3);
    list.Last();
    // Key 4 has no successor, so the cursor falls back to its predecessor, key 3.
    list.RemoveNode(list.FindKey(4));
    EXPECT_EQ(list.GetCurrentKey(), 3);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{1, 3}));
}

TEST_F(ListTest, RemovingHeadPromotesSuccessorAndOtherNodesKeepCursor) {
    Fill(3);
    list.Last();
    // Removing a node away from the cursor leaves the cursor in place, and the head passes to the
    // next node.
    EXPECT_TRUE(list.Remove(&items[0]));
    EXPECT_EQ(list.GetCurrentKey(), 3);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{2, 3}));
    list.RemoveAll();
    EXPECT_FALSE(list.First());
    EXPECT_EQ(list.GetCurrent(), nullptr);
}

}  // namespace
