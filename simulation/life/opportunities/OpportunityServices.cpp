/*
 * Answers the opportunity code's questions by forwarding them to the game's managers and globals,
 * with a neutral result (empty text, null, 0, -1 or false) when a manager, person or object is
 * missing. An offer goes out as a dialog: the caller's answer function waits in mPendingAnswer
 * until the dialog's functor brings the choice back through AnswerOffer. Music, reward and balloon
 * calls are written to the log. Callers reach all this through GetOpportunityServices, whose
 * target SetOpportunityServices can swap.
 */
#include "simulation/life/opportunities/OpportunityServices.h"

#include "engine/resource/EResourceManager.h"
#include "simulation/base/objectdata/ObjectDataServices.h"
#include "simulation/base/objectdata/SlotDescriptor.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/life/rewards/RewardManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/CommodityServices.h"
#include "simulation/person/services/MoodServices.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/social/relationships/RelationshipQuickData.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/LifeServices.h"

namespace Simulation
{
namespace Opportunities
{

namespace
{
// The giver balloon.
constexpr int kBalloonPriority = 1;
constexpr float kBalloonPopSize = 1.2f;
constexpr int kBalloonFrames = 1;

// Copies up to the terminating zero unit. A null pointer gives an empty string, so callers can
// pass a lookup's result unchecked.
std::u16string Widen(const unsigned short* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

// The units are copied because char16_t and unsigned short are distinct types, and the length is
// passed along instead of being left to a terminator.
BString2 ToBString2(const std::u16string& text)
{
    std::vector<unsigned short> units(text.begin(), text.end());
    return BString2(units.data(), static_cast<std::uint32_t>(units.size()));
}

Neighbor* RecordOf(cXObject* object)
{
    auto* person = PersonCast(object);
    return person ? person->GetNeighbor() : nullptr;
}
} // namespace

OpportunityServices::~OpportunityServices() = default;

std::u16string OpportunityServices::GetText(unsigned int key)
{
    // Key 0 stands for no text and is answered without a lookup.
    return key != 0 ? Widen(GetMoodServices().GetString(key)) : std::u16string();
}

std::u16string OpportunityServices::GetLocText(const char* key)
{
    return Widen(GetLocStringOfKey(key, false));
}

// A name needs a live person with a selector; without one the result is empty.
std::u16string OpportunityServices::GetFullName(const Neighbor* tav)
{
    const cXObject* person = tav ? tav->GetPerson() : nullptr;
    return person && person->GetSelector() ? person->GetSelector()->GetUserFullName() : std::u16string();
}

std::u16string OpportunityServices::GetObjectName(unsigned int guid)
{
    const ObjectModule* registry = ObjectModule::Get();
    cXObject* object = registry ? registry->GetObjectByGUID(static_cast<int>(guid)) : nullptr;
    return object ? ToU16(cXObject::GetSelectorCatalogName(object->GetSelector(), false)) : std::u16string();
}

Neighbor* OpportunityServices::GetSelectedRecord()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? RecordOf(registry->GetSelectedPerson()) : nullptr;
}

void OpportunityServices::GetSpawnedPeople(std::vector<Neighbor*>& out)
{
    out.clear();
    // Walked by id: the game's spawner keeps its persons in its own sets, and
    // only the walk reaches them (the base's list is its stand-in's).
    SpawnerManager& spawner = GetSpawnerManager();
    // 0 both starts the walk and ends it. An id whose object has no person record is skipped.
    for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
        if (Neighbor* record = RecordOf(cXObject::GetObjectFromID(id)))
            out.push_back(record);
}

Neighbor* OpportunityServices::FindNeighborByGUID(int guid)
{
    const Neighborhood* town = GetNeighborhood();
    // GUID 0 means nobody and is not searched for.
    return town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
}

int OpportunityServices::GetSkillLevel(const Neighbor* tav, int skill)
{
    // A missing manager and a skill the tav does not hold both read as level 0.
    const Skills::SkillManager* skills = Skills::GetSkillManager(tav);
    const Skills::Skill* held = skills ? skills->GetSkill(skill) : nullptr;
    return held ? held->GetCurrentLevel() : 0;
}

int OpportunityServices::GetCareer(const Neighbor* tav)
{
    return tav ? tav->GetNeighborPersonData(32) : 0;
}

bool OpportunityServices::HasRelationship(const Neighbor* a, const Neighbor* b)
{
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    return relationships && a && b &&
           relationships->GetRelationship(const_cast<Neighbor*>(a), const_cast<Neighbor*>(b), false) != nullptr;
}

int OpportunityServices::GetLongTermState(const Neighbor* a, const Neighbor* b, bool& friendlyOrRomantic)
{
    // Cleared first, so that the early return and a state without quick data both report false.
    friendlyOrRomantic = false;
    Socializing::RelationshipManager* relationships = GetRelationshipManager();
    // This check also covers a null relationship manager, which is what makes the uses of
    // relationships below valid.
    if (!HasRelationship(a, b))
        return -1;
    const auto state = relationships->GetCurrentLTR(const_cast<Neighbor*>(a), const_cast<Neighbor*>(b));
    if (const auto* data = relationships->GetLongTermRelationshipQuickData().GetLTRData(state))
        friendlyOrRomantic = data->IsFriends() || data->IsRomantic();
    return static_cast<int>(state);
}

bool OpportunityServices::LiveObjectExists(unsigned int guid)
{
    const ObjectModule* registry = ObjectModule::Get();
    return registry && registry->GetObjectByGUID(static_cast<int>(guid)) != nullptr;
}

bool OpportunityServices::CatalogHasGuid(unsigned int guid)
{
    const ObjectFolder* folder = GetObjectFolder();
    return folder && folder->GuidAlreadyExists(static_cast<int>(guid));
}

unsigned int OpportunityServices::Random(unsigned int n)
{
    return SRand(n);
}

bool OpportunityServices::IsTutorialPlayed(int tutorial)
{
    return GetLifeServices().tutorialsShown.count(tutorial) != 0;
}

void OpportunityServices::ShowTutorial(int tutorial, const char* key)
{
    GetLifeServices().ShowTutorial(tutorial, key, false);
}

bool OpportunityServices::SpawnOpportunity(unsigned int icon, const std::u16string& title,
                                           const std::u16string& description, std::function<void(int)> answer)
{
    (void)icon;
    // One offer is up at a time; its answer comes back through this service.
    mPendingAnswer = std::move(answer);
    const BString2 text = ToBString2(description);
    const BString2 button = ToBString2(title);
    UI::stTRCParams params;
    params.text = text.c_str();
    params.button0Text = button.c_str();
    params.buttonCount = 2;
    params.windowMode = UI::kTRCModeImportant;
    // The dialog calls back with an int through its own functor type, so the choice goes to
    // AnswerOffer, which then runs the stored function.
    params.onSelect = makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &OpportunityServices::AnswerOffer);
    GetDialogServices().SpawnDialog(params);
    return true;
}

void OpportunityServices::AnswerOffer(int answer)
{
    // The function leaves the member before it runs. An answer that spawns a new offer can then
    // store its own function without losing it here, and a second answer finds nothing to run.
    std::function<void(int)> pending;
    pending.swap(mPendingAnswer);
    if (pending)
        pending(answer);
}

void OpportunityServices::ShowNotification(const std::u16string& text)
{
    // Without a notification target the text is dropped, not kept for later.
    DialogServices& dialogs = GetDialogServices();
    if (!dialogs.HasNotificationTarget())
        return;
    const BString2 message = ToBString2(text);
    UI::stTNSParams params;
    params.type = UI::kTNSOpportunity;
    params.message = message.c_str();
    dialogs.AddToQueue(params);
}

void OpportunityServices::ShowMessageWindow(const std::u16string& text)
{
    // One button leaves no choice to hear, so no callback is set.
    const BString2 message = ToBString2(text);
    UI::stTRCParams params;
    params.text = message.c_str();
    params.buttonCount = 1;
    params.windowMode = UI::kTRCModeImportant;
    GetDialogServices().SpawnDialog(params);
}

void OpportunityServices::SetOverrideDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

void OpportunityServices::PlayMusic(const char* name, float volume)
{
    // This only writes the call down. The volume is a fraction turned into a rounded percentage:
    // 0.756 gives 75.6, and with 0.5 added the cast yields 76, not 75.
    log.Note(std::string("PlayMusic ") + (name ? name : "") + " " +
             std::to_string(static_cast<int>(volume * 100.0f + 0.5f)) + "%");
}

void OpportunityServices::AssignReward(int type, Neighbor* tav, int amount, int data)
{
    // Logged before the manager is looked up, so the call leaves a trace even when there is no
    // reward manager.
    log.Note("AssignReward " + std::to_string(type) + " " + std::to_string(tav ? tav->GetID() : 0) + " " +
             std::to_string(amount) + " " + std::to_string(data));
    // The manager gets the amount as a short, so an amount outside -32768 to 32767 does not arrive
    // unchanged.
    if (RewardManager* rewards = GetRewardManager())
        rewards->AssignReward(type, tav, static_cast<short>(amount), data);
}

void OpportunityServices::SetGiverBalloon(cXObject* person, bool shown)
{
    log.Note(std::string(shown ? "Balloon on " : "Balloon off ") + std::to_string(person ? person->GetID() : 0));
    SpriteSlot* slot = person ? person->GetSpriteSlot(0) : nullptr;
    if (!slot)
        return;
    // The resource id is worked out from the name once, on the first call that gets this far.
    static const int kImage = static_cast<int>(EResourceManager::CalcId("sm_wo_opportunity"));
    if (!shown)
    {
        // Only the giver's own balloon goes; another may have replaced it.
        if (slot->IsActive() && slot->GetSprite() == kImage)
            slot->Reset();
        return;
    }
    // The slot is emptied first and activated last, so the balloon goes up with image, background
    // and priority already in place.
    slot->Reset();
    slot->SetPriority(kBalloonPriority);
    slot->SetPopSize(kBalloonPopSize);
    slot->SetSprite(kImage, kBalloonFrames, false);
    slot->SetBalloonBackground(GetCommodityServices().GetBalloonSprite(0), 0);
    slot->SetShowOverInactivePeople(false);
    slot->ActivateForever();
}

namespace
{
OpportunityServices s_default;
// Starts at the default object, so GetOpportunityServices has something to return before anything
// is installed.
OpportunityServices* s_services = &s_default;
} // namespace

OpportunityServices& GetOpportunityServices()
{
    return *s_services;
}

void SetOpportunityServices(OpportunityServices* services)
{
    // The pointer is kept but not owned: an installed object has to live until it is replaced.
    s_services = services ? services : &s_default;
}

} // namespace Opportunities
} // namespace Simulation
