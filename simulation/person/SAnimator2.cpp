#include "simulation/person/SAnimator2.h"

#include "simulation/person/cXPerson.h"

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
