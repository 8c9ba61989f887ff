#include "simulation/person/person/cXPerson.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/placement/CCollisionGrid.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/person/PartyEvent.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/PersonScreens.h"
#include "simulation/person/presentation/HeadlessAnimator.h"
#include "simulation/person/routing/TransportationMgr.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/person/services/PersonShellServices.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/TownServices.h"

#include <algorithm>

namespace
{
// The engine's uniform draw in [0, 1).
float RandomFloat()
{
    return static_cast<float>(Rand()) / static_cast<float>(kRandMax + 1);
}

// Whether any of the record's entries 8 to 17 is above the ceiling a step
// clamps them to. Seldom one is: the step asks this first, in a form the
// compiler compares eight entries at once for, and clamps only then.
bool RecordDataOverCeiling(const short* data)
{
    int over = 0;
    for (int entry = 8; entry < 16; ++entry)
        over |= data[entry] > cXPerson::kRecordDataCeiling;
    return (over | (data[16] > cXPerson::kRecordDataCeiling) | (data[17] > cXPerson::kRecordDataCeiling)) != 0;
}
} // namespace

CCollisionGrid* cXPerson::m_sCollisionGrid = nullptr;

bool cXPerson::sUseScalingInteractionRange = true;

cXPerson::cXPerson(ObjSelector* selector) : cXObject(selector)
{
    // The third component is drawn first.
    const float r3 = RandomFloat();
    const float r2 = RandomFloat();
    const float r1 = RandomFloat();
    mDebugColor = EVec4(1.0f + r1, 1.0f + r2, 1.0f + r3, 2.0f);
    if (selector)
        selector->mpLivePerson = this;
    GetStaticCollisionGrid();
    mRoutingManager.SetOwner(this);
    GetPersonShellServices().InitController(this, EResourceManager::CalcId(kAdultRig, true));
    mRoutingManager.SetRoutingHaltedCallback(&cXPerson::AStarRoutingHalted, this);
}

cXPerson::~cXPerson()
{
    RemoveAllFromRoutingQueue(this);
    ObjSelector* selector = GetSelector();
    if (!selector)
        return;
    if (selector->mpLivePerson == this)
        selector->mpLivePerson = nullptr;
    // A record that left the town with its person goes with it, and so does
    // the kind of a user-made person.
    if (!mpRemovedRecord)
        return;
    if (mpRemovedRecord->IsCharacter())
        if (ObjectFolder* folder = GetObjectFolder())
        {
            folder->DeletingInstance(selector);
            folder->RemoveSelector(selector, true);
            // The object part must not tell the catalogue about a kind it
            // no longer has.
            mpSelector = nullptr;
        }
    // Nothing of the person still to be destroyed may reach the record.
    if (mpNeighbor == mpRemovedRecord)
        mpNeighbor = nullptr;
    if (mpTransportation && mpTransportation->GetNeighbor() == mpRemovedRecord)
        mpTransportation->SetNeighbor(nullptr);
    GetPersonTownServices().DeleteNeighbor(mpRemovedRecord);
}

cXObject* cXPerson::Construct(ObjSelector* selector, cXMTObject*)
{
    return new cXPerson(selector);
}

void cXPerson::InstallPersonClass()
{
    SetObjectConstructor(ObjectClass::kPerson, &cXPerson::Construct);
    InstallPersonRoomServices(true);
    InstallPersonLotPathServices(true);
}

void cXPerson::UninstallPersonClass()
{
    SetObjectConstructor(ObjectClass::kPerson, nullptr);
    InstallPersonRoomServices(false);
    InstallPersonLotPathServices(false);
}

CCollisionGrid* cXPerson::GetStaticCollisionGrid()
{
    if (!m_sCollisionGrid)
        m_sCollisionGrid = new CCollisionGrid();
    if (!m_sCollisionGrid->IsInitialized())
        m_sCollisionGrid->Initialize(kCollisionBucketSize, kCollisionGridSize);
    return m_sCollisionGrid;
}

void cXPerson::DeleteCollisionGrid()
{
    delete m_sCollisionGrid;
    m_sCollisionGrid = nullptr;
}

bool cXPerson::IsBaby() const
{
    return mpNeighbor && mpNeighbor->IsBaby();
}

EAnimController* cXPerson::GetAnimController()
{
    return mpAnimator ? mpAnimator->GetAnimController() : nullptr;
}

