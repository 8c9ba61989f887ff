/*
 * Picks what a person does next of its own accord. TryFindBestAction asks TestAutonomy for leave,
 * ComputeNeeds scores motives and skills and draws one into mNeed, and FindBestInteraction turns
 * that need into an interaction, whose object and entry are left on the frame and the person.
 * mNeed, mLotID, mLastObjectID and mInteractions carry state between these steps, so the need must
 * be chosen before interactions are gathered. ShouldChangeAction repeats the scoring while an
 * action is running. Sleep hours worked out from the person's jobs decide when it heads home.
 */
#include "simulation/person/autonomy/FBA.h"

#include "simulation/base/common/ScratchList.h"
#include "simulation/base/tree/RandomUtil.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/CommodityTuning.h"
#include "simulation/person/person/PersonLots.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/AutonomyServices.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Simulation;

namespace
{
constexpr float kSocialRange = 32.0f;
// Farther than this from the selected person, a jump is not seen.
constexpr float kTeleportRange = 45.0f;
constexpr int kNoBedHour = 22;
// Counted past midnight: 31 is 7 in the morning, kSleepHours after kNoBedHour. GetSleepTime folds
// it back at its end.
constexpr int kNoWakeHour = 31;
constexpr int kSleepHours = 9;
constexpr int kHomeBeforeBed = 5;

CommodityManager* Commodities(cXPerson* person)
{
    return person ? GetCommodityManager(person->GetNeighbor()) : nullptr;
}

cXPerson* SelectedPerson()
{
    return PersonCast(GetAutonomyServices().GetSelectedPerson());
}

// Without a simulator a global reads 0, which TestAutonomy takes as free will switched off.
short Global(int index)
{
    const cSimulator* simulator = GetSimulator();
    return simulator ? simulator->GetGlobal(index) : 0;
}
} // namespace

// Starts the change-check clock, so ShouldChangeAction declines until kChangeCheckSeconds have
// passed.
FBA::FBA(cXPerson* person) : mPerson(person)
{
    SetNextAutonomyChangeCheck();
}

int FBA::Now() const
{
    return static_cast<int>(GetPersonTownServices().NowSeconds());
}

int FBA::Hour() const
{
    return Global(cSimulator::kGlobalHour);
}

float FBA::Commodity(CommodityKind kind) const
{
    CommodityManager* commodities = Commodities(mPerson);
    return commodities ? commodities->GetCommodity(kind) : 0.0f;
}

int FBA::TavType() const
{
    const Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
    return record ? record->GetTavType() : Neighbor::kAdult;
}

void FBA::SetNextAutonomyUpdate()
{
    mNextAutonomyUpdate = Now() + kAutonomyDelaySeconds;
}

// The count grows with each check since the last choice, up to kMaxChangeChecks, and
// ShouldChangeAction uses it to make staying with the same need less likely as time goes on.
void FBA::SetNextAutonomyChangeCheck()
{
    mNextChangeCheck = Now() + kChangeCheckSeconds;
    if (mChangeCheckCount < kMaxChangeChecks)
        ++mChangeCheckCount;
}

// The desire curve is turned upside down: a weight of 2 and a curve height of 0.25 score 1.5, and
// a height of 1 scores 0. A kind without tuning scores 0 too.
float FBA::ComputeScore(float value, CommodityKind kind, int tavType) const
{
    const CommodityTuningEntry* tuning = CommodityTuning::GetCommodityTuningEntry(kind, tavType);
    if (!tuning)
        return 0.0f;
    return tuning->mWeight * (1.0f - tuning->mDesireCurve.GetYFromX(value));
}

// Baby motives are left out because GetBabiesNeeds scores them from the babies, and kMotiveVisit
// and kMotive15 because they act only as score modifiers, in ApplyBeAtHomeMod and
// ApplyBeVisitingMod.
bool FBA::IsBasicMotive(unsigned int kind)
{
    const auto k = static_cast<CommodityKind>(kind);
    return IsMotive(k) && !IsBabyMotive(k) && k != kMotiveVisit && k != kMotive15;
}

// These needs belong to the babies but are filed in the carer's sorter, scored with the baby
// tuning rather than the carer's own type.
void FBA::GetBabiesNeeds(ScoreSorter<unsigned int, float>& sorter)
{
    std::vector<cXPerson*> babies;
    GetAutonomyServices().GetBabiesIAmResponsibleFor(mPerson, babies);
    for (cXPerson* baby : babies)
    {
        CommodityManager* commodities = Commodities(baby);
        if (!commodities)
            continue;
        for (auto kind = kFirstBabyMotive; kind <= kLastBabyMotive; kind = static_cast<CommodityKind>(kind + 1))
            if (commodities->HasCommodity(kind))
                sorter.Add(kind, ComputeScore(commodities->GetCommodity(kind), kind, Neighbor::kBaby));
    }
}

