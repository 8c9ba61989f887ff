/*
 * Holds the simulation's shared name tables, constants and static objects, with the look-ups that
 * read them. Names become ids through one linear search that the socializing tables share, while
 * the notification titles are reached directly by row number. The lifetime reward table is filled
 * during static initialization from a plain source table. SimCoreStaticsStartup then puts the
 * routing state, which changes as the program runs, back to empty.
 */
#include "simulation/base/common/SimCoreStatics.h"

#include "engine/resource/EResourceManager.h"

#include "simulation/base/objectdata/SlotDescriptor.h"

#include <algorithm>

// Scans the rows in order and answers the id of the first whose whole name matches. A null name
// and a name without a row both give 0, so a caller can tell a miss from a hit only if no row of
// its table has id 0.
int ConvertNameToIdInTable(const NameToId* table, int count, const char* name)
{
    if (!name)
        return 0;
    for (int i = 0; i < count; ++i)
    {
        const char* row = table[i].name.c_str();
        const char* a = row;
        const char* b = name;
        // ASCII case only, as everywhere in the program.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        // Testing only the row for its end is enough: if the name ends first, its 0 differs from
        // the row's character and the loop stops, so neither text is read past its terminator.
        while (*a && lower(*a) == lower(*b))
        {
            ++a;
            ++b;
        }
        // Both texts must have ended, or a prefix would match. With the STC table "hot" gives 20,
        // but "Very" stops at the space in "Very scary" and goes on to the next row.
        if (*a == 0 && *b == 0)
            return table[i].id;
    }
    return 0;
}

