// The simulated person: an object whose behaviour-tree machine runs the
// person's interactions, which also keeps a small array of person data and
// the link to the person's persistent record while the person is present in
// the world. Every person shares one collision grid.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/AlarmManager.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/ActionQueue.h"
#include "simulation/world/lotpath/XRoute.h"
#include "simulation/world/traffic/RoutingManager.h"

#include <memory>
#include <unordered_set>
#include <vector>

class AbstractLot;
class CCollisionGrid;
class cXMTObject;
class FBA;
class Neighbor;
class ObjSelector;
class SAnimator;
class TransportationMgr;
class RoomManager;
class ReconBuffer;
class ITavDescription;
class ITavInstance;
namespace Simulation
{
class CommodityManager;
class PartyEvent;
} // namespace Simulation

// The cool moodlet comes while the person does nothing and goes while it
// acts.
void AddOrRemoveCoolMoodlet(bool hasCurrentAction, Neighbor* record);

class cXPerson : public cXObject, public TownRoutingMemory
{
public:
    static constexpr int kPersonDataCount = 37;
    // Person data entries with a meaning outside the trees.
    static constexpr int kMoneyBalloonEntry = 1;
    static constexpr int kStepCountEntry = 8;
    static constexpr int kFrozenCommoditiesEntry = 10;
    static constexpr int kRecordIdEntry = 12;
    static constexpr int kNoInterruptEntry = 31;
    static constexpr int kNoRoomKnown = 251;
    static constexpr short kIdleLoopUnset = static_cast<short>(0x8000);
    static constexpr int kCollisionBucketSize = 100;
    static constexpr int kCollisionGridSize = 1000;
    static constexpr int kTicksPerMinuteUpdate = 60;
    // The object data field that keeps the lot the person left last.
    static constexpr int kFieldLeftLotID = 73;
    // Non-zero: the person is not simulated on this lot.
    static constexpr int kFieldNotSimulatedHere = 34;
    // 1 while the person is on a lot other than its home lot.
    static constexpr int kAwayFromHomeEntry = 13;
    // Arriving on a lot empties this commodity, and a community lot with a
    // view brings its moodlet.
    static constexpr int kLotChangeCommodity = 0x0100000F;
    static constexpr float kLotChangeValue = -100.0f;
    static constexpr int kMoodletBeautifulView = 15;
    static constexpr int kBeautifulViewOrigin = 10;
    static constexpr const char* kBabyLotLockText = "TNS_Baby_Lot_Lock";
    static constexpr const char* kDontLeaveTheBabyTree = "Dialog - Don't leave the baby alone";
    // Debug option: the interaction choices' range scales with the person.
    static bool sUseScalingInteractionRange;
    // Entries 8 to 17 of the record's person data are kept at or below this.
    static constexpr short kRecordDataCeiling = 1000;
    static constexpr unsigned int kMinimumStirCrazyDurationInSeconds = 86400u * 7u;
    static constexpr int kMoodletCool = 34;
    static constexpr int kMoodletStirCrazy = 172;
    static constexpr int kStirCrazyOrigin = 13;
    static constexpr int kHeldObjectSlotHeights[3] = {6, 6, 1};
    static constexpr float kHeldObjectSlotDrag = 1e-8f;
    // The rig the object's animation controller starts on, as kind 0.
    static constexpr const char* kAdultRig = "AURIG_CONSOLE";
    // A shadow instance is drawn as one.
    static constexpr unsigned int kShadowInstanceFlag = 0x40000;

    // Dialogs the person's trees open.
    static constexpr int kDialogGoHome = 1;
    static constexpr int kDialogSchool = 2;

    enum AnimationRequest
    {
        kAnimationNone = 0,
        kAnimationInitialise = 1,
        kAnimationShutdown = 2,
    };

    explicit cXPerson(ObjSelector* selector);
    ~cXPerson() override;
    cXPerson(const cXPerson&) = delete;
    cXPerson& operator=(const cXPerson&) = delete;

    // The registry builds persons through this once InstallPersonClass ran.
    static cXObject* Construct(ObjSelector* selector, cXMTObject* lead);
    static void InstallPersonClass();
    static void UninstallPersonClass();
    // The rooms learn the spawned persons, their rooms and moodlets.
    static void InstallPersonRoomServices(bool install);