// Writes the room motive from the objects around the person, so it must run before the motives are
// scored. The base is 100 and the room's object value sum is added: a sum of -30 gives 70. Outside
// a valid room the motive is set to plain 100.
void FBA::ComputeDirtinessNeed()
{
    CommodityManager* commodities = Commodities(mPerson);
    if (!commodities || !commodities->HasCommodity(kMotiveRoom))
        return;
    float value = 100.0f;
    const int roomId = mPerson->GetCurrentRoom();
    const LotsLayout* layout = GetTownLayout();
    LogicalLot* lot = layout && roomId != 0 ? layout->GetLogicalLotFromID(mPerson->GetData(kFieldLotID)) : nullptr;
    RoomManager* rooms = lot ? lot->GetRoomManager() : nullptr;
    Room* room = rooms && VALIDROOMID(static_cast<unsigned int>(roomId))
                     ? rooms->GetRoom(static_cast<unsigned char>(roomId))
                     : nullptr;
    if (room)
    {
        // Counted afresh: objects come and go between two choices.
        room->SetDirty(true);
        rooms->UpdateRoomData(room);
        value += static_cast<float>(room->mObjectValueSum);
    }
    commodities->SetCommodity(kMotiveRoom, value);
}

// A party's value for the motive replaces the person's own and skips the special cases below it.
float FBA::MotiveScore(CommodityKind kind, CommodityManager& commodities, int tavType)
{
    AutonomyServices& services = GetAutonomyServices();
    float value = 0.0f;
    if (services.GetPartyCommodity(mPerson, kind, value))
        return ComputeScore(value, kind, tavType);
    value = commodities.GetCommodity(kind);
    // At bedtime energy is scored as if it were 100 lower, and half as much again: an energy of 40
    // is looked up as -60 and the result multiplied by 1.5.
    if (kind == kMotiveEnergy && ShouldBeInBed())
        return ComputeScore(value - 100.0f, kind, tavType) * 1.5f;
    // With the carpool coming, a person at home has work handled, so the motive is scored at 100
    // whatever its real value.
    if (kind == kMotiveWork && services.IsHome(mPerson) && services.IsCarpoolOnTheWay(mPerson))
        value = 100.0f;
    return ComputeScore(value, kind, tavType);
}

// The need is drawn at random from the sorter, so two calls in the same state may choose
// differently. When nothing could be scored, mNeed keeps its former value.
void FBA::ComputeNeeds()
{
    ComputeDirtinessNeed();
    ScoreSorter<unsigned int, float> needs(kNeedsCapacity);
    GetBabiesNeeds(needs);
    CommodityManager* commodities = Commodities(mPerson);
    const int type = TavType();
    for (auto kind = kFirstMotive; commodities && kind < kFirstMotive + kMotiveCount; ++kind)
        if (IsBasicMotive(kind) && commodities->HasCommodity(kind))
            needs.Add(kind, MotiveScore(kind, *commodities, type));
    for (auto kind = kFirstSkill; commodities && kind <= kLastSkill; kind = static_cast<CommodityKind>(kind + 1))
        if (commodities->HasCommodity(kind))
            needs.Add(kind, ComputeScore(commodities->GetCommodity(kind), kind, type));
    if (needs.IsEmpty())
        return;
    mNeed = static_cast<CommodityKind>(needs.GetRandom());
}

// Scores one kind by the rules ComputeNeeds uses, so that ShouldChangeAction compares like with
// like. A kind the person lacks, or one that is neither a baby motive, a basic motive nor a skill,
// scores 0.
float FBA::NeedScore(CommodityKind kind)
{
    if (IsBabyMotive(kind))
    {
        // Every baby in care with the need adds to it, as in the choice.
        ScoreSorter<unsigned int, float> babies(kLastBabyMotive - kFirstBabyMotive + 1);
        GetBabiesNeeds(babies);
        const auto at = babies.Entries().find(kind);
        return at != babies.Entries().end() ? at->second : 0.0f;
    }
    CommodityManager* commodities = Commodities(mPerson);
    if (!commodities || !commodities->HasCommodity(kind))
        return 0.0f;
    if (IsBasicMotive(kind))
        return MotiveScore(kind, *commodities, TavType());
    if (kind >= kFirstSkill && kind <= kLastSkill)
        return ComputeScore(commodities->GetCommodity(kind), kind, TavType());
    return 0.0f;
}

// The gate before a choice. `allowed` is the real answer; the return value is what the primitive
// reports on a refusal, where kPrimWait asks for another try and kPrimFalse gives up. The order
// matters, since an override of 1 grants leave before the player-control, timer and teleport
// checks are reached.
int FBA::TestAutonomy(bool& allowed)
{
    allowed = false;
    AutonomyServices& services = GetAutonomyServices();
    cXPerson* selected = SelectedPerson();
    CommodityServices& shell = GetCommodityServices();
    // The selected person is the player's to steer and chooses for itself only in the stress test.
    if (!shell.StressTestAppAutonomy() && selected == mPerson)
        return TreeTav::kPrimFalse;
    if (!mPerson->IsInWorld())
        return TreeTav::kPrimFalse;
    if (shell.IsIntroCameraRunning())
        return TreeTav::kPrimWait;
    if (mPerson->GetPersonData(kMayChooseEntry) == 0)
        return TreeTav::kPrimFalse;
    const short override = Global(kFreeWillOverrideGlobal);
    // 0 forbids and 1 allows outright; other values go on to the checks below.
    if (override == 0)
        return TreeTav::kPrimFalse;
    if (override == 1)
    {
        allowed = true;
        return TreeTav::kPrimTrue;
    }
    InteractorModule::PersonInteractors& interactors = InteractorModule::PersonInteractors::GetSingleton();
    if (!interactors.IsInitialized())
        return TreeTav::kPrimFalse;
    const InteractorModule::PersonControl* direct =
        interactors.GetPlayerInteractor(0, InteractorModule::kDirectControl);
    // Reached for the selected person only in the stress test, because the first check has turned
    // it away otherwise.
    if (direct && mPerson == selected)
    {
        if (!direct->IsAutonomous())
            return TreeTav::kPrimFalse;
    }
    else if (GetPersonTownServices().IsSelectableByPlayer(mPerson))
    {
        // A person the player could select needs the classic free will setting and must wait out
        // mNextAutonomyUpdate. Others skip this delay.
        if (Global(kClassicFreeWillGlobal) == 0 || Now() < mNextAutonomyUpdate)
            return TreeTav::kPrimFalse;
    }
    if (services.IsTeleportPending(mPerson))
        return TreeTav::kPrimFalse;
    allowed = true;
    return TreeTav::kPrimTrue;
}

