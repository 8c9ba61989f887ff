// The fixed ring queue: insertion and removal at any position, refusals, and
// a ring that stays in order however many entries have passed through it.
#include "simulation/base/common/Queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

template <unsigned N>
std::vector<int> Contents(const Queue<int, N>& queue)
{
    std::vector<int> out;
    for (unsigned i = 0; i < queue.Count(); ++i)
        out.push_back(*queue.Peek(i));
    return out;
}

// A ring in the state that `passed` entries going through it leave.
template <unsigned N>
struct Worn : Queue<int, N>
{
    explicit Worn(unsigned long long passed) { this->mHead = static_cast<unsigned>(passed % N); }
};

TEST(Queue, InsertAndRemoveAtPositions)
{
    struct Case
    {
        const char* name;
        std::vector<int> start;
        bool insert;
        unsigned pos;
        unsigned n; // removed
        bool ok;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"insert at the head", {1, 2}, true, 0, 0, true, {9, 1, 2}},
        {"insert in the middle", {1, 2}, true, 1, 0, true, {1, 9, 2}},
        {"insert at the end", {1, 2}, true, 2, 0, true, {1, 2, 9}},
        {"insert past the end", {1, 2}, true, 3, 0, false, {1, 2}},
        {"insert into a full ring", {1, 2, 3, 4}, true, 0, 0, false, {1, 2, 3, 4}},
        {"remove the head", {1, 2, 3}, false, 0, 1, true, {2, 3}},
        {"remove two from the head", {1, 2, 3}, false, 0, 2, true, {3}},
        {"remove from the middle", {1, 2, 3, 4}, false, 1, 2, true, {1, 4}},
        {"remove the last", {1, 2, 3}, false, 2, 1, true, {1, 2}},
        {"remove past the end", {1, 2, 3}, false, 2, 2, false, {1, 2, 3}},
        {"remove more than held from the head", {1}, false, 0, 2, false, {1}},
    };
    for (const Case& c : cases)
    {
        // Started off the first slot, so the moves cross the ring's end.
        Worn<4> queue(3);
        for (int v : c.start)
            ASSERT_TRUE(queue.Enqueue(v)) << c.name;
        const bool ok = c.insert ? queue.Insert(9, c.pos) : queue.Remove(c.pos, c.n);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(Contents<4>(queue), c.after) << c.name;
    }
}

TEST(Queue, StaysInOrderAcrossTheWrapOfAThirtyTwoBitCount)
{
    // 2^32 is no multiple of 12: counters that only grew would put the
    // entry after the wrap in slot 0 instead of slot 4.
    for (unsigned long long passed : {0xFFFFFFFAull, 0x100000000ull, 0x2FFFFFFFFull})
    {
        Worn<12> queue(passed);
        for (int round = 0; round < 3; ++round)
        {
            for (int i = 0; i < 12; ++i)
                ASSERT_TRUE(queue.Enqueue(round * 100 + i));
            EXPECT_FALSE(queue.Enqueue(-1));
            for (int i = 0; i < 12; ++i)
            {
                int out = -1;
                ASSERT_TRUE(queue.Dequeue(out));
                EXPECT_EQ(out, round * 100 + i) << passed;
            }
            EXPECT_TRUE(queue.IsEmpty());
        }
    }
}

} // namespace