    // One grid for all persons, made and initialised by the first person.
    static CCollisionGrid* GetStaticCollisionGrid();
    static void DeleteCollisionGrid();

    // Kind tests.
    bool IsPerson() const override { return true; }
    cXPerson* AsPerson() override { return this; }
    const cXPerson* AsPerson() const override { return this; }
    bool IsBaby() const override;
    bool IsGhost() const override;
    // The record's state; false for a person without one.
    bool IsInMotiveFailure() const;
    // The record of the id the person keeps, looked up afresh.
    const Neighbor* FindOwnRecord() const;

    // Person data; an index outside the array reads 0 and writes nothing.
    short GetPersonData(int index) const override;
    void SetPersonData(int index, short value) override;
    short* GetPersonDataArray() override { return mPersonData; }
    short GetPersonDataField(int index) const override { return GetPersonData(index); }

    Neighbor* GetNeighbor() override { return mpNeighbor; }
    // The record's commodity; null without a record or the kind.
    float* GetCommodityRef(int kind) override;
    void SetNeighbor(Neighbor* record) { mpNeighbor = record; }
    short GetPersonRecordID() override { return mPersonData[kRecordIdEntry]; }

    // Life cycle.
    void Initialize() override;
    void PostInit() override;
    void Reset(bool runMain) override;
    void JustBorn() override;
    void DayPassed() override;
    // Before the save the person's state goes into its record.
    void PreSave() override;
    void PostLoad(int version, int transition) override;
    void ProcessDialogValue() override;
    void CleanupForDelete() override;
    // Whether the person went while the world went on: deleted in play, not
    // with the whole world between two worlds. Only then does its record
    // leave the town and a user-made kind the catalogue.
    bool IsDeletedInPlay() const { return mDeletedInPlay; }
    // The display instance, made only with a house level up, and its shadow,
    // each entered into the level with the person's side and hidden
    // callbacks.
    ITavInstance* AllocInstance(int levelOfDetail) override;
    void RegisterInstance(ITavInstance* instance) override;
    static void ThisSide(unsigned int context, bool reset, short& location, short& group);
    static bool Hidden(unsigned int context);
    // The party the person attends; not owned.
    void SetPartyEvent(Simulation::PartyEvent* party) { mpPartyEvent = party; }
    Simulation::PartyEvent* GetPartyEvent() const { return mpPartyEvent; }
    // The upper-left screen, when up, forgets the person.
    virtual void CleanupUI();
    // A new animator for the person's kind and sex, taking over the state
    // of the one it replaces.
    virtual void CreateSAnimator();
    // The animator type of the person's age and gender (the factory's).
    int GetAnimatorType() const;
    SAnimator* GetAnimator() const { return mpAnimator.get(); }
    // The path points the animator walks.
    std::vector<FTilePt>& GetDestList() { return mDestList; }
    void SetSuitChangePending(bool on) { mSuitChangePending = on; }
    bool IsSuitChangePending() const { return mSuitChangePending; }
    bool CanBurn() override;
    float GetDebugDrawRadius() override { return 0.8f; }
    const EVec4& GetDebugColor() const { return mDebugColor; }

    // The per-tick step and its parts.
    int Simulate(int tick) override;
    void TavCommodities(int tick);
    void ApplyMotiveIncs();
    void CalcHappy();
    // Outside every room and not away in a rabbit hole; never without a
    // record.
    bool IsOutdoors() const;
    // The display drew the person less than this many game seconds ago.
    static constexpr unsigned int kSeenRecentlySeconds = 15;
    bool WasSeenRecently() const;
    // Joining a household: the next step sends an unspawned person home.
    void FlagNewFamilyMember() { mNewFamilyMember = true; }
    bool IsNewFamilyMember() const { return mNewFamilyMember; }

    // The lot the person stands on: the one it is registered on, else the
    // one under it.
    AbstractLot* GetCurrentLot();
    void ChangeCurrentLot(AbstractLot* from, AbstractLot* to);
    int UpdateAndRegisterLot(EVec3 previousPosition, bool force) override;

    // Rooms: the room the person stands in is followed, and entering and
    // leaving the house and its rooms brings its moodlets.
    void UpdateCurrentRoom() override;
    void OnEnterHouse();
    void OnExitHouse();
    void ApplyEnvironmentEffects(bool entering);
    // The room manager of the lot the person belongs to; null when none.
    RoomManager* GetAssociatedRoomManager() const;