float cXPerson::GetAnimatorZRotation()
{
    return mpAnimator ? mpAnimator->GetZRotation() : 0.0f;
}

void cXPerson::BlendAnimatorMove(float dx, float dy, float dfacing)
{
    if (mpAnimator)
        mpAnimator->BlendPositionChange(dx, dy, dfacing);
}

void cXPerson::ResetAnimatorToDirection()
{
    if (!mpAnimator)
        return;
    mpAnimator->Reset();
    mpAnimator->setAnimationDirectionToPersonDirection();
}

void cXPerson::TurnAnimatorToDirection()
{
    if (mpAnimator)
        mpAnimator->setAnimationDirectionToPersonDirection();
}

void cXPerson::SnapAnimatorToGrid()
{
    if (!mpAnimator)
        return;
    mpAnimator->SnapToGrid();
    mpAnimator->setAnimationDirectionToPersonDirection();
}

const Neighbor* cXPerson::FindOwnRecord() const
{
    return mPersonData[kRecordIdEntry] == 0 ? nullptr
                                            : GetPersonTownServices().FindNeighbor(mPersonData[kRecordIdEntry]);
}

bool cXPerson::IsInMotiveFailure() const
{
    const Neighbor* record = FindOwnRecord();
    return record && record->IsInMotiveFailure();
}

bool cXPerson::IsGhost() const
{
    const Neighbor* record = FindOwnRecord();
    return record && record->IsGhost();
}

short cXPerson::GetPersonData(int index) const
{
    return InData(index) ? mPersonData[index] : 0;
}

void cXPerson::SetPersonData(int index, short value)
{
    if (InData(index))
        mPersonData[index] = value;
}

float* cXPerson::GetCommodityRef(int kind)
{
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(mpNeighbor);
    return commodities ? commodities->GetCommodityRef(static_cast<Simulation::CommodityKind>(kind)) : nullptr;
}

void cXPerson::Initialize()
{
    cXObject::Initialize();
    PersonShellServices& shell = GetPersonShellServices();
    for (int height : kHeldObjectSlotHeights)
    {
        ObjectSlot& slot = mObjectSlots.emplace_back();
        shell.PhysicsSetDrag(this, &slot, kHeldObjectSlotDrag);
        slot.SetHeight(height);
    }
    // The field is the object's own from initialisation on, which the plain
    // write does not reach when its category keeps no default for it.
    if (mData.Contains(kFieldKept67))
        *mData[kFieldKept67] = static_cast<short>(HierCountSlots() - 1);

    LinkRecord();
    if (mpTransportation)
        mpTransportation->SetNeighbor(mpNeighbor);
    CreateSAnimator();

    mSpriteSlots.emplace_back(this);
    if (SpriteSlotServices* sprites = GetSpriteSlotServices())
        sprites->AllocSpriteRenderer(this);
    mMotiveIncs.reserve(2);
    LoadAutonomyConstantsOnce();
    mIdleLoopCount = kIdleLoopUnset;
    TavCommodities(0);
    mAnimationRequest = kAnimationNone;

    GetPersonTownServices().UpdateOpportunities(mpNeighbor);
    if (AlarmManager* alarms = GetAlarmManager())
    {
        if (mOpportunityAlarm != kInvalidAlarmId)
            alarms->RemoveAlarm(mOpportunityAlarm);
        // Daily at midnight. Counting from the first day would fire once for
        // every day already past, all in the next tick.
        const int day = GameTime::SecondsInADay;
        const int now = GameTime::Now().GetSeconds();
        const GameTime midnight(now > 0 ? (now / day + 1) * day : 0);
        const unsigned int id =
            alarms->AddCodeAlarm(true, midnight, GameTime(day), &mOpportunityListener, kOpportunityAlarmValue);
        mOpportunityAlarm = id;
    }
}

void cXPerson::OpportunityListener::OnAlarmReceive(Alarm*)
{
    GetPersonTownServices().UpdateOpportunities(mpPerson->mpNeighbor);
}

