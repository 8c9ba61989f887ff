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

int SAnimator2::FollowOneStep()
{
    if (!mpPerson)
        return kStepArrived;
    std::vector<FTilePt>& path = mpPerson->GetDestList();
    if (path.empty())
        return kStepArrived;
    const FTilePt next = path.front();
    path.erase(path.begin());
    mpPerson->SetLocation(next, mpPerson->GetLevel());
    return kStepMoved;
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
