// The mid-lot streaming: high detail near the viewer, low detail beyond,
// the radius rules, and reloads after a progression level changes.
#include "presentation/streaming/ViewableRegionMgr.h"
#include "level/resource/EMidLotInstance.h"
#include "level/resource/ERLevel.h"
#include "level/resource/MidLotObject.h"

#include <gtest/gtest.h>

namespace
{

int g_made[2] = {};

class Shown : public EMidLotInstance
{
public:
    explicit Shown(int detail) : lod(detail) {}
    int lod;
};

EMidLotInstance* Make(MidLotObject&, int lod)
{
    ++g_made[lod];
    return new Shown(lod);
}

int LodOf(const MidLotObject& object)
{
    auto* shown = static_cast<Shown*>(object.GetInstance());
    return shown ? shown->lod : -1;
}

class Streaming : public testing::Test
{
protected:
    void SetUp() override
    {
        g_made[0] = g_made[1] = 0;
        SetMidLotInstanceAllocator(Make);
    }
    void TearDown() override { SetMidLotInstanceAllocator(nullptr); }
    MidLotObject* Add(float x, float radius, unsigned int levels = 1)
    {
        auto* object = new MidLotObject;
        object->SetNbProgressionLevel(levels);
        for (unsigned int i = 0; i < levels; ++i)
        {
            object->SetLowResModelId(10 + i, i);
            object->SetHiResModelId(20 + i, i);
        }
        object->SetTransform(EVec3(x, 0, 0));
        object->SetStreamingRadius(radius);
        level.AddMidLotObject(object);
        return object;
    }
    ERLevel level;
    ViewableRegionMgr streaming;
};

TEST_F(Streaming, RadiusIsTheRecordsOrTheDefaultTimesTheMultiplierAndAtLeastEight)
{
    struct Row
    {
        float radius;
        float multiplier;
        float expected;
    };
    for (const Row& row : {Row{20.0f, 1.0f, 20.0f}, Row{20.0f, 0.5f, 10.0f}, Row{20.0f, 0.25f, 8.0f},
                           Row{0.0f, 1.0f, ViewableRegionMgr::kDefaultStreamingRadius}, Row{2.0f, 1.0f, 8.0f}})
    {
        MidLotObject object;
        object.SetStreamingRadius(row.radius);
        streaming.SetMultiplier(row.multiplier);
        EXPECT_FLOAT_EQ(streaming.StreamingRadius(object), row.expected) << row.radius << " x " << row.multiplier;
    }
}

TEST_F(Streaming, HighDetailNearLowBeyondAndSwappedAsTheViewerMoves)
{
    MidLotObject* near = Add(5.0f, 10.0f);
    MidLotObject* far = Add(100.0f, 10.0f);
    level.CreateLowLODMidLotInstances();
    streaming.UpdateMidLotObjects(level, EVec3());
    EXPECT_EQ(LodOf(*near), 1);
    EXPECT_EQ(LodOf(*far), 0);
    EXPECT_EQ(level.GetMidLotInstances().size(), 2u);
    // Nothing changes while nothing moves.
    streaming.UpdateMidLotObjects(level, EVec3());
    EXPECT_EQ(g_made[1], 1);
    streaming.UpdateMidLotObjects(level, EVec3(95.0f, 0, 0));
    EXPECT_EQ(LodOf(*near), 0);
    EXPECT_EQ(LodOf(*far), 1);
    EXPECT_EQ(level.GetMidLotInstances().size(), 2u);
}

TEST_F(Streaming, AReloadShowsTheNewProgressionLevel)
{
    MidLotObject* building = Add(0.0f, 10.0f, 2);
    level.CreateLowLODMidLotInstances();
    streaming.UpdateMidLotObjects(level, EVec3());
    ASSERT_EQ(LodOf(*building), 1);
    building->IncreaseCurrentProgressionLevel();
    streaming.ForceUpdateMidLotObject(building);
    streaming.UpdateMidLotObjects(level, EVec3());
    EXPECT_EQ(g_made[1], 2);
    EXPECT_EQ(building->GetHiResModelId(), 21u);
    EXPECT_EQ(level.GetMidLotInstances().size(), 1u);
}

} // namespace