// Links the person to its record unless another person already lives it.
void cXPerson::LinkRecord(bool loaded)
{
    Neighbor* record = GetPersonTownServices().FindNeighbor(mPersonData[kRecordIdEntry]);
    if (record && !record->GetPerson())
    {
        SetNeighbor(record);
        record->SetPerson(this);
        record->InitializeManagers();
        // The appearance record's saved layout has no dress set worn: a
        // loaded person keeps the outfit it was saved in (a sleeper its
        // sleepwear) and its record takes the dress set of that outfit,
        // instead of the outfit falling back to the everyday wear.
        ITavDescription* description = GetSelectorTavDescription(GetSelector());
        int set = -1;
        for (int d = 0; loaded && description && d < 5 && set < 0; ++d)
            if (OutfitForDressSet(d) == mPersonData[kOutfitEntry])
                set = d;
        if (set >= 0)
            description->SetCurrentDressSet(static_cast<unsigned int>(set));
        else if (!loaded)
            UpdateOutfitPersonData();
    }
}

int cXPerson::GetAnimatorType() const
{
    if (mpNeighbor && mpNeighbor->IsBaby())
        return SAnimatorFactory::kBaby;
    if (mpNeighbor && mpNeighbor->IsChild())
        return SAnimatorFactory::kChild;
    if (!mpNeighbor || mpNeighbor->IsMale())
        return SAnimatorFactory::kAdultMale;
    return SAnimatorFactory::kAdultFemale;
}

void cXPerson::CreateSAnimator()
{
    const int type = GetAnimatorType();
    std::unique_ptr<SAnimator> animator(SAnimatorFactory::Get()->CreateAnimator(type));
    if (!animator)
        return;
    animator->Initialize(this);
    if (mpAnimator)
        animator->CopyFrom(*mpAnimator);
    mpAnimator = std::move(animator);
    mAnimatorType = type;
}

void cXPerson::PreSave()
{
    if (Neighborhood* town = GetNeighborhood())
        town->SavePersistentData(this);
}

void cXPerson::DayPassed()
{
    cXObject::DayPassed();
    GetPersonTownServices().DayPassed(mpNeighbor);
}

void cXPerson::JustBorn()
{
    // A buddy and a baby are born now.
    if (IsBaby() || (mpNeighbor && mpNeighbor->GetTavType() == Neighbor::kTavBuddy))
    {
        cXObject::JustBorn();
        return;
    }
    const cSimulator* simulator = GetSimulator();
    const short year = simulator ? simulator->GetGlobal(cSimulator::kGlobalYear) : 0;
    const ITavDescription* description = GetSelectorTavDescription(GetSelector());
    const short age = description ? description->GetAgeFromDescription(false) : 0;
    SetData(kFieldCreatedYear, static_cast<short>(year - age));
    // Drawn in this order.
    const short month = static_cast<short>(Rand() % 12 + 1);
    const short day = static_cast<short>(Rand() % 28 + 1);
    const short hour = static_cast<short>(Rand() % 24);
    const short minute = static_cast<short>(Rand() % 60);
    SetData(kFieldCreatedMonth, month);
    SetData(kFieldCreatedDay, day);
    SetData(kFieldCreated24, hour);
    SetData(kFieldCreated21, minute);
}

void cXPerson::PostLoad(int version, int transition)
{
    LinkRecord(true);
    // A loaded person meets its record only now: its animator becomes the
    // one of the record's age and gender.
    if (mpAnimator && GetAnimatorType() != mAnimatorType)
        CreateSAnimator();
    cXObject::PostLoad(version, transition);
    mCurrentRoom = kNoRoomKnown;
    if (mpAnimator)
        mpAnimator->SnapToGrid();
    // The object part has already cleaned up after a placeholder kind; the
    // person only has to leave.
    if (GetSelector() && IsPlaceholderKind(GetSelector()))
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->AddToKillQueue(GetID(), true);
    }
    PersonShellServices& shell = GetPersonShellServices();
    const bool shown = shell.HasDisplayObject(this);
    if (IsGhost())
    {
        if (shown)
            shell.DrawTav(this, false);
        RemoveAfterLoad();
    }
    else if (!IsPersonDying())
    {
        if (mpAnimator)
            mpAnimator->SetIdleInitialized(false);
        if (shown)
            shell.DrawTav(this, true);
    }
    else if (shown)
        shell.DrawTav(this, false);
}

ITavInstance* cXPerson::AllocInstance(int levelOfDetail)
{
    PersonShellServices& shell = GetPersonShellServices();
    return shell.HasHouseLevel() ? shell.AllocTavInstance(this, levelOfDetail) : nullptr;
}

