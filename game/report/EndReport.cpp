/*
 * Prints "simulate:" lines about the state of the game at the moment of the call: a household's
 * goods, wish events, what the selected person knows of others, wishes shown, animations and
 * models, and sounds. Each function stands alone and can be called in any order; it reads the live
 * registries and managers or the logs kept by the wishes display and the audio, and passes
 * finished lines to Emit. They keep nothing between calls. Where a registry or record is not
 * there, the line is left out or a word such as "none" takes its place.
 */
#include "game/report/EndReport.h"

#include "anim/person/core/SAnimator2.h"
#include "appearance/model/TavModelQLM6.h"
#include "foundation/text/Printf.h"
#include "game/GameAudio.h"
#include "game/GameStartup.h"
#include "game/report/ReportText.h"
#include "game/standins/WishesStandIns.h"
#include "presentation/tav/ETav.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace GameReport
{

// Builds one long line piece by piece and emits it at the end; a house without a family prints
// nothing. An example is "simulate: household funds 500, fridge 2 Milk (Nice); 1 Egg, recipes
// none, owns 1 object".
void ReportPossessions(int house)
{
    Neighborhood* town = GetNeighborhood();
    Family* family = town ? town->GetFamilyInHouse(house) : nullptr;
    if (!family)
        return;
    std::string line;
    char text[96];
    Snprintf(text, sizeof text, "simulate: household funds %d, fridge", family->GetFunds());
    line += text;
    // Items and recipes by the names the tables give them.
    const InventoryItems* fridge = family->GetFridgeInventory();
    const char* separator = " ";
    // The separator changes in the loop's step, so only the first item follows a bare space.
    for (auto item = fridge->Begin(); item != fridge->End(); ++item, separator = "; ")
    {
        const std::string grade = GradeName((*item)->GetQuality());
        Snprintf(text, sizeof text, "%s%d %s%s%s%s", separator, (*item)->GetCount(), ItemName(**item).c_str(),
                 grade.empty() ? "" : " (", grade.c_str(), grade.empty() ? "" : ")");
        line += text;
    }
    if (fridge->Begin() == fridge->End())
        line += " empty";
    line += ", recipes";
    // Set back to a space because it doubles as a flag: the first recipe printed turns it into ";
    // ", so a space that is still there after the loops means nobody knows a recipe.
    separator = " ";
    for (int i = 0; i < family->CountMembers(); ++i)
    {
        const FamilyMember* member = family->GetIndexedMember(i);
        const Neighbor* record = member ? town->FindNeighborByGUID(member->guid) : nullptr;
        // A member without a record gets an empty list here and so adds nothing. The list is a
        // temporary that the range loop keeps alive until it ends.
        for (short recipe : record ? record->mKnownRecipes : std::vector<short>())
        {
            Snprintf(text, sizeof text, "%s%s knows %s", separator, NameOf(record), FoodName(recipe).c_str());
            line += text;
            separator = "; ";
        }
    }
    if (std::strcmp(separator, " ") == 0)
        line += " none";
    int owned = 0;
    ObjectModule* registry = ObjectModule::Get();
    // Walks every object in the registry and asks the family about its id, so the cost grows with
    // all objects and not with those owned. Without a registry the count is 0.
    for (cXObject* object = registry ? registry->GetFirstXObject() : nullptr; object; object = object->GetNextObject())
        if (family->CheckForOwnedObject(object->GetID()))
            ++owned;
    Snprintf(text, sizeof text, ", owns %d object%s", owned, owned == 1 ? "" : "s");
    line += text;
    Emit("%s\n", line.c_str());
}

void ReportLife()
{
    Neighborhood* town = GetNeighborhood();
    // One line a wish event and the person it went to, in the order they
    // first came: whom it was about, and how often it came.
    struct Offered
    {
        unsigned short id;
        short record;
        std::vector<std::string> about;
        int times;
    };
    std::vector<Offered> offered;
    for (const GameStartup::WishNote& note : GameStartup::GetWishNotes())
    {
        // Narrowed to 16 bits before it is compared and stored, so the same event matches itself
        // and prints as four hex digits.
        const auto id = static_cast<unsigned short>(note.id);
        auto wish = offered.begin();
        // Event and person together make the key: the same event for two persons gives two lines.
        // The linear search keeps the order of first arrival.
        while (wish != offered.end() && (wish->id != id || wish->record != note.record))
            ++wish;
        if (wish == offered.end())
            wish = offered.insert(offered.end(), Offered{id, note.record, {}, 0});
        // Notes carry counts of their own, so these are summed. Two notes of one event to one
        // person, twice about A and once about B, end as "about A, B, 3 times".
        wish->times += note.times;
        // The parameter is tried as a person's id; where the town has no such person, the line
        // names nobody for this note.
        if (const Neighbor* about = town ? town->FindNeighborByID(note.param) : nullptr)
        {
            const std::string name = NameOf(about);
            if (std::find(wish->about.begin(), wish->about.end(), name) == wish->about.end())
                wish->about.push_back(name);
        }
    }
    for (const Offered& wish : offered)
    {
        std::string about;
        for (const std::string& name : wish.about)
            about += (about.empty() ? " about " : ", ") + name;
        char times[32] = "";
        if (wish.times > 1)
            Snprintf(times, sizeof times, ", %d times", wish.times);
        // A person the story took out of the town since keeps a line of
        // its own, told by its record.
        const Neighbor* to = town ? town->FindNeighborByID(wish.record) : nullptr;
        const std::string gone = "record " + std::to_string(wish.record) + " (gone)";
        Emit("simulate: wish %04X to %s%s%s\n", static_cast<unsigned>(wish.id), to ? NameOf(to) : gone.c_str(),
             about.c_str(), times);
    }
    for (const std::string& call : GetLifeServices().notices)
        Emit("simulate: life %s\n", call.c_str());
}

// The person's traits, by name where the trait table names them, and each
// skill it has points in, with its level and points.
void ReportKnowledge()
{
    // Tells what the selected person has learned about each tav it has a relationship with: the
    // traits, and whether career, partner, wealth and home are known. Without a selected person, a
    // manager or a set of relationships nothing is printed.
    ObjectModule* registry = ObjectModule::Get();
    cXObject* person = registry ? registry->GetSelectedPerson() : nullptr;
    const Neighbor* selected = person ? person->GetNeighbor() : nullptr;
    const Simulation::Socializing::RelationshipManager* manager = ::GetRelationshipManager();
    const Simulation::Socializing::TavRelationships* set =
        manager && selected ? manager->GetTavRelationships(selected) : nullptr;
    if (!set)
        return;
    for (const auto& [guid, relationship] : set->GetMap())
    {
        const Neighbor* other = relationship->GetOtherTav(selected);
        const Simulation::Socializing::InformationLearnedAboutTav* info = relationship->GetInformationAbout(other);
        if (!other || !info)
            continue;
        std::string traits;
        for (int kind : info->GetLearnedTraits())
        {
            const unsigned short* name = Simulation::TraitManager::GetTraitName(static_cast<unsigned int>(kind));
            traits += traits.empty() ? " " : ", ";
            // A trait without a name is told by its place counted from kFirstTrait, so kFirstTrait
            // + 4 reads "trait 4".
            traits += name ? Narrow(name) : "trait " + std::to_string(kind - Simulation::kFirstTrait);
        }
        std::string facts;
        // Pairs each flag with its word, so a new fact needs only one more pair. Each word brings
        // its own leading space, which the format after "knows" relies on: "knows career home", or
        // "knows nothing more".
        for (const auto& [known, fact] :
             {std::pair{info->IsCareerKnown(), "career"}, std::pair{info->IsPartnerKnown(), "partner"},
              std::pair{info->IsRichKnown(), "wealth"}, std::pair{info->IsHomeKnown(), "home"}})
            if (known)
                facts += std::string(" ") + fact;
        Emit("simulate: %s knows of %s: traits%s; knows%s\n", NameOf(selected), NameOf(other),
             traits.empty() ? " none" : traits.c_str(), facts.empty() ? " nothing more" : facts.c_str());
    }
}

void ReportWishes(const std::vector<cXPerson*>& persons)
{
    Neighborhood* town = GetNeighborhood();
    const GameStandIns::HeadlessWishesDisplay& display = GameStartup::GetWishesDisplay();
    // By person, in the order they were first shown a wish.
    std::vector<short> shownTo;
    // Collects ids and not pointers; each is looked up in the town again below.
    for (const auto& note : display.notes)
        if (std::find(shownTo.begin(), shownTo.end(), note.record) == shownTo.end())
            shownTo.push_back(note.record);
    // Then those whose wishes were shown before a load and none since.
    for (cXPerson* person : persons)
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(person->GetNeighbor());
            wishes && wishes->CountOffered() + wishes->CountPromised() > 0 &&
            std::find(shownTo.begin(), shownTo.end(), person->GetNeighbor()->GetID()) == shownTo.end())
            shownTo.push_back(person->GetNeighbor()->GetID());
    for (short id : shownTo)
    {
        Neighbor* record = town ? town->FindNeighborByID(id) : nullptr;
        std::string lists[3];
        // The index ties three things together: kWhats[i], lists[i] and the i-th list in the Emit
        // below. Their order has to be changed in all three at once.
        static constexpr GameStandIns::HeadlessWishesDisplay::What kWhats[] = {
            GameStandIns::HeadlessWishesDisplay::kOffered, GameStandIns::HeadlessWishesDisplay::kPromised,
            GameStandIns::HeadlessWishesDisplay::kFulfilled};
        for (const auto& note : display.notes)
            for (int i = 0; i < 3; ++i)
                if (note.record == id && note.what == kWhats[i])
                {
                    char wish[48];
                    // Only a wish about a tav names one; other targets are
                    // skills, careers and objects.
                    const WishesDatabase* database = GetWishes();
                    const Wishes::Event* event = database ? database->GetEvent(note.eventId) : nullptr;
                    const bool aboutTav = event && event->GetTargetType() == Wishes::kTargetTav;
                    // A target of 0 is not looked up. A wish about a tav reads "0123@Name", while
                    // any other is the bare "0123".
                    const Neighbor* about =
                        town && aboutTav && note.target != 0 ? town->FindNeighborByID(note.target) : nullptr;
                    Snprintf(wish, sizeof wish, "%04X%s%s", static_cast<unsigned>(note.eventId), about ? "@" : "",
                             about ? NameOf(about) : "");
                    lists[i] += (lists[i].empty() ? "" : ",") + std::string(wish);
                }
        for (std::string& list : lists)
            if (list.empty())
                list = "none";
        Emit("simulate: wishes of %s offered %s promised %s fulfilled %s\n", NameOf(record), lists[0].c_str(),
             lists[1].c_str(), lists[2].c_str());
        // These counts come from the person's own manager, while the lists above come from the
        // display's notes. The two can differ, for instance when wishes were shown before a load.
        if (const Simulation::WishesManager* wishes = Simulation::GetPersonWishesManager(record))
            Emit("simulate: wishes of %s hold offered %d promised %d done %d, lifetime happiness %d, lifetime wish "
                 "%d at %d%%\n",
                 NameOf(record), wishes->CountOffered(), wishes->CountPromised(), wishes->GetCompletedWishesCount(),
                 static_cast<int>(record->GetLifetimeHappinessScore()),
                 static_cast<int>(wishes->GetLifeState().lifetimeWish.GetEventId()),
                 static_cast<int>(wishes->CalculateLifetimeWishPercentage()));
    }
    for (const std::string& sting : display.stings)
        Emit("simulate: wishes sting %s\n", sting.c_str());
    for (short id : display.lifetimeShown)
        if (const Neighbor* shown = town ? town->FindNeighborByID(id) : nullptr)
            Emit("simulate: wishes display shows the lifetime wish of %s\n", NameOf(shown));
}

