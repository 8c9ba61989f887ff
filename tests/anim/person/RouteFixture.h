// A person walking routes over a flat lot of 12 by 16 tiles with one room,
// at 60 frames a second, with walk, run, ghost and run-stop animations.
#pragma once

#include "tests/anim/person/PrimitiveFixture.h"

#include "simulation/base/tree/cSimulator.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/services/WorldServices.h"
#include "tools/lot/LotText.h"

#include <algorithm>
#include <cmath>

namespace animpersontest
{

inline constexpr float kRoutePi = 3.14159265358979323846f;

// Flat ground everywhere.
class FlatGround : public WorldServices
{
public:
    bool FindLotGroundDown(const EVec3& from, float maxDistance, float& distance, unsigned int& flags,
                           bool) const override
    {
        ++rays;
        if (from.z < 0.0f || from.z > maxDistance)
            return false;
        distance = from.z;
        flags = 0;
        return true;
    }
    int GetLotGroundSurfaceType(const EVec3&, float) const override { return 0; }
    int GetWorldLayoutWidth() const override { return 32; }
    int GetWorldLayoutHeight() const override { return 32; }
    mutable int rays = 0;
};

inline FTilePt At(float tileX, float tileY)
{
    return FTilePt(static_cast<int>(tileX * 16.0f), static_cast<int>(tileY * 16.0f));
}

// A walk of one node: root still, its walker (node 1) 1.0 forward over 31
// frames, so 16 sixteenths a second.
inline const char* const kWalkText = "frames 31\nfps 30\nend loop\nradius 1\n"
                                     "node\nrotation const 0 0 0 1\n"
                                     "node\ntranslation keys bits 12\nkey 0 0 0 0\nkey 30 0 1 0\nend\n";
// A run whose walker barely moves: its speed is not measured.
inline const char* const kShuffleText = "frames 31\nfps 30\nend loop\nradius 1\n"
                                        "node\nrotation const 0 0 0 1\n"
                                        "node\ntranslation const 0 0.2 0\n";

// A lot of 12 by 16 tiles with one room from (2, 2) to (11, 12), flat, at 60
// frames a second.
class Routes : public Primitives
{
protected:
    std::vector<AnimSpec> Animations() override
    {
        return {{"idle", 30, true, {}},
                {"walk", 31, true, {}, false, kWalkText},
                {"run", 31, true, {}, false, kShuffleText},
                {"ghost_walk", 31, true, {}},
                {"ghost_run", 31, true, {}},
                {"run_stop_l", 10, false, {}},
                {"run_stop_r", 10, false, {}}};
    }
    void SetUp() override
    {
        SetWorldServices(&ground);
        cFixedWorld::CreateTheWorld();
        std::string error;
        auto data = lottext::Build("lot 12 16\n"
                                   "wall 1 2 2 11 2\nwall 1 2 12 11 12\nwall 1 2 2 2 12\nwall 1 11 2 11 12\n",
                                   error);
        ASSERT_TRUE(data) << error;
        auto lot = std::make_unique<LogicalLot>(kLot, 0.0f, 0.0f, 12.0f, 16.0f);
        lot->SetTileDataSet(data);
        lot->GetRoomManager()->ComputeRooms();
        layout.AddLogicalLot(std::move(lot));
        SetTownLayout(&layout);
        Primitives::SetUp();
        Table(GlobalSkillTables::kStandardShared, {{0, Id("idle")},
                                                   {20, Id("walk")},
                                                   {21, Id("run")},
                                                   {74, Id("ghost_walk")},
                                                   {73, Id("ghost_run")},
                                                   {49, Id("run_stop_l")},
                                                   {50, Id("run_stop_r")}});
        _dt = 1.0f / 60.0f;
        person->SetLevel(1);
        // A person stands on floors and on grass alike.
        person->SetData(kFieldPlacementFlags, 0x3);
        person->SetData(4, 0x1); // allowed heights: the floor
    }
    void TearDown() override
    {
        person->ClearRouteStack();
        Primitives::TearDown();
        SetTownLayout(nullptr);
        cFixedWorld::DestroyTheWorld();
        SetWorldServices(nullptr);
    }
    // The person stands at the route's start facing `direction` and is
    // handed the route.
    void Begin(const std::vector<FTilePt>& points, short direction = 2)
    {
        person->SetData(kFieldDirection, direction);
        ASSERT_TRUE(person->Place(points[0], 1, nullptr, 0));
        animator->Teleport(EVec3(static_cast<float>(points[0].x), static_cast<float>(points[0].y), 0.0f));
        person->GetDestList().assign(points.begin(), points.end());
        const FTilePt goal = points.size() >= 2 ? points[points.size() - 2] : points[0];
        animator->BeginFollow(std::sqrt(static_cast<float>(goal.SquareDist(points[0]))) / 16.0f);
    }
    // Frames until the walk answers other than "still walking"; the modes
    // it passed through, in order.
    int Walk(int maxFrames = 2000)
    {
        modes.clear();
        frames = 0;
        int step = SAnimator::kStepMoved;
        while (step == SAnimator::kStepMoved && frames < maxFrames)
        {
            Frame();
            ++frames;
            if (modes.empty() || modes.back() != animator->GetFollowMode())
                modes.push_back(animator->GetFollowMode());
            step = animator->FollowOneStep();
        }
        return step;
    }
    static float Snap45(float angle) { return std::round(angle / (kRoutePi / 4.0f)) * (kRoutePi / 4.0f); }

    static constexpr short kLot = 4;
    FlatGround ground;
    LotsLayout layout;
    std::vector<int> modes;
    int frames = 0;
};

} // namespace animpersontest
