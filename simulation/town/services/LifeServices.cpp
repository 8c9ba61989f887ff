/*
 * Writes each request of the life rules down as a line of text and passes a few of them on to the
 * social manager, the object registry, the households, the dialogs or the screens. A method joins
 * a label and its arguments and hands the line to Note, or to NoteNotice for what the player is
 * shown. The line is written before anything is forwarded, so a request that reaches nobody still
 * shows in the log. Callers come in through GetLifeServices, which returns the built-in object
 * until SetLifeServices installs another.
 */
#include "simulation/town/services/LifeServices.h"

#include "simulation/base/common/SocialManager.h"

#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ScreenServices.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/town/services/HouseholdServices.h"

#include <algorithm>

namespace
{
std::string Id(const Neighbor* record)
{
    return std::to_string(record ? record->GetID() : 0);
}

// This is the object's own id, not that of the person's record: the number after Teleport comes
// from cXObject, the one after CreateLivePerson from Neighbor. Null reads 0 in both.
std::string Id(const cXObject* person)
{
    return std::to_string(person ? person->GetID() : 0);
}

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
} // namespace

LifeServices::~LifeServices() = default;

// Compares whole lines, arguments included. After record 12 joins career 4 at level 5 with school
// set, "JoinCareer 12 4 5 school" counts 1 and "JoinCareer" alone counts 0. Lines that Note has
// already dropped are not counted.
int LifeServices::Count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void LifeServices::JoinCareer(Neighbor* record, int career, int level, bool school)
{
    Note("JoinCareer " + Id(record) + " " + std::to_string(career) + " " + std::to_string(level) +
         (school ? " school" : ""));
}

void LifeServices::GraduateFromSchool(Neighbor* record)
{
    Note("GraduateFromSchool " + Id(record));
}

void LifeServices::AskContinueInSchool(Neighbor* record)
{
    Note("AskContinueInSchool " + Id(record));
}

void LifeServices::WorkOrSchoolDayOver(Neighbor* record)
{
    Note("WorkOrSchoolDayOver " + Id(record));
}

void LifeServices::PayPension(Neighbor* record)
{
    Note("PayPension " + Id(record));
}

void LifeServices::KickOutFromWork(Neighbor* record)
{
    Note("KickOutFromWork " + Id(record));
}

void LifeServices::SetRandomLifetimeWish(Neighbor* record)
{
    Note("SetRandomLifetimeWish " + Id(record));
}

void LifeServices::NotifyNewPartner(Neighbor* record, int partnerGuid)
{
    Note("NotifyNewPartner " + Id(record) + " " + std::to_string(partnerGuid));
}

void LifeServices::NotifySpouseDead(Neighbor* record, const Neighbor* dead)
{
    Note("NotifySpouseDead " + Id(record) + " " + Id(dead));
}

void LifeServices::NotifyJustBorn(Neighbor* record)
{
    Note("NotifyJustBorn " + Id(record));
}

// The households' hook keeps the town progression the game installs.
void LifeServices::NotifyTownProgression(int event)
{
    Note("TownProgression " + std::to_string(event));
    GetHouseholdServices().NotifyTownProgression(event);
}

namespace
{
// Also null when the record's manager is of another class, since dynamic_cast then fails; callers
// must test the result.
Simulation::Socializing::SocialManager* SocialManagerOf(const Neighbor* record)
{
    return record ? dynamic_cast<Simulation::Socializing::SocialManager*>(record->GetSocialManager()) : nullptr;
}
} // namespace

// Both reach the record's social manager, when it has one.
void LifeServices::AddTopic(Neighbor* record, int topic, const Neighbor* about)
{
    Note("AddTopic " + Id(record) + " " + std::to_string(topic) + (about ? " about " + Id(about) : ""));
    if (Simulation::Socializing::SocialManager* social = SocialManagerOf(record))
        social->AddTopic(topic, const_cast<Neighbor*>(about));
}

void LifeServices::OnIWasCheatedOn(Neighbor* record, const Neighbor* cheater, int jealousy)
{
    Note("CheatedOn " + Id(record) + " " + Id(cheater) + " " + std::to_string(jealousy));
    // The cast drops const because the social manager takes a plain pointer; this interface has
    // nothing to pass for the middle argument.
    if (Simulation::Socializing::SocialManager* social = SocialManagerOf(record))
        social->OnIWasCheatedOn(const_cast<Neighbor*>(cheater), nullptr, jealousy);
}

void LifeServices::AddMoodlet(Neighbor* record, int moodlet, int origin)
{
    Note("AddMoodlet " + Id(record) + " " + std::to_string(moodlet) + " " + std::to_string(origin));
}

void LifeServices::RemoveMoodlet(Neighbor* record, int moodlet)
{
    Note("RemoveMoodlet " + Id(record) + " " + std::to_string(moodlet));
}

void LifeServices::RandomizeExistingTraits(Neighbor* record, int count)
{
    Note("RandomizeExistingTraits " + Id(record) + " " + std::to_string(count));
}