void ReportPlayed()
{
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    for (SimObject* object : registry->GetPersonList())
    {
        // Only persons driven by an SAnimator2 are told; a failed cast gives null and the object
        // is skipped.
        auto* person = dynamic_cast<cXPerson*>(object);
        const auto* animator = person ? dynamic_cast<const SAnimator2*>(person->GetAnimator()) : nullptr;
        if (!animator)
            continue;
        const std::string name = PersonName(person);
        const SAnimator2::PlayCounts& played = animator->GetPlayCounts();
        // The rig's own height of the head bone (centimetres), which a
        // standing pose keeps.
        int rigHead = -1;
        const EAnimController* controller = animator->GetAnimController();
        const ERCharacter* rig = controller ? controller->GetCharacter() : nullptr;
        // Stays -1 when the controller, the rig or the head's node is not there. The bind
        // placement's height is scaled by 100 and rounded, so 1.62 becomes 162.
        if (const ECharacterNode* head = rig ? rig->GetNode(animator->GetBoneIndex(2)) : nullptr)
            rigHead = static_cast<int>(std::lround(head->BindPlacement().m[3][2] * 100.0f));
        std::string animations;
        for (AnimRefId id : played.skills)
        {
            char hex[16];
            Snprintf(hex, sizeof hex, "%s%08X", animations.empty() ? "" : ",", id);
            animations += hex;
        }
        Emit("simulate: played %s skills %d ended %d of %s notes %d of %d events %d sounds %d footsteps %d "
             "footprints %d rig head %d\n",
             name.c_str(), played.skillsStarted, played.skillsEnded, animations.empty() ? "none" : animations.c_str(),
             played.notesHandled, played.notesHeld, played.events, played.sounds, played.footsteps, played.footprints,
             rigHead);
        // The composed model: the eleven parts' models and the three skin
        // textures.
        const auto* tav = dynamic_cast<const ETav*>(person->GetITavInstance());
        TavModelQLM6* model = tav ? tav->GetTavModel() : nullptr;
        // Skips only the model line; the line on what was played is already out by now.
        if (!model)
            continue;
        std::string parts;
        // The last part is included in the range. A part without a model is written as 00000000
        // and not left out, so the position in the list still tells which part it is.
        for (int part = model->GetFirstModeledBodyPart(); part <= model->GetLastModeledBodyPart(); ++part)
        {
            const TavModelPart* modelled = model->GetTavModelPart(part);
            char id[16];
            Snprintf(id, sizeof id, "%08X", modelled ? modelled->GetCurrentModelID() : 0u);
            parts += (parts.empty() ? "" : ",") + std::string(id);
        }
        std::string skins;
        for (int quadrant = 0; quadrant < 3; ++quadrant)
        {
            const char* texture = model->GetSkinPart(quadrant).GetTextureName().c_str();
            skins += (skins.empty() ? "" : ",") + std::string(texture && *texture ? texture : "none");
        }
        Emit("simulate: model %s parts %s skins %s\n", name.c_str(), parts.c_str(), skins.c_str());
    }
}