namespace Simulation
{
namespace Socializing
{
namespace Commodity
{
// The ids start at 1, which leaves 0 free to mean no match. The count passed below has to follow
// the number of rows.
NameToId kNameToIdTable[9] = {{1, "Neutral"}, {2, "Boring"},  {3, "Creepy"},  {4, "Insulting"}, {5, "Friendly"},
                              {6, "Funny"},   {7, "Amorous"}, {8, "Awkward"}, {9, "Steamed"}};
int ConvertNameToId(const char* name)
{
    return ConvertNameToIdInTable(kNameToIdTable, 9, name);
}
} // namespace Commodity
namespace LTR
{
NameToId kNameToIdTable[18] = {{0, ""},
                               {1, "Stranger"},
                               {2, "Acquaintance"},
                               {3, "Disliked"},
                               {4, "DistantFriend"},
                               {5, "Friend"},
                               {6, "GoodFriend"},
                               {7, "BestFriend"},
                               {8, "OldFriend"},
                               {9, "BestFriendForever"},
                               {10, "RomanticInterest"},
                               {11, "ExSpouse"},
                               {12, "Ex"},
                               {13, "Enemy"},
                               {14, "OldEnemies"},
                               {15, "Partner"},
                               {16, "Fiancee"},
                               {17, "Spouse"}};
}
namespace STC
{
// Row i holds id i + 2, so an id is not a row number here. Some names also occur in the Commodity
// table under other ids ("Creepy" is 6 here and 3 there), so the two look-ups are not
// interchangeable.
NameToId kNameToIdTable[22] = {{2, "Dull"},
                               {3, "Drab"},
                               {4, "Insufferably tedious"},
                               {5, "Odd"},
                               {6, "Creepy"},
                               {7, "Frightening"},
                               {8, "Very scary"},
                               {9, "Impolite"},
                               {10, "Insulting"},
                               {11, "Unforgivably rude"},
                               {12, "OK"},
                               {13, "Friendly"},
                               {14, "Very Friendly"},
                               {15, "Amusing"},
                               {16, "Funny"},
                               {17, "Hilarious"},
                               {18, "Flirty"},
                               {19, "Seductive"},
                               {20, "Hot"},
                               {21, "Awkward"},
                               {22, "Very Awkward"},
                               {23, "Steamed"}};
int ConvertNameToId(const char* name)
{
    return ConvertNameToIdInTable(kNameToIdTable, 22, name);
}
} // namespace STC

GameTime SocialManager::smWhenSomeoneAttemptedSocialWithPlayer;
SocialManager::~SocialManager() = default;
} // namespace Socializing

namespace Opportunities
{
const unsigned int sMaxTimeSpentWithoutAcceptingOpportunity = 6 * GameTime::SecondsInAnHour;
}

namespace
{
// Expands to two initializers, the name key and the description key, by joining adjacent literals;
// stem must therefore be a string literal. "Haggler" gives
// "objectsdb/misc:LifeTimeReward.Haggler.Name" and the same key ending in ".Description".
#define TAVS_REWARD_KEYS(stem)                                                                                         \
    "objectsdb/misc:LifeTimeReward." stem ".Name", "objectsdb/misc:LifeTimeReward." stem ".Description"

// The constant part of a reward. It holds only numbers and literal pointers, so the table below is
// ready before any constructor runs and the builder can read it during static initialization.
struct RewardSource
{
    const char* icon;
    unsigned int cost;
    unsigned short youngest;
    float custom;
    const char* nameKey;
    const char* descriptionKey;
};

// A row's position becomes its index in kLayoutLifetimeRewards, so reordering rows changes which
// reward an index names. Surplus rows fail to compile, but missing ones would be zero-filled and
// hand CalcId a null icon.
const RewardSource kRewardSources[kLifetimeRewardCount] = {
    {"LR_STEEL_BLADDER", 5000, 0, 0.0f, TAVS_REWARD_KEYS("Steel_Bladder")},
    {"LR_DIRT_DEFIANT", 7500, 0, 0.0f, TAVS_REWARD_KEYS("Dirt_Defiant")},
    {"LR_HARDLY_HUNGRY", 12500, 0, 0.25f, TAVS_REWARD_KEYS("Hardly_Hungry")},
    {"LR_HERMIT_WISDOM", 5000, 1, 0.25f, TAVS_REWARD_KEYS("Hermit_Wisdom")},
    {"LR_FUN_TIMES", 5000, 1, 0.0f, TAVS_REWARD_KEYS("Fun_Times")},
    {"LR_FAST_LEARNER", 7500, 0, 0.25f, TAVS_REWARD_KEYS("Fast_Learner")},
    {"LR_NEVER_DULL", 7500, 0, 0.0f, TAVS_REWARD_KEYS("Never_Dull")},
    {"LR_LONG_DISTANCE_FRIEND", 5000, 0, 0.0f, TAVS_REWARD_KEYS("Long_Distance_Friend")},
    {"LR_ATTRACTIVE", 5000, 0, 25.0f, TAVS_REWARD_KEYS("Attractive")},
    {"LR_OBSERVANT", 2500, 0, 0.0f, TAVS_REWARD_KEYS("Observant")},
    {"LR_BOOKSHOP_BARGAINER", 5000, 0, 0.75f, TAVS_REWARD_KEYS("Bookshop_Bargainer")},
    {"LR_HAGGLER", 7500, 0, 0.85f, TAVS_REWARD_KEYS("Haggler")},
    {"LR_OPPORTUNISTIC", 5000, 0, 0.0f, TAVS_REWARD_KEYS("Opportunistic")},
    {"LR_COMPLIMENTARY_ENTERTAINMENT", 2500, 0, 0.0f, TAVS_REWARD_KEYS("Complimentary_Entertainment")},
    {"LR_PROFESSIONAL_SLACKER", 2500, 1, 0.0f, TAVS_REWARD_KEYS("Professional_Slacker")},
    {"LR_OFFICE_HERO", 2500, 1, 1.5f, TAVS_REWARD_KEYS("Office_Hero")},
};
#undef TAVS_REWARD_KEYS

// The icons are name hashes, computed when the table is built.
struct RewardLayoutBuilder
{
    RewardLayoutBuilder(LifetimeRewardLayout* layout)
    {
        for (int i = 0; i < kLifetimeRewardCount; ++i)
        {
            const RewardSource& r = kRewardSources[i];
            layout[i] = LifetimeRewardLayout{
                r.cost, r.youngest, 0, r.custom, EResourceManager::CalcId(r.icon, true), r.nameKey, r.descriptionKey};
        }
    }
};
} // namespace

// Has to be defined before s_rewardLayout: dynamic initialization within one source file follows
// the order of definition, and the builder assigns to these elements.
LifetimeRewardLayout kLayoutLifetimeRewards[kLifetimeRewardCount];
namespace
{
// Exists only for its constructor, which fills the table. Static initializers in other source
// files have no guaranteed order relative to this one and must not count on the rewards being
// there.
const RewardLayoutBuilder s_rewardLayout(kLayoutLifetimeRewards);
}
} // namespace Simulation

// Here 0 is a real id, "Me", so a 0 from ConvertNameToIdInTable on this table would not tell that
// row from a miss.
NameToId kRelationshipTargetTypeNameToIdTable[4] = {{0, "Me"}, {1, "Stack Object"}, {2, "Local Variable"}, {3, "Temp"}};
NameToId OtherRelationshipTypeNameToIdTable[10] = {{0, ""},      {1, "Enemies"},      {2, "Friends"},   {3, "Romantic"},
                                                   {4, "Exes"},  {5, "BloodRelated"}, {6, "Caregiver"}, {7, "Parent"},
                                                   {8, "Child"}, {9, "Sibling"}};
NameToId kRelationshipCommandNameToIdTable[3] = {
    {0, "Query Relationship Type"}, {1, "Add Value To Relationship"}, {2, "Query Liking Value"}};

namespace
{
// Spelled out as arrays because C++ has no string literal of unsigned short. Their static storage
// keeps the pointers in the grade table valid for the whole run.
const unsigned short kA[] = {'A', 0}, kB[] = {'B', 0}, kC[] = {'C', 0}, kD[] = {'D', 0}, kF[] = {'F', 0};
const unsigned short k1[] = {'1', 0}, k2[] = {'2', 0}, k3[] = {'3', 0}, k4[] = {'4', 0}, k5[] = {'5', 0};
} // namespace