    // The router calls this when the town path search runs out of nodes.
    static void AStarRoutingHalted(void* person);

    // The daily alarm that refreshes the record's opportunities.
    static constexpr unsigned int kOpportunityAlarmValue = 298;
    unsigned int GetOpportunityAlarm() const { return mOpportunityAlarm; }

    bool ToDespawn() const { return mToDespawn; }
    void SetToDespawn(bool on) { mToDespawn = on; }
    bool GetTeleportOnNextInteraction() const { return mTeleportOnNextInteraction; }
    void SetTeleportOnNextInteraction(bool on) { mTeleportOnNextInteraction = on; }
    bool IsDeleting() const { return mDeleting; }
    int GetCurrentRoom() const { return mCurrentRoom; }
    int GetAnimationRequest() const { return mAnimationRequest; }
    void InitializeAnimations() { mAnimationRequest = kAnimationInitialise; }
    short GetIdleLoopCount() const { return mIdleLoopCount; }
    void SetIdleLoopCount(short count) override { mIdleLoopCount = count; }
    // Snapping and the door test through the person's animator.
    EAnimController* GetAnimController() override;
    float GetAnimatorZRotation() override;
    void BlendAnimatorMove(float dx, float dy, float dfacing) override;
    void ResetAnimatorToDirection() override;
    void SnapAnimatorToGrid() override;
    void TurnAnimatorToDirection() override;
    int GetLastMinuteUpdate() const { return mLastMinuteUpdate; }
    bool HasCurrentAction() const { return mHasCurrentAction; }
    void SetHasCurrentAction(bool on) { mHasCurrentAction = on; }

    // The action queue. Person data entries it keeps.
    static constexpr int kRunningPriorityEntry = 14;
    static constexpr int kKeepMotiveIncsEntry = 29;
    static constexpr int kFootprintChangedEntry = 33;
    static constexpr short kImmediateRunningPriority = -100;
    // The person's own tree-table entry that winds down a cancelled action
    // which may not be interrupted, and the priority it is queued at.
    static constexpr int kCancelEntry = 33;
    static constexpr int kCancelPriority = 50;
    // The entry point an object runs when a person skips its interaction.
    static constexpr int kEntryActionSkipped = 4;
    // Set while the person cleans up, so the clean-up is not re-entered.
    static constexpr unsigned int kMiscCleaningUp = 0x800;

    // One object whose tree the person runs for the current interaction.
    struct ObjectRecord
    {
        cXObject* object = nullptr;
        int depth = 0; // the tree stack's size right after the tree was entered
        bool changeIcon = false;
        void DoStream(ReconBuffer* buffer, int version);
    };

    static Interaction s_emptyCurrentInteraction;
    static Interaction* sImmediateAction;
    static cXPerson* sImmediatePerson;

    bool AddAction(Interaction* interaction, bool resetCurrent) override;
    bool RunImmediateAction(Interaction* interaction);
    bool RemoveAction(int uniqueId);
    bool CancelLastAction();
    bool CancelAllActions();
    bool CancelAllButLastActions();
    void CancelRoutingAndFurtherActions();
    int CountActions(bool includeRunning) const;
    Interaction* GetIndAction(int n, bool includeRunning);
    int GetPendingAction() const { return mHasCurrentAction ? 1 : 0; }
    Interaction* GetCurrentAction() override;
    cXObject* GetCurrentInteractionStackObject();
    cXPerson* GetInteractionPerson();
    bool IsIdle() override { return !mHasCurrentAction; }
    void SetCurrentAction(const Interaction& interaction);
    void ResetCurrentAction();
    void CompleteCurrentAction();
    void DeleteTopAction();
    void ActionSkipped(const Interaction& interaction);
    void LookForIntermediateActions(const Interaction* interaction);
    void SetCurrentActionText(const BString2& text) override;
    void UseCustomQueueIcon(unsigned int icon);
    void ShowActionSlidingBar(bool on);
    void ShowActionIconProgress(bool on);
    void AttachToHUD(bool attach);
    void SendActionQueueToTavSwitcher();
    bool GosubObjectTree(cXObject* object, short* params, short treeId, bool changeIcon, bool flag) override;
    void StackJustPopped() override;
    void PrePop(const StackElem& element) override;
    void Cleanup(cXObject* object) override;
    InteractionQueue* GetActionQueue() override { return &mActionQueue; }
    ActionQueue& GetQueue() { return mActionQueue; }
    const std::vector<ObjectRecord>& GetObjectStack() const { return mObjectStack; }
    // Whether the running interaction should give way.
    bool ShouldInterrupt();
    // The selection bit of the highlight value.
    bool IsSelected() const { return (GetHilite() & 0x2) != 0; }
    // By the record's gender entry; a person without a record is male.
    bool IsFemale() const;

