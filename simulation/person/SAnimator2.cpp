/*
 * Steps a person along its destination list one point a call and notes most calls in a log instead
 * of showing pictures. Initialize must give it a person first: without one, FollowOneStep reports
 * arrival at once. BeginFollow rewinds the path index that FollowOneStep advances.
 */
#include "simulation/person/SAnimator2.h"

#include "simulation/person/cXPerson.h"

void SAnimator2::Initialize(cXPerson* person)
{
    mpPerson = person;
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
    // A list of three points gives two moves, to points 0 and 1, and the third call arrives. An
    // empty list or a single point arrives at once.
    if (mCurDestNode + 1 < size)
    {
        mpPerson->SetLocation(path[static_cast<std::size_t>(mCurDestNode)], mpPerson->GetLevel());
        ++mCurDestNode;
        return kStepMoved;
    }
    // The facing comes from the last leg; two equal end points have no direction, so the old
    // facing stays.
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
