/*
 * Walks a person along its path without pictures and supplies the default animator factory.
 * BeginFollow resets the walk, each FollowOneStep then moves or finishes it, and EndFollow clears
 * the following state. Most other calls only leave a note in the log. HeadlessOf lets callers
 * reach the class behind an SAnimator.
 */
#include "simulation/person/presentation/HeadlessAnimator.h"

#include "simulation/base/common/KnownCast.h"

#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/autonomy/AwarenessManager.h"
#include "simulation/person/person/cXPerson.h"

#include <string>
#include <typeinfo>

void HeadlessWalk::Begin()
{
    following = true;
    curDestNode = 0;
    followMode = SAnimator::kFollowMiddle;
}

int HeadlessWalk::Step(cXPerson* person)
{
    if (!person)
        return SAnimator::kStepArrived;
    const std::vector<FTilePt>& path = person->GetDestList();
    const int size = static_cast<int>(path.size());
    if (curDestNode < 0)
        curDestNode = 0;
    // With three points the steps go to points 0 and 1; the third call finds 2 + 1 not below 3 and
    // goes on to the turn.
    if (curDestNode + 1 < size)
    {
        // Shifting a coordinate right by 4 gives its tile: 31 lies in tile 1 and 32 in tile 2, so
        // a move of one unit can change tiles.
        const FTilePt& next = path[static_cast<std::size_t>(curDestNode)];
        const FTilePt& here = person->GetLocation();
        // A person placed on a tile is that tile's root until it leaves: a
        // step onto another tile takes it off, or the tile would go on naming
        // it (and refuse what is put there) after it walked away.
        if ((next.x >> 4) != (here.x >> 4) || (next.y >> 4) != (here.y >> 4))
        {
            // This has to come before SetLocation, since it asks about the tile being left. Only a
            // person without a parent whom that tile names is taken off.
            const ObjectModule* registry = ObjectModule::Get();
            if (registry && !person->HierGetParent() &&
                registry->GetTileObjectID(person->GetCTilePt()) == person->GetID())
                person->HierSever();
        }
        person->SetLocation(next, person->GetLevel());
        ++curDestNode;
        return SAnimator::kStepMoved;
    }
    // Two equal last points give no direction, so the person keeps its facing, as it does on a
    // path of fewer than two points.
    if (size >= 2 && path[static_cast<std::size_t>(size - 2)] != path[static_cast<std::size_t>(size - 1)])
        person->SetData(
            kFieldDirection,
            static_cast<short>(path[static_cast<std::size_t>(size - 2)].GetApproximateDirection(path.back())));
    followMode = 0;
    return SAnimator::kStepArrived;
}

void HeadlessWalk::End()
{
    following = false;
    followMode = 0;
}

float HeadlessWalk::PersonDirection(const cXPerson* person)
{
    constexpr float kPi = 3.14159265358979323846f;
    constexpr float kEighthTurn = kPi / 4.0f;
    const int facing = person ? (person->GetDirection() & 7) : 2;
    // Facing 7 gives -5 eighth turns, below -pi, and is brought to +3; facing 0 gives +2 and
    // stays.
    float angle = static_cast<float>(2 - facing) * kEighthTurn;
    if (angle < -kPi)
        angle += 2.0f * kPi;
    else if (angle > kPi)
        angle -= 2.0f * kPi;
    return angle;
}

float HeadlessWalk::ZRotation(const cXPerson* person)
{
    constexpr float kEighthTurn = 0.78539816339744830962f;
    const int facing = person ? (person->GetDirection() & 7) : 2;
    // Facing 7 stays at -5 eighth turns here.
    return static_cast<float>(2 - facing) * kEighthTurn;
}

bool HeadlessWalk::InVehicle(const cXPerson* person)
{
    return person && person->GetPersonData(cXPerson::kWaterStateEntry) == 3;
}

bool HeadlessAnimator::Initialize(cXPerson* person)
{
    mpPerson = person;
    return true;
}

void HeadlessAnimator::BlendPositionChange(float dx, float dy, float dfacing)
{
    // The casts cut off fractions, so a change of 0.9 is noted as 0.
    log.Note("BlendPositionChange " + std::to_string(static_cast<int>(dx)) + " " +
             std::to_string(static_cast<int>(dy)) + " " + std::to_string(static_cast<int>(dfacing)));
}

void HeadlessAnimator::CopyFrom(const SAnimator& other)
{
    // Only the awareness is taken over; the walk and the saved record stay as they were, and an
    // animator of another class changes nothing but the log.
    if (const auto* headless = dynamic_cast<const HeadlessAnimator*>(&other))
        mpAwareOf = headless->mpAwareOf;
    log.Note("CopyFrom");
}

void HeadlessAnimator::BeginFollow(float)
{
    mWalk.Begin();
    log.Note("BeginFollow");
}

bool HeadlessAnimator::EndFollow()
{
    mWalk.End();
    log.Note("EndFollow");
    return true;
}

void HeadlessAnimator::CheckPassiveInfluences(int tick)
{
    if (mpPerson)
        Simulation::AwarenessManager::PassiveInfluenceAwarenessCheck(mpPerson, tick, mLastAwarenessTick);
}

void HeadlessAnimator::ClearAwareOfObject(const cXObject* object)
{
    if (object == mpAwareOf)
        mpAwareOf = nullptr;
    log.Note("ClearAwareOfObject");
}

HeadlessAnimator* HeadlessOf(const cXPerson* person)
{
    return HeadlessOf(person ? person->GetAnimator() : nullptr);
}

HeadlessAnimator* HeadlessOf(SAnimator* animator)
{
    if (!animator)
        return nullptr;
    // Whether an animator is a headless one depends on its class alone, and
    // a cast that fails walks the whole class tree: every person's step asks,
    // and with the display's animators the answer is always no. The last
    // class found not to be headless is remembered.
    thread_local const std::type_info* notHeadless = nullptr;
    // Dereferencing makes typeid name the object's actual class, not SAnimator.
    const std::type_info& type = typeid(*animator);
    if (notHeadless && *notHeadless == type)
        return nullptr;
    HeadlessAnimator* headless = KnownCast<HeadlessAnimator>(animator);
    // One class is remembered per thread. Another class merely costs a new cast and takes its
    // place; the pointer stays good because type_info objects live until the program ends.
    if (!headless)
        notHeadless = &type;
    return headless;
}

namespace
{
SAnimatorFactory s_headlessFactory;
SAnimatorFactory* s_factory = &s_headlessFactory;
} // namespace

SAnimator* SAnimatorFactory::CreateAnimator(int type)
{
    if (type < kAdultMale || type > kBaby)
        return nullptr;
    // The new animator has no person until Initialize is called; before that a step answers
    // kStepArrived at once.
    return new HeadlessAnimator(type);
}

SAnimatorFactory* SAnimatorFactory::Get()
{
    return s_factory;
}

void SAnimatorFactory::Set(SAnimatorFactory* factory)
{
    // The factory is not owned and must outlive its time as the current one.
    s_factory = factory ? factory : &s_headlessFactory;
}

void HeadlessAnimator::ReconStream(ReconBuffer* buffer, int version)
{
    // The result is dropped here, so a caller learns of a failure from the buffer.
    mSaved.DoStream(buffer, version);
}
