/*
 * Streams a person's appearance record and makes a child's record from its parents. DoStream makes
 * the same calls for a save and a load, and the buffer decides the direction, so the order of
 * those calls is the stored layout. Names pass through StreamName, which converts between the
 * record's strings and the buffer's text type.
 */
#include "simulation/town/record/MakTavDescription.h"

#include "simulation/base/common/BString.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/life/LifeSpan.h"

namespace
{

void StreamName(ReconBuffer* buffer, std::u16string& name)
{
    BString2 text;
    if (!buffer->IsReading())
        for (char16_t c : name)
            text.append(static_cast<unsigned short>(c), 1);
    buffer->ReconString(text);
    // A failed read leaves the old name in place.
    if (buffer->IsReading() && !buffer->Failed())
        name.assign(text.data(), text.data() + text.length());
}

} // namespace

MakTavDescription::~MakTavDescription() = default;

float MakTavDescription::GetMorphTargetValue(int region) const
{
    return region >= 0 && region < kMorphRegionCount ? mMorphTargets[region] : 0.0f;
}

void MakTavDescription::SetMorphTargetValue(int region, float value)
{
    if (region >= 0 && region < kMorphRegionCount)
        mMorphTargets[region] = value;
}

MakTavDescription MakTavDescription::CreateFromParents(const MakTavDescription* father, const MakTavDescription* mother,
                                                       int flags)
{
    // The mother's record comes first and the father's stands in; with neither, the species is 0
    // and the last name is not set here.
    const MakTavDescription* base = mother ? mother : father;
    MakTavDescription child(base ? base->GetSpecies() : 0);
    if (base)
        child.mLastName = base->mLastName;
    child.SetGender(flags & (kGenderMale | kGenderFemale));
    // The low six bits carry the age; the gender bits lie above them and were taken separately.
    const int ageFlag = flags & 0x3F;
    const int stage = LifeSpan::StageOfAgeFlag(ageFlag);
    if (stage >= 0)
        child.SetTavType(stage);
    child.SetAgeInDays(static_cast<short>(LifeSpan::GetSingleton().GetStartingAge(ageFlag)));
    child.UpdateAgeRelatedData(flags);
    return child;
}

float MorphTargetParam::ConvertMorphValToScale(float value, int, int)
{
    return value;
}

// Moves the buffer past the identifier, so a DoStream that follows on the same record must be told
// not to expect one.
unsigned short MakTavDescription::StreamReadUniqueIdentifier(ReconBuffer* buffer, int)
{
    unsigned short identifier = 0;
    buffer->Recon16(&identifier);
    return identifier;
}

void MakTavDescription::DoStream(ReconBuffer* buffer, int, bool withIdentifier)
{
    if (withIdentifier)
    {
        unsigned short identifier = kUniqueIdentifier;
        buffer->Recon16(&identifier);
    }
    buffer->Recon32(&mThumbnailId);
    StreamName(buffer, mFirstName);
    StreamName(buffer, mLastName);
    // The look's sex and life stage outlive a save: a load makes the
    // person's own agree with them.
    buffer->Recon32(&mGender);
    buffer->Recon32(&mTavType);
    buffer->Recon32(&mAgeRelatedFlags);
}
