#include "simulation/town/record/RecordLifeManagers.h"

#include "simulation/objects/object/cXObject.h"

namespace Simulation
{
namespace Careers
{

StoredCareerManager* CareerChoiceScreen::sOwner = nullptr;
int CareerChoiceScreen::sPreset = cUnemployedCareerID;

StoredCareerManager::~StoredCareerManager()
{
    CareerChoiceScreen::Forget(this);
}

void StoredCareerManager::SelectCareer()
{
    CareerChoiceScreen::Open(this, cUnemployedCareerID);
}

void StoredCareerManager::SelectCareer(int career)
{
    CareerChoiceScreen::Open(this, career);
}

void StoredCareerManager::LeaveCareer(int leaveType, bool school)
{
    (school ? mSchoolCareer : mWorkCareer) = cUnemployedCareerID;
    (school ? mSchoolLevel : mWorkLevel) = 0;
    mLastLeaveType = leaveType;
    ++mLeaves;
}

void StoredCareerManager::JoinCareer(int career, int level, bool school)
{
    (school ? mSchoolCareer : mWorkCareer) = career;
    (school ? mSchoolLevel : mWorkLevel) = level;
}

void StoredCareerManager::SetSelection(int career, int level, int partTime)
{
    mSelectedCareer = career;
    mSelectedLevel = level;
    mSelectedPartTime = partTime;
}

void CareerChoiceScreen::Open(StoredCareerManager* owner, int presetCareer)
{
    sOwner = owner;
    sPreset = presetCareer;
}

void CareerChoiceScreen::Accept(int career, int level, int partTime)
{
    if (!sOwner)
        return;
    sOwner->SetSelection(career, level, partTime);
    sOwner = nullptr;
    cXObject::SetOverrideDialogReturnCode(1);
}

void CareerChoiceScreen::Cancel()
{
    if (!sOwner)
        return;
    sOwner = nullptr;
    cXObject::SetOverrideDialogReturnCode(0);
}

void CareerChoiceScreen::Forget(const StoredCareerManager* owner)
{
    if (sOwner == owner)
        sOwner = nullptr;
}

} // namespace Careers

namespace Opportunities
{

namespace
{
template <class Map>
auto Lookup(const Map& map, const typename Map::key_type& key) -> typename Map::mapped_type
{
    auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}
} // namespace

short StoredOpportunityManager::HasOpportunityRequest(Neighbor* other)
{
    return Lookup(mRequests, other);
}

short StoredOpportunityManager::HasOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*)
{
    return Lookup(mInteractions, {targetType, argument});
}

short StoredOpportunityManager::GetOpportunityTargetInteraction(int targetType, unsigned char argument, cXObject*,
                                                                unsigned char)
{
    return Lookup(mInteractions, {targetType, argument});
}

unsigned char StoredOpportunityManager::GetTargetInteractionTime(int opportunity)
{
    return Lookup(mTimes, opportunity);
}

void StoredOpportunityManager::SetTargetInteractionTime(int opportunity, unsigned char time)
{
    mTimes[opportunity] = time;
}

int StoredOpportunityManager::IsTargetInteractionDone(int opportunity)
{
    return mDone.count(opportunity) != 0 ? 1 : 0;
}

void StoredOpportunityManager::SetTargetInteractionDone(int opportunity, bool done)
{
    if (done)
        mDone.insert(opportunity);
    else
        mDone.erase(opportunity);
}

} // namespace Opportunities
} // namespace Simulation
