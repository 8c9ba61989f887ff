/*
 * Writes a snapshot of the running game as text lines, from the household and the camera down to
 * each person's motives, career and relationships. Report drives it: it first calls the passes
 * that check their own sources, then goes through the persons in the world with a group of lines
 * for each, and ends with opportunities, relationship pairs and weather. The helpers fetch the
 * simulator, registry and walls again for themselves. Taking the snapshot is not wholly passive,
 * since ReportWallFade runs the fade update and ReportObjectModels uses up the changes recorded
 * since the previous report.
 */
#include "game/report/TraceReport.h"

#include "anim/person/core/SAnimator2.h"
#include "engine/core/EEngine.h"
#include "foundation/text/Printf.h"
#include "game/GamePlayer.h"
#include "game/GameStartup.h"
#include "game/display/GameOverhead.h"
#include "game/display/GameStreaming.h"
#include "game/globals/EGlobal.h"
#include "game/report/ReportText.h"
#include "game/standins/WishesStandIns.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/objects/ITavsObjectModel.h"
#include "presentation/walls/ERoom.h"
#include "simulation/base/common/WeatherControl.h"
#include "simulation/base/tree/cSimulator.h"
#include "simulation/life/careers/CareerScreens.h"
#include "simulation/life/careers/PersonCareerManager.h"
#include "simulation/life/opportunities/PersonOpportunityManager.h"
#include "simulation/life/rewards/PersonLifetimeRewardManager.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/motives/CommodityManager.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/social/relationships/RelationshipManager.h"
#include "simulation/town/household/Family.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Relationships.h"
#include "simulation/town/traits/TraitManager.h"
#include "simulation/world/grid/FixedWorld.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace GameReport;

namespace
{

// The streaming radius and the loaded set, at the report's time.
void ReportStreaming()
{
    // The figures are fetched together as one record, so the radius and the two counts come from
    // the same call.
    const WorldStreamingFigures streaming = GetWorldStreamingFigures();
    Emit("simulate: %s streaming radius %.1f, loaded %d objects and %d tavs\n", GameClock().c_str(),
         static_cast<double>(streaming.radius), streaming.objects, streaming.tavs);
}

} // namespace

