// The animator's record in the person's save: the props, the skill to
// resume at its note cursor, and the own look kept aside while a costume is
// worn. The layout is the person's (AnimatorRecord); this fills it and
// applies what a load brings.
#include "anim/person/core/SAnimator2.h"
#include "engine/resource/EResourceManager.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/presentation/AnimatorRecord.h"
#include "simulation/town/record/ITavDescription.h"

#include <cstring>

bool SAnimator2::AcceptLoadedProp(unsigned int model, bool)
{
    return _modelman.IsValid(model);
}

void SAnimator2::ReconStream(ReconBuffer* buffer, int version)
{
    if (!buffer || buffer->Failed())
        return;
    AnimatorRecord record;
    if (!buffer->IsReading())
    {
        for (const EPropItem* item : mProps)
            record.props.push_back({item->drawFlag != 0, item->modelId});
        if (mLoadedSkill.held)
        {
            // No skill has started since the load: the skill's part is the
            // one read, whatever the person's restart has reset since.
            record.playing = mLoadedSkill.playing;
            record.fractionBits = mLoadedSkill.fractionBits;
            record.cursor = mLoadedSkill.cursor;
            record.skill = mLoadedSkill.skill;
            record.events = mLoadedSkill.events;
        }
        else
        {
            record.playing = mSkillPlaying;
            std::memcpy(&record.fractionBits, &mEventFraction, sizeof record.fractionBits);
            record.cursor = mEventCursor;
            record.skill = mCurSkillAnimId;
            record.events = mSkillEventCount;
        }
        record.ownLook = mNonCostumedDescription;
        record.DoStream(buffer, version);
        return;
    }
    if (!record.DoStream(buffer, version))
        return;
    // A prop whose model the model manager does not know is dropped.
    for (const AnimatorRecord::Prop& prop : record.props)
        if (AcceptLoadedProp(prop.model, prop.draw))
            AddProp(prop.model, prop.draw);
    if (record.playing)
    {
        std::memcpy(&mEventFraction, &record.fractionBits, sizeof mEventFraction);
        mEventCursor = record.cursor;
        mSkillEventCount = record.events;
        mRestoreSkill = true;
        mRestoreSkillAnimId = record.skill;
    }
    else
        mRestoreSkillAnimId = 0;
    // Until the next skill starts, saving again writes the skill's part as
    // it was read, used or not.
    mLoadedSkill = {true, record.playing, record.fractionBits, record.cursor, record.skill, record.events};
    if (record.madeOwnLook)
    {
        delete mNonCostumedDescription;
        mNonCostumedDescription = record.madeOwnLook.release();
    }
    mCheckDrawCurtain = true;
}