    struct MotiveInc
    {
        int commodity = 0;
        float delta = 0.0f;
        float limit = 0.0f;
        void DoStream(ReconBuffer* buffer, int version);
    };
    const std::vector<MotiveInc>& GetMotiveIncs() const { return mMotiveIncs; }

    // The person's own primitives come before the object's.
    int TryElement(StackElem* frame, short opcode, XPrimParam* operands) override;

    // Autonomy's primitives.
    int TryFindBestAction(StackElem* frame, XPrimParam* operands);
    int TryGosubFoundAction(StackElem* frame, XPrimParam* operands);
    FBA& GetFBA();
    // Objects reach persons' autonomy and availability tests once installed.
    static void InstallAutonomyHooks(bool install);
    // What an advertised amount of a commodity is worth to the person, by its
    // tuning's desire curve, and the traits that double a score.
    float GetCommodityDesire(int kind, float advertised) override;
    void GetTraits(std::vector<int>& traits) override;

    // Routing, looking and following primitives.
    int TryGotoRoutingSlot(StackElem* frame, XPrimParam* operands);
    int TryGotoRelative(StackElem* frame, XPrimParam* operands);
    int TryGotoPosition(StackElem* frame, XPrimParam* operands);
    int TrySetCommodityDelta(StackElem* frame, XPrimParam* operands);
    int TryLookTowards(StackElem* frame, XPrimParam* operands);
    int TryFollowTavs(StackElem* frame, XPrimParam* operands);
    int FollowGetRoutingSlot(StackElem* frame, XPrimParam* operands, cXObject* target, const RoutingSlot** slot);
    bool FollowIsPathUpdated(cXObject* target);

    // The routing state machine. Its state lives in the calling frame's
    // primitive state word.
    enum RoutingState : int
    {
        kRouteStart = 0,
        kRouteInitial = 1,
        kRouteWaitingForPortal = 2,
        kRouteWalking = 3,
        kRouteWaitingForSit = 4,
        kRouteWaitingForStand = 5,
        kRouteTrapped = 6,
        kRouteFailed = 7,
        kRouteSucceeded = 8,
        kRouteWalkingSucceeded = 9,
        kRouteWalkingFailed = 10,
        kRouteWalkTerminated = 11,
        kRouteFoundPath = 12,
        kRouteWaitingForPersonToMove = 14,
        kRouteInvalidatedWhileWalking = 15,
        kRouteNeedFailureFeedback = 16,
        kRouteWaitingForFailureFeedback = 17,
        kRouteFoundGoals = 18,
        kRouteObjectDeleted = 19,
        kRouteObjectDeletedWhileWalking = 20,
        kRouteRestart = 21,
        kRouteComputingRoute = 23,
        kRouteRouteComputed = 24,
    };
    // Route results the machine writes.
    static constexpr int kRouteResultFailed = 1;
    static constexpr int kRouteResultNoDoor = 2;
    static constexpr int kRouteResultInterrupted = 4;
    static constexpr int kRouteResultSeatUnusable = 5;
    static constexpr int kRouteResultStandFailed = 6;
    // Person data of the machine.
    static constexpr int kIdleStateEntry = 0;
    // The idle state of a person seated in a chair.
    static constexpr short kIdleSitting = 1;
    static constexpr int kGoalFacingEntry = 18;
    static constexpr int kRouteEntry19 = 19;
    static constexpr int kRouteEntry20 = 20;
    static constexpr int kAskedToMoveEntry = 23;
    static constexpr int kRouteResultEntry = 28;
    static constexpr int kArrivalEntry = 29;
    static constexpr int kWalkFootprintEntry = 32;
    // Searches are rationed: one start a tick for every person together.
    static constexpr int kPathBudget = 5000;
    static constexpr int kProbeBudget = 500;
    static constexpr int kMoveWaitTicks = 300;

