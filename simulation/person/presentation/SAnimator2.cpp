#include "simulation/person/presentation/SAnimator2.h"

#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"

#include <string>

void SAnimator2::Initialize(cXPerson* person)
{
    mpPerson = person;
}

void SAnimator2::BlendPositionChange(float dx, float dy, float dfacing)
{
    log.Note("BlendPositionChange " + std::to_string(static_cast<int>(dx)) + " " +
             std::to_string(static_cast<int>(dy)) + " " + std::to_string(static_cast<int>(dfacing)));
}

float SAnimator2::GetZRotation() const
{
    // Facing 2 (+x) is the model's rest heading; each step clockwise turns
    // it an eighth of a turn the other way about the vertical axis.
    constexpr float kEighthTurn = 0.78539816339744830962f;
    const int facing = mpPerson ? (mpPerson->GetDirection() & 7) : 2;
    return static_cast<float>(2 - facing) * kEighthTurn;
}

void SAnimator2::CopyFrom(const SAnimator2& other)
{
    mpAwareOf = other.mpAwareOf;
    log.Note("CopyFrom");
}

void SAnimator2::BeginFollow(float)
{
    mFollowing = true;
    mCurDestNode = 0;
    mFollowMode = kFollowMiddle;
    log.Note("BeginFollow");
}

int SAnimator2::FollowOneStep()
{
    if (!mpPerson)
        return kStepArrived;
    const std::vector<FTilePt>& path = mpPerson->GetDestList();
    const int size = static_cast<int>(path.size());
    if (mCurDestNode < 0)
        mCurDestNode = 0;
    if (mCurDestNode + 1 < size)
    {
        const FTilePt& next = path[static_cast<std::size_t>(mCurDestNode)];
        const FTilePt& here = mpPerson->GetLocation();
        // A person placed on a tile is that tile's root until it leaves: a
        // step onto another tile takes it off, or the tile would go on naming
        // it (and refuse what is put there) after it walked away.
        if ((next.x >> 4) != (here.x >> 4) || (next.y >> 4) != (here.y >> 4))
        {
            const ObjectModule* registry = ObjectModule::Get();
            if (registry && !mpPerson->HierGetParent() &&
                registry->GetTileObjectID(mpPerson->GetCTilePt()) == mpPerson->GetID())
                mpPerson->HierSever();
        }
        mpPerson->SetLocation(next, mpPerson->GetLevel());
        ++mCurDestNode;
        return kStepMoved;
    }
    if (size >= 2 && path[static_cast<std::size_t>(size - 2)] != path[static_cast<std::size_t>(size - 1)])
        mpPerson->SetData(
            kFieldDirection,
            static_cast<short>(path[static_cast<std::size_t>(size - 2)].GetApproximateDirection(path.back())));
    mFollowMode = 0;
    return kStepArrived;
}

bool SAnimator2::EndFollow()
{
    mFollowing = false;
    mFollowMode = 0;
    log.Note("EndFollow");
    return true;
}

void SAnimator2::ClearAwareOfObject(const cXObject* object)
{
    if (object == mpAwareOf)
        mpAwareOf = nullptr;
    log.Note("ClearAwareOfObject");
}

namespace
{
AnimatorFactory s_defaultFactory;
AnimatorFactory* s_factory = &s_defaultFactory;
} // namespace

AnimatorFactory* AnimatorFactory::GetSingleton()
{
    return s_factory;
}

void AnimatorFactory::SetSingleton(AnimatorFactory* factory)
{
    s_factory = factory ? factory : &s_defaultFactory;
}

bool SAnimator2::IsInVehicle() const
{
    return mpPerson && mpPerson->GetPersonData(cXPerson::kWaterStateEntry) == 3;
}