// There is no grade E, so F takes id 4 and is paired with the digit 5; each digit is the id plus
// one.
SchoolGradeNameToID SchoolGradeNameToIdTable[5] = {{0, "Grade A", kA, k1},
                                                   {1, "Grade B", kB, k2},
                                                   {2, "Grade C", kC, k3},
                                                   {3, "Grade D", kD, k4},
                                                   {4, "Grade F", kF, k5}};

const unsigned int kMinimumStirCrazyDurationInSeconds = GameTime::SecondsInADay * GameTime::DaysInAWeek;

// The queues hold plain pointers and never delete a person. Each refuses a 25th entry by returning
// false from Enqueue, so the result needs checking.
Queue<cXPerson*, 24> PersonQueues::s_RoutingQueue;
Queue<cXPerson*, 24> PersonQueues::s_TrappedQueue;

unsigned int GlobalConstantsClient::fGlobalFileID = 0xFFFFFFFFu;

AutonomyConstantsClient& GetAutonomyConstantsClient()
{
    // Built on the first call, so even another file's static initializer can use it, whereas
    // sTheClient below is an ordinary global bound to this file's initialization order.
    static AutonomyConstantsClient sTheAutonomyClient;
    return sTheAutonomyClient;
}

RoomScoreConstants sTheClient;
RoomScoreConstants::Reader RoomScoreConstants::sReader = nullptr;
AutonomyConstantsClient::Reader AutonomyConstantsClient::sReader = nullptr;
AnimRef sHackedAnimRef;
// Answers the one shared list by reference, so a change made by any caller is seen by the others.
// The way points belong to someone else.
std::vector<const WayPoint*>& WaypointExclusionList()
{
    static std::vector<const WayPoint*> list;
    return list;
}

namespace UI
{
// GetTNSTitleKey uses the type as the row number, so each row's id must equal its position; a row
// inserted in the middle would shift the titles of those after it. Several types may share a title
// key, as the six tutorial rows do.
TNSTypeNameToId TNSTypeNameToIdTable[kTNSTypeCount] = {
    {0, "Emergency - Tav Critical Stage", "TNS_tavCriticalStage"},
    {1, "Emergency - Bill Payment", "TNS_billPayment"},
    {2, "Emergency - Upcoming Birthday", "TNS_upcomingBirthday"},
    {3, "Emergency - Opportunity", "TNS_opportunity"},
    {4, "Emergency - Missing Ingredient", "TNS_missingIngredient"},
    {5, "Tutorial - Wishes", "TNS_tutorial"},
    {6, "Tutorial - Skill", "TNS_tutorial"},
    {7, "Tutorial - Interaction", "TNS_tutorial"},
    {8, "Tutorial - Need", "TNS_tutorial"},
    {9, "Tutorial - Navigation", "TNS_tutorial"},
    {10, "Tutorial - Item", "TNS_tutorial"},
    {11, "Upgrade/Work - Skill Level Up", "TNS_skillLevelUp"},
    {12, "Upgrade/Work - End of Workday", "TNS_endOfWorkday"},
    {13, "Upgrade/Work - Work Related Event", "TNS_workRelatedEvent"},
    {14, "Other - Mood/Moodlets", "TNS_moodMoodlets"},
    {15, "Other - Wishes", "TNS_wishes"},
    {16, "Other - Trait", "TNS_traits"},
    {17, "Other - New Action", "TNS_newAction"},
    {18, "Other - Relationship Change", "TNS_relationshipChange"},
    {19, "Other - Social Action Result", "TNS_socialActionResult"},
    {20, "Other - Town Evolved Action Result", "TNS_townEvolvedActionResult"},
    {21, "Other - Giving Birth", "TNS_givingBirth"},
    {22, "Other - Curfew", "TNS_curfew"},
    {23, "Other - Door", "TNS_door"},
};

const char* GetTNSTitleKey(int type)
{
    // The bounds test runs before the table is read, so type -1 gets the general title instead of
    // reading ahead of the first row.
    return type >= 0 && type < kTNSTypeCount ? TNSTypeNameToIdTable[type].titleKey : "TNS_other";
}
} // namespace UI

// Can be called again, since each step only resets state. The name tables, the reward layouts and
// the constants clients are left as they are.
void SimCoreStaticsStartup()
{
    RoutingSlot::ResetSlotAnyDirection();
    // Assigning a fresh queue clears the slots as well as the count and head, so no pointer to an
    // earlier person stays behind.
    PersonQueues::s_RoutingQueue = Queue<cXPerson*, 24>();
    PersonQueues::s_TrappedQueue = Queue<cXPerson*, 24>();
    WaypointExclusionList().clear();
}
