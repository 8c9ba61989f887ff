// A tav's opportunity manager. As a giver, a tav of another household holds
// a few requests, refreshed every six game hours and every game day, and
// shows a balloon while the selected tav could take one. As a taker, a tav
// shown a giver's request accepts or declines it; an accepted opportunity
// gets its objects, its target and its events (and a deadline when timed),
// advances as the events come and ends in success, failure or cancellation.
#pragma once

#include "simulation/base/tree/AlarmManager.h"
#include "simulation/life/opportunities/OpportunityStatus.h"
#include "simulation/objects/services/RecordManagers.h"
#include "simulation/person/motives/EventManager.h"
#include "simulation/town/services/NeighborServices.h"

#include <map>
#include <memory>
#include <vector>

class Neighbor;
class InventoryItems;

namespace Simulation
{
namespace Opportunities
{

class PersonOpportunityManager final : public NeighborManager,
                                       public OpportunityManager,
                                       public AlarmListener,
                                       public Events::EventListener
{
public:
    static const char kExactClass;
    using StatusMap = std::map<OpportunityNames, OpportunityStatus*>;

    // The manager's record: the three maps since 160, the last refresh since
    // 201.
    static constexpr int kFirstVersion = 160;
    static constexpr int kRefreshVersion = 201;
    // How many requests a giver wants at least, and how many more at most.
    static constexpr int kBaseRequests = 4;
    static constexpr int kMoreRequests = 2;
    // Event ids whose sub-id is the opportunity's target.
    static constexpr unsigned int kEventDeliver = 28;
    static constexpr unsigned int kEventTargetOther = 47;
    static constexpr unsigned int kEventGeneric = 321;

    explicit PersonOpportunityManager(Neighbor* owner);
    ~PersonOpportunityManager() override;

    // The definitions, for every manager.
    static void InitData() { OpportunityDictionary::InitData(); }
    static void DestroyData() { OpportunityDictionary::DestroyData(); }
    static const Opportunity* GetOpportunityDefinition(OpportunityNames name)
    {
        return OpportunityDictionary::GetOpportunityDefinition(name);
    }
    // Whether an offer dialog is open anywhere in the game.
    static bool IsDialogueDisplayed() { return smDialogueIsDisplayed; }
    static void ResetDialogue() { smDialogueIsDisplayed = false; }

    Neighbor* GetOwner() const { return mpOwner; }
    void DoStream(ReconBuffer* stream, int version) override;

    // Every tick: registers the events after creation and loading, drives
    // the town's refresh for the selected person, and the balloon.
    void Update();

    // Giver side.
    void UpdateOpportunities();
    void ClearInActiveOpportunities();
    void AssignOpportunityRequest();
    short HasOpportunityRequest(Neighbor* asker) override;
    void SetOpportunityRequestStatus(OpportunityNames name, OpportunitiesStatus status);
    void SetOpportunityRequestAssignmentNeighborGUID(OpportunityNames name, int guid);
    void UpdateSpritesUI();

    // Taker side.
    bool IsOpportunityDoable(OpportunityNames name) const;
    void ShowOpportunityUI(Neighbor* giver, OpportunityNames name);
    void AcceptOpportunityRequestCallback(int choice);
    int ProcessEvent(Events::EventID id, unsigned int subId, const Events::EventNotifyParams& params) override;
    void OnAlarmReceive(Alarm* alarm) override;
    StatusMap::iterator EndOpportunity(OpportunityNames name, OpportunitiesStatus status);
    void SetOpportunityStatus(OpportunityNames name, OpportunitiesStatus status);
    void ClearCurrentCareerOpportunities(int careerId);
    void GetActiveOpportunities(std::vector<OpportunityStatus*>& out) const;
    int GetTimeRemainingBeforeTimeOutInMinutes(OpportunityNames name) const;
    int GetTimeRemainingBeforeTimeOutInHours(OpportunityNames name) const;
    void AwardRewards(OpportunityNames name, bool success);
    void ShowOpportunityTNS(const std::u16string& text);

    // Target interactions, for the tree primitives.
    short HasOpportunityTargetInteraction(int targetType, unsigned char targetData, cXObject* thing) override;
    short GetOpportunityTargetInteraction(int targetType, unsigned char targetData, cXObject* thing,
                                          unsigned char n) override;
    unsigned char GetTargetInteractionTime(int name) override;
    void SetTargetInteractionTime(int name, unsigned char time) override;
    int IsTargetInteractionDone(int name) override;
    void SetTargetInteractionDone(int name, bool done) override;

    // The tests of requirements, targets, times and inventories.
    bool IsMeetingOpportunityRequirement(const Opportunity* definition) const;
    bool IsMeetingRequirement(const RequirementInfo& requirement) const;
    int GetTargetedTavGuid(int targetType, int rule) const;
    bool IsMeetingTargetInterfaceRequirements(int targetType, int targetData, cXObject* thing,
                                              const Opportunity* definition) const;
    // At the game clock's day and time.
    static bool IsMeetingTargetTimeRequirement(const Opportunity* definition);
    static bool IsMeetingTargetTimeRequirement(int targetDays, int start, int end, int dayOfWeek, int seconds);
    bool IsMeetingTargetObjectRequirement(const Opportunity* definition, bool allowRemove);
    bool CheckObjectsInTavInventory(const ObjectInfo* object, int state, int count, bool remove);

    const StatusMap& GetActive() const { return mActive; }
    const StatusMap& GetCompleted() const { return mCompleted; }
    int GetNumberOfCompletedOpportunities() const { return static_cast<int>(mCompleted.size()); }
    const StatusMap& GetRequests() const { return mRequests; }
    OpportunityStatus* GetActiveStatus(OpportunityNames name) const;
    OpportunityNames GetPendingOpportunity() const { return mPendingOpportunity; }
    int GetPendingTarget() const { return mPendingTarget; }
    GameTime GetLastRefresh() const { return mLastRefresh; }
    bool HasEventsToRegister() const { return mEventsToRegister; }
    bool IsBalloonShown() const { return mBalloonShown; }

private:
    bool IsTeenOrYounger(const Neighbor* tav) const;
    void OtherTavs(std::vector<Neighbor*>& out) const;
    PersonOpportunityManager* ManagerOf(const Neighbor* tav) const;
    void RegisterEvents();
    void Register(unsigned int id, unsigned int subId);
    void Withdraw(unsigned int id, unsigned int subId);
    // The sub-id the completion event is registered with.
    static unsigned int CompletionSubId(const EventInfo& completion, int target);
    static bool TakesTargetAsSubId(unsigned int id);
    void UpdateOpportunityTexts(OpportunityNames name, int target, OpportunityTexts& texts) const;
    bool SetupOpportunityObjects(const Opportunity* definition);
    void SetupOpportunityTarget(const Opportunity* definition, OpportunityStatus* status);
    void SetupOpportunityEvents(const Opportunity* definition, OpportunityStatus* status);
    bool HandleCompletionEvent(const Opportunity* definition, const EventInfo& completion);
    bool FinalizeOpportunityCommon(const Opportunity* definition, bool success, StatusMap::iterator& position);
    void ClearOpportunityItemsInInventory(OpportunityNames name);
    bool CheckPaintingInTavInventory(const ObjectInfo* object, int count, bool remove);
    void WithdrawEvents(const Opportunity* definition, const OpportunityStatus& status);
    static void DeleteAll(StatusMap& map);
    static void StreamMap(StatusMap& map, ReconBuffer* stream, int version);

    StatusMap mActive;
    StatusMap mCompleted;
    StatusMap mRequests;
    Neighbor* mpOwner;
    // The giver is held by GUID: a record may go while the dialog is open.
    int mPendingGiverGUID = 0;
    OpportunityNames mPendingOpportunity = 0;
    int mPendingTarget = 0;
    OpportunityTexts mTexts;
    GameTime mLastRefresh;
    bool mEventsToRegister = true;
    bool mBalloonShown = false;
    // Held by the offer dialog's answer, which may outlive the manager.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

    static bool smDialogueIsDisplayed;
};

// The record's manager, when it is one.
PersonOpportunityManager* GetPersonOpportunityManager(const Neighbor* record);

} // namespace Opportunities
} // namespace Simulation