// On success the entry index is in the person's kChosenEntryField, and the object id and stack
// variables are in the frame, where cXPerson::TryGosubFoundAction reads them. A null frame still
// gets the choice made, but only the entry field is filled.
int FBA::TryFindBestAction(StackElem* element, XPrimParam* param)
{
    if (!mPerson)
        return TreeTav::kPrimError;
    if (mPerson->GetPendingAction())
        return TreeTav::kPrimFalse;
    // An interaction waiting for the idle person that its next idle will
    // run (a car's call to get in, met as the person wakes) is its next
    // action: a choice of its own would be put at the head, ahead of it,
    // however long it ran. One the idle would not run (outranked) does not
    // hold autonomy up, or the person would wait for it for ever.
    if (const ActionQueue& queue = mPerson->GetQueue(); queue.Count() > 0)
    {
        const Interaction& next = queue.Peek(0);
        if (next.GetPriority() > mPerson->GetPersonData(cXPerson::kRunningPriorityEntry) || next.GetContinuation())
            return TreeTav::kPrimFalse;
    }
    if (!GetSpawnerManager().IsTavSpawned(mPerson) || mPerson->IsBaby())
        return TreeTav::kPrimWait;
    // Leave is asked only while the frame's state is 0; a frame with another state, or no frame at
    // all, goes straight to choosing.
    if (element && element->primitiveState == 0)
    {
        bool allowed = false;
        const int result = TestAutonomy(allowed);
        if (!allowed)
            return result;
    }
    SetNextAutonomyChangeCheck();
    // Must follow the call above, which raises the count: a new choice starts from zero, and its
    // first change check then sees 1.
    mChangeCheckCount = 0;
    if (ExploreHome(element, param))
        return TreeTav::kPrimTrue;

    AutonomyServices& services = GetAutonomyServices();
    const Neighbor* record = mPerson->GetNeighbor();
    AbstractLot* home = services.GetHomeLot(mPerson);
    // When it is time to go home, mLotID limits GatherInteractions to the home lot. A person
    // elsewhere is drawn there by an invitation object if one can be added, and otherwise chooses
    // an ordinary need within that limit. A record with a restricted lot is left to that
    // restriction instead.
    if (NeedToReturnHome() && home && (!record || record->GetRestrictedLotID() == 0))
    {
        mLotID = static_cast<unsigned int>(home->GetLogicalLotID());
        if (mPerson->GetCurrentLot() == home)
            ComputeNeeds();
        else if (services.AddInvitationObject(home))
            mNeed = kMotiveInvitation;
        else
            ComputeNeeds();
    }
    else
    {
        // Cleared so that a limit from an earlier trip home does not linger.
        mLotID = 0;
        ComputeNeeds();
    }

    Interaction found;
    if (!FindBestInteraction(found))
        return TreeTav::kPrimFalse;
    cXObject* object = found.GetObject();
    // Someone a toddler depends on does not leave the lot for an interaction, so a choice
    // elsewhere is dropped rather than replaced.
    if (services.IsToddlerDependingOnMe(mPerson) && object &&
        GetLotsLayout().GetLotAt(object->GetLocationVec()) != mPerson->GetCurrentLot())
        return TreeTav::kPrimFalse;
    const ITreeTableEntry* entry = found.GetEntry();
    if (!entry)
        return TreeTav::kPrimFalse;
    mPerson->SetData(kChosenEntryField, static_cast<short>(entry->GetIndex()));
    if (element)
    {
        element->stackObject = object ? object->GetID() : 0;
        element->SetNbParams(Interaction::kStackArgs);
        for (int i = 0; element->params && i < Interaction::kStackArgs; ++i)
            element->params[i] = found.GetStackVars()[i];
    }
    // The wish to teleport lasts for one choice and is cleared even if TeleportToChosenObject
    // decides to let the person walk.
    if (mPerson->GetTeleportOnNextInteraction())
    {
        TeleportToChosenObject(object);
        mPerson->SetTeleportOnNextInteraction(false);
    }
    return TreeTav::kPrimTrue;
}

// A person just teleported skips the walk to what it chose when nobody
// could watch it: the object is on its lot, far from the selected person,
// the person is not drawn and not of the selected person's household. The
// person is not reset: it is running this very choice on its tree, whose
// frames a reset would tear down under it.
void FBA::TeleportToChosenObject(cXObject* object)
{
    cXPerson* selected = SelectedPerson();
    if (!object || !selected || GetAutonomyServices().GetLotOf(object) != mPerson->GetCurrentLot())
        return;
    if (SpawnerManager::GetPositionDelta(object->GetLocationVec(), selected->GetLocationVec()) <= kTeleportRange)
        return;
    const Neighbor* record = mPerson->GetNeighbor();
    if (mPerson->GetITavInstance() || (record && record->LivesInSameHome(selected->GetNeighbor())))
        return;
    const EVec3 at = object->GetLocationVec();
    mPerson->Teleport(EVec3(at.y, at.x, at.z), true, false, true, false, nullptr, true);
}