void cXPerson::RegisterInstance(ITavInstance* instance)
{
    if (!instance)
        return;
    PersonShellServices& shell = GetPersonShellServices();
    shell.AttachObject(instance);
    shell.InsertInstance(instance);
    const auto context = static_cast<unsigned int>(GetID());
    if (ITavInstance* shadow = shell.GetShadow(instance))
    {
        shell.AddInstanceFlags(shadow, kShadowInstanceFlag);
        shell.InsertInstance(shadow);
        shell.RegisterThisSideFn(shadow, context, &cXPerson::ThisSide);
        shell.RegisterHiddenFn(shadow, context, &cXPerson::Hidden);
    }
    shell.RegisterThisSideFn(instance, context, &cXPerson::ThisSide);
    shell.RegisterHiddenFn(instance, context, &cXPerson::Hidden);
}

// The context is the person's object id; a person gone meanwhile has no
// side and is hidden.
void cXPerson::ThisSide(unsigned int context, bool reset, short& location, short& group)
{
    location = 0;
    group = 0;
    if (auto* person = PersonCast(GetObjectFromID(static_cast<short>(context))))
        GetPersonShellServices().ThisSide(person, reset, location, group);
}

bool cXPerson::Hidden(unsigned int context)
{
    auto* person = PersonCast(GetObjectFromID(static_cast<short>(context)));
    return !person || GetPersonShellServices().IsHidden(person);
}

void cXPerson::CleanupUI()
{
    if (InGameActionScreens* screens = GetInGameActionScreens())
        if (UI::UpperLeftView* upperLeft = screens->GetAction())
            upperLeft->NotifyTavDeletion(this);
}

// Home from where the person stands. The teleport reads its position in
// the engine's order, y before x, and is told to swap it back.
void cXPerson::TeleportHomeFromHere(bool connectedWithPortal)
{
    const EVec3 at = GetLocationVec();
    Teleport(EVec3(at.y, at.x, at.z), true, false, true, true, GetHomeLot(), connectedWithPortal);
}

// The person leaves the world at the end of the tick.
void cXPerson::RemoveAfterLoad()
{
    ObjectModule* registry = ObjectModule::Get();
    if (registry)
        registry->CleanupPeople(this);
    Cleanup(nullptr);
    if (registry)
        registry->AddToKillQueue(GetID(), true);
}

void cXPerson::ProcessDialogValue()
{
    const int type = mDialogType;
    const int answer = GetDialogValue(type);
    if (type == 0 || answer < 0)
        return;
    PersonTownServices& town = GetPersonTownServices();
    if (type == kDialogGoHome)
    {
        if (answer != 0)
            TeleportHomeFromHere(false);
    }
    else if (type == kDialogSchool)
    {
        if (answer == 0)
            town.ContinueInSchool(mpNeighbor);
        else
            town.GraduateFromSchool(mpNeighbor);
    }
    else
        return;
    SetDialogType(0);
    SetDialogValue(-1);
}

void cXPerson::PostInit()
{
    const bool permanent = GetObjectWorldServices().GetSelectedPerson() == this || IsBaby();
    GetSpawnerManager().RegisterTav(this, permanent);
}

void cXPerson::Reset(bool runMain)
{
    cXObject::Reset(runMain);
    mRoutingManager.Reset();
    if (mpAnimator)
        mpAnimator->Reset();
    mIdleLoopCount = kIdleLoopUnset;
    ClearIgnoringObject();
}

// Between two worlds, and as the registry goes, every person goes at once
// while the town keeps its records for the next world or its save.
static bool IsWorldGoing()
{
    const ObjectModule* registry = ObjectModule::Get();
    return registry && (registry->IsKillingAllObjects() || registry->IsDestroying());
}

