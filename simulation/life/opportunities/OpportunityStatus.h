// One opportunity of one tav in one role (taken, completed or offered as a
// giver's request): its state, partner and target, deadline, progress at
// the target, texts, alarms and the events still to happen.
#pragma once

#include "simulation/base/tree/GameTime.h"
#include "simulation/life/opportunities/Opportunity.h"

#include <vector>

class ReconBuffer;

namespace Simulation
{
namespace Opportunities
{

class OpportunityStatus
{
public:
    // The save versions that changed the record.
    static constexpr int kFirstVersion = 160;
    static constexpr int kWideSubIdVersion = 186;
    static constexpr int kTargetVersion = 205;

    // An empty record, to be read.
    OpportunityStatus() = default;
    // Progress and the target flag come from the name's definition, when
    // there is one.
    OpportunityStatus(OpportunityNames name, OpportunitiesStatus status);
    // Removes its alarms and frees its events.
    ~OpportunityStatus();
    OpportunityStatus(const OpportunityStatus&) = delete;
    OpportunityStatus& operator=(const OpportunityStatus&) = delete;

    OpportunityNames GetName() const { return mName; }
    OpportunitiesStatus GetStatus() const { return mStatus; }
    void SetStatus(OpportunitiesStatus status) { mStatus = status; }
    int GetPartnerGUID() const { return mPartnerGUID; }
    void SetPartnerGUID(int guid) { mPartnerGUID = guid; }
    int GetTargetId() const { return mTargetId; }
    void SetTargetId(int id) { mTargetId = id; }
    bool HasTarget() const { return mHasTarget; }
    GameTime GetSaveTime() const { return mStatusTime; }
    void SetSaveTime(GameTime time) { mStatusTime = time; }
    GameTime GetAlarmTime() const { return mDeadline; }
    void SetAlarmTime(GameTime time) { mDeadline = time; }
    unsigned char GetTargetInteractionTime() const { return mTargetInteractionTime; }
    void SetTargetInteractionTime(unsigned char time) { mTargetInteractionTime = time; }
    bool IsTargetInteractionDone() const { return mTargetInteractionDone; }
    void SetTargetInteractionDone(bool done) { mTargetInteractionDone = done; }
    const OpportunityTexts& GetTexts() const { return mTexts; }
    void SetTexts(const OpportunityTexts& texts) { mTexts = texts; }

    const std::vector<unsigned int>& GetAlarmIDs() const { return mAlarmIDs; }
    void AddAlarmID(unsigned int id) { mAlarmIDs.push_back(id); }
    // The first equal id, when any.
    void RemoveAlarmID(unsigned int id);
    // Asks the alarm manager to remove each, then forgets them.
    void RemoveAllAlarms();

    std::vector<EventInfo*>& GetEvents() { return mEvents; }
    const std::vector<EventInfo*>& GetEvents() const { return mEvents; }

    // For the screens: the share of the target interaction done, 0 to 100.
    float GetCompletionStatus() const;
    // What the town view points at, and the target type in `type`.
    unsigned int GetTargetedObjectGuidForUI(OpportunityTargetType& type) const;
    // Records (on) or forgets (off) the opportunity on the live person of the
    // tav with the GUID.
    static void SetTavIsTargetedByOpportunityStatus(int guid, OpportunityNames name, bool on);

    // Nothing below version 160. Every count is checked against the bytes
    // left before anything is sized by it.
    void DoStream(ReconBuffer* stream, int version);

private:
    OpportunityNames mName = 0;
    OpportunitiesStatus mStatus = kOffered;
    int mPartnerGUID = 0;
    int mTargetId = 0;
    GameTime mStatusTime;
    GameTime mDeadline;
    unsigned char mTargetInteractionTime = 0;
    bool mTargetInteractionDone = false;
    bool mHasTarget = false;
    OpportunityTexts mTexts;
    std::vector<unsigned int> mAlarmIDs;
    std::vector<EventInfo*> mEvents;
};

} // namespace Opportunities
} // namespace Simulation