    int GotoRoutingSlot(cXObject* target, EVec3* position, const RoutingSlot* slot, bool allowFailureTrees, int& state);
    int GotoRoutingSlot(cXObject* target, const RoutingSlot* slot, bool allowFailureTrees, int& state)
    {
        return GotoRoutingSlot(target, nullptr, slot, allowFailureTrees, state);
    }
    int GotoRoutingSlot(EVec3* position, const RoutingSlot* slot, bool allowFailureTrees, int& state)
    {
        return GotoRoutingSlot(nullptr, position, slot, allowFailureTrees, state);
    }
    int GotoRoutingSlot(cXObject* target, const RoutingSlot* slot, int& state);
    int InitRoutingStateMachine(cXObject* target, EVec3* position, const RoutingSlot* slot, bool allowFailureTrees,
                                int& state);
    int ComputeRoute(XRouteList& routes, int& state);
    int GenerateRoute(XRouteList& routes, int& state);
    int InitRoute(const std::shared_ptr<XRoute>& route);
    FTilePt GetFinalDestination(const std::shared_ptr<XRoute>& route, const FTilePt& last);
    bool TryToPlaceOnDestination(const std::shared_ptr<XRoute>& route);
    void CleanUpAfterFinishingRoute(RoutingState state);
    std::shared_ptr<XRoute> GetCurrentRoute() const
    {
        return mRouteStack.empty() ? std::shared_ptr<XRoute>() : mRouteStack.back();
    }
    // Whether the person is on its way.
    bool IsRouting() const { return !mRouteStack.empty(); }
    int GetRouteStackSize() const { return static_cast<int>(mRouteStack.size()); }
    const PathNodeList* GetPathNodeList() const { return mRoutingManager.GetPathNodeList(); }
    bool IsRouteOnSameLot() const;
    void ClearRouteStack() override { mRouteStack.clear(); }
    XRouteList& GetRouteStack() { return mRouteStack; }
    // Every route of the stack is searched again before it is walked on.
    void InvalidateRoutes() override;
    RoutingManager& GetRoutingManager() { return mRoutingManager; }
    bool IsInRoutingQueue() const { return mInRoutingQueue; }
    void CleanupRoutingStructures();
    // Idle state 0 (standing) or 3.
    bool IsIdling() const { return mPersonData[kIdleStateEntry] == 0 || mPersonData[kIdleStateEntry] == 3; }

    // Taking turns for path searches.
    static int s_nNumRoutedThisFrame;
    static void ResetNumRoutedThisFrame() { s_nNumRoutedThisFrame = 0; }
    bool CanRouteThisFrame();
    static bool IsRoutingQueueEmpty();
    static bool PopFromRoutingQueue(cXPerson* person);

    // The door leg: pushes the tree of the door that leads out of the room.
    bool TryRoomRouting(const std::shared_ptr<XRoute>& route);
    // Staircases between levels for an interaction on another level.
    cXObject* GetStaircaseObjectOnLevel(int level);
    int GetStaircaseList(int from, int to, std::vector<cXObject*>& list);
    cXObject* QueueStaircaseInteractions(int from, int to);

    // What the town search remembers of the waypoints the person used.
    struct RoutingMemory
    {
        const WayPoint* waypoint = nullptr;
        unsigned int forgetAt = 0;
    };
    void AddKnownWaypoint(const WayPoint* waypoint, unsigned int minutes) override;
    void UpdateWaypointExclusionList() override;
    const std::vector<RoutingMemory>& GetKnownWaypoints() const { return mKnownWaypoints; }

    // Asking a person in the way to step aside.
    bool AskOthersToMove(const std::shared_ptr<XRoute>& route);
    bool MoveOutOfWay(const std::shared_ptr<XRoute>& route, TileList& path);
    bool MoveOutOfWay(int priority);
    // Asked by a person snapping onto a place it stands on: it steps aside at
    // the priority of what the asker is doing.
    bool MoveOutOfWay(cXObject* asker) override;
    static constexpr unsigned int kMoveOutOfWayGUID = 1988;
    static constexpr int kMoveOutOfWayEntry = 3;

    bool IsLocationRoutable(const FTilePt& loc, int level) override;
    void ClearIgnoringObject() override { mIgnoringObject = nullptr; }
    void SetIgnoringObject(cXObject* object) { mIgnoringObject = object; }
    cXObject* GetIgnoringObject() const { return mIgnoringObject; }

