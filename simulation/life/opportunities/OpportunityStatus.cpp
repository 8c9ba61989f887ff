/*
 * Keeps the record of one opportunity: it takes its first progress from the definition, owns the
 * EventInfo objects in mEvents, lists the alarms to be removed when it goes, and reads or writes
 * itself through the one DoStream. The definition is looked up by name at each use and not held,
 * so a name without one gives neutral answers. The texts are not part of the saved data and have
 * to be set again after a read.
 */
#include "simulation/life/opportunities/OpportunityStatus.h"

#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace Simulation
{
namespace Opportunities
{

OpportunityStatus::OpportunityStatus(OpportunityNames name, OpportunitiesStatus status) : mName(name), mStatus(status)
{
    // A name without a definition keeps the member defaults: no target and an interaction time of
    // 0.
    if (const Opportunity* definition = OpportunityDictionary::GetOpportunityDefinition(name))
    {
        mTargetInteractionTime = static_cast<unsigned char>(definition->GetTargetLength());
        mHasTarget = definition->GetTargetType() != kTargetNone;
    }
}

OpportunityStatus::~OpportunityStatus()
{
    RemoveAllAlarms();
    for (EventInfo* event : mEvents)
        delete event;
}

void OpportunityStatus::RemoveAlarmID(unsigned int id)
{
    auto found = std::find(mAlarmIDs.begin(), mAlarmIDs.end(), id);
    if (found != mAlarmIDs.end())
        mAlarmIDs.erase(found);
}

void OpportunityStatus::RemoveAllAlarms()
{
    if (AlarmManager* alarms = GetAlarmManager())
        for (unsigned int id : mAlarmIDs)
            alarms->RemoveAlarm(id);
    // The ids are forgotten even when there is no alarm manager to tell, so a second call has
    // nothing to do.
    mAlarmIDs.clear();
}

float OpportunityStatus::GetCompletionStatus() const
{
    const Opportunity* definition = OpportunityDictionary::GetOpportunityDefinition(mName);
    if (!definition)
        return 0.0f;
    // Divided as floats: an interaction time of 15 against a length of 60 gives 25. A length of 0
    // cannot be divided by and falls through to the done flag, which gives 0 or 100.
    if (definition->GetTargetLength() != 0)
        return 100.0f * static_cast<float>(mTargetInteractionTime) / static_cast<float>(definition->GetTargetLength());
    return mTargetInteractionDone ? 100.0f : 0.0f;
}

unsigned int OpportunityStatus::GetTargetedObjectGuidForUI(OpportunityTargetType& type) const
{
    const Opportunity* definition = OpportunityDictionary::GetOpportunityDefinition(mName);
    // Here type is left as the caller set it.
    if (!definition)
        return 0;
    type = static_cast<OpportunityTargetType>(definition->GetTargetType());
    const int data = definition->GetTargetData();
    switch (type)
    {
    case kTargetTav:
        return static_cast<unsigned int>(mTargetId);
    case kTargetRabbitHole:
        // Rabbit holes are numbered from 1 and the table from 0, so number 1 reads entry 0.
        return data >= 1 && data <= kRabbitHoles ? sRabbitholeIdToGuidConversion[data - 1] : 0u;
    case kTargetCommunityPlace:
        if (data < 0 || data >= kCommunityPlaces)
            return 0;
        return static_cast<unsigned int>(GetOpportunityServices().GetLogicalLotIDFromPosition(
            sCommunityEventsPositions[data][0], sCommunityEventsPositions[data][1]));
    default:
        return 0;
    }
}

void OpportunityStatus::SetTavIsTargetedByOpportunityStatus(int guid, OpportunityNames name, bool on)
{
    Neighbor* tav = GetOpportunityServices().FindNeighborByGUID(guid);
    auto* person = tav ? dynamic_cast<cXPerson*>(tav->GetPerson()) : nullptr;
    // Only a person who is live at the moment is told; for another GUID the call does nothing.
    if (!person)
        return;
    if (on)
        person->AddRelatedActiveOpportunity(name);
    else
        person->RemoveRelatedActiveOpportunity(name);
}

void OpportunityStatus::DoStream(ReconBuffer* stream, int version)
{
    if (version < kFirstVersion)
        return;
    // The status and the times travel as plain integers and are copied back after a read. The
    // order and width of these calls are the save format, so a change needs a version test.
    unsigned int status = static_cast<unsigned int>(mStatus);
    int statusTime = mStatusTime.GetSeconds();
    int deadline = mDeadline.GetSeconds();
    stream->Recon32(&mName);
    stream->Recon32(&status);
    stream->Recon32(&mPartnerGUID);
    stream->Recon32(&statusTime);
    stream->Recon32(&deadline);
    stream->Recon8(&mTargetInteractionTime);
    stream->ReconBool(&mTargetInteractionDone);
    if (stream->IsReading())
    {
        mStatus = static_cast<OpportunitiesStatus>(status);
        mStatusTime = GameTime(statusTime);
        mDeadline = GameTime(deadline);
    }

    int alarms = static_cast<int>(mAlarmIDs.size());
    stream->Recon32(&alarms);
    if (stream->IsReading())
    {
        if (!stream->CheckCount(alarms, 4))
            return;
        mAlarmIDs.clear();
        for (int i = 0; i < alarms && !stream->Failed(); ++i)
        {
            unsigned int id = 0;
            stream->Recon32(&id);
            AddAlarmID(id);
        }
    }
    else
        for (unsigned int& id : mAlarmIDs)
            stream->Recon32(&id);

    // The events as a vector of owned records, each behind a presence flag.
    int events = static_cast<int>(mEvents.size());
    stream->Recon32(&events);
    if (stream->IsReading())
    {
        if (!stream->CheckCount(events, 4))
            return;
        // Surplus events are freed before the resize, which would drop their pointers without
        // deleting them. Added slots start null and are filled below.
        while (mEvents.size() > static_cast<std::size_t>(events))
        {
            delete mEvents.back();
            mEvents.pop_back();
        }
        mEvents.resize(static_cast<std::size_t>(events), nullptr);
    }
    for (EventInfo*& event : mEvents)
    {
        // On a read the flag is overwritten from the stream and then decides whether the slot gets
        // a new event, keeps its own or loses it.
        int present = event ? 1 : 0;
        stream->ReconInt(&present);
        if (stream->Failed())
            return;
        if (stream->IsReading())
        {
            if (present && !event)
                event = new EventInfo;
            else if (!present && event)
            {
                delete event;
                event = nullptr;
            }
        }
        if (event)
            event->DoStream(stream, version);
    }

    // Older saves end before this, and the target fields keep the values they had.
    if (version >= kTargetVersion)
    {
        stream->Recon32(&mTargetId);
        stream->ReconBool(&mHasTarget);
    }
}

} // namespace Opportunities
} // namespace Simulation
