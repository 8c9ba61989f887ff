/*
 * Turns a shared moodlet definition into one tav's instance, tests whether it may be added, and
 * streams it to and from a save. An instance borrows its definition: the pointer and both texts
 * come from the prototype of its name, so reading looks that prototype up instead of storing it.
 * After a read, OnLoadFixup ties the instance to its prototype again and pushes its effect into
 * the owner's mood. MakeMoodlet clones a prototype when axis, effect and time differ from the
 * definition's.
 */
#include "simulation/person/mood/Moodlet.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/mood/MoodletManager.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/town/record/Neighbor.h"

#include <cmath>

namespace Simulation
{
namespace Moodlets
{

Moodlet::~Moodlet()
{
    delete mpData;
}

MoodletInstance* Moodlet::CreateMoodletInstance()
{
    return new MoodletInstance(this, MoodletGuid(), EffectValue(), TimeoutTavMinutes());
}

bool Moodlet::ShouldAdd(MoodletManager* manager, Mood::MoodAxis axis)
{
    // Axis 0 means "use the definition's axis". While tranquil is held, an effect of -20 on axis 4
    // or 2 is refused; +20 there, or -20 on axis 1, passes.
    const Mood::MoodAxis effective = axis == Mood::kMoodAxis0 ? AxisEffected() : axis;
    const bool calmed = effective == Mood::kMoodAxis4 || effective == Mood::kMoodAxis2;
    return !(manager && manager->HasElement(kMoodletTranquil) && calmed && EffectValue() < 0);
}

const unsigned short* Moodlet::MoodletName() const
{
    return GetMoodServices().GetString(MoodletNameKey());
}

const unsigned short* Moodlet::Description() const
{
    return GetMoodServices().GetString(DescriptionKey());
}

void Moodlet::AddFacialIdle(const char* name)
{
    if (mFacialIdleCount >= 1)
        return;
    mpData->facialIdle = name;
    ++mFacialIdleCount;
}

MoodletInstance::MoodletInstance(Moodlet* definition, MoodletNames name, int effect, int timeLeft)
    : mpDefinition(definition), mName(name), mEffectValue(effect), mTimeLeft(timeLeft)
{
    if (definition)
    {
        mAxis = definition->AxisEffected();
        mpTitle = definition->MoodletName();
        mpDescription = definition->Description();
    }
}

MoodletInstance::~MoodletInstance() = default;

MoodletInstance* MoodletInstance::Clone() const
{
    // The constructor takes the axis and texts from the definition again; applied value, pause,
    // solve and origin start at their defaults.
    return new MoodletInstance(mpDefinition, mName, mEffectValue, mTimeLeft);
}

bool MoodletInstance::OnLoadFixup(Neighbor* owner)
{
    const MoodletInstance* prototype = MoodletManager::FindPrototype(mName);
    if (!prototype)
        return false;
    // An origin above 208 is dropped to 0.
    if (mOrigin > kNoMoodlet)
        mOrigin = 0;
    mpDefinition = prototype->mpDefinition;
    if (Mood::MoodManager* mood = Mood::GetMoodManager(owner))
        mood->AddEffect(mAxis, mEffectValue);
    return true;
}

int MoodletInstance::ComputeEffectValueForTav(int value, const Neighbor* tav) const
{
    if (tav && tav->HasTrait(static_cast<int>(kTraitStrongerMoodlets)))
    {
        // The cast cuts toward zero: 15 gives 18.75 and so 18, -10 gives -12. Clamping comes first
        // because casting a double outside int's range is undefined.
        const double scaled = static_cast<double>(value) * 1.25;
        return static_cast<int>(std::fmax(-2147483648.0, std::fmin(2147483647.0, scaled)));
    }
    return value;
}

void MoodletInstance::DoStream(ReconBuffer* stream, int version)
{
    // From version 165 on, the caller must have set mName before this call, since the prototype
    // lookup below depends on it.
    if (version < kNamedInstanceVersion)
        stream->Recon32(&mName);
    if (stream->IsReading())
    {
        const MoodletInstance* prototype = MoodletManager::FindPrototype(mName);
        mpDefinition = prototype ? prototype->mpDefinition : nullptr;
    }
    unsigned int axis = static_cast<unsigned int>(mAxis);
    stream->ReconInt(&mEffectValue);
    stream->ReconInt(&mAppliedValue);
    stream->Recon32(&mTimeLeft);
    stream->ReconBool(&mPaused);
    stream->ReconBool(&mSolve);
    stream->Recon32(&axis);
    if (stream->IsReading() && !stream->Failed())
    {
        // Any axis is kept: the mood takes effects on its six axes only, so
        // an odd one moves nothing and is saved again as it came.
        mAxis = static_cast<Mood::MoodAxis>(axis);
        mpTitle = mpDefinition ? mpDefinition->MoodletName() : nullptr;
        mpDescription = mpDefinition ? mpDefinition->Description() : nullptr;
    }
    stream->Recon32(&mOrigin);
}

bool MoodletInstance::IsPositive() const
{
    if (!mpDefinition)
        return mEffectValue > 0;
    const Polarity polarity = mpDefinition->MoodletPolarity();
    // An effect of exactly 0 counts as not positive.
    if (polarity == kPolarityBySign)
        return mEffectValue > 0;
    return polarity == kPolarityPositive;
}

MoodletInstance* MakeMoodlet(const MoodletInstance* prototype, Mood::MoodAxis axis, int effect, int timeLeft)
{
    if (!prototype)
        return nullptr;
    // The caller owns the clone, and the prototype stays untouched.
    MoodletInstance* instance = prototype->Clone();
    instance->mAxis = axis;
    instance->mEffectValue = effect;
    instance->mTimeLeft = timeLeft;
    return instance;
}

} // namespace Moodlets
} // namespace Simulation