    // The follow primitive's working values.
    struct FollowState
    {
        short periodCount = 0;
        short runCount = 0;
        unsigned char stop = 0;
    };
    const FollowState& GetFollowState() const { return mFollowState; }

    // The other person-only primitives.
    enum PersonPrimitiveError : short
    {
        kErrIdleInterruptWhileRunning = 82,
        kErrSuitScope = 48,
        kErrNoSuchSuit = 49,
        kErrSocialMode = 100,
        kErrInvalidCommodity = 114,
        kErrCommodityPresent = 124,
        kErrCommodityMissing = 125,
        kErrTooManyTraits = 126,
        kErrCommodityLookupMode = 127,
    };
    // Bit of object data 8 kept while the person idles for input.
    static constexpr unsigned short kFlagIdlingForInput = 0x40;
    static constexpr int kOutfitEntry = 2;
    static constexpr short kSuitPropTable = 304;
    int TryChangeSuit(StackElem* frame, XPrimParam* operands);
    int TryIdleForInput(StackElem* frame, XPrimParam* operands);
    int executeInterruptOnIdlePrimitve(StackElem* frame, short* counter, bool allowInterrupt);
    int TryTestInteractingWith(StackElem* frame, XPrimParam* operands);
    // Behaviours 7 and 8 animate an object, every other the person.
    int TryAnimate(StackElem* frame, XPrimParam* operands);
    int TrySocialMode(StackElem* frame, XPrimParam* operands);
    int TryIdleAnimate(StackElem* frame, XPrimParam* operands);
    int TryCommodityLookup(StackElem* frame, XPrimParam* operands);