// The line holds the value cut toward zero, so 99.9 reads 99 and -0.5 reads 0. The value must fit
// an int for the cast to be defined.
void LifeServices::SetCommodity(Neighbor* record, int kind, float value)
{
    Note("SetCommodity " + Id(record) + " " + std::to_string(kind) + " " + std::to_string(static_cast<int>(value)));
}

void LifeServices::AddCaregiver(cXObject* baby, int guid)
{
    Note("AddCaregiver " + Id(baby) + " " + std::to_string(guid));
}

void LifeServices::RemoveCaregiver(cXObject* baby, int guid)
{
    Note("RemoveCaregiver " + Id(baby) + " " + std::to_string(guid));
}

void LifeServices::CancelAllActions(cXObject* person)
{
    Note("CancelAllActions " + Id(person));
}

bool LifeServices::QueueHospitalTrip(cXObject* person)
{
    Note("QueueHospitalTrip " + Id(person));
    return false;
}

// Only notes the request; the person is not moved. For object 40 and position (12.7, 3.2, 0.5) the
// line is "Teleport 40 12 3", without z.
void LifeServices::Teleport(cXObject* person, const EVec3& position)
{
    Note("Teleport " + Id(person) + " " + std::to_string(static_cast<int>(position.x)) + " " +
         std::to_string(static_cast<int>(position.y)));
}

void LifeServices::CreateAnimator(cXObject* person)
{
    Note("CreateAnimator " + Id(person));
}

void LifeServices::UpdateTavModel(cXObject* person)
{
    Note("UpdateTavModel " + Id(person));
}

cXObject* LifeServices::CreateLivePerson(Neighbor* record)
{
    Note("CreateLivePerson " + Id(record));
    ObjectModule* registry = ObjectModule::Get();
    // Callers must expect null: there may be no registry yet, or no record to make a person for.
    return registry && record ? registry->CreateNeighbor(record) : nullptr;
}

void LifeServices::AddToKillQueue(cXObject* person)
{
    Note("AddToKillQueue " + Id(person));
    if (ObjectModule* registry = ObjectModule::Get(); registry && person)
        registry->AddToKillQueue(person->GetID(), true);
}

void LifeServices::SetNewFamilyMember(cXObject* person)
{
    Note("SetNewFamilyMember " + Id(person));
}

void LifeServices::SwitchPerson(cXObject* person)
{
    Note("SwitchPerson " + Id(person));
}

void LifeServices::SetRestricted(cXObject* person, bool on)
{
    Note("SetRestricted " + Id(person) + (on ? " on" : " off"));
}

void LifeServices::WearRandomPregnancyClothes(cXObject* person)
{
    Note("WearRandomPregnancyClothes " + Id(person));
}

void LifeServices::ShowTutorialWindow(const char* key, TutorialCallback callback)
{
    NoteNotice(std::string("TutorialWindow ") + (key ? key : "") + " " + std::to_string(callback));
    if (!key)
        return;
    // The aged-up callbacks open the create-a-person screens, which are not
    // there to open: the box only shows.
    const BString2 text = GetObjectShellServices().GetNewUIString(key, true);
    GetDialogServices().ShowTutorialWindow(text.c_str(), 1, CBFunctor1<int>());
}

void LifeServices::ShowTutorial(int tutorial, const char* key, bool force)
{
    // The insert stands first so that it runs for a forced tutorial too, which then counts as
    // shown. For tutorial 7, a first call is noted, a second unforced one returns here, and a
    // forced one is noted again.
    if (!tutorialsShown.insert(tutorial).second && !force)
        return;
    NoteNotice("Tutorial " + std::to_string(tutorial) + " " + (key ? key : "") + (force ? " forced" : ""));
}

void LifeServices::AddNotification(int type, const char* key)
{
    NoteNotice("Notification " + std::to_string(type) + " " + (key ? key : ""));
}

void LifeServices::SetUIString(const char* key, const std::u16string& text)
{
    Note(std::string("UIString ") + (key ? key : "") + " " + Narrow(text));
}

void LifeServices::NotifyLTWishChanged()
{
    Note("NotifyLTWishChanged");
}

void LifeServices::NotifyLTHappinessScoreChanged() {}

void LifeServices::OnSelectedPlayerDeath()
{
    Note("OnSelectedPlayerDeath");
}

void LifeServices::SetNeighborToBeNamed(Neighbor* record)
{
    Note("SetNeighborToBeNamed " + Id(record));
    GetScreenServices().SetRecordToBeNamed(record);
}

void LifeServices::CustomUiMode(int mode)
{
    Note("CustomUiMode " + std::to_string(mode));
    GetScreenServices().CustomUiMode(mode);
}

namespace
{
// Built during start-up, so static constructors in other source files must not rely on it through
// GetLifeServices.
LifeServices s_defaultLife;
LifeServices* s_life = &s_defaultLife;
} // namespace

LifeServices& GetLifeServices()
{
    return *s_life;
}

void SetLifeServices(LifeServices* services)
{
    // Only the pointer changes: the installed object still belongs to the caller and must outlive
    // its use here. Each object has its own `calls`, so earlier lines stay with the object that
    // noted them.
    s_life = services ? services : &s_defaultLife;
}