// A person that has just moved in explores instead of answering a need. The frame's object is the
// person itself, as kExploreEntry is its own entry, and the random object to visit travels as
// parameter 0; that is 0 when none was found.
bool FBA::ExploreHome(StackElem* element, XPrimParam*)
{
    AutonomyServices& services = GetAutonomyServices();
    AbstractLot* home = services.GetHomeLot(mPerson);
    if (!home || !services.JustMovedIntoHome(mPerson))
        return false;
    const short object = FindRandomObjectOnLot(home);
    mPerson->SetData(kChosenEntryField, kExploreEntry);
    if (element)
    {
        element->stackObject = mPerson->GetID();
        element->SetNbParams(Interaction::kStackArgs);
        if (element->params)
            element->params[0] = object;
    }
    return true;
}

// Draws three different motives out of the first five and takes an object from the first one that
// brings interactions. The inner loop redraws duplicates and can end because five kinds are on
// offer for three places. The answer is an object id, or 0.
short FBA::FindRandomObjectOnLot(AbstractLot* lot)
{
    mInteractions.Clear();
    CommodityKind kinds[3] = {};
    for (int n = 0; n < 3; ++n)
    {
        CommodityKind kind;
        do
            kind = static_cast<CommodityKind>(kFirstMotive + static_cast<unsigned int>(Rand() % 5));
        while (std::find(kinds, kinds + n, kind) != kinds + n);
        kinds[n] = kind;
    }
    // The short-circuit keeps later motives unpooled once one has produced something.
    for (CommodityKind kind : kinds)
        if (GetAutonomyServices().PoolLotInteractions(lot, mPerson, kind) && !mInteractions.IsEmpty())
            return static_cast<short>(mInteractions.GetRandom() >> 8);
    return 0;
}

// Chooses a fresh need as a side effect, so mNeed afterwards is the need this object answers. Null
// means the lot offers nothing for it.
cXObject* FBA::GetObjectToSolveNeeds(AbstractLot* lot)
{
    ComputeNeeds();
    mInteractions.Clear();
    if (!GetAutonomyServices().PoolLotInteractions(lot, mPerson, mNeed) || mInteractions.IsEmpty())
        return nullptr;
    return GetObjectFromInteractionKey(mInteractions.GetRandom());
}

// Tries work, then company, then a baby's need, then objects on the lots, and falls back to
// company at the end. A false answer can still have changed mNeed or a commodity, which is why
// ShouldChangeAction restores the old need itself.
bool FBA::FindBestInteraction(Interaction& out)
{
    if (!mPerson)
        return false;
    AutonomyServices& services = GetAutonomyServices();
    if (WantToWork())
    {
        // A conversation worth staying in holds work back, but only when it is with the selected
        // person or is animating.
        const bool stay = services.IsConversationWithSelectedOrAnimating(mPerson) &&
                          services.ShouldStayInCurrentConversation(mPerson);
        if (!stay && FindWorkInteraction(out))
        {
            // The work interaction did not come from the scored pool, so its availability is
            // tested here before it is used.
            ObjTestTav(mPerson, out.GetObject()).TestInteraction(&out, true, true, true, nullptr);
            if (out.GetAvailable())
            {
                services.LeaveConversation(mPerson);
                // Forgetting the last object means ApplyReusedObjectMod has nothing to mark down
                // at the next choice.
                mLastObjectID = 0;
                return true;
            }
            // Work that cannot be done now is put to 100 before the needs are drawn again, so the
            // draw sees the new value. An unavailable vehicle is left alone, and the work motive
            // keeps its value. Either way this call returns no interaction.
            if (!out.GetObject() || !out.GetObject()->IsVehicle())
            {
                if (CommodityManager* commodities = Commodities(mPerson))
                    commodities->SetCommodity(kMotiveWork, 100.0f);
                ComputeNeeds();
            }
            return false;
        }
    }
    // A social failure bars this branch even if the person wants company.
    if (!services.IsInSocialMotiveFailure(mPerson) &&
        (WantToDoSocial() || services.ShouldStayInCurrentConversation(mPerson)))
    {
        const bool found = FindBestSocialInteraction(out);
        mLastObjectID = 0;
        return found;
    }
    if (IsBabyMotive(mNeed))
    {
        cXPerson* baby = services.FindBabyFromCommodity(mPerson, mNeed);
        if (!baby)
            return false;
        mInteractions.Clear();
        if (!baby->PoolInteractions(mPerson, mNeed) || mInteractions.IsEmpty())
            return false;
        // The low byte of the key is the entry; the object part is not needed, as only this baby
        // was pooled.
        out = Interaction(mPerson, baby, static_cast<int>(mInteractions.GetRandom() % 256), 0);
        services.LeaveConversation(mPerson);
        return true;
    }
    if (GatherInteractions(mPerson->GetCurrentLot(), false))
    {
        const unsigned int key = mInteractions.GetRandom();
        // Remembered so that the next scoring marks down this object and others with the same
        // function.
        mLastObjectID = static_cast<short>(key >> 8);
        out = Interaction(mPerson, GetObjectFromInteractionKey(key), static_cast<int>(key % 256), 0);
        services.LeaveConversation(mPerson);
        return true;
    }
    // A need nobody could serve is topped up for persons outside the selected home. Those who live
    // there keep it unmet.
    if (!services.LivesInSelectedHome(mPerson))
        if (CommodityManager* commodities = Commodities(mPerson))
            commodities->UpdateCommodity(mNeed, 100.0f, false);
    // The need is changed to match the fallback, so later checks weigh the person as seeking
    // company.
    mNeed = kMotiveSocial;
    const bool found = FindBestSocialInteraction(out);
    mLastObjectID = 0;
    return found;
}