// Emits the whole snapshot in a fixed order. The first five passes do not depend on the simulator
// and registry check below, so their lines can appear even when the person lines cannot.
void TraceReport::Report() const
{
    ReportHousehold();
    ReportCamera();
    ReportWallFade();
    ReportObjectModels();
    ReportStreaming();
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    // From here on both pointers are used without further checks, the simulator for the date and
    // time at the head of most lines.
    if (!simulator || !registry)
        return;
    for (SimObject* object : registry->GetPersonList())
    {
        // The other households' persons wait out of the world.
        auto* person = dynamic_cast<cXPerson*>(object);
        if (!person || !person->IsInWorld())
            continue;
        // The record can be null. The person then still gets the main line under the object's own
        // name, but the fields and lines built from the record are left out.
        Neighbor* record = person->GetNeighbor();
        std::string line;
        // This buffer is reused for every piece, so each piece must be appended to the line before
        // the next one is formatted.
        char text[160];
        Snprintf(text, sizeof text, "%02d-%02d %02d:%02d %s", simulator->GetGlobal(cSimulator::kGlobalMonth),
                 simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
                 simulator->GetGlobal(cSimulator::kGlobalMinute), record ? NameOf(record) : person->GetName());
        line += text;
        if (const Simulation::CommodityManager* motives = record ? Simulation::GetCommodityManager(record) : nullptr)
            for (int i = 0; i < 6; ++i)
            {
                // The names and the motive kinds are two parallel tables and must keep the same
                // order. The cast drops any fraction.
                Snprintf(text, sizeof text, " %s %d", kMotiveNames[i],
                         static_cast<int>(motives->GetCommodity(kReportedMotives[i])));
                line += text;
            }
        if (const Simulation::Mood::MoodManager* mood = record ? Simulation::Mood::GetMoodManager(record) : nullptr)
        {
            // The mood field is missing altogether, not zero, for a person without a mood manager.
            Snprintf(text, sizeof text, " mood %d", mood->GetMoodValue());
            line += text;
        }
        if (record)
        {
            // What the trees gave the person: moodlets held, the liking of
            // all its relationships together, and the wish events heard.
            // Each liking counts as the relationship lines print it (whole
            // points), so a pair weighs the same at both its ends even
            // when socials left fractions.
            const Simulation::Moodlets::MoodletManager* moodlets = Simulation::Moodlets::GetMoodletManager(record);
            // Each liking is cut to a whole number before it is added: 10.6 and 5.6 give 15, where
            // cutting the sum would give 16.
            int liking = 0;
            TownRelationships& relationships = GetTownRelationships();
            for (const Neighbor* other : relationships.GetOthers(record))
                liking += static_cast<int>(relationships.GetLiking(record, other));
            // A missing moodlet manager counts as no moodlets. The wish count is looked up by the
            // record's id.
            Snprintf(text, sizeof text, " moodlets %d liking %d wishes %d",
                     moodlets ? static_cast<int>(moodlets->GetInstances().size()) : 0, liking,
                     static_cast<int>(GameStartup::CountWishNotes(record->GetID())));
            line += text;
        }
        // The animation the person's trees play (its id, 0 for none), the
        // animation events they have received, the props worn, and the
        // animator's state and facing (whole degrees, counter-clockwise from
        // +x, as the report's other fields are integers).
        if (const auto* animator = dynamic_cast<const SAnimator2*>(person->GetAnimator()))
        {
            // The factor turns radians into degrees, and lround takes the nearest whole one, so
            // 1.5708 prints as 90. An animator that is not an SAnimator2 leaves out this field and
            // the ones up to the head height.
            Snprintf(text, sizeof text, " skill %u events %d props %d state %d facing %d", animator->GetSkillAnim(),
                     static_cast<int>(animator->GetDeliveredEvents().size()),
                     static_cast<int>(animator->GetProps().size()), animator->GetAnimState(),
                     static_cast<int>(std::lround(animator->GetFacing() * 57.29578f)));
            line += text;
            // The skill's note cursor (milliseconds into it), the
            // locomotion state and the outfit worn.
            Snprintf(text, sizeof text, " cursor %d locomotion %d outfit %d",
                     animator->GetSkillAnim() != 0 ? animator->GetEventCursor() : 0, animator->GetLocomotionState(),
                     person->GetPersonData(kOutfitData));
            line += text;
            // While walking: the follow mode, the walk style, the ground
            // speed, the style's own speed and the speed measured from its
            // animation (whole sixteenths of a tile a second).
            if (animator->IsRouting())
            {
                // The same style number is used for the style's own speed and, by way of its
                // velocity entry, for the measured one, so the two figures can be compared.
                const int style = animator->GetWalkRunStyle();
                Snprintf(text, sizeof text, " follow %d style %d speed %d stylespeed %d measured %d",
                         animator->GetFollowMode(), style, static_cast<int>(std::lround(animator->GetUseSpeed())),
                         static_cast<int>(std::lround(animator->MovementVelocityOfStyle(style))),
                         static_cast<int>(
                             std::lround(animator->GetMovementVelocity(animator->MovementVelocityEntry(style)))));
                line += text;
            }
            // The head bone's height above the person's feet in the pose
            // of this frame (centimetres), when this frame computed one.
            const EAnimController* controller = animator->GetAnimController();
            // The bone index is checked against both ends of the node range before use. The frame
            // comparison keeps out a pose left over from an earlier frame, which would not fit the
            // person's present place.
            const int headNode = animator->GetBoneIndex(SAnimator2::kHead);
            if (controller && controller->GetLastMatrixFrame() == _framecount && headNode >= 0 &&
                headNode < controller->GetNodeCount())
            {
                const EVec3 head = controller->CalcNodePos(headNode);
                // Element [3][2] of the world matrix is the height of the person's origin. A head
                // at 2.65 over an origin at 1.0 gives 1.65, printed as 165.
                Snprintf(text, sizeof text, " head %d",
                         static_cast<int>(std::lround((head.z - animator->GetWorldMatrix().m[3][2]) * 100.0f)));
                line += text;
            }
        }
        // What the person runs; an interaction that only waits in its queue
        // is not done yet (and its name may still hold tokens).
        line += " doing ";
        // The idle test comes first because the current action is dereferenced only when the
        // person is not idle.
        line += person->IsIdle() ? std::string("nothing") : Narrow(person->GetCurrentAction()->GetName(false).c_str());
        const FTilePt at = person->GetLocation();
        const cFixedWorld* world = GetFixedWorld();
        // The room is worked out from the position and the level together; without a world it
        // prints as 0.
        const int room = world ? world->ResolveRoomID(at, person->GetLevel()) : 0;
        // Positions are held in sixteenths of a tile, so a coordinate of 40 prints as 2.50.
        Snprintf(text, sizeof text, " at %.2f %.2f room %d", static_cast<double>(at.x) / 16.0,
                 static_cast<double>(at.y) / 16.0, room);
        line += text;
        Emit("%s\n", line.c_str());
        // The lot the person stands on, by the lot tree.
        const AbstractLot* lot = person->GetCurrentLot();
        // A node of the lot tree with an id of 0 or less does not count as a lot. The line then
        // shows -1 and "none", the same as for no lot at all.
        const bool onLot = lot && lot->GetLogicalLotID() > 0;
        Emit("%02d-%02d %02d:%02d %s on lot %d %s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute), record ? NameOf(record) : person->GetName(),
             onLot ? lot->GetLogicalLotID() : -1, onLot ? lot->GetName() : "none");
        // The person's place in life: stage, age in days, partner, and
        // whether the player has it selected.
        if (record)
        {
            // The stage indexes a table of six names, so a value outside 0 to 5 prints as
            // "unknown".
            const int stage = record->GetTavType();
            // A partner GUID of 0 means that there is no partner, so no lookup is made for it.
            const Neighbor* partner =
                record->GetPartnerGUID() != 0 ? GUIDToNeighbor(record->GetPartnerGUID()) : nullptr;
            // A child's or teen's curfew hours, and whether it is broken.
            std::string curfew;
            // Equal start and end hours mean no curfew, and the field stays empty. Hours of 22 and
            // 6 print as " curfew 22-6", with " broken" added when the record's flag is not zero.
            if (record->GetCurfewStartTime() != record->GetCurfewEndTime())
            {
                Snprintf(text, sizeof text, " curfew %d-%d%s", record->GetCurfewStartTime(), record->GetCurfewEndTime(),
                         record->GetNeighborPersonData(Neighbor::kCurfewFirstBroken) != 0 ? " broken" : "");
                curfew = text;
            }
            Emit("%02d-%02d %02d:%02d %s life %s age %d days partner %s%s%s\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(record), stage >= 0 && stage <= 5 ? kStageNames[stage] : "unknown",
                 record->GetNeighborPersonData(Neighbor::kAgeInDays), NameOf(partner), curfew.c_str(),
                 registry->GetSelectedPerson() == person ? " selected" : "");
        }
        // Passed by reference, so the null check has to be made here.
        if (record)
            ReportTraitsAndSkills(*record);
        if (const Simulation::Careers::PersonCareerManager* careers =
                Simulation::Careers::GetPersonCareerManager(record))
            ReportCareers(*careers);
        // The lifetime happiness the person may spend, and what it bought.
        if (const Simulation::PersonLifetimeRewardManager* rewards = Simulation::GetPersonLifetimeRewardManager(record))
        {
            // Rewards are tested one by one by number, so the list comes out in the order of the
            // numbers, joined by commas without spaces.
            std::string owned;
            for (unsigned short reward = 0; reward < Simulation::LifetimeReward::kCount; ++reward)
                if (rewards->HasLifetimeReward(reward))
                    owned += std::string(owned.empty() ? "" : ",") + Simulation::LifetimeReward::GetName(reward);
            Emit("%02d-%02d %02d:%02d %s lifetime points %.1f rewards %s\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(record), static_cast<double>(record->GetLifetimeHappinessScore()),
                 owned.empty() ? "none" : owned.c_str());
        }
        // The moodlets go on a line of their own under the person's.
        Snprintf(text, sizeof text, "%02d-%02d %02d:%02d %s", simulator->GetGlobal(cSimulator::kGlobalMonth),
                 simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
                 simulator->GetGlobal(cSimulator::kGlobalMinute), PersonName(person).c_str());
        Emit("%s holds %s\n", text, MoodletList(HeldMoodlets(record)).c_str());
    }
    // Called after the loop because it goes through the registry's persons on its own, including
    // those out of the world whom the loop above skipped.
    ReportOpportunities();
    // Each pair of the town's relationships once: long-term state, liking
    // and the context of their last exchange.
    if (const Simulation::Socializing::RelationshipManager* relationships = GetRelationshipManager())
        for (const Simulation::Socializing::Relationship* pair : relationships->GetAllRelationships())
            Emit("%02d-%02d %02d:%02d relationship %s %s state %d liking %d context %d\n",
                 simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
                 simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
                 NameOf(pair->GetTav1()), NameOf(pair->GetTav2()), static_cast<int>(pair->GetLTR().GetState()),
                 static_cast<int>(pair->GetLTR().GetLiking()), static_cast<int>(pair->GetSTC().GetCurrent()));
    // The state indexes the name table directly, so every weather state needs a name there. The
    // rain level is read only while it rains and prints as 0 otherwise.
    if (const WeatherControl* weather = GetWeatherManager())
        Emit("simulate: %02d-%02d %02d:%02d weather %s rain %d\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute),
             WeatherControl::ms_szWeatherStateNames[weather->GetWeatherState()],
             weather->IsRaining() ? weather->GetRainLevel() : 0);
}
// Emits one line for each person who has at least one opportunity taken, completed or on offer. A
// shared lambda formats the three maps, and only the taken ones name their targets.
void TraceReport::ReportOpportunities() const
{
    using namespace Simulation::Opportunities;
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    if (!simulator || !registry)
        return;
    // Indexed by the status number, so the order must match the values 0 to 5 of the status.
    static const char* const kStatusNames[] = {"offered", "cancelled", "failed", "pending", "active", "completed"};
    // A taken opportunity aimed at a tav names it: "17(active:tav_ben)".
    auto list = [](const PersonOpportunityManager::StatusMap& map, bool targets) {
        std::string text;
        for (const auto& [name, status] : map)
        {
            // An entry without a status object gets -1, which falls outside the table and prints
            // as "none".
            const int state = status ? status->GetStatus() : -1;
            std::string target;
            // The target is added only if it is asked for, set, not zero and known to the town;
            // otherwise the entry ends after its status. Two entries without targets look like
            // "4(offered),9(failed)".
            if (targets && status && status->HasTarget() && status->GetTargetId() != 0)
                if (const Neighbor* aimed = GUIDToNeighbor(status->GetTargetId()))
                    target = std::string(":") + NameOf(aimed);
            text += (text.empty() ? "" : ",") + std::to_string(name) + "(" +
                    (state >= 0 && state <= 5 ? kStatusNames[state] : "none") + target + ")";
        }
        // An empty map gives "none", so each of the three headings in the line is followed by a
        // word.
        return text.empty() ? std::string("none") : text;
    };
    for (SimObject* object : registry->GetPersonList())
    {
        auto* person = dynamic_cast<cXPerson*>(object);
        // This list includes persons out of the world, so households that are away are reported
        // too.
        const Neighbor* record = person ? person->GetNeighbor() : nullptr;
        const PersonOpportunityManager* manager = GetPersonOpportunityManager(record);
        // A person is passed over only when all three maps are empty. A single offer is enough for
        // a line, with "none" under the other two headings.
        if (!manager ||
            (manager->GetActive().empty() && manager->GetCompleted().empty() && manager->GetRequests().empty()))
            continue;
        Emit("%02d-%02d %02d:%02d %s opportunities taken %s completed %s offers %s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), list(manager->GetActive(), true).c_str(), list(manager->GetCompleted(), false).c_str(),
             list(manager->GetRequests(), false).c_str());
    }
}
// Emits one line with the person's traits and the skills that have points. The simulator is used
// here without a check, so the caller must have made sure of it, as Report does before its person
// loop.
void TraceReport::ReportTraitsAndSkills(const Neighbor& record) const
{
    const cSimulator* simulator = GetSimulator();
    std::string line;
    if (const Simulation::CommodityManager* commodities = Simulation::GetCommodityManager(&record))
    {
        std::vector<Simulation::CommodityKind> traits;
        // The traits are stored among the commodities, and the manager fills the vector with their
        // kinds.
        commodities->GetTraits(traits);
        for (Simulation::CommodityKind kind : traits)
        {
            const unsigned short* name = Simulation::TraitManager::GetTraitName(kind);
            // The first trait gets a plain space and later ones a comma, which is why the format
            // has no space after "traits".
            line += line.empty() ? " " : ", ";
            // A trait without a name prints as its offset from the first trait kind: kFirstTrait +
            // 3 becomes "trait 3".
            line += name ? Narrow(name) : "trait " + std::to_string(kind - Simulation::kFirstTrait);
        }
    }
    std::string skills;
    if (const Simulation::Skills::SkillManager* manager = Simulation::Skills::GetSkillManager(&record))
        for (int skill = 0; skill < Simulation::Skills::kSkillCount; ++skill)
        {
            const float points = manager->GetSkill(skill)->GetPoints();
            // Skills without points are left out, so a person who has none at all gets "skills
            // none".
            if (points <= 0.0f)
                continue;
            char text[64];
            // The level is followed by the points in parentheses with the fraction cut off, so
            // level 3 with 450.8 points ends in "3 (450)".
            Snprintf(text, sizeof text, " %s %d (%d)", kSkillNames[skill], manager->GetCurrentLevel(skill),
                     static_cast<int>(points));
            skills += text;
        }
    Emit("%02d-%02d %02d:%02d %s traits%s skills%s\n", simulator->GetGlobal(cSimulator::kGlobalMonth),
         simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
         simulator->GetGlobal(cSimulator::kGlobalMinute), NameOf(&record), line.empty() ? " none" : line.c_str(),
         skills.empty() ? " none" : skills.c_str());
}
// Each career slot a person holds: the career and level, the three meters,
// the day's goal, the minutes until the next shift (negative while it runs)
// and where its carpool stands, with the notices and cars it has had.
void TraceReport::ReportCareers(const Simulation::Careers::PersonCareerManager& careers) const
{
    using Simulation::Careers::CareerDataManager;
    using Simulation::Careers::PersonCareerManager;
    // Indexed by the carpool's state, 0 to 3.
    static const char* const kCarpoolStates[] = {"idle", "notified", "sent", "at work"};
    // The person is taken from the manager's owner, so the lines stay tied to whoever these
    // careers belong to.
    const Neighbor* record = careers.GetOwner();
    const cSimulator* simulator = GetSimulator();
    if (!record || !simulator)
        return;
    const Simulation::Careers::CareerScreens& screens = Simulation::Careers::GetCareerScreens();
    // The notices of all persons share one list, so they are counted by GUID to find this person's
    // own. The same lambda serves the list of cars.
    auto count = [record](const std::vector<Simulation::Careers::CareerScreens::Notice>& notes) {
        int n = 0;
        for (const auto& note : notes)
            n += note.guid == record->GetGUID() ? 1 : 0;
        return n;
    };
    // The main career comes first, then the part-time job. Each held slot gives two lines and an
    // empty one gives none, so a person can have from zero to four lines here.
    for (bool partTime : {false, true})
    {
        if (careers.IsUnemployed(partTime))
            continue;
        // The two slots keep their meters under different person data indices. This picks the
        // index for the current slot, so the format below is written only once.
        auto field = [&](int main, int part) { return record->GetNeighborPersonData(partTime ? part : main); };
        const Simulation::Careers::Job job = careers.GetCurrentJob(partTime);
        const Simulation::Careers::CarPool* carPool = careers.GetCarPool(partTime);
        // Without a carpool the state is 0, the same as idle. The later test of the pointer is
        // what makes the line say "none" instead of "idle".
        const int state = carPool ? carPool->GetState() : 0;
        // Without a job the minutes print as 0. The word "skipping" is added only when the slot's
        // skip field is exactly 1.
        Emit("%02d-%02d %02d:%02d %s %s %d level %d meter %d boss %d coworker %d goal %d minutes %d carpool %s "
             "notices %d cars %d%s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), partTime ? "part-time" : "career", careers.GetCareerID(partTime),
             careers.GetJobLevel(partTime),
             field(PersonCareerManager::kPromotionMeter, PersonCareerManager::kPartTimePromotionMeter),
             field(PersonCareerManager::kBossMeter, PersonCareerManager::kPartTimeBossMeter),
             field(PersonCareerManager::kCoworkerMeter, PersonCareerManager::kPartTimeCoworkerMeter),
             field(PersonCareerManager::kDailyGoal, PersonCareerManager::kPartTimeDailyGoal),
             job ? CareerDataManager::GetMinutesUntilWork(job, partTime) : 0,
             carPool && state >= 0 && state <= 3 ? kCarpoolStates[state] : "none", count(screens.notices),
             count(screens.cars),
             field(PersonCareerManager::kSkipNextShift, PersonCareerManager::kPartTimeSkipNextShift) == 1 ? " skipping"
                                                                                                          : "");
        // The work day: whether the person is inside, the action it does
        // and, for a pupil, its grades (0 an A to 4 an F); then its boss and
        // coworkers of the slot by name.
        std::string grades;
        // One digit per grade in a row, so grades of 0, 2 and 4 print as "024". A value outside 0
        // to 4 becomes "?", which keeps the later grades in their places.
        for (signed char grade : careers.GetSchoolGrades())
            grades += grade >= 0 && grade <= 4 ? static_cast<char>('0' + grade) : '?';
        Neighborhood* town = GetNeighborhood();
        // A GUID of 0 gives "none". One that the town does not know is printed as a number, so
        // that a boss or coworker who cannot be found still shows up in the line.
        auto named = [town](int guid) {
            const Neighbor* other = town && guid != 0 ? town->FindNeighborByGUID(guid) : nullptr;
            return other ? std::string(NameOf(other)) : guid != 0 ? std::to_string(guid) : std::string("none");
        };
        // The names are joined with commas and no spaces; a slot without coworkers prints "none".
        std::string coworkers;
        for (int guid : careers.GetCoworkers(partTime))
            coworkers += (coworkers.empty() ? "" : ",") + named(guid);
        // The work flag, the action and the grades belong to the person and not to a slot, so they
        // repeat when both slots are held. Only the boss and the coworkers differ by slot.
        Emit("%02d-%02d %02d:%02d %s %s at work %d action %d grades %s boss %s coworkers %s\n",
             simulator->GetGlobal(cSimulator::kGlobalMonth), simulator->GetGlobal(cSimulator::kGlobalDay),
             simulator->GetGlobal(cSimulator::kGlobalHour), simulator->GetGlobal(cSimulator::kGlobalMinute),
             NameOf(record), partTime ? "part-time" : "career", careers.IsAtWork() ? 1 : 0, careers.GetCurrentAction(),
             grades.empty() ? "-" : grades.c_str(), named(careers.GetBoss(partTime)).c_str(),
             coworkers.empty() ? "none" : coworkers.c_str());
    }
}
// Emits the funds of the family living in mHouse, then one line for each object held by another
// object. Both depend on the guard below, so nothing is reported without a town, even though the
// object lines do not use it.
void TraceReport::ReportHousehold() const
{
    cSimulator* simulator = GetSimulator();
    ObjectModule* registry = ObjectModule::Get();
    Neighborhood* town = GetNeighborhood();
    if (!simulator || !registry || !town)
        return;
    // The date and time are formatted once and shared by all lines of this pass.
    char when[32];
    Snprintf(when, sizeof when, "%02d-%02d %02d:%02d", simulator->GetGlobal(cSimulator::kGlobalMonth),
             simulator->GetGlobal(cSimulator::kGlobalDay), simulator->GetGlobal(cSimulator::kGlobalHour),
             simulator->GetGlobal(cSimulator::kGlobalMinute));
    // A house without a family gives no funds line, and the object lines follow all the same.
    if (Family* family = town->GetFamilyInHouse(mHouse))
        Emit("%s household funds %d\n", when, family->GetFunds());
    // What stands in another object's slot: a plate on the table.
    for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
    {
        // Persons can be held by objects too, for instance by a seat, but this list is meant for
        // things, so they are skipped before their container is looked at.
        if (object->IsPersonObject())
            continue;
        // Only objects with a container get a line; one that stands free on the floor or the
        // ground is passed over.
        if (cXObject* container = object->GetContainer())
            Emit("%s object %s in %s slot %d\n", when, object->GetName(), container->GetName(),
                 object->GetContainedSlotNum());
    }
}
void TraceReport::ReportCamera() const
{
    // The same table as in DescribeView, indexed by the camera's mode; a change to the modes has
    // to be made in both.
    static const char* const kModes[] = {"TavPointer", "DirectControl", "Ray",    "Blueprint", "Previous",
                                         "Static",     "TownView",      "Social", "Transport", "TavSwitch"};
    const ETavsCam* camera = _globals.GetCam();
    if (!camera)
        return;
    const int mode = camera->GetMode();
    const EVec3& target = camera->GetTarget();
    Emit("simulate: %s player camera %s zoom %.2f target %.2f %.2f %.2f\n", GameClock().c_str(),
         mode >= 0 && mode <= ETavsCam::TavSwitch ? kModes[mode] : "unknown", static_cast<double>(camera->GetZoom()),
         static_cast<double>(target.x), static_cast<double>(target.y), static_cast<double>(target.z));
    // The overhead line follows only when there is a camera, because the return above ends the
    // whole pass.
    Emit("simulate: %s overhead %s\n", GameClock().c_str(), GameOverhead::Describe().c_str());
}
// Counts the wall runs that the fade has lowered, in total and by list. Unlike DescribeView, which
// reads the state as the last frame left it, this first brings the fade up to date and so changes
// the state of the walls.
void TraceReport::ReportWallFade() const
{
    ERoom* walls = ActiveWalls();
    if (!walls)
        return;
    // The frame's fades as the displayed lot's draw sets them up.
    SetupInterestFade();
    // The update relies on the interest set up just before, and the IsDown tests below rely on the
    // update, so these three steps must keep their order.
    walls->UpdateWallFade(0);
    int runs = 0;
    int down = 0;
    std::string lists;
    // The fence list and those after it are left out, as in DescribeView, so the two counts cover
    // the same lists.
    for (int i = 0; i < ERoom::kFenceList; ++i)
    {
        int listDown = 0;
        for (const ERoomWall* run : walls->GetList(i))
        {
            ++runs;
            // One lowered part is enough to count the whole run as down, and a run without parts
            // counts as up.
            bool isDown = false;
            for (const EIWallPart* part : run->GetParts())
                isDown = isDown || part->IsDown();
            listDown += isDown ? 1 : 0;
        }
        down += listDown;
        // Lists with nothing lowered print 0 and so keep their place: counts of 2, 0 and 1 give "3
        // of 12 runs down, by list 2 0 1" for twelve runs.
        lists += " " + std::to_string(listDown);
    }
    Emit("simulate: %s wall fade %s, rooms %d/%d, story %d: %d of %d runs down, by list%s\n", GameClock().c_str(),
         g_wallFade.IsEnabled() ? "on" : "off", g_wallFade.GetInterestRoomID(), g_wallFade.GetEyeRoomID(),
         g_wallFade.GetStoryToDisplay(), down, runs, lists.c_str());
}
// Emits one line with the object models that changed state or started an animation. Reading uses
// the records up, so a second call right after the first has nothing from before to show.
void TraceReport::ReportObjectModels() const
{
    EHouse* house = GetCurHouse();
    EIObjectMan* objects = house ? house->GetObjectManager() : nullptr;
    if (!objects)
        return;
    // The graphic states that changed and the animations that started since
    // the last report, object by object in id order.
    std::map<short, std::string> lines;
    for (ITavInstance* instance : objects->GetInstances())
    {
        auto* model = dynamic_cast<ITavsObjectModel*>(instance);
        cXObject* object = model ? model->GetXOb() : nullptr;
        if (!object)
            continue;
        // Taking the count and clearing the animations both happen before the test for changes, so
        // each report starts the next one from a clean record.
        const int changes = model->TakeStateChanges();
        // The vector is a separate copy, so it still holds the animations after the model's own
        // list has been cleared.
        std::vector<unsigned int> anims = model->GetStartedAnims();
        model->ClearStartedAnims();
        if (changes == 0 && anims.empty())
            continue;
        char text[160];
        // The parenthesis opened here is closed when the entry is stored, after the animations. An
        // entry reads like " lamp #12 state 3 (1 change, anim 0000ABCD)".
        Snprintf(text, sizeof text, " %s #%d state %d (%d change%s",
                 object->GetSelector() ? object->GetSelector()->GetName().c_str() : "?", object->GetID(),
                 model->GetCurrentState(), changes, changes == 1 ? "" : "s");
        std::string line = text;
        for (unsigned int anim : anims)
        {
            Snprintf(text, sizeof text, ", anim %08X", anim);
            line += text;
        }
        // Filing by id puts the entries in id order whatever the order of the instances. Should
        // two instances share an object, the later one replaces the earlier.
        lines[object->GetID()] = line + ")";
    }
    // When nothing has changed there is no line at all, not an empty list.
    if (lines.empty())
        return;
    std::string all;
    for (const auto& [id, line] : lines)
        all += line;
    Emit("simulate: %s objects shown:%s\n", GameClock().c_str(), all.c_str());
}