    // The person's save record, which leads with the object's.
    static constexpr unsigned int kPersonReconType = MakeMagic("PERS");
    static constexpr int kSavedPersonData = 36;
    static constexpr int kMaxSavedMotiveIncs = 16;
    unsigned int ReconType() const override { return kPersonReconType; }
    void ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes) override;
    std::vector<MotiveInc>& GetMotiveIncsNC() { return mMotiveIncs; }
    std::vector<ObjectRecord>& GetObjectStackNC() { return mObjectStack; }

    // Queries about the person itself.
    bool IsSleeping() const;
    bool IsInRabbitHole() const;
    bool IsAtWork() const;
    int GetTavType() const;
    bool IsChild() const;
    bool IsAdult() const;
    bool IsElder() const;
    bool IsTavBuddy() const;
    int GetSpecies() const;
    bool IsMale() override;
    bool IsPersonDying() const;
    bool IsTargetedByOpportunity() const;
    static constexpr int kWaterStateEntry = 29;
    bool IsSwimming() const { return mPersonData[kWaterStateEntry] == 1; }
    bool IsInWater() const { return IsSwimming() || mPersonData[kWaterStateEntry] == 2; }
    bool IsInVehicle() const;
    // The ground under the person: 0 other, 1 sand, 2 wet sand, 3 water.
    // The animator casts the person's ray each frame; until it does, the
    // ray is cast here, from where the person stands.
    int GetCurrentSurfaceType() override;
    void SetIsInVehicle(bool on) { mPersonData[kWaterStateEntry] = static_cast<short>(on ? 3 : 0); }
    short GetIdleState() const { return IsSwimming() ? 5 : mPersonData[0]; }
    // Only the low five bits count; gaining a highlight attaches the queue
    // to the heads-up display, losing it detaches it.
    void SetHilite(int value);
    bool IsAutonomous() override;
    void SetIdlePlayerTavAutonomous();
    bool IsPrimaryTav(int player) override;
    bool IsPlayerInSocialMode();
    bool IsCarryingDCObject() const;
    cXObject* GetControllingObject();
    void SetAwareOfObjectKilled(cXObject* object);
    static constexpr int kOldPersonDataCount = 80;
    static const int sOldPersondataIndexArray[kOldPersonDataCount];
    static int TranslasteToNewPersonDataIndex(int index, bool);
    static bool isValidPersonDataField(short index) { return TranslasteToNewPersonDataIndex(index, false) != -1; }
    unsigned int GetLastTimeRendered() const { return mLastTimeRendered; }
    void SetLastGameTimeRendered(unsigned int time) { mLastTimeRendered = time; }
    void ChangeCurrentOutfit(short outfit);
    // The outfit of the description's dress set; nothing without one.
    void UpdateOutfitPersonData();
    static short OutfitForDressSet(int dressSet);
    // The animator snaps to the grid; the person leaves the water.
    void ForceLocation() override;
    // The animator's description without a costume, else the person's.
    const ITavDescription* GetNonCostumedTavDescription() const;
    ITavDescription* GetNonCostumedTavDescription();
    Simulation::CommodityManager* GetCommodityManager() const;
    bool Place(const FTilePt& loc, int level, cXObject* container, int slot) override;
    void Turn(int steps) override;
    bool UserCanPickup() override;

    // Home, visits and selection.
    AbstractLot* GetHomeLot() const;
    bool IsHome();
    bool IsVisitor(cXObject* object);
    bool IsVisitorTo(cXObject* object) override { return IsVisitor(object); }
    bool IsSelectableByPlayer();
    void MoveToMiddleOfLot();

    // Those who look after the person, and the opportunities about it.
    static constexpr int kRecordTargetedEntry = 96;
    static constexpr int kRecordDyingEntry = 107;
    void AddCaregiver(int id) { mCaregivers.insert(id); }
    void RemoveCaregiver(int id) { mCaregivers.erase(id); }
    // Each caregiver's record forgets this person as a baby in its care.
    void ClearCaregivers();
    const std::unordered_set<int>& GetCaregiverIds() const { return mCaregivers; }
    // The caregivers' records that the town knows.
    void GetCaregivers(std::vector<const Neighbor*>& out) const;
    // A caregiver other than `except` stands, alive, on this person's lot.
    bool HasACaregiverOnTheLot(const Neighbor* except);

    // The parking spots on the home lot, the vehicle parked in the first
    // that holds one, and the first spot that holds nothing.
    static constexpr unsigned int kParkingSpotGUID = 0xC5EB9640u;
    void GetParkingLots(std::vector<cXObject*>& out) const;
    cXObject* GetParkedVehicle() const;
    cXObject* GetFreeParkingLot() const;
    // The trips the player or a tree orders for this person; made on first
    // use, for the person's record.
    TransportationMgr& GetTransportationMgr();
    bool HasTransportationMgr() const { return mpTransportation != nullptr; }
    void AddRelatedActiveOpportunity(unsigned int name);
    void RemoveRelatedActiveOpportunity(unsigned int name);

    // A teleport waits while the queue still holds interactions.
    struct TeleportData
    {
        bool pending = false;
        EVec3 position;
        bool swapAxes = false;
        bool reset = false;
        bool unused = false;
        bool stayInRoom = false;
        AbstractLot* lot = nullptr;
        bool connectedWithPortal = false;
    };
    bool Teleport(EVec3 position, bool swapAxes, bool reset, bool unused, bool stayInRoom, AbstractLot* lot,
                  bool connectedWithPortal);
    bool DoTeleport();
    const TeleportData& GetTeleportData() const { return mTeleportData; }
    bool IsTeleportPending() const { return mTeleportData.pending; }

    // Weather damage through the armour, per kind of damage.
    void ApplyDamage(const Weather::DamageEvent& event, int level) override;
    // Each kind takes nothing once its armour reaches level x 255, else
    // what the armour leaves of the event's amount; whether any is left.
    static bool ComputeWeatherDamage(const Weather::DamageEvent& event, const Weather::Armor& armor, int level,
                                     Weather::DamageEvent* damage);
    // The animation controller runs the rig of the person's age.
    void DoInitializeAnimations();
    void DoShutdownAnimations();

    // Every place the person holds in the shared queue of path searches.
    static void RemoveAllFromRoutingQueue(cXPerson* person);
    // The lot path search learns the objects around a person through these.
    static void InstallPersonLotPathServices(bool install);
    // Marks an interaction available or not for the person; the pie menu's
    // tests install theirs, until then an interaction with an entry is.
    using AvailabilityTest = void (*)(cXPerson* person, cXObject* object, Interaction* interaction);
    static void SetAvailabilityTest(AvailabilityTest test);
    static AvailabilityTest GetAvailabilityTest();

protected:
    // Runs the handler of one state of the routing machine and answers the
    // next state; a class above may watch the machine's steps here.
    virtual int RunRoutingState(int state, bool& done, int& result);