void cXPerson::CleanupForDelete()
{
    mDeleting = true;
    mDeletedInPlay = !IsWorldGoing();
    CleanupUI();
    GetSpawnerManager().UnregisterTav(this);
    if (mpCurrentLot && !mpCurrentLot->IsRoot())
        mpCurrentLot->UnregisterTav(this);
    // The persons still about forget this one.
    SpawnerManager& spawner = GetSpawnerManager();
    for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
    {
        auto* other = PersonCast(GetObjectFromID(id));
        if (other && other->mpAnimator && other->mpAnimator->IsAwareOf(this))
            other->mpAnimator->ClearAwareOfObject(this);
    }
    Neighbor* record = GetPersonTownServices().FindNeighbor(mPersonData[kRecordIdEntry]);
    if (record && record->GetPerson() == this)
    {
        record->ClearBabiesUnderCare();
        GetPersonShellServices().LeaveConversation(record);
        record->SetPerson(nullptr);
        // An author keeps the record lived by another person of the kind.
        if (GetObjectWorldServices().IsAuthorMode())
            for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
            {
                cXObject* other = GetObjectFromID(id);
                if (other && other != this && other->GetGUID() == GetGUID())
                {
                    record->SetPerson(other);
                    break;
                }
            }
    }
    ClearCaregivers();
    mRelatedOpportunities.clear();
    if (AlarmManager* alarms = GetAlarmManager(); alarms && mOpportunityAlarm != kInvalidAlarmId)
        alarms->RemoveAlarm(mOpportunityAlarm);
    mOpportunityAlarm = kInvalidAlarmId;
    // A record an author handed to another person of the kind stays in the
    // town with that person.
    if (record && mDeletedInPlay && !record->GetPerson())
    {
        PersonTownServices& town = GetPersonTownServices();
        if (record->GetFamily())
            town.RemoveFromFamily(record);
        town.RemoveNeighbor(record);
        mpRemovedRecord = record;
    }
    if (mpPartyEvent)
        mpPartyEvent->RemoveFromParty(record ? record : mpNeighbor);
    mpPartyEvent = nullptr;
    cXObject::CleanupForDelete();
}

bool cXPerson::CanBurn()
{
    if (IsSwimming())
        return false;
    if (mpNeighbor && (mpNeighbor->IsChildOrBelow() || mpNeighbor->IsActiveServiceNPC() || mpNeighbor->IsPregnant()))
        return false;
    if (const ObjectSlot* held = GetObjectSlot(0); held && held->occupant != 0)
    {
        cXObject* object = GetObjectFromID(held->occupant);
        if (object && !object->CanBurn())
            return false;
    }
    return cXObject::CanBurn();
}

void cXPerson::AStarRoutingHalted(void* person)
{
    if (person)
        static_cast<cXPerson*>(person)->SetToDespawn(true);
}

bool cXPerson::IsStepFrozen() const
{
    const cSimulator* simulator = GetSimulator();
    return !simulator || simulator->IsPausedAtAll() || simulator->IsStopped() || simulator->IsStalled();
}

