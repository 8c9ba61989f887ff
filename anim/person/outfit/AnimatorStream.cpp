// The animator's record in the person's save: the props, the skill to
// resume at its note cursor, and the own look kept aside while a costume is
// worn. Counts from the file are checked before anything is made of them.
#include "anim/person/core/SAnimator2.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/services/TownServices.h"

#include <cstring>

namespace
{

// A prop's draw flag (a byte) and model id (four) when unpacked.
constexpr int kPropBytes = 5;
// The appearance record inside is always of this version.
constexpr int kOwnLookStreamVersion = 12;

} // namespace

void SAnimator2::ReconStream(ReconBuffer* buffer, int version)
{
    if (!buffer || buffer->Failed())
        return;
    const bool reading = buffer->IsReading();

    unsigned short count = reading ? 0 : static_cast<unsigned short>(mProps.size());
    buffer->Recon16(&count);
    if (reading && !buffer->CheckCount(count, kPropBytes))
        return;
    for (unsigned int i = 0; i < count; ++i)
    {
        bool draw = reading ? false : mProps[i]->drawFlag != 0;
        unsigned int model = reading ? 0 : mProps[i]->modelId;
        buffer->ReconBool(&draw);
        buffer->Recon32(&model);
        if (!reading || buffer->Failed())
            continue;
        // A prop the model manager does not know is dropped.
        if (_modelman.IsValid(model))
            AddProp(model, draw);
    }

    bool playing = mSkillPlaying;
    unsigned int fractionBits = 0;
    std::memcpy(&fractionBits, &mEventFraction, sizeof fractionBits);
    int cursor = mEventCursor;
    unsigned int skill = mCurSkillAnimId;
    int events = mSkillEventCount;
    buffer->ReconBool(&playing);
    buffer->Recon32(&fractionBits);
    buffer->ReconInt(&cursor);
    buffer->Recon32(&skill);
    buffer->ReconInt(&events);

    bool hasOwnLook = mNonCostumedDescription != nullptr;
    if (!reading)
    {
        buffer->ReconBool(&hasOwnLook);
        if (hasOwnLook)
            mNonCostumedDescription->DoStream(buffer, kOwnLookStreamVersion, true);
        return;
    }
    if (buffer->Failed())
        return;
    mRestoreSkillAnimId = skill;
    if (playing)
    {
        std::memcpy(&mEventFraction, &fractionBits, sizeof mEventFraction);
        mEventCursor = cursor;
        mSkillEventCount = events;
        mRestoreSkill = true;
    }
    else
        mRestoreSkillAnimId = 0;
    if (version >= kOwnLookVersion)
    {
        buffer->ReconBool(&hasOwnLook);
        if (hasOwnLook && !buffer->Failed())
        {
            delete mNonCostumedDescription;
            mNonCostumedDescription = CreateTavDescription(0);
            if (mNonCostumedDescription)
                mNonCostumedDescription->DoStream(buffer, kOwnLookStreamVersion, true);
            else
                buffer->Refuse(EReadCode::kBadValue, "the animator's own look has no record kind to read into");
        }
    }
    mCheckDrawCurtain = true;
}