// A carpool ride comes before the workplace itself. Otherwise the job that starts sooner decides
// the workplace, and the first entry in table order that advertises work is used. False means no
// job, no workplace object or no such entry.
bool FBA::FindWorkInteraction(Interaction& out)
{
    AutonomyServices& services = GetAutonomyServices();
    if (services.GetCarpoolInteraction(mPerson, out))
        return true;
    int start = 0;
    int length = 0;
    const bool first = services.GetJob(mPerson, false, start, length);
    const bool second = services.GetJob(mPerson, true, start, length);
    bool useSecond = false;
    // With two jobs, equal waiting times go to the first.
    if (first && second)
        useSecond = services.GetMinutesUntilWork(mPerson, true) < services.GetMinutesUntilWork(mPerson, false);
    else if (second)
        useSecond = true;
    else if (!first)
        return false;
    ObjectModule* registry = ObjectModule::Get();
    const unsigned int guid = services.GetWorkplaceGUID(mPerson, useSecond);
    cXObject* workplace = registry && guid ? registry->GetObjectByGUID(static_cast<int>(guid)) : nullptr;
    const ITreeTable* table = workplace ? workplace->GetTreeTab() : nullptr;
    for (int n = 0; table && n < table->CountEntries(); ++n)
    {
        const ITreeTableEntry* entry = table->GetNthOrderedEntry(n);
        if (entry && entry->ContainsAd(kMotiveWork))
        {
            out = Interaction(mPerson, workplace, entry->GetIndex(), 2);
            // The stack variables are zeroed explicitly, since TryFindBestAction copies them into
            // the frame.
            const short none[Interaction::kStackArgs] = {};
            out.SetStackVars(none);
            return true;
        }
    }
    return false;
}

// A conversation worth keeping supplies the partner; otherwise one is drawn from the spawned
// persons nearby. Going home comes first: a person due there but still away gets no social
// interaction.
bool FBA::FindBestSocialInteraction(Interaction& out)
{
    AutonomyServices& services = GetAutonomyServices();
    if (!mPerson || (NeedToReturnHome() && !services.IsHome(mPerson)))
        return false;
    if (services.IsInSocialMotiveFailure(mPerson) || services.IsHavingActiveConversation(mPerson))
        return false;
    cXPerson* selected = SelectedPerson();
    cXPerson* partner = nullptr;
    if (services.ShouldStayInCurrentConversation(mPerson))
    {
        partner = services.GetConversationPartner(mPerson);
        // A selected partner who is not acting on its own is under the player's control, so the
        // talk is not added to.
        if (partner && partner == selected && !partner->IsAutonomous())
            return false;
    }
    else
    {
        // Higher desire first; equal desires keep their order of arrival.
        std::vector<std::pair<float, cXPerson*>> candidates;
        SpawnerManager& spawner = GetSpawnerManager();
        AbstractLot* here = mPerson->GetCurrentLot();
        // Walks the spawned ids, starting after 0 and ending when 0 comes back.
        for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
        {
            auto* other = PersonCast(cXObject::GetObjectFromID(id));
            if (!other || other == mPerson || mPerson->CalcShortDistance(other) >= kSocialRange)
                continue;
            if (!services.CanSocializeWith(mPerson, other) || other->GetLevel() != mPerson->GetLevel())
                continue;
            AbstractLot* there = other->GetCurrentLot();
            // Someone on another lot counts only if that lot is public; open ground, or no lot at
            // all, is no obstacle.
            if (there && !there->IsRoot() && !services.IsPublicLot(there) && there != here)
                continue;
            if (other == selected && !services.AllowSocialAttemptWithPlayer(mPerson))
                continue;
            const float desire = services.CalculateDesireToSocializeWith(mPerson, other);
            auto at = std::find_if(candidates.begin(), candidates.end(),
                                   [desire](const auto& c) { return c.first < desire; });
            candidates.insert(at, {desire, other});
        }
        if (!candidates.empty())
        {
            // Only the three most wanted candidates stay in the draw.
            const int n = std::min<int>(static_cast<int>(candidates.size()), 3);
            bool pickPlayer = false;
            for (int i = 0; i < n && selected; ++i)
            {
                float liking = 0.0f;
                // The selected person, if among those three, gets a separate chance equal to the
                // liking in percent: a liking of 40 wins when the random float is below 0.4. If
                // that fails, the draw below may still land on the selected person.
                if (candidates[static_cast<std::size_t>(i)].second == selected &&
                    services.GetLiking(mPerson, selected, liking))
                    pickPlayer = 100.0f * Simulation::RandomUtil::RandomFloat() < liking;
            }
            partner = pickPlayer
                          ? selected
                          : candidates[static_cast<std::size_t>(Simulation::RandomUtil::GetInt(0, n - 1))].second;
        }
    }
    if (!partner)
    {
        // With nobody to talk to, the social motive is topped up rather than left to ask for
        // company again straight away.
        if (CommodityManager* commodities = Commodities(mPerson))
            commodities->UpdateCommodity(kMotiveSocial, 100.0f, false);
        return false;
    }
    if (partner == selected)
    {
        // The selected person is approached through one fixed entry, not the best-scoring one, and
        // the attempt is recorded with the same services that are asked about allowing further
        // attempts.
        out = Interaction(mPerson, partner, kPlayerSocialEntry, 0);
        const short none[Interaction::kStackArgs] = {};
        out.SetStackVars(none);
        services.UpdateSocialAttemptWithPlayer(mPerson);
        return true;
    }
    return services.GetHighestScoringInteractionForAutonomy(mPerson, partner, out);
}

