// The cached person renderers: where a pose's root stands, which of the six
// slots update and draw, and what empty slots and missing nodes answer.
#include "game/globals/CachedTavRenderer.h"
#include "game/globals/SequenceManager.h"
#include "render/context/ERC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

// Render context that counts the matrix lists handed to it and sends nothing on. The manager test
// expects one list for each renderer that draws, so the count tells how many slots took part.
class CountingRC : public ERC
{
public:
    void ModelMatrixList(const EMat4*, int) override { ++lists; }
    int lists = 0;
};

bool IsIdentity(const EMat4& m)
{
    // Each element is compared with the matching one of the identity within 1e-6, so rounding in a
    // computed matrix does not fail the check.
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            if (std::fabs(m.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-6f)
                return false;
        }
    }
    return true;
}

TEST(CachedTavRenderer, StandsAtItsPlaceTurnedByItsAngleUnlessTheSequencePlacesIt)
{
    CachedTavRenderer renderer;
    renderer.SetPos(EVec3(4.0f, 5.0f, 0.5f));
    renderer.SetAngle(std::numbers::pi_v<float> / 2.0f);
    renderer.Update();
    // Points are row vectors here: rows 0 to 2 hold the turned axes and row 3 the place. At 90
    // degrees row 0 is (cos, sin) = (0, 1) and row 1 starts with -sin = -1.
    const EMat4& root = renderer.GetRootMatrix();
    // A quarter turn about Z: the person's x axis now points along y.
    EXPECT_NEAR(root.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(root.m[0][1], 1.0f, 1e-6f);
    EXPECT_NEAR(root.m[1][0], -1.0f, 1e-6f);
    EXPECT_NEAR(root.m[2][2], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(root.m[3][0], 4.0f);
    EXPECT_FLOAT_EQ(root.m[3][1], 5.0f);
    EXPECT_FLOAT_EQ(root.m[3][2], 0.5f);

    // No sequence has its catamaran loaded: the root is the identity,
    // wherever the person was put.
    renderer.TurnOnBoneRendering();
    renderer.Update();
    EXPECT_TRUE(IsIdentity(renderer.GetRootMatrix()));
}

TEST(CachedTavRenderManager, OnlyToggledSlotsThatHoldARendererUpdateAndDraw)
{
    CachedTavRenderManager manager;
    CachedTavRenderer renderers[CachedTavRenderManager::kSlotCount];
    // Slot 5 stays empty although toggled on.
    for (unsigned int slot = 0; slot < 5; ++slot)
        manager.SetTavRenderer(slot, &renderers[slot]);
    // The x offset starts at 1 so that slot 0 could not pass for a renderer still at zero. Slot 5
    // is given a place too, which an empty slot has to accept.
    for (unsigned int slot = 0; slot < CachedTavRenderManager::kSlotCount; ++slot)
        manager.SetTavPosition(slot, EVec3(1.0f + static_cast<float>(slot), 0.0f, 0.0f));
    for (unsigned int slot : {1u, 3u, 5u})
        manager.SetTavRenderToggle(slot, true);

    manager.Update();
    for (unsigned int slot = 0; slot < 5; ++slot)
    {
        // A place set on a slot reaches the root matrix only through Update, and only for toggled
        // slots: slot 3 reads 1 + 3 = 4, while slots 0, 2 and 4 still read 0.
        const bool updated = slot == 1 || slot == 3;
        EXPECT_EQ(renderers[slot].GetRootMatrix().m[3][0], updated ? 1.0f + static_cast<float>(slot) : 0.0f)
            << "slot " << slot;
    }
    CountingRC rc;
    manager.Render(&rc);
    // Three slots are toggled on, but slot 5 has nothing to draw, which leaves the lists of slots
    // 1 and 3.
    EXPECT_EQ(rc.lists, 2);

    manager.TurnOffAllTavs();
    rc.lists = 0;
    manager.Render(&rc);
    EXPECT_EQ(rc.lists, 0);
    EXPECT_EQ(manager.GetTavRenderer(3), &renderers[3]) << "turning the slots off keeps their renderers";
}

TEST(CachedTavRenderManager, BoneRenderingReachesEveryRendererToggledOrNot)
{
    CachedTavRenderManager manager;
    CachedTavRenderer first, second;
    manager.SetTavRenderer(0, &first);
    manager.SetTavRenderer(4, &second);
    // Slot 4 is deliberately left off: the bone switch has to reach its renderer all the same.
    manager.SetTavRenderToggle(0, true);
    manager.TurnOnBoneRendering();
    EXPECT_TRUE(first.IsBoneRendering());
    EXPECT_TRUE(second.IsBoneRendering());
    manager.TurnOffBoneRendering();
    EXPECT_FALSE(first.IsBoneRendering());
    EXPECT_FALSE(second.IsBoneRendering());
}

TEST(CachedTavRenderManager, AnEmptySlotOrAMissingNodeGivesTheIdentity)
{
    CachedTavRenderManager manager;
    CachedTavRenderer renderer;
    manager.SetTavRenderer(2, &renderer);
    // Naming an animation for an empty slot must pass without a renderer to receive it.
    manager.SetTavAnimation(0, "a-dance");
    struct Case
    {
        unsigned int slot;
        int node;
    };
    // The renderer has no skeleton bound: every node is past its count.
    for (const Case& c : {Case{0, 0}, Case{2, 60}, Case{2, -1}})
    {
        EMat4 out;
        // A mark in the translation row shows that the identity is really written, not just left
        // over from the matrix's construction.
        out.m[3][0] = 9.0f;
        manager.GetTavBoneOrientation(c.slot, c.node, out);
        EXPECT_TRUE(IsIdentity(out)) << c.slot << " " << c.node;
    }
    // Left as it was when asked directly.
    EMat4 out;
    out.m[3][0] = 9.0f;
    // The renderer itself leaves the matrix alone for a node it lacks. The identity seen above is
    // therefore the manager's doing, and callers that bypass the manager must fill the matrix
    // beforehand.
    renderer.GetBoneOrientation(60, out);
    EXPECT_FLOAT_EQ(out.m[3][0], 9.0f);
}

TEST(SequenceManager, IsOneObjectWithItsOwnRenderManager)
{
    SequenceManager& sequences = SequenceManager::GetSingleton();
    EXPECT_EQ(&sequences, &SequenceManager::GetSingleton());
    // The object is shared by the whole process, so this holds only while no other test leaves a
    // renderer or a toggle behind in it.
    for (unsigned int slot = 0; slot < CachedTavRenderManager::kSlotCount; ++slot)
    {
        EXPECT_EQ(sequences.GetCachedTavRenderManager().GetTavRenderer(slot), nullptr);
        EXPECT_FALSE(sequences.GetCachedTavRenderManager().GetTavRenderToggle(slot));
    }
    EMat4 out;
    out.m[3][2] = 3.0f;
    // Slot 7 lies past the six slots and is answered like an empty one.
    sequences.GetTavOrientationForBoneRendering(7, out);
    EXPECT_TRUE(IsIdentity(out));
}

} // namespace