int cXPerson::Simulate(int tick)
{
    const bool frozen = IsStepFrozen();
    if (IsBeingKilled())
        return 1;
    SpawnerManager& spawner = GetSpawnerManager();
    // A spawned newcomer waits until it leaves the world to be sent home.
    if (mNewFamilyMember && mpNeighbor && mpNeighbor->GetFamily() && !spawner.IsTavSpawned(this))
    {
        mNewFamilyMember = false;
        if (Neighborhood* neighborhood = GetNeighborhood())
            neighborhood->TeleportFamilyMemberToTheirHomeLot(mpNeighbor->GetFamily());
    }
    if (mAnimationRequest == kAnimationInitialise)
        DoInitializeAnimations();
    else if (mAnimationRequest == kAnimationShutdown)
        DoShutdownAnimations();
    mAnimationRequest = kAnimationNone;

    PersonTownServices& town = GetPersonTownServices();
    if (mpNeighbor && GetObjectWorldServices().GetSelectedPerson() == this)
        town.ApplyCurfew(mpNeighbor);
    const unsigned int now = town.NowSeconds();
    // A teleport that waits for the queue to empty keeps the person stepping;
    // one that found nowhere to stand has ended and keeps nothing going.
    const bool teleportWaiting = !DoTeleport() && mTeleportData.pending;
    int result = 1;
    if (spawner.IsTavSpawned(this) || teleportWaiting)
    {
        // The person this one interacts with is brought into the world.
        if (cXPerson* partner = GetInteractionPerson(); partner && !spawner.IsTavSpawned(partner))
        {
            const short id = partner->GetID();
            spawner.AssignTav(id, spawner.GetTavExpectedPos(id), false, 2, 8, 0, 0, 0);
        }
        result = cXObject::Simulate(tick);
        town.UpdateOpportunityManager(mpNeighbor);
        if (mpNeighbor)
        {
            mpNeighbor->UpdateWishes();
            if (mpNeighbor->GetCareerManager())
                town.UpdateCareer(mpNeighbor);
        }
        if (result != 0)
        {
            TavCommodities(tick);
            if (GetObjectWorldServices().GetSelectedPerson() == this)
                GetPersonShellServices().LetterBox(mpNeighbor && mpNeighbor->IsInMotiveFailure());
            Interaction change;
            if (!spawner.IsAtWork(this) && GetFBA().ShouldChangeAction(change))
            {
                Interaction urgent(this, change.GetObject(), change.GetEntryIndex(), 2);
                urgent.SetStackVars(change.GetStackVars());
                urgent.SetPushToHead(true);
                CancelAllActions();
                AddAction(&urgent, false);
            }
        }
        // An animator with frames checks the influences around the person
        // every frame; the headless one has none, so the step checks for it.
        if (HeadlessAnimator* headless = HeadlessOf(this))
            headless->CheckPassiveInfluences(tick);
        town.UpdateMoodlets(mpNeighbor, static_cast<int>(now - mLastCommodityTime));
        GetPersonShellServices().ResetSocialEffectivenessUpdate(mpNeighbor);
        if (mSuitChangePending && mpAnimator && mpAnimator->TryChangeSuit() == 1)
            mSuitChangePending = false;
    }
    else if (tick >= mLastMinuteUpdate + kTicksPerMinuteUpdate)
    {
        mLastMinuteUpdate = tick;
        if (!town.IsSelectableByPlayer(this))
            town.AutoSatisfyCommodities(mpNeighbor);
    }

    if (!frozen && mpNeighbor)
    {
        AddOrRemoveCoolMoodlet(mHasCurrentAction, mpNeighbor);
        town.UpdateAge(mpNeighbor);
        if (mpNeighbor->IsPregnant())
            town.UpdatePregnancy(mpNeighbor);
    }

    if (result != 0)
    {
        const int count = mPersonData[kStepCountEntry] + 1;
        mPersonData[kStepCountEntry] = static_cast<short>(count >= 0 && count <= 32767 ? count : 0);
        if (mpNeighbor && RecordDataOverCeiling(mpNeighbor->GetNeighborPersonDataArray()))
            for (int entry = 8; entry <= 17; ++entry)
                if (mpNeighbor->GetNeighborPersonData(entry) > kRecordDataCeiling)
                    mpNeighbor->SetNeighborPersonData(entry, kRecordDataCeiling);
        if (mPersonData[kMoneyBalloonEntry] != 0)
        {
            RunTree(GetBehavior(), GetID(), "display money balloon", nullptr);
            mPersonData[kMoneyBalloonEntry] = 0;
        }
    }

    mLastCommodityTime = now;
    if (IsOutdoors())
        mLastOutdoorTime = now;
    else if (now - mLastOutdoorTime >= kMinimumStirCrazyDurationInSeconds && mpNeighbor)
        town.AddMoodlet(mpNeighbor, kMoodletStirCrazy, kStirCrazyOrigin);
    return result;
}

void cXPerson::TavCommodities(int tick)
{
    // A person kept off this lot is still simulated while in a rabbit hole.
    if (GetData(kFieldNotSimulatedHere) != 0 && !IsInRabbitHole())
        return;
    if (!IsInWorld())
        return;
    const bool frozen = mPersonData[kFrozenCommoditiesEntry] != 0 ||
                        (mpNeighbor && mpNeighbor->IsServiceNPC() && !mpNeighbor->IsAVisitor());
    if (!frozen && tick >= mLastMinuteUpdate + kTicksPerMinuteUpdate)
    {
        mLastMinuteUpdate = tick;
        GetPersonTownServices().UpdateCommodities(mpNeighbor, tick);
    }
    if (!frozen)
        ApplyMotiveIncs();
    CalcHappy();
}

// Each running increment moves its commodity one step towards its limit; an
// increment stays until it is cleared.
void cXPerson::ApplyMotiveIncs()
{
    Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(mpNeighbor);
    if (!commodities)
        return;
    for (const MotiveInc& increment : mMotiveIncs)
    {
        const Simulation::CommodityKind kind = Simulation::GetCommodityKindFromOldIndex(increment.commodity);
        if (!commodities->HasCommodity(kind) || increment.delta == 0.0f)
            continue;
        float value = commodities->GetCommodity(kind);
        if (increment.delta < 0.0f && value > increment.limit)
            value = std::max(value + increment.delta, increment.limit);
        else if (increment.delta > 0.0f && value < increment.limit)
            value = std::min(value + increment.delta, increment.limit);
        commodities->UpdateCommodity(kind, value, false);
    }
}