// The record's own restriction outranks mLotID, the home limit set by TryFindBestAction. 0 means
// no limit.
int FBA::GetRestrictedLotID() const
{
    const Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
    const int restricted = record ? record->GetRestrictedLotID() : 0;
    return restricted != 0 ? restricted : static_cast<int>(mLotID);
}

// Looks only at the record's restriction, not at mLotID. A restricted lot that is not valid yields
// null instead of falling back to the best lot for the need.
AbstractLot* FBA::FindLocalAutonomyLot()
{
    AutonomyServices& services = GetAutonomyServices();
    AbstractLot* lot = nullptr;
    const Neighbor* record = mPerson->GetNeighbor();
    const int restricted = record ? record->GetRestrictedLotID() : 0;
    if (restricted > 0)
        lot = services.IsValidLot(restricted) ? GetLotsLayout().GetLot(restricted) : nullptr;
    else
        lot = services.FindBestLot(mNeed, mPerson);
    mPerson->SetPersonData(kLocalLotEntry, 0);
    return lot;
}

// Refills mInteractions for mNeed. A valid restricted lot is searched alone, and a curfew breaker
// searches only home. Otherwise the given lot comes first, followed by the local lot, home and the
// selected person's public lot unless ownLotOnly is set.
bool FBA::GatherInteractions(AbstractLot* lot, bool ownLotOnly)
{
    mInteractions.Clear();
    AutonomyServices& services = GetAutonomyServices();
    auto pool = [&](AbstractLot* at) {
        if (at)
            services.PoolLotInteractions(at, mPerson, mNeed);
    };
    const int restricted = GetRestrictedLotID();
    AbstractLot* home = services.GetHomeLot(mPerson);
    if (restricted != 0 && services.IsValidLot(restricted))
        pool(GetLotsLayout().GetLot(restricted));
    else if (services.IsViolatingCurfew(mPerson))
        pool(home);
    else
    {
        if (services.IsLogicalLot(lot))
            pool(lot);
        if (!ownLotOnly)
        {
            AbstractLot* local = FindLocalAutonomyLot();
            // Each further lot is compared with the earlier ones, so that no lot is pooled twice
            // and its interactions are not entered again.
            if (local != lot)
                pool(local);
            if (home != lot && home != local)
                pool(home);
            cXPerson* selected = SelectedPerson();
            AbstractLot* theirs = selected ? selected->GetCurrentLot() : nullptr;
            if (theirs && services.IsPublicLot(theirs) && theirs != lot && theirs != local && theirs != home)
                pool(theirs);
        }
    }
    return !mInteractions.IsEmpty();
}

// Packs object and entry into one key: object 5 with entry 3 becomes 1283, and 1283 >> 8 gives 5
// again while 1283 % 256 gives 3. An entry must stay below 256 or it would run into the object id.
void FBA::AddInteraction(unsigned int objectId, unsigned int entry, float score)
{
    mInteractions.Add(objectId * 256u + entry, score);
}

cXObject* FBA::GetObjectFromInteractionKey(unsigned int key)
{
    return cXObject::GetObjectFromID(static_cast<short>(key >> 8));
}

// The sign of the visit motive says which side is favoured. At -60, objects at home gain 0.6 and
// others nothing; at 40, objects away from home gain 0.4 and those at home nothing. Without a home
// lot, every object counts as away.
float FBA::ApplyBeAtHomeMod(cXObject* object)
{
    if (!mPerson || !object)
        return 0.0f;
    const float h = Commodity(kMotiveVisit);
    AbstractLot* home = GetAutonomyServices().GetHomeLot(mPerson);
    if (home && GetAutonomyServices().GetLotOf(object) == home)
        return h < 0.0f ? -0.01f * h : 0.0f;
    return h > 0.0f ? 0.01f * h : 0.0f;
}

float FBA::ApplyBeVisitingMod(cXObject* object)
{
    if (!mPerson || !object)
        return 0.0f;
    if (GetAutonomyServices().GetLotOf(object) != mPerson->GetCurrentLot())
        return 0.0f;
    // The lower the motive, the greater the pull of the lot the person is on: 100 adds nothing, 0
    // adds 0.5 and -100 adds 1.
    return 0.005f * (100.0f - Commodity(kMotive15));
}

