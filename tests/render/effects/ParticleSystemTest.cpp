// The named particle systems: no pool exists, so none is ever made and a
// null system is safe everywhere; the list machinery under them works on
// lists made by hand.
#include "render/effects/ParticleSystem.h"

#include <gtest/gtest.h>

namespace
{

TEST(ParticleSystems, NoneIsEverMadeAndNullSystemsAreHarmless)
{
    PSystem* text = nullptr;
    EXPECT_EQ(PSystemCreate(&text, "textpsys"), -1);
    EXPECT_EQ(text, nullptr);
    PSystemDestroy(&text);
    PSystemDestroy(nullptr);
    PSystemClean(nullptr);
    PSystemIsEmpty(nullptr);
    EXPECT_EQ(text, nullptr);
    LList* list = nullptr;
    EXPECT_EQ(LLCreate(&list, "emitters", nullptr), -2);
    EXPECT_EQ(list, nullptr);
}

TEST(ParticleSystems, TheTracerStackHoldsEight)
{
    LList list{};
    for (int i = 0; i < kLLTracerDepth; ++i)
        ASSERT_EQ(LLTracerPush(&list), 0) << i;
    EXPECT_EQ(LLTracerPush(&list), -1);
    for (int i = 0; i < kLLTracerDepth; ++i)
        ASSERT_EQ(LLTracerPop(&list), 0) << i;
    EXPECT_EQ(LLTracerPop(&list), -1);
    EXPECT_EQ(g_LLTracerStackIndex, 0);
}

int gCalls = 0;

void CountDestroy(void** data, LLNode*)
{
    ++gCalls;
    *data = nullptr;
}

TEST(ParticleSystems, DestroyingAListCallsBackForEveryNodeThatAllowsIt)
{
    gCalls = 0;
    int values[3] = {1, 2, 3};
    LLNode nodes[3];
    auto* list = new LList{};
    list->destroy = CountDestroy;
    for (int i = 0; i < 3; ++i)
    {
        nodes[i].data = &values[i];
        nodes[i].flags = LLNode::kNotPooled;
        nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
        nodes[i].next = i < 2 ? &nodes[i + 1] : nullptr;
    }
    nodes[1].flags |= LLNode::kNoCallback;
    list->head = &nodes[0];
    list->tail = &nodes[2];
    list->current = &nodes[1];
    list->count = 3;

    // Taking out the middle node mends both neighbours.
    ASSERT_EQ(LLRemoveNode(list, &nodes[1]), 0);
    EXPECT_EQ(nodes[0].next, &nodes[2]);
    EXPECT_EQ(nodes[2].prev, &nodes[0]);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(nodes[1].next, nullptr);
    ASSERT_EQ(LLDestroyNode(list, &nodes[1]), 0);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(gCalls, 0);

    LList* doomed = list;
    // The list is no pool's: it is not freed, only let go.
    ASSERT_EQ(LLDestroy(&doomed), 0);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(g_LLTracerStackIndex, 0);
    delete list;
}

TEST(ParticleSystems, APoolHandsOutItsBlocksAndTakesThemBack)
{
    int memory[2] = {};
    MemPoolBlock blocks[2];
    MemPool pool;
    blocks[0].memory = &memory[0];
    blocks[1].memory = &memory[1];
    blocks[0].next = &blocks[1];
    blocks[1].prev = &blocks[0];
    pool.freeList = &blocks[0];
    PoolFree(&pool, &memory[0]);
    EXPECT_EQ(pool.inUse, 0);
    void* a = PoolAlloc(&pool);
    void* b = PoolAlloc(&pool);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(PoolAlloc(&pool), nullptr);
    EXPECT_EQ(pool.inUse, 2);
    PoolFree(&pool, a);
    EXPECT_EQ(pool.inUse, 1);
    EXPECT_EQ(PoolAlloc(&pool), a);
    EXPECT_EQ(PoolAlloc(nullptr), nullptr);
}

} // namespace