void ReportSounds()
{
    // Turns a count of minutes into a time of day: 1,510 is hour 25, which wraps to "01:10". A
    // negative minute means there is no time to tell.
    auto clock = [](int minute) {
        char text[8];
        if (minute < 0)
            Snprintf(text, sizeof text, "--:--");
        else
            Snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 24, minute % 60);
        return std::string(text);
    };
    int played = 0;
    int refused = 0;
    for (const GameAudio::HeardEvent& heard : GameAudio::GetHeardEvents())
    {
        // Summed over all events for the closing line, which is printed even when nothing was
        // heard.
        played += heard.played;
        refused += heard.refused;
        // The name is optional and the id always follows it. With no source text, an id above 0 is
        // told as an object that has gone, and any other as no object at all.
        Emit("simulate: sound %s%s%08X at %s played %d refused %d first %s last %s\n",
             heard.name.empty() ? "" : heard.name.c_str(), heard.name.empty() ? "" : " ", heard.eventId,
             heard.source.empty() ? (heard.sourceId > 0 ? "a gone object" : "no object") : heard.source.c_str(),
             heard.played, heard.refused, clock(heard.firstMinute).c_str(), clock(heard.lastMinute).c_str());
    }
    Emit("simulate: sounds played %d refused %d\n", played, refused);
    for (const GameAudio::AmbientStart& start : GameAudio::GetAmbientStarts())
        Emit("simulate: ambient sound %d kind %d sample %08X started at %s\n", start.sound, start.kind, start.sampleId,
             clock(start.minute).c_str());
    Emit("simulate: ambient sounds started %d\n", static_cast<int>(GameAudio::GetAmbientStarts().size()));
}

} // namespace GameReport