// Encourages variety: the object used last loses 0.5, and another with the same function loses
// 0.25. Work and invitations are exempt, since they may have to use the same object again.
float FBA::ApplyReusedObjectMod(cXObject* object)
{
    if (mNeed == kMotiveInvitation || mNeed == kMotiveWork || !object)
        return 0.0f;
    if (mLastObjectID != 0 && object->GetID() == mLastObjectID)
        return -0.5f;
    const cXObject* last = mLastObjectID != 0 ? cXObject::GetObjectFromID(mLastObjectID) : nullptr;
    if (last && object->GetData(kObjectFunctionField) == last->GetData(kObjectFunctionField))
        return -0.25f;
    return 0.0f;
}

// Decides whether a running action should give way to a more pressing need. On true, `out` holds
// the new interaction and mNeed the new need; on false, mNeed is what it was before the call.
bool FBA::ShouldChangeAction(Interaction& out)
{
    if (!mPerson || Now() < mNextChangeCheck)
        return false;
    // The clock restarts before the remaining tests, so a refusal below also waits a full interval
    // for the next try.
    SetNextAutonomyChangeCheck();
    // Actions begun for these needs are seen through and never dropped for another need.
    switch (mNeed)
    {
    case kMotiveBladder:
    case kMotiveHunger:
    case kMotiveHygiene:
    case kMotiveWork:
    case kMotiveInvitation:
        return false;
    default:
        break;
    }
    if (mNeed == kMotiveEnergy && (Commodity(kMotiveEnergy) < -50.0f || ShouldBeInBed()))
        return false;
    if (mPerson->IsIdle() || mNeed == kNoCommodity)
        return false;
    bool allowed = false;
    // Only `allowed` counts here; the primitive's answer has no tree to go to.
    TestAutonomy(allowed);
    if (!allowed)
        return false;
    // The old need is weighed as it stands now, not as it stood when it was
    // chosen: a sleeper's energy, urgent at bedtime, is full by morning.
    const CommodityKind oldNeed = mNeed;
    const int type = TavType();
    // Taken before ComputeNeeds overwrites mNeed and refreshes the room motive.
    float oldScore = NeedScore(oldNeed);
    // The new need must win by a clear margin, or the person would flit between close scores: an
    // old score of 0.8 has to be beaten by more than 1.0.
    float factor = 1.25f;
    ComputeNeeds();
    const Interaction* running = mPerson->GetCurrentAction();
    const ITreeTableEntry* entry = running ? running->GetEntry() : nullptr;
    AutonomyServices& services = GetAutonomyServices();
    if (NeedToReturnHome() && !services.IsHome(mPerson))
        factor = 0.25f;
    else if (mNeed == oldNeed && entry && entry->ContainsAd(mNeed))
    {
        const ITreeTableAd* ad = entry->GetAd(mNeed);
        // When the same need is drawn again and the running entry still serves it, the person
        // usually stays. The roll is 0 to 6, so a count of 1 keeps the action in six cases of
        // seven and a count of 3 in four.
        if (ad && ad->GetMax() > 0 && static_cast<unsigned int>(Rand() % 7) >= mChangeCheckCount)
        {
            mNeed = oldNeed;
            return false;
        }
    }
    if (services.IsHome(mPerson) && ShouldBeInBed() && oldNeed == kMotiveEnergy && running && running->GetObject() &&
        running->GetObject()->GetData(kObjectFunctionField) == kFunctionBed)
        oldScore = ComputeScore(-75.0f, kMotiveEnergy, type);
    if (NeedScore(mNeed) > oldScore * factor && FindBestInteraction(out))
        return true;
    // Also undoes the switch to company that FindBestInteraction may have made before failing.
    mNeed = oldNeed;
    return false;
}

// Gives the hours to wake and to go to bed, worked out from up to two jobs. Hours are allowed past
// 24 while they are compared and are folded back only at the end.
void FBA::GetSleepTime(unsigned char& wakeHour, unsigned char& bedHour)
{
    AutonomyServices& services = GetAutonomyServices();
    int start[2] = {};
    int length[2] = {};
    const bool has[2] = {services.GetJob(mPerson, false, start[0], length[0]),
                         services.GetJob(mPerson, true, start[1], length[1])};
    int bed = kNoBedHour;
    int wake = kNoWakeHour;
    if (has[0] != has[1])
    {
        const int j = has[0] ? 0 : 1;
        bed = start[j] + length[j] + 1;
        // A job done early leaves the usual night: 9 plus 8 hours would mean bed at 18, so 22 and
        // 31 are used. A job from 15 for 8 hours moves bed to 24 and waking to 33, which becomes
        // 9.
        if (bed < kNoBedHour)
        {
            bed = kNoBedHour;
            wake = kNoWakeHour;
        }
        else
            wake = bed + kSleepHours;
    }
    else if (has[0])
    {
        // The free hours between the end of job j and the start of the other, wrapped over
        // midnight.
        auto gapAfter = [&](int j) {
            int gap = start[1 - j] - (start[j] + length[j]);
            return gap < 0 ? gap + 24 : gap;
        };
        // Sleep goes into the longer gap. With jobs at 9 for 4 hours and 18 for 4, the gaps are 5
        // and 11, so bed is 23 and waking would be 32; two hours before the 9 o'clock job is 7,
        // raised to 31, which wins.
        const int j = gapAfter(0) > gapAfter(1) ? 0 : 1;
        bed = start[j] + length[j] + 1;
        wake = bed + kSleepHours;
        // Up in time for the other job, however long the sleep.
        int latest = start[1 - j] - 2;
        while (latest < bed)
            latest += 24;
        wake = std::min(wake, latest);
    }
    const Neighbor* record = mPerson ? mPerson->GetNeighbor() : nullptr;
    // Children go to bed and rise an hour earlier; elders only rise earlier.
    if (record && record->IsChild())
    {
        if (wake != 0)
            --wake;
        if (bed != 0)
            --bed;
    }
    else if (record && record->IsElder() && wake != 0)
        --wake;
    // Exactly 24 is kept rather than made 0. For a bed hour of 24, the hours after midnight are
    // then still counted as past bedtime by ShouldBeInBedSinceWhen.
    if (wake > 24)
        wake -= 24;
    if (bed > 24)
        bed -= 24;
    wakeHour = static_cast<unsigned char>(wake);
    bedHour = static_cast<unsigned char>(bed);
}

