/*
 * Runs both sides of an opportunity for one person: as giver it keeps a stock of requests, as
 * taker the active and completed ones, and the three maps own their records. ShowOpportunityUI
 * shows an offer, and the accept callback creates the active record, its deadline alarm and its
 * event registrations. ProcessEvent or the alarm then carries it to EndOpportunity, which undoes
 * that setup. Registrations have to be withdrawn with the same ids they were made with. After a
 * load they are made again on the next Update.
 */
#include "simulation/life/opportunities/PersonOpportunityManager.h"

#include "simulation/base/common/ScratchList.h"
#include "simulation/base/common/SimCoreStatics.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/opportunities/OpportunityServices.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/household/InventoryItem.h"
#include "simulation/town/household/InventoryItems.h"
#include "simulation/town/record/Neighbor.h"

#include <algorithm>

namespace Simulation
{
namespace Opportunities
{

// The constructor hands the address of this object to the base class; the value itself is not read
// here.
const char PersonOpportunityManager::kExactClass = 0;
// Shared by all managers, so that one offer is up at a time, whoever it is for. While it is true
// ShowOpportunityUI does nothing, so each path that ends an offer has to clear it.
bool PersonOpportunityManager::smDialogueIsDisplayed = false;

namespace
{

constexpr int kTutorialClover = 31;
constexpr int kTutorialFirst = 32;
constexpr int kRewardRabbitHoleWorkers = 10;
constexpr int kItemHandedOverField = 15;
constexpr int kBookIdAttribute = 0;
constexpr int kRecipeAttribute = 36;
constexpr int kPaintingValueSemiAttribute = 4;
constexpr int kCareerSix = 6;
constexpr int kLongTermStranger = 1;

std::u16string Digits(int value)
{
    std::u16string out;
    for (char c : std::to_string(value))
        out.push_back(static_cast<char16_t>(c));
    return out;
}

// Compares with the tav's live person. A null thing or a null tav does not match, so two missing
// persons are not taken for the same one.
bool IsPersonOf(const cXObject* thing, const Neighbor* tav)
{
    return thing && tav && tav->GetPerson() == thing;
}

} // namespace

PersonOpportunityManager* GetPersonOpportunityManager(const Neighbor* record)
{
    // A null record gives null, so callers can pass a failed lookup straight in and test just the
    // result.
    return record ? ManagerCast<PersonOpportunityManager>(record->GetOpportunityManager()) : nullptr;
}

PersonOpportunityManager::PersonOpportunityManager(Neighbor* owner)
    : NeighborManager(kOpportunity, &kExactClass), mpOwner(owner), mLastRefresh(GameTime::Now())
{
}

PersonOpportunityManager::~PersonOpportunityManager()
{
    // Registrations are made with a pointer to this manager, so they are withdrawn here, while the
    // records that hold their ids still exist. The alarms go with the records' own destructors.
    for (auto& [name, status] : mActive)
        if (status)
            WithdrawEvents(GetOpportunityDefinition(name), *status);
    DeleteAll(mActive);
    DeleteAll(mCompleted);
    DeleteAll(mRequests);
}

void PersonOpportunityManager::DeleteAll(StatusMap& map)
{
    for (auto& entry : map)
        delete entry.second;
    map.clear();
}

// ---------------------------------------------------------------------------
// Helpers

bool PersonOpportunityManager::IsTeenOrYounger(const Neighbor* tav) const
{
    // A null tav does not count as young, so callers that need a person test for one themselves.
    return tav && tav->GetTavType() <= Neighbor::kTeen;
}

void PersonOpportunityManager::OtherTavs(std::vector<Neighbor*>& out) const
{
    GetOpportunityServices().GetSpawnedPeople(out);
    // The owner is taken out so that requirements and target rules about others cannot be met by
    // the owner alone.
    out.erase(std::remove(out.begin(), out.end(), mpOwner), out.end());
}

PersonOpportunityManager* PersonOpportunityManager::ManagerOf(const Neighbor* tav) const
{
    return GetPersonOpportunityManager(tav);
}

OpportunityStatus* PersonOpportunityManager::GetActiveStatus(OpportunityNames name) const
{
    auto found = mActive.find(name);
    return found == mActive.end() ? nullptr : found->second;
}

bool PersonOpportunityManager::TakesTargetAsSubId(unsigned int id)
{
    // For these three events the sub id is settled only when an offer is made: it is the target's
    // id and replaces the one in the definition.
    return id == kEventDeliver || id == kEventTargetOther || id == kEventGeneric;
}

unsigned int PersonOpportunityManager::CompletionSubId(const EventInfo& completion, int target)
{
    // Registering and withdrawing a completion both go through here, so that their sub ids agree.
    // With target 512 a deliver completion uses sub id 512, while an event of another kind keeps
    // the sub id of the definition.
    return static_cast<unsigned int>(TakesTargetAsSubId(completion.GetID()) ? target : completion.GetSubID());
}

void PersonOpportunityManager::Register(unsigned int id, unsigned int subId)
{
    // Without an event manager nothing is registered, and nothing is kept for a later try.
    if (Events::EventManager* events = Events::GetEventManager())
        events->AddEvent(this, static_cast<Events::EventID>(id), subId);
}

void PersonOpportunityManager::Withdraw(unsigned int id, unsigned int subId)
{
    if (Events::EventManager* events = Events::GetEventManager())
        events->RemoveEvent(this, static_cast<Events::EventID>(id), subId);
}

void PersonOpportunityManager::WithdrawEvents(const Opportunity* definition, const OpportunityStatus& status)
{
    // Undoes what SetupOpportunityEvents or RegisterEvents registered. The ids come from the
    // events still in the status, so this has to run before the status is deleted. Events already
    // finished are not in the list any more: ProcessEvent withdrew them when their count ran out.
    for (const EventInfo* event : status.GetEvents())
        if (event)
            Withdraw(event->GetID(), static_cast<unsigned int>(event->GetSubID()));
    if (definition && definition->GetCompletionEvent())
        Withdraw(definition->GetCompletionEvent()->GetID(),
                 CompletionSubId(*definition->GetCompletionEvent(), status.GetTargetId()));
}

void PersonOpportunityManager::UpdateOpportunityTexts(OpportunityNames name, int target, OpportunityTexts& texts) const
{
    const Opportunity* definition = GetOpportunityDefinition(name);
    if (!definition)
        return;
    // The definition's texts are loaded first, and the target's name is then put in for its token.
    // When the target is not found the token stays in the text.
    texts.SetData(definition);
    OpportunityServices& services = GetOpportunityServices();
    if (definition->GetTargetType() == kTargetTav)
    {
        if (const Neighbor* tav = services.FindNeighborByGUID(target))
            UpdateOpportunityTextCommon(gszOpportunityTextToReplace[kTokenTavName], services.GetFullName(tav), texts);
    }
    else if (definition->GetTargetType() == kTargetRabbitHole && target >= 1 && target <= 14)
    {
        // Valid targets are 1 to 14, and target 1 reads table entry 0. The name comes from a live
        // object, so it can be empty.
        const std::u16string name16 = services.GetObjectName(sRabbitholeIdToGuidConversion[target - 1]);
        if (!name16.empty())
            UpdateOpportunityTextCommon(gszOpportunityTextToReplace[kTokenRabbitHoleName], name16, texts);
    }
}

// ---------------------------------------------------------------------------
// Every tick

void PersonOpportunityManager::RegisterEvents()
{
    // Registrations and texts are not part of what DoStream saves, so both are rebuilt here from
    // the active records. The target comes from each record, because mPendingTarget belongs to an
    // offer and not to an accepted opportunity.
    for (auto& [name, status] : mActive)
    {
        const Opportunity* definition = GetOpportunityDefinition(name);
        if (!status || !definition)
            continue;
        for (const EventInfo* event : status->GetEvents())
            if (event)
                Register(event->GetID(), static_cast<unsigned int>(event->GetSubID()));
        if (const EventInfo* completion = definition->GetCompletionEvent())
            Register(completion->GetID(), CompletionSubId(*completion, status->GetTargetId()));
        OpportunityTexts texts;
        UpdateOpportunityTexts(name, status->GetTargetId(), texts);
        status->SetTexts(texts);
    }
}

void PersonOpportunityManager::Update()
{
    // DoStream raises the flag after a good read. It is lowered here so that the registrations are
    // made once per load, matching the single withdrawal when an opportunity ends.
    if (mEventsToRegister)
    {
        RegisterEvents();
        mEventsToRegister = false;
    }
    OpportunityServices& services = GetOpportunityServices();
    // The tutorial search and the refresh run only in the selected person's manager, while the
    // balloon update at the end runs in every manager that is updated.
    if (mpOwner && services.GetSelectedRecord() == mpOwner)
    {
        if (!services.IsTutorialPlayed(kTutorialClover) && !IsTeenOrYounger(mpOwner))
        {
            // Looked for every tick while the tutorial waits.
            ScratchList<Neighbor*> others;
            OtherTavs(*others);
            for (Neighbor* other : *others)
            {
                // Sight is asked only of a person with requests: one without
                // has none to show, seen or not.
                PersonOpportunityManager* theirs = ManagerOf(other);
                if (theirs && !theirs->mRequests.empty() && mpOwner->CanSeeTav(other) &&
                    theirs->HasOpportunityRequest(mpOwner) != 0)
                    services.ShowTutorial(kTutorialClover, "opportunity.clovertutorial");
            }
        }
        // The time runs from the last refresh or the last accepted offer, as accepting also resets
        // mLastRefresh. When it is up, the requests of the other people are renewed and the count
        // starts again.
        const GameTime now = GameTime::Now();
        if (now.GetSeconds() - mLastRefresh.GetSeconds() >= static_cast<int>(sMaxTimeSpentWithoutAcceptingOpportunity))
        {
            std::vector<Neighbor*> people;
            services.GetAllPeople(people);
            for (Neighbor* person : people)
                if (person != mpOwner)
                    if (PersonOpportunityManager* theirs = ManagerOf(person))
                        theirs->UpdateOpportunities();
            mLastRefresh = now;
        }
    }
    UpdateSpritesUI();
}

// ---------------------------------------------------------------------------
// Giver side

void PersonOpportunityManager::UpdateOpportunities()
{
    // Only people outside the selected person's family get new requests, so members of one
    // household do not become givers to each other.
    const Neighbor* selected = GetOpportunityServices().GetSelectedRecord();
    if (!selected || !mpOwner || selected->GetFamily() == mpOwner->GetFamily())
        return;
    // Clearing comes first, because requests that stay behind count towards the number that
    // AssignOpportunityRequest fills up to.
    ClearInActiveOpportunities();
    AssignOpportunityRequest();
}

void PersonOpportunityManager::ClearInActiveOpportunities()
{
    for (auto it = mRequests.begin(); it != mRequests.end();)
    {
        // Only offers nobody has taken up are dropped. A request that is active, cancelled or
        // failed keeps its record, and with it its place in the count.
        if (it->second && it->second->GetStatus() == kOffered)
        {
            delete it->second;
            it = mRequests.erase(it);
        }
        else
            ++it;
    }
}

void PersonOpportunityManager::AssignOpportunityRequest()
{
    // A person of teen age or younger, or one with a service type, gives out nothing.
    if (!mpOwner || IsTeenOrYounger(mpOwner) || mpOwner->GetServiceNPCType() != 0)
        return;
    OpportunityServices& services = GetOpportunityServices();
    const int debug = services.GetDebugAddOpportunity();
    // A debug value that is a possible name adds just that request and skips the random draw with
    // its checks.
    if (debug >= 1 && debug <= static_cast<int>(kLastOpportunityName))
    {
        const auto name = static_cast<OpportunityNames>(debug);
        if (!mRequests.count(name))
            mRequests[name] = new OpportunityStatus(name, kOffered);
        return;
    }
    // The aim is a base number plus a random part, with five draws allowed for each request
    // wanted, so an aim of 3 allows 15 draws. The limit ends the loop when few definitions fit
    // this giver.
    const int wanted = kBaseRequests + static_cast<int>(services.Random(kMoreRequests));
    int tries = 5 * wanted;
    // Requests left from before count too, so a giver that still holds enough of them draws
    // nothing.
    int count = static_cast<int>(mRequests.size());
    while (count < wanted && tries > 0)
    {
        --tries;
        OpportunityNames pick = services.Random(kLastOpportunityName);
        // 0 is the answer for no opportunity, as in HasOpportunityRequest, so a draw of 0 is
        // turned into 1.
        if (pick == 0)
            pick = 1;
        const Opportunity* definition = GetOpportunityDefinition(pick);
        if (!definition || mRequests.count(pick))
            continue;
        bool accepted = true;
        // Requirement kind 1 is a skill level. With a minimum of 3, a giver at level 3 may offer
        // the opportunity and one at level 4 may not.
        if (definition->GetCategory() == kCategorySkill)
        {
            // A giver offers only skills it has not passed itself.
            for (const RequirementInfo* requirement : definition->GetRequirements())
                if (requirement->kind == 1 &&
                    services.GetSkillLevel(mpOwner, requirement->value) > requirement->minimum)
                    accepted = false;
        }
        else if (definition->GetCategory() == kCategoryCareer)
            accepted = definition->GetCareerId() != 0 && services.GetCareer(mpOwner) == definition->GetCareerId();
        // A career opportunity needs a giver in that very career, and a definition with career id
        // 0 fits nobody. Categories other than skill and career pass without a test.
        if (!accepted)
            continue;
        mRequests[pick] = new OpportunityStatus(pick, kOffered);
        ++count;
    }
}

short PersonOpportunityManager::HasOpportunityRequest(Neighbor* asker)
{
    // Returns the first request the asker could take, or 0. Whether it is doable is asked of the
    // asker's manager, not of this one, since the asker's skills, career and finished
    // opportunities decide.
    PersonOpportunityManager* theirs = ManagerOf(asker);
    if (!theirs)
        return 0;
    for (const auto& [name, status] : mRequests)
    {
        if (!status)
            continue;
        const OpportunitiesStatus state = status->GetStatus();
        // Cancelled and failed requests count as open again, so one that the taker failed can be
        // offered anew. A taker who completed it is kept out by IsOpportunityDoable.
        if ((state == kOffered || state == kCancelled || state == kFailed) && theirs->IsOpportunityDoable(name))
            return static_cast<short>(name);
    }
    return 0;
}

void PersonOpportunityManager::SetOpportunityRequestStatus(OpportunityNames name, OpportunitiesStatus status)
{
    auto found = mRequests.find(name);
    // A name this giver does not hold is ignored, for instance after
    // ClearCurrentCareerOpportunities dropped the request.
    if (found == mRequests.end() || !found->second)
        return;
    found->second->SetStatus(status);
    found->second->SetSaveTime(GameTime::Now());
}

void PersonOpportunityManager::SetOpportunityRequestAssignmentNeighborGUID(OpportunityNames name, int guid)
{
    auto found = mRequests.find(name);
    if (found != mRequests.end() && found->second)
        found->second->SetPartnerGUID(guid);
}

void PersonOpportunityManager::UpdateSpritesUI()
{
    OpportunityServices& services = GetOpportunityServices();
    Neighbor* selected = services.GetSelectedRecord();
    if (!mpOwner || !selected || selected->GetFamily() == mpOwner->GetFamily())
        return;
    cXObject* person = mpOwner->GetPerson();
    if (!person)
        return;
    // The selected person decides whether the balloon is wanted, so it can change with the
    // selection as well as with the requests. The service is called only when the wish differs
    // from mBalloonShown, not on every tick.
    const bool wanted = !IsTeenOrYounger(selected) && HasOpportunityRequest(selected) != 0;
    if (wanted && !mBalloonShown)
        services.SetGiverBalloon(person, true);
    else if (!wanted && mBalloonShown)
        services.SetGiverBalloon(person, false);
    mBalloonShown = wanted;
}

// ---------------------------------------------------------------------------
// Taker side

bool PersonOpportunityManager::IsOpportunityDoable(OpportunityNames name) const
{
    const Opportunity* definition = GetOpportunityDefinition(name);
    // A name that is active or completed is refused whatever the requirements say. A failed or
    // cancelled opportunity has left mActive and can be taken again.
    if (!definition || mActive.count(name) || mCompleted.count(name))
        return false;
    if (definition->GetCategory() == kCategoryCareer &&
        GetOpportunityServices().GetCareer(mpOwner) != definition->GetCareerId())
        return false;
    return IsMeetingOpportunityRequirement(definition);
}

void PersonOpportunityManager::ShowOpportunityUI(Neighbor* giver, OpportunityNames name)
{
    // While an offer is up, or for name 0, the pending members are left alone: the open dialog's
    // answer still has to find its own giver, name and target in them.
    if (smDialogueIsDisplayed || name == 0)
        return;
    const Opportunity* definition = GetOpportunityDefinition(name);
    if (!definition)
    {
        mPendingGiverGUID = 0;
        mPendingOpportunity = 0;
        mPendingTarget = 0;
        mTexts.ResetData();
        return;
    }
    // Remembered so that the pending offer can be put back when no dialog opens.
    const int previousGiver = mPendingGiverGUID;
    const OpportunityNames previousName = mPendingOpportunity;
    const int previousTarget = mPendingTarget;
    mPendingGiverGUID = giver ? giver->GetGUID() : 0;
    mPendingOpportunity = name;
    mPendingTarget = 0;
    // The target person is drawn now and not on acceptance, because the texts in the dialog name
    // that person. When nobody fits, the target is 0.
    if (definition->GetTargetType() == kTargetTav)
        mPendingTarget = GetTargetedTavGuid(kTargetTav, definition->GetTargetData());
    else if (definition->GetTargetType() == kTargetRabbitHole)
        mPendingTarget = definition->GetTargetData();
    UpdateOpportunityTexts(name, mPendingTarget, mTexts);
    // Raised before the call, so that an answer given inside it would still lower the flag last.
    smDialogueIsDisplayed = true;
    const bool opened = GetOpportunityServices().SpawnOpportunity(
        definition->GetIcon(), mTexts.GetLocString(OpportunityTextIndex::kTitle),
        mTexts.GetLocString(OpportunityTextIndex::kDescription),
        [this, alive = std::weak_ptr<bool>(mAlive)](int choice) {
            // The manager may have gone with its record while the dialog
            // waited; then the answer goes nowhere.
            if (!alive.expired())
                AcceptOpportunityRequestCallback(choice);
            else
                smDialogueIsDisplayed = false;
        });
    if (!opened)
    {
        // No in-game screen: nothing is offered.
        smDialogueIsDisplayed = false;
        mPendingGiverGUID = previousGiver;
        mPendingOpportunity = previousName;
        mPendingTarget = previousTarget;
    }
}

void PersonOpportunityManager::AcceptOpportunityRequestCallback(int choice)
{
    OpportunityServices& services = GetOpportunityServices();
    const OpportunityNames name = mPendingOpportunity;
    const Opportunity* definition = GetOpportunityDefinition(name);
    // Choice 0 accepts; with another choice, or without a definition, only the clean-up at the end
    // runs.
    if (choice == 0 && definition)
    {
        // The start object is handed out first. When the inventory cannot take it, a message is
        // shown and there is no record, alarm or registration to undo.
        if (!SetupOpportunityObjects(definition))
        {
            std::u16string text = services.GetLocText("objects/global:wstringset_301[0]_40");
            UpdateOpportunityTextEntry(text, u"$Neighbor", services.GetFullName(mpOwner));
            services.ShowMessageWindow(text);
        }
        else
        {
            auto& slot = mActive[name];
            if (slot)
            {
                // A record replaced keeps none of its registrations behind.
                WithdrawEvents(definition, *slot);
                delete slot;
            }
            // The record has to be in mActive before SetOpportunityStatus is called, as that looks
            // it up by name to stamp the time.
            slot = new OpportunityStatus(name, kActive);
            OpportunityStatus* status = slot;
            SetOpportunityStatus(name, kActive);
            status->SetTexts(mTexts);
            // Target and events are set up from mPendingTarget, which is why the pending members
            // are reset only after this block.
            SetupOpportunityTarget(definition, status);
            SetupOpportunityEvents(definition, status);
            Neighbor* giver = services.FindNeighborByGUID(mPendingGiverGUID);
            if (PersonOpportunityManager* theirs = ManagerOf(giver))
            {
                // An active request is passed over by HasOpportunityRequest, so the giver's
                // balloon goes too unless another request fits the selected person.
                theirs->SetOpportunityRequestStatus(name, kActive);
                theirs->SetOpportunityRequestAssignmentNeighborGUID(name, mpOwner ? mpOwner->GetGUID() : 0);
            }
            status->SetPartnerGUID(mPendingGiverGUID);
            mLastRefresh = GameTime::Now();
            services.ShowTutorial(kTutorialFirst, "opportunity.firsttutorial");
            services.PlayMusic("mu_sting_opp_presented01", static_cast<float>(services.GetMusicVolume()) / 100.0f);
        }
    }
    // These lines run for every answer, so a refusal or a failed setup also clears the offer and
    // lets the next one be shown.
    mPendingOpportunity = 0;
    mPendingTarget = 0;
    smDialogueIsDisplayed = false;
    services.SetOverrideDialogReturnCode(1);
}

bool PersonOpportunityManager::SetupOpportunityObjects(const Opportunity* definition)
{
    // Gives the owner the start object. No start object, or a kind without a case below, counts as
    // success. False means that the item could not be added, and the caller then does not activate
    // the opportunity.
    const ObjectInfo* object = definition->GetStartObject();
    if (!object)
        return true;
    if (!mpOwner)
        return false;
    InventoryItems& inventory = mpOwner->GetInventory();
    switch (object->kind)
    {
    case kObjectBook:
    case kObjectBook4:
    case kObjectBook5:
        return AddBookToTavInventory(mpOwner, object->value) != InventoryItems::kInvalidIndex;
    case kObjectByGuid:
    {
        const int index = inventory.AddObjectItem(object->value, 0);
        if (index == InventoryItems::kInvalidIndex)
            return false;
        // The item is marked with 1 when given out. CheckObjectsInTavInventory counts it in this
        // state only when the mark reads 0, so it does not count straight after acceptance.
        if (definition->GetStartObjectState() == kObjectHandedOver)
            if (InventoryItem* item = inventory.GetItem(index))
                item->SetData(kItemHandedOverField, 1);
        return true;
    }
    case kObjectTokens:
        return inventory.AddTokenItem(static_cast<short>(object->value), 1, object->extra, 0) !=
               InventoryItems::kInvalidIndex;
    default:
        return true;
    }
}

void PersonOpportunityManager::SetupOpportunityTarget(const Opportunity* definition, OpportunityStatus* status)
{
    // The target person is told as well, and EndOpportunity takes that back by the target id
    // stored here. For a rabbit hole the number alone is enough.
    if (definition->GetTargetType() == kTargetTav)
    {
        OpportunityStatus::SetTavIsTargetedByOpportunityStatus(mPendingTarget, definition->GetName(), true);
        status->SetTargetId(mPendingTarget);
    }
    else if (definition->GetTargetType() == kTargetRabbitHole)
        status->SetTargetId(definition->GetTargetData());
}

void PersonOpportunityManager::SetupOpportunityEvents(const Opportunity* definition, OpportunityStatus* status)
{
    if (definition->IsTimed())
    {
        GameTime deadline = GameTime::Now();
        deadline.AddTime(0, 0, definition->GetTimeoutDays(), 0, 0, 0);
        // A time of day replaces the hour of acceptance. Accepted at 15:00 with one day and a time
        // of day of 18:00, the deadline is 18:00 on the next day; without a time of day it is
        // 15:00.
        if (definition->GetTimeoutTimeOfDay() != 0)
        {
            short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            deadline.GetTimeParts(year, month, day, hour, minute, second);
            deadline = GameTime(year, month, day, 0, 0, 0) + definition->GetTimeoutTimeOfDay();
        }
        if (AlarmManager* alarms = GetAlarmManager())
        {
            // The opportunity's name goes along as the alarm's user value, and OnAlarmReceive
            // finds the record by it.
            const unsigned int id = alarms->AddCodeAlarm(false, deadline, deadline, this, definition->GetName());
            if (id != kInvalidAlarmId)
                status->AddAlarmID(id);
        }
        // The deadline is kept in the record even when no alarm could be set, and the remaining
        // time is worked out from it.
        status->SetAlarmTime(deadline);
    }
    // The status gets its own copies of the events, because ProcessEvent counts them down while
    // the definition has to keep the full counts. Events that are about the target get the pending
    // target as sub id, and registration uses the copy's ids.
    for (const EventInfo* event : definition->GetEvents())
    {
        auto* tracked =
            TakesTargetAsSubId(event->GetID())
                ? new EventInfo(event->GetID(), mPendingTarget, event->GetEventCount(), event->GetCountType())
                : new EventInfo(*event);
        status->GetEvents().push_back(tracked);
        Register(tracked->GetID(), static_cast<unsigned int>(tracked->GetSubID()));
    }
    if (const EventInfo* completion = definition->GetCompletionEvent())
        Register(completion->GetID(), CompletionSubId(*completion, mPendingTarget));
}

int PersonOpportunityManager::ProcessEvent(Events::EventID eventId, unsigned int subId,
                                           const Events::EventNotifyParams& params)
{
    // An event about an object that is not the owner's person is left alone, while one without an
    // object is handled. The result is 1 in all cases.
    if (params.object && !IsPersonOf(params.object, mpOwner))
        return 1;
    const unsigned int id = static_cast<unsigned int>(eventId);
    const StackElem* frame = params.stackElem;
    // For deliver and generic events this first parameter is compared with the opportunity's name.
    // It is 0 when there is no frame or no parameter.
    const int argument = frame && frame->params && frame->numParams > 0 ? frame->params[0] : 0;
    // Ending an opportunity erases it from the map being walked, so the iterator is moved by hand:
    // FinalizeOpportunityCommon sets it to the next entry, and otherwise it is advanced at the
    // bottom of the loop.
    for (auto it = mActive.begin(); it != mActive.end();)
    {
        OpportunityStatus* status = it->second;
        const Opportunity* definition = GetOpportunityDefinition(it->first);
        if (!status || !definition || status->GetStatus() == kFailed || status->GetStatus() == kCancelled)
        {
            ++it;
            continue;
        }
        const OpportunityNames name = it->first;
        std::vector<EventInfo*>& events = status->GetEvents();
        auto match = [&](const EventInfo* event) { return event && event->IdsMatch(id, static_cast<int>(subId)); };
        // tracked is the opportunity's own copy with the count still left, and defined is the
        // matching entry of the definition with the full count.
        auto tracked = std::find_if(events.begin(), events.end(), match);
        auto defined = std::find_if(definition->GetEvents().begin(), definition->GetEvents().end(), match);
        const bool argumentFits = (id != kEventDeliver && id != kEventGeneric) || argument == static_cast<int>(name);
        // In an ordered opportunity only the first event left can advance. Finished events are
        // erased, so the next one in order moves to the front.
        if (tracked != events.end() && argumentFits && (!definition->IsOrdered() || tracked == events.begin()))
        {
            EventInfo* event = *tracked;
            if (event->GetEventCount() != 0)
            {
                // With a full count of 3, the first event leaves 2 and reports 3 - 2 = 1, and the
                // second leaves 1 and reports 2. The third leaves 0, reports no progress and goes
                // on to the removal below.
                event->SetEventCount(static_cast<unsigned short>(event->GetEventCount() - 1));
                if (event->GetEventCount() != 0 && defined != definition->GetEvents().end())
                {
                    std::u16string progress = status->GetTexts().GetLocString(OpportunityTextIndex::kProgress);
                    UpdateOpportunityTextEntry(progress, gszOpportunityTextToReplace[kTokenNumber],
                                               Digits((*defined)->GetEventCount() - event->GetEventCount()));
                    ShowOpportunityTNS(progress);
                }
            }
            if (event->GetEventCount() == 0)
            {
                // Withdrawn while the event still exists to give its ids. Once it is off the list,
                // WithdrawEvents does not withdraw it a second time at the end.
                Withdraw(event->GetID(), static_cast<unsigned int>(event->GetSubID()));
                events.erase(tracked);
                delete event;
            }
        }
        // An opportunity without a target has no interaction to wait for.
        const bool targetCondition = status->HasTarget() ? status->IsTargetInteractionDone() : true;
        bool finalised = false;
        // With a completion event, that event ends the opportunity. Without one an empty event
        // list does, and the target condition then decides between success and failure.
        if (const EventInfo* completion = definition->GetCompletionEvent())
        {
            const bool interaction = completion->GetID() == id && (id == kEventDeliver || id == kEventGeneric);
            const int expected = interaction ? status->GetTargetId() : completion->GetSubID();
            // A timed opportunity ignores its completion event while other events are left. An
            // untimed one is ended by it at once, and as a failure if events are left, since
            // success asks for an empty list. For deliver and generic events an argument of 0 fits
            // any name.
            if (completion->GetID() == id && static_cast<unsigned int>(expected) == subId &&
                (!definition->IsTimed() || events.empty()) &&
                (!interaction || argument == static_cast<int>(name) || argument == 0))
            {
                // Whatever the objects say, the opportunity ends here, and
                // ending withdraws the completion's registration once.
                HandleCompletionEvent(definition, *completion);
                finalised = FinalizeOpportunityCommon(definition, events.empty() && targetCondition, it);
            }
        }
        else if (events.empty())
            finalised = FinalizeOpportunityCommon(definition, targetCondition, it);
        if (!finalised)
            ++it;
    }
    return 1;
}

bool PersonOpportunityManager::IsMeetingTargetObjectRequirement(const Opportunity* definition, bool allowRemove)
{
    // A definition that asks for neither its start object nor a number of target items is met
    // without a look at the inventory.
    if (!definition->GetObjectRequiredOnCompletion() && definition->GetTargetInteractionNumItemsReqd() == 0)
        return true;
    const ObjectInfo* start = definition->GetStartObject();
    bool held = false;
    if (start && definition->GetObjectRequiredOnCompletion())
        held = CheckObjectsInTavInventory(start, definition->GetStartObjectState(),
                                          allowRemove && definition->GetStartObjectCounted() ? 1 : 0, false);
    if (start && !held)
        return false;
    if (definition->GetTargetObject() && definition->GetTargetInteractionNumItemsReqd() != 0)
        return CheckObjectsInTavInventory(definition->GetTargetObject(), kObjectAnyState,
                                          definition->GetTargetInteractionNumItemsReqd(),
                                          allowRemove && definition->GetTargetInteractionItemsDeleted());
    return true;
}

bool PersonOpportunityManager::HandleCompletionEvent(const Opportunity* definition, const EventInfo& completion)
{
    const unsigned int id = completion.GetID();
    if (id == 39 || id == 40 || id == 41)
        return true;
    if (id != kEventDeliver && id != 29 && id != 30 && id != kEventGeneric)
        return false;
    bool held = IsMeetingTargetObjectRequirement(definition, true);
    const ObjectInfo* start = definition->GetStartObject();
    if (start && definition->GetObjectRequiredOnCompletion())
        held = CheckObjectsInTavInventory(start, definition->GetStartObjectState(),
                                          definition->GetStartObjectCounted() ? 1 : 0, false);
    if (start && !held)
        return false;
    if (definition->GetTargetObject() && definition->GetTargetInteractionNumItemsReqd() != 0)
        return CheckObjectsInTavInventory(definition->GetTargetObject(), kObjectAnyState,
                                          definition->GetTargetInteractionNumItemsReqd(),
                                          definition->GetTargetInteractionItemsDeleted());
    return true;
}

bool PersonOpportunityManager::FinalizeOpportunityCommon(const Opportunity* definition, bool success,
                                                         StatusMap::iterator& position)
{
    // True means that the opportunity has ended and position already stands on the entry after it,
    // so the caller must not advance it again. False leaves position as it was.
    if (!definition || position == mActive.end() || !position->second)
        return false;
    const OpportunityNames name = position->first;
    const OpportunityTexts texts = position->second->GetTexts();
    ShowOpportunityTNS(
        texts.GetLocString(success ? OpportunityTextIndex::kCompletion : OpportunityTextIndex::kFailure));
    if (success)
    {
        // Success rewards are given here but failure rewards in EndOpportunity, so that a missed
        // deadline, which does not come through here, pays them as well.
        AwardRewards(name, true);
        // A record already stored under the name is freed and replaced. For a new slot the pointer
        // is null, and deleting null does nothing.
        auto& slot = mCompleted[name];
        delete slot;
        slot = new OpportunityStatus(name, kCompleted);
        slot->SetSaveTime(GameTime::Now());
        OpportunityServices& services = GetOpportunityServices();
        services.PlayMusic("mu_sting_opp_success01", static_cast<float>(services.GetMusicVolume()) / 100.0f);
        position = EndOpportunity(name, kCompleted);
    }
    else
        position = EndOpportunity(name, kFailed);
    return true;
}

PersonOpportunityManager::StatusMap::iterator PersonOpportunityManager::EndOpportunity(OpportunityNames name,
                                                                                       OpportunitiesStatus status)
{
    // The common end of an active opportunity, whatever its outcome. It returns the entry after
    // the erased one, so that loops over mActive can go on from there, or the end when the name is
    // not active.
    auto found = mActive.find(name);
    if (found == mActive.end())
        return mActive.end();
    OpportunityServices& services = GetOpportunityServices();
    if (OpportunityStatus* record = found->second)
    {
        SetOpportunityStatus(name, status);
        if (status == kFailed)
        {
            AwardRewards(name, false);
            services.PlayMusic("mu_sting_opp_fail01", static_cast<float>(services.GetMusicVolume()) / 100.0f);
        }
        // The giver's request becomes cancelled after a success as well as after a failure, which
        // opens it again for anyone who can still do it.
        if (PersonOpportunityManager* giver = ManagerOf(services.FindNeighborByGUID(record->GetPartnerGUID())))
            giver->SetOpportunityRequestStatus(name, kCancelled);
        // The target mark, the alarms and the registrations are all undone from ids held in the
        // record, so these steps have to come before the delete.
        OpportunityStatus::SetTavIsTargetedByOpportunityStatus(record->GetTargetId(), name, false);
        record->RemoveAllAlarms();
        WithdrawEvents(GetOpportunityDefinition(name), *record);
        delete record;
        found->second = nullptr;
    }
    ClearOpportunityItemsInInventory(name);
    return mActive.erase(found);
}

void PersonOpportunityManager::ClearOpportunityItemsInInventory(OpportunityNames name)
{
    const Opportunity* definition = GetOpportunityDefinition(name);
    // The start object is looked for in any state, so one still marked as not handed over is
    // removed too. When it is no longer held, nothing happens.
    if (definition && definition->GetStartObject())
        CheckObjectsInTavInventory(definition->GetStartObject(), kObjectAnyState, 1, true);
}

void PersonOpportunityManager::SetOpportunityStatus(OpportunityNames name, OpportunitiesStatus status)
{
    if (OpportunityStatus* record = GetActiveStatus(name))
    {
        record->SetStatus(status);
        record->SetSaveTime(GameTime::Now());
    }
}

void PersonOpportunityManager::OnAlarmReceive(Alarm* alarm)
{
    if (!alarm)
        return;
    // The user value is either the refresh name, which renews this giver's requests, or the name
    // of the opportunity whose deadline has come.
    const OpportunityNames name = alarm->GetUserValue();
    if (name == kRefreshAlarmName)
    {
        UpdateOpportunities();
        return;
    }
    OpportunityStatus* record = GetActiveStatus(name);
    if (!mActive.count(name))
        return;
    if (!record)
        return;
    // This alarm has gone off, so its id is dropped before EndOpportunity asks for the removal of
    // those still listed.
    record->RemoveAlarmID(alarm->GetId());
    if (record->GetStatus() != kActive)
        return;
    // Ending withdraws the registrations, each once: withdrawing them here
    // as well would take away another opportunity's under the same ids.
    ShowOpportunityTNS(record->GetTexts().GetLocString(OpportunityTextIndex::kFailure));
    EndOpportunity(name, kFailed);
}

void PersonOpportunityManager::ClearCurrentCareerOpportunities(int careerId)
{
    // Ended as cancelled, these opportunities bring no failure rewards and no failure sting.
    // EndOpportunity returns the next entry, so the loop does not advance after it.
    for (auto it = mActive.begin(); it != mActive.end();)
    {
        const Opportunity* definition = GetOpportunityDefinition(it->first);
        if (definition && definition->GetCategory() == kCategoryCareer && definition->GetCareerId() == careerId)
            it = EndOpportunity(it->first, kCancelled);
        else
            ++it;
    }
    // On the giver side the requests of that career go whatever their status, those already taken
    // included.
    for (auto it = mRequests.begin(); it != mRequests.end();)
    {
        const Opportunity* definition = GetOpportunityDefinition(it->first);
        if (definition && definition->GetCategory() == kCategoryCareer && definition->GetCareerId() == careerId)
        {
            delete it->second;
            it = mRequests.erase(it);
        }
        else
            ++it;
    }
}

void PersonOpportunityManager::GetActiveOpportunities(std::vector<OpportunityStatus*>& out) const
{
    // The pointers handed out still belong to this manager and are no longer valid once their
    // opportunity ends.
    out.clear();
    for (const auto& [name, status] : mActive)
        if (status && (status->GetStatus() == kPending || status->GetStatus() == kActive))
            out.push_back(status);
}

int PersonOpportunityManager::GetTimeRemainingBeforeTimeOutInMinutes(OpportunityNames name) const
{
    const OpportunityStatus* record = GetActiveStatus(name);
    const Opportunity* definition = GetOpportunityDefinition(name);
    if (!record || !definition || !definition->IsTimed())
        return 0;
    // Whole minutes, rounded down: 119 seconds give 1. A deadline that has passed gives 0, the
    // same answer as for an opportunity without one.
    const int left = record->GetAlarmTime().GetSeconds() - GameTime::Now().GetSeconds();
    return left > 0 ? left / 60 : 0;
}

int PersonOpportunityManager::GetTimeRemainingBeforeTimeOutInHours(OpportunityNames name) const
{
    const int minutes = GetTimeRemainingBeforeTimeOutInMinutes(name);
    // Rounded up, so that a started hour counts: 61 minutes give (61 + 59) / 60 = 2, 60 minutes
    // give 1, and 0 stays 0.
    return (minutes + 59) / 60;
}

void PersonOpportunityManager::AwardRewards(OpportunityNames name, bool success)
{
    const Opportunity* definition = GetOpportunityDefinition(name);
    if (!definition)
        return;
    OpportunityServices& services = GetOpportunityServices();
    // For the reward type kRewardRabbitHoleWorkers the definition's target data is passed on in
    // place of the reward's own data; other types pass their own.
    for (const RewardInfo* reward : success ? definition->GetRewards() : definition->GetFailureRewards())
        services.AssignReward(reward->type, mpOwner, reward->amount,
                              reward->type == kRewardRabbitHoleWorkers ? definition->GetTargetData() : reward->data);
}

void PersonOpportunityManager::ShowOpportunityTNS(const std::u16string& text)
{
    GetOpportunityServices().ShowNotification(text);
}

// ---------------------------------------------------------------------------
// Target interactions

short PersonOpportunityManager::HasOpportunityTargetInteraction(int targetType, unsigned char targetData,
                                                                cXObject* thing)
{
    // Items are not looked at here, while GetOpportunityTargetInteraction leaves out opportunities
    // whose items are missing. Its answer for n can therefore be 0 even when n is within this
    // count.
    short count = 0;
    for (const auto& [name, status] : mActive)
        if (status && !status->IsTargetInteractionDone() &&
            IsMeetingTargetInterfaceRequirements(targetType, targetData, thing, GetOpportunityDefinition(name)))
            ++count;
    return count;
}

short PersonOpportunityManager::GetOpportunityTargetInteraction(int targetType, unsigned char targetData,
                                                                cXObject* thing, unsigned char n)
{
    // n counts from 1 and numbers just the opportunities that pass all the tests, in the order of
    // the map. An n of 0, or one past the last match, gives 0.
    int seen = 0;
    for (const auto& [name, status] : mActive)
    {
        const Opportunity* definition = GetOpportunityDefinition(name);
        if (!status || status->IsTargetInteractionDone() ||
            !IsMeetingTargetInterfaceRequirements(targetType, targetData, thing, definition) ||
            !IsMeetingTargetObjectRequirement(definition, false))
            continue;
        if (++seen == n)
            return static_cast<short>(name);
    }
    return 0;
}

unsigned char PersonOpportunityManager::GetTargetInteractionTime(int name)
{
    // This and the next three accessors work on active records. For a name that is not active a
    // read gives 0 and a write is dropped.
    const OpportunityStatus* record = GetActiveStatus(static_cast<OpportunityNames>(name));
    return record ? record->GetTargetInteractionTime() : 0;
}

void PersonOpportunityManager::SetTargetInteractionTime(int name, unsigned char time)
{
    if (OpportunityStatus* record = GetActiveStatus(static_cast<OpportunityNames>(name)))
        record->SetTargetInteractionTime(time);
}

int PersonOpportunityManager::IsTargetInteractionDone(int name)
{
    const OpportunityStatus* record = GetActiveStatus(static_cast<OpportunityNames>(name));
    return record && record->IsTargetInteractionDone() ? 1 : 0;
}

void PersonOpportunityManager::SetTargetInteractionDone(int name, bool done)
{
    if (OpportunityStatus* record = GetActiveStatus(static_cast<OpportunityNames>(name)))
        record->SetTargetInteractionDone(done);
}

bool PersonOpportunityManager::IsMeetingTargetInterfaceRequirements(int targetType, int targetData, cXObject* thing,
                                                                    const Opportunity* definition) const
{
    // The opportunity has to be active and its target type the one asked for. A rabbit hole is
    // then matched by its number, a person by being the live person behind the target id in the
    // record. Both also need the time window to be open, and other target types do not match.
    if (!definition || !mActive.count(definition->GetName()) || definition->GetTargetType() != targetType)
        return false;
    const OpportunityStatus* record = GetActiveStatus(definition->GetName());
    if (targetType == kTargetRabbitHole)
        return targetData == definition->GetTargetData() && IsMeetingTargetTimeRequirement(definition);
    if (targetType == kTargetTav)
    {
        const Neighbor* tav = record ? GetOpportunityServices().FindNeighborByGUID(record->GetTargetId()) : nullptr;
        return IsPersonOf(thing, tav) && IsMeetingTargetTimeRequirement(definition);
    }
    return false;
}

bool PersonOpportunityManager::IsMeetingTargetTimeRequirement(const Opportunity* definition)
{
    return definition &&
           IsMeetingTargetTimeRequirement(definition->GetTargetDays(), definition->GetTargetStartTime(),
                                          definition->GetTargetEndTime(), GetDayOfWeekNumeralStartAtZero(),
                                          GameTime::Now().GetCurrentTimeInSeconds());
}

bool PersonOpportunityManager::IsMeetingTargetTimeRequirement(int targetDays, int start, int end, int dayOfWeek,
                                                              int seconds)
{
    // 2 admits days 0 to 4, 1 admits days 5 and up, and other values admit any day.
    if (targetDays == 2 && dayOfWeek > 4)
        return false;
    if (targetDays == 1 && dayOfWeek < 5)
        return false;
    const bool afterStart = start == 0 || (start != GameTime::SecondsInADay && seconds >= start);
    // No time meets an end of 0. A window from 72000 to 0 has its start after its end, so the
    // start test alone opens it, from 20:00 until the day is over.
    const bool beforeEnd = end != 0 && seconds <= end;
    // With start after end the window runs over midnight and one side is enough. From 79200
    // (22:00) to 21600 (6:00), 82800 meets the start, 10800 meets the end and 43200 meets neither.
    // Otherwise both sides have to hold, bounds included.
    return start <= end ? afterStart && beforeEnd : afterStart || beforeEnd;
}

// ---------------------------------------------------------------------------
// Requirements

bool PersonOpportunityManager::IsMeetingOpportunityRequirement(const Opportunity* definition) const
{
    if (!definition)
        return false;
    // All requirements have to hold, so a definition without any is met by everyone.
    for (const RequirementInfo* requirement : definition->GetRequirements())
        if (!IsMeetingRequirement(*requirement))
            return false;
    return true;
}

bool PersonOpportunityManager::IsMeetingRequirement(const RequirementInfo& requirement) const
{
    // Tests one requirement against the owner and the town as they are now, with nothing
    // remembered between calls. A kind without a case counts as met and so does not block an
    // opportunity.
    OpportunityServices& services = GetOpportunityServices();
    const int value = requirement.value;
    std::vector<Neighbor*> others;
    // The list is filled again for each test with the spawned persons other than the owner, so
    // tavs who are not spawned at the moment do not count.
    auto anyOther = [&](auto&& test) {
        OtherTavs(others);
        return std::any_of(others.begin(), others.end(), test);
    };
    auto countOthers = [&](auto&& test) {
        OtherTavs(others);
        return static_cast<int>(std::count_if(others.begin(), others.end(), test));
    };
    // Coworkers come as GUIDs, and the lookup can give null for one of them, so test has to check
    // its argument.
    auto anyCoworker = [&](auto&& test) {
        std::vector<int> coworkers;
        services.GetCoworkerGUIDs(mpOwner, coworkers);
        return std::any_of(coworkers.begin(), coworkers.end(),
                           [&](int guid) { return test(services.FindNeighborByGUID(guid)); });
    };
    switch (requirement.kind)
    {
    // Both bounds are included: 2 to 4 admits the levels 2, 3 and 4.
    case 1:
    {
        const int level = services.GetSkillLevel(mpOwner, value);
        return requirement.minimum <= level && level <= requirement.maximum;
    }
    case 2:
        return services.LiveObjectExists(static_cast<unsigned int>(value));
    // Here value is a number of people: with 3, at least three spawned persons must have a
    // relationship with the owner. The next kind counts those without one in the same way.
    case 3:
        return countOthers([&](Neighbor* other) { return services.HasRelationship(mpOwner, other); }) >= value;
    case 4:
        return countOthers([&](Neighbor* other) { return !services.HasRelationship(mpOwner, other); }) >= value;
    case 5:
    {
        std::vector<int> grades;
        services.GetGrades(mpOwner, grades);
        // An int: a byte would wrap after a few dozen grades.
        int sum = 0;
        for (int grade : grades)
            sum += grade;
        // Whole-number division drops the fraction: 80, 75 and 90 add up to 245 and give 81.
        // Without grades the mean is -1, which fails a minimum of 0 or more and avoids a division
        // by zero.
        const int mean = grades.empty() ? -1 : sum / static_cast<int>(grades.size());
        return requirement.minimum <= mean && mean <= requirement.maximum;
    }
    // Holds when some coworker has no relationship with the owner, or one in a known state that is
    // neither friendly nor romantic. Target rule 4 applies the same test when it picks the person.
    case 6:
        return anyCoworker([&](Neighbor* other) {
            if (!other)
                return false;
            bool friendly = false;
            const int state = services.GetLongTermState(mpOwner, other, friendly);
            return !services.HasRelationship(mpOwner, other) || (state >= 0 && !friendly);
        });
    case 7:
        return services.HasObjectOnHomeLot(mpOwner, static_cast<unsigned int>(value));
    case 8:
        return mpOwner && mpOwner->HasRecipe(static_cast<short>(value));
    case 9:
        return services.HasLearnableRecipe(mpOwner);
    case 10:
        return services.GetCareer(mpOwner) != value;
    case 11:
        return services.HasCommunityLotKind(value);
    case 12:
        return services.CatalogHasGuid(static_cast<unsigned int>(value));
    case 13:
        return anyOther([&](Neighbor* other) { return services.GetCareer(other) == value; });
    // Needs another person in the given career whose job level is below the owner's; an equal
    // level is not enough.
    case 14:
        return anyOther([&](Neighbor* other) {
            return services.GetCareer(other) == value && services.GetJobLevel(mpOwner) > services.GetJobLevel(other);
        });
    case 15:
        return anyOther([&](Neighbor* other) { return other->GetGUID() == value; });
    case 16:
        return anyOther([&](Neighbor* other) { return other->IsPregnant(); });
    // Needs somebody from another family with a tav type above 3. A person without a family does
    // not count.
    case 17:
        return anyOther([&](Neighbor* other) {
            return other->GetFamily() && mpOwner && other->GetFamily() != mpOwner->GetFamily() &&
                   other->GetTavType() > 3;
        });
    case 18:
        return anyCoworker([&](Neighbor* other) { return other && services.HasRelationship(mpOwner, other); });
    default:
        return true;
    }
}

int PersonOpportunityManager::GetTargetedTavGuid(int targetType, int rule) const
{
    // Collects everyone who fits the definition's target rule and draws one of them at random. The
    // result is a GUID, or 0 when nobody fits or the target is not a person.
    if (targetType != kTargetTav)
        return 0;
    OpportunityServices& services = GetOpportunityServices();
    std::vector<Neighbor*> candidates;
    // Rules 4 and 5 choose among the owner's coworkers, found by GUID and so not necessarily
    // spawned. The other rules choose among the spawned persons.
    if (rule == 4 || rule == 5)
    {
        std::vector<int> coworkers;
        services.GetCoworkerGUIDs(mpOwner, coworkers);
        for (int guid : coworkers)
            if (Neighbor* other = services.FindNeighborByGUID(guid))
                candidates.push_back(other);
    }
    else
        OtherTavs(candidates);
    std::vector<int> fitting;
    for (Neighbor* other : candidates)
    {
        const bool related = services.HasRelationship(mpOwner, other);
        bool friendly = false;
        // -1 stands for no relationship, so the rules that ask for a state of 0 or more fail
        // without one.
        const int state = related ? services.GetLongTermState(mpOwner, other, friendly) : -1;
        bool fits = false;
        switch (rule)
        {
        case 1:
            fits = !related;
            break;
        case 2:
            fits = related;
            break;
        case 3:
            fits = related && (other->GetTavType() == 1 || other->GetTavType() == 2);
            break;
        case 4:
            fits = !related || (state >= 0 && !friendly);
            break;
        // Asks for a coworker the owner has a relationship with, in a known state other than
        // kLongTermStranger.
        case 5:
            fits = related && state >= 0 && state != kLongTermStranger;
            break;
        case 6:
            fits = mpOwner && other->GetFamily() != mpOwner->GetFamily() && other->GetTavType() > 3;
            break;
        case 7:
            fits = other->IsPregnant();
            break;
        case 8:
            fits = services.GetCareer(other) == kCareerSix;
            break;
        default:
            break;
        }
        if (fits)
            fitting.push_back(other->GetGUID());
    }
    if (fitting.empty())
        return 0;
    // The remainder keeps the index in range whatever an installed service returns from Random.
    // The list is not empty here, so there is no division by zero.
    return fitting[services.Random(static_cast<unsigned int>(fitting.size())) % fitting.size()];
}

// ---------------------------------------------------------------------------
// Inventories

bool PersonOpportunityManager::CheckObjectsInTavInventory(const ObjectInfo* object, int state, int count, bool remove)
{
    // Of the kinds below, paintings and tokens use count. An object by GUID or a book is looked
    // for once, and for recipes one match is enough, although remove then takes all that match.
    if (!object || !mpOwner)
        return false;
    InventoryItems& inventory = mpOwner->GetInventory();
    switch (object->kind)
    {
    case kObjectByGuid:
    {
        const int index = inventory.GetObjectItemIndex(object->value);
        InventoryItem* item = inventory.GetItem(index);
        if (index < 0 || !item)
            return false;
        // In the handed-over state an item counts once its mark is 0; a state other than these two
        // does not count. Removal follows the same test, so an item that does not count is not
        // taken.
        const bool counts =
            state == kObjectAnyState || (state == kObjectHandedOver && item->GetData(kItemHandedOverField) == 0);
        if (counts && remove)
            inventory.RemoveItem(index, 1);
        return counts;
    }
    case kObjectBook:
        for (int i = 0; i < inventory.CountItems(); ++i)
        {
            InventoryItem* item = inventory.GetItem(i);
            if (item && item->IsBook() && item->GetAttribute(kBookIdAttribute) == object->value)
            {
                // At most one copy goes, because the search ends at the first match.
                if (remove)
                    inventory.RemoveItem(i, 1);
                return true;
            }
        }
        return false;
    case kObjectPaintings:
        return CheckPaintingInTavInventory(object, count, remove);
    case kObjectTokens:
    {
        const short token = static_cast<short>(object->value);
        if (inventory.GetTokenItemCount(token, object->extra) < count)
            return false;
        // Reached only when the full count is held, so tokens are taken in the number asked for or
        // not at all.
        if (remove && count > 0)
            inventory.RemoveTokenItem(token, count, object->extra);
        return true;
    }
    case kObjectRecipes:
    {
        int index = inventory.GetObjectItemIndex(static_cast<int>(kRecipeGuid));
        if (index < 0)
            return false;
        bool any = false;
        while (index < inventory.CountItems())
        {
            InventoryItem* item = inventory.GetItem(index);
            if (item && item->IsRecipe() && item->GetAttribute(kRecipeAttribute) == object->value)
            {
                any = true;
                if (remove)
                {
                    // The index stays where it is after a removal and the item count is read
                    // again, so whatever stands at this index now is checked too.
                    inventory.RemoveItem(index, 1);
                    continue;
                }
            }
            ++index;
        }
        return any;
    }
    default:
        return false;
    }
}

bool PersonOpportunityManager::CheckPaintingInTavInventory(const ObjectInfo* object, int count, bool remove)
{
    // Paintings are looked for in the family's inventory, unlike the other kinds, which are looked
    // for in the person's own.
    InventoryItems* inventory = mpOwner ? mpOwner->GetFamilyInventory() : nullptr;
    if (!inventory)
        return false;
    int first = 0;
    int last = 0;
    // extra picks a part of the painting table: 1 is entries 0 to 2, 2 is 3 to 5, 3 is 6 to 8, and
    // 0 is the whole table.
    switch (object->extra)
    {
    case 0:
        last = kPaintings - 1;
        break;
    case 1:
        last = 2;
        break;
    case 2:
        first = 3;
        last = 5;
        break;
    case 3:
        first = 6;
        last = 8;
        break;
    default:
        break;
    }
    int found = 0;
    for (int p = first; p <= last && found < count; ++p)
    {
        const int guid = static_cast<int>(sPaintingIdToGuidConversion[p]);
        int start = 0;
        for (int tries = count - found; tries > 0; --tries)
        {
            // When nothing is removed, the search goes on behind the last item found, so that no
            // item is counted twice. With removal it starts from the front each time, since a
            // painting already counted is gone.
            const int index = inventory->GetObjectItemIndex(guid, remove ? 0 : start);
            InventoryItem* item = inventory->GetItem(index);
            if (index < 0 || !item)
                break;
            start = index + 1;
            // value is the least that counts: with 500, a painting at 500 fits and one at 499 does
            // not.
            if (item->GetSemiAttribute(kPaintingValueSemiAttribute) >= object->value)
            {
                ++found;
                if (remove)
                    inventory->RemoveItem(index, 1);
            }
            else if (remove)
                // The first such item stays and would be found again.
                break;
        }
    }
    return found >= count;
}

// ---------------------------------------------------------------------------
// The record

void PersonOpportunityManager::StreamMap(StatusMap& map, ReconBuffer* stream, int version)
{
    // One map is stored as a count and then, for each entry, a present flag, the name and, if
    // present, the record. The reading loop below follows the order of the writing loop, so a
    // change in one needs the same change in the other.
    int count = static_cast<int>(map.size());
    stream->Recon32(&count);
    if (!stream->IsReading())
    {
        for (auto& [key, value] : map)
        {
            int present = value ? 1 : 0;
            unsigned int name = key;
            stream->ReconInt(&present);
            stream->Recon32(&name);
            if (value)
                value->DoStream(stream, version);
        }
        return;
    }
    // A present flag and a name at least for each.
    if (!stream->CheckCount(count, 8))
        return;
    if (map.size() > static_cast<std::size_t>(count))
        DeleteAll(map);
    for (int i = 0; i < count; ++i)
    {
        int present = 0;
        unsigned int name = 0;
        stream->ReconInt(&present);
        stream->Recon32(&name);
        // Tested before the map is touched, so that a failed read adds or removes nothing under a
        // name that was not really read.
        if (stream->Failed())
            return;
        auto at = map.find(name);
        if (!present)
        {
            // No record under the name.
            if (at != map.end())
            {
                delete at->second;
                map.erase(at);
            }
            continue;
        }
        if (at == map.end())
            at = map.emplace(name, nullptr).first;
        // An entry already held is read over in place, and a new record is made only where there
        // is none.
        if (!at->second)
            at->second = new OpportunityStatus;
        at->second->DoStream(stream, version);
        if (stream->Failed())
            return;
    }
}

void PersonOpportunityManager::DoStream(ReconBuffer* stream, int version)
{
    // Below the first version nothing is read or written, and the manager stays as it is.
    if (version < kFirstVersion)
        return;
    StreamMap(mActive, stream, version);
    StreamMap(mCompleted, stream, version);
    StreamMap(mRequests, stream, version);
    // The record is its owner's; the GUID stored only confirms it.
    int guid = mpOwner ? mpOwner->GetGUID() : 0;
    // The value read is not used afterwards, but it has to be read so that the refresh time comes
    // from its right place in the stream.
    stream->Recon32(&guid);
    int refresh = mLastRefresh.GetSeconds();
    // Older saves hold no refresh time, and refresh then keeps the current one set above.
    if (version >= kRefreshVersion)
        stream->Recon32(&refresh);
    if (!stream->IsReading())
        return;
    if (stream->Failed())
    {
        // Nothing half read survives.
        DeleteAll(mActive);
        DeleteAll(mCompleted);
        DeleteAll(mRequests);
        return;
    }
    mLastRefresh = GameTime(refresh);
    // The next Update registers the events of the active records and rebuilds their texts.
    mEventsToRegister = true;
}

} // namespace Opportunities
} // namespace Simulation