void cXPerson::CalcHappy()
{
    PersonTownServices& town = GetPersonTownServices();
    town.UpdateMood(mpNeighbor, static_cast<float>(town.NowSeconds() - mLastCommodityTime));
}

bool cXPerson::IsOutdoors() const
{
    return mpNeighbor && (GetData(kFieldRoom) & 0xFF) == 0 && !mpNeighbor->IsInRabbitHole();
}

bool cXPerson::WasSeenRecently() const
{
    return GetPersonTownServices().NowSeconds() - mLastTimeRendered < kSeenRecentlySeconds;
}

void AddOrRemoveCoolMoodlet(bool hasCurrentAction, Neighbor* record)
{
    PersonTownServices& town = GetPersonTownServices();
    if (hasCurrentAction)
        town.RemoveMoodlet(record, cXPerson::kMoodletCool);
    else
        town.AddMoodlet(record, cXPerson::kMoodletCool, 0);
}

AbstractLot* cXPerson::GetCurrentLot()
{
    return mpCurrentLot ? mpCurrentLot : GetLotsLayout().GetLotAt(GetLocationVec());
}

void cXPerson::ChangeCurrentLot(AbstractLot* from, AbstractLot* to)
{
    if (from)
    {
        // Registering again on the lot it stands on, as a load does, leaves
        // no lot: the one it last left is kept as saved.
        if (from != to)
            SetData(kFieldLeftLotID, static_cast<short>(from->GetLogicalLotID()));
        from->UnregisterTav(this);
    }
    if (!IsBeingKilled())
    {
        if (to)
        {
            to->RegisterTav(this);
            // A load registers the person again before its record is linked,
            // when a service person cannot yet be told from a resident: the
            // saved entry stands then, or a visitor's mark would be lost.
            if (from != to && (!mpNeighbor || mpNeighbor->GetServiceNPCType() == 0))
                mPersonData[kAwayFromHomeEntry] = static_cast<short>(to != GetHomeLot() ? 1 : 0);
            // A lot just arrived on pulls the person to its objects until
            // the commodity's tuning lets it rise again. A load registers
            // everybody again on the lot they stand on, which is no arrival
            // and must give back the state that was saved.
            if (from != to && !IsBaby())
                if (Simulation::CommodityManager* commodities = GetCommodityManager())
                    commodities->SetCommodity(static_cast<Simulation::CommodityKind>(kLotChangeCommodity),
                                              kLotChangeValue);
        }
        SetData(kFieldLotID, static_cast<short>(to ? to->GetLogicalLotID() : 0));
    }
    mpCurrentLot = to;

    // The selected person may not leave a baby behind: carried, the baby
    // goes home with it; left at home, the player is asked.
    AbstractLot* here = GetCurrentLot();
    AbstractLot* home = GetHomeLot();
    if (GetObjectWorldServices().GetSelectedPerson() == this && here && from && here->GetAbstractLotID() != 0 &&
        from->GetAbstractLotID() != 0 && here != home)
    {
        const ObjectSlot* held = GetObjectSlot(0);
        cXObject* carried = held && held->occupant != 0 ? GetObjectFromID(held->occupant) : nullptr;
        if (carried && carried->IsPerson())
        {
            GetPersonShellServices().ShowTutorialWindow(kBabyLotLockText);
            TeleportHomeFromHere(true);
        }
        else if (mpNeighbor && mpNeighbor->IsToddlerDependingOnMe(true, false))
        {
            SetDialogType(kDialogGoHome);
            short id = GetID();
            RunTree(GetBehavior(), id, kDontLeaveTheBabyTree, nullptr);
        }
    }

    const int community = here ? here->GetCommunityLotType() : 0;
    if (mpNeighbor)
    {
        if (community == 1 || community == 2 || community == 15)
            GetPersonTownServices().AddMoodlet(mpNeighbor, kMoodletBeautifulView, kBeautifulViewOrigin);
        else
            GetPersonTownServices().RemoveMoodlet(mpNeighbor, kMoodletBeautifulView);
    }
    ApplyEnvironmentEffects(false);
}

int cXPerson::UpdateAndRegisterLot(EVec3 previousPosition, bool force)
{
    LotsLayout& lots = GetLotsLayout();
    AbstractLot* before = lots.GetLotAt(previousPosition);
    AbstractLot* now = lots.GetLotAt(GetLocationVec());
    if (force || before != now)
        ChangeCurrentLot(before, now);
    return now ? now->GetLogicalLotID() : 0;
}