// Gives the whole hours since bedtime, or -1 outside the sleeping hours.
int FBA::ShouldBeInBedSinceWhen()
{
    unsigned char wake = 0;
    unsigned char bed = 0;
    GetSleepTime(wake, bed);
    const int h = Hour();
    if (bed > wake)
    {
        // The night crosses midnight: with bed at 22 and waking at 7, hour 3 gives 5 and hour 23
        // gives 1.
        if (h < wake)
            return h + 24 - bed;
        return h >= bed ? h - bed : -1;
    }
    if (bed < wake)
        return h >= bed && h < wake ? h - bed : -1;
    return -1;
}

// A carpool that has been notified sends the person home at any hour.
bool FBA::NeedToReturnHome()
{
    if (GetAutonomyServices().HasCarpoolBeenNotified(mPerson))
        return true;
    unsigned char wake = 0;
    unsigned char bed = 0;
    GetSleepTime(wake, bed);
    const int h = Hour();
    // The trip starts kHomeBeforeBed hours early: bed at 22 and waking at 7 hold from 17 through
    // the night until 7.
    if (bed > wake)
        return h < wake || h >= bed - kHomeBeforeBed;
    if (bed < wake)
        return h + kHomeBeforeBed >= bed && h < wake;
    return false;
}

// Ranks a sleeping place from 0, unusable, to 8. `object` is overwritten with what
// GetBedAvailability returns, so a caller that still needs the original must pass a copy.
int FBA::ScoreBedOrSofa(cXObject*& object)
{
    if (!object)
        return 0;
    const short function = object->GetData(kObjectFunctionField);
    if (function != kFunctionBed && function != kFunctionSofa)
        return 0;
    const Neighbor* record = mPerson->GetNeighbor();
    const int partnerGuid = record ? record->GetPartnerGUID() : 0;
    const Neighbor* partner = nullptr;
    // The partner's record is found only through its live object. A partner without one still
    // counts as having a partner further down, but is passed to the bed as null.
    if (partnerGuid != 0)
        if (ObjectModule* registry = ObjectModule::Get())
            if (cXObject* live = registry->GetPersonByGUID(partnerGuid))
                partner = live->GetNeighbor();
    cXObject* bed = object;
    int free = 0;
    int total = 0;
    bool partnerInBed = false;
    object = bed->GetBedAvailability(free, total, partnerInBed, partner);
    if (free == 0 || !bed->HasInteractionForCommodity(mPerson, kMotiveEnergy))
        return 0;
    // The ranks depend on this order, as the first match returns. Joining the partner beats
    // everything, even the remembered bed.
    if (partnerInBed)
        return 8;
    if (function == kFunctionSofa)
        return 2;
    const bool remembered = record && record->GetNeighborPersonData(kBedEntry) == bed->GetID();
    const bool hasPartner = partnerGuid != 0;
    if (remembered && hasPartner && free > 1)
        return 7;
    if (hasPartner && free > 1)
        return 6;
    // The last place in a shared bed, next to someone other than the partner, ranks below a sofa,
    // even if the bed is the remembered one.
    if (total > 1 && free == 1)
        return 1;
    if (remembered)
        return 5;
    // A person without a partner prefers a bed with one place, which reaches the 4 below, over
    // taking a roomier one.
    if (!hasPartner && free > 1)
        return 3;
    return 4;
}

// Searches the home lot only. The first object with the highest rank wins, and when every rank is
// 0 the result is null and the remembered bed stays unchanged.
cXObject* FBA::GetBestBedOrSofa()
{
    AutonomyServices& services = GetAutonomyServices();
    AbstractLot* home = services.GetHomeLot(mPerson);
    if (!home)
        return nullptr;
    // The scoring runs trees, which may look for a bed again: the list is
    // this look's own.
    ScratchList<cXObject*> objects;
    services.GetLotObjects(home, *objects);
    cXObject* best = nullptr;
    int bestRank = 0;
    for (cXObject* object : *objects)
    {
        // A copy, because ScoreBedOrSofa replaces its argument and the object itself is what gets
        // remembered.
        cXObject* place = object;
        const int rank = ScoreBedOrSofa(place);
        if (rank > bestRank)
        {
            bestRank = rank;
            best = object;
        }
    }
    // Saving the id lifts this bed's rank at the next look, so the person tends to return to the
    // same one.
    if (best)
        if (Neighbor* record = mPerson->GetNeighbor())
            record->SetNeighborPersonData(kBedEntry, best->GetID());
    return best;
}