private:
    // The routing machine's handlers: each answers the next state.
    int Routing_Initial(bool& done, int& result);
    int Routing_WaitingForPortal(bool& done, int& result);
    int Routing_Walking(bool& done, int& result);
    int Routing_WaitingForSit(bool& done, int& result);
    int Routing_WaitingForStand(bool& done, int& result);
    int Routing_Trapped(bool& done, int& result);
    int Routing_Failed(bool& done, int& result);
    int Routing_Succeeded(bool& done, int& result);
    int Routing_WalkingSucceeded(bool& done, int& result);
    int Routing_WalkingFailed(bool& done, int& result);
    int Routing_WalkTerminated(bool& done, int& result);
    int Routing_FoundPath(bool& done, int& result);
    int Routing_WaitingForPersonToMove(bool& done, int& result);
    int Routing_RouteInvalidatedWhileWalking(bool& done, int& result);
    int Routing_NeedFailureFeedback(bool& done, int& result);
    int Routing_WaitingForFailureFeedback(bool& done, int& result);
    int Routing_FoundGoals(bool& done, int& result);
    int Routing_ObjectDeleted(bool& done, int& result);
    int Routing_ObjectDeletedWhileWalking(bool& done, int& result);
    // Ends the animator's walk; false while it winds down.
    bool EndWalk(int state, int next, bool& done, int& result, int& out);
    void ClearPortalMode();
    void LeaveRoutingQueue();

    struct StreamedState;
    void UnwindObjectStack(bool cascade);
    void PutBack();
    // `loaded`: the person comes from a save, whose outfit cell it keeps.
    void LinkRecord(bool loaded = false);
    void RemoveAfterLoad();
    static bool InData(int index) { return index >= 0 && index < kPersonDataCount; }
    bool IsStepFrozen() const;

    static CCollisionGrid* m_sCollisionGrid;

    // Hears the opportunity alarm for the person while its record has no
    // opportunity manager to hear it.
    class OpportunityListener : public AlarmListener
    {
    public:
        explicit OpportunityListener(cXPerson* person) : mpPerson(person) {}
        void OnAlarmReceive(Alarm* alarm) override;

    private:
        cXPerson* mpPerson;
    };
    void TeleportHomeFromHere(bool connectedWithPortal);

    std::vector<MotiveInc> mMotiveIncs;
    ActionQueue mActionQueue;
    std::vector<ObjectRecord> mObjectStack;
    TeleportData mTeleportData;
    std::unordered_set<int> mCaregivers;
    std::unordered_set<unsigned int> mRelatedOpportunities;
    unsigned int mLastTimeRendered = 0;
    int mLastMinuteUpdate = 0;
    // The tick of the previous passive influence check; below 0 for none.
    AbstractLot* mpCurrentLot = nullptr;
    bool mNewFamilyMember = false;
    EVec4 mDebugColor;
    bool mHasCurrentAction = false;
    short mPersonData[kPersonDataCount] = {};
    Neighbor* mpNeighbor = nullptr;
    Simulation::PartyEvent* mpPartyEvent = nullptr;
    bool mDeletedInPlay = false;
    // The record the person took out of the town as it went in play.
    Neighbor* mpRemovedRecord = nullptr;
    bool mSuitChangePending = false;
    TileList mDestList;
    TileList mFollowPath;
    FTilePt mFollowTarget{};
    FollowState mFollowState;
    XRouteList mRouteStack;
    cXObject* mIgnoringObject = nullptr;
    RoutingManager mRoutingManager;
    bool mInRoutingQueue = false;
    std::vector<RoutingMemory> mKnownWaypoints;
    int mCurrentRoom = kNoRoomKnown;
    unsigned int mLastCommodityTime = 0;
    unsigned int mLastOutdoorTime = 0;
    std::unique_ptr<SAnimator> mpAnimator;
    int mAnimatorType = -1;
    short mIdleLoopCount = 0;
    int mAnimationRequest = kAnimationInitialise;
    bool mDeleting = false;
    bool mTeleportOnNextInteraction = false;
    bool mToDespawn = false;
    std::unique_ptr<FBA> mpFBA;
    std::unique_ptr<TransportationMgr> mpTransportation;
    // Alarm ids start at 0; none is the invalid id.
    unsigned int mOpportunityAlarm = kInvalidAlarmId;
    OpportunityListener mOpportunityListener{this};
};
