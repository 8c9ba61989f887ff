// The shared statics that the simulator core establishes at program start for
// its neighbours (social life, careers and school, persons, the world and
// the notification window): name-to-id tables, tuning thresholds in game
// seconds, fixed person queues, constants clients and a few default records.
// They hold their start values before the game's own start-up runs; the
// owning subsystems use them as their own.
#pragma once

#include <cstdint>

#include "foundation/text/EString.h"
#include "simulation/base/common/Queue.h"
#include "simulation/base/common/SocialManager.h"
#include "simulation/base/tree/GameTime.h"

#include <map>
#include <vector>

// Puts the statics that the simulator core completes or fills as it runs
// (the any-direction routing slot, the person queues, the waypoint
// exclusion list) back to their start values: the core's start calls it, so
// that a simulator started again in the same process starts as the first.
void SimCoreStaticsStartup();

// One row of a name-to-id table.
struct NameToId
{
    int id;
    EString name;
};

// The first row whose name matches, ignoring case; 0 when none does.
int ConvertNameToIdInTable(const NameToId* table, int count, const char* name);

namespace Simulation
{
namespace Socializing
{
namespace Commodity
{
extern NameToId kNameToIdTable[9];
int ConvertNameToId(const char* name);
} // namespace Commodity
namespace LTR
{
extern NameToId kNameToIdTable[18];
}
namespace STC
{
extern NameToId kNameToIdTable[22];
int ConvertNameToId(const char* name);
} // namespace STC

} // namespace Socializing

namespace Opportunities
{
// Six game hours.
extern const unsigned int sMaxTimeSpentWithoutAcceptingOpportunity;
} // namespace Opportunities

// A lifetime reward: what it costs, who may have it and how it shows.
struct LifetimeRewardLayout
{
    unsigned int cost;
    unsigned short youngestAgeGroup; // 0 child, 1 teen, 2 young adult, 3 adult
    unsigned short mayBeBoughtAgain;
    float customValue;
    unsigned int icon; // the name hash of its icon, set at program start
    const char* nameKey;
    const char* descriptionKey;
};
inline constexpr int kLifetimeRewardCount = 16;
extern LifetimeRewardLayout kLayoutLifetimeRewards[kLifetimeRewardCount];
} // namespace Simulation

extern NameToId kRelationshipTargetTypeNameToIdTable[4];
extern NameToId OtherRelationshipTypeNameToIdTable[10];
extern NameToId kRelationshipCommandNameToIdTable[3];

struct SchoolGradeNameToID
{
    int id;
    EString name;
    const unsigned short* letterForm;
    const unsigned short* numberForm;
};
extern SchoolGradeNameToID SchoolGradeNameToIdTable[5];

// One game week.
extern const unsigned int kMinimumStirCrazyDurationInSeconds;

// A queue of at most N entries, first in first out.
class cXPerson;
struct PersonQueues
{
    static Queue<cXPerson*, 24> s_RoutingQueue;
    static Queue<cXPerson*, 24> s_TrappedQueue;
};

// A client of one block of named float constants in the global object file.
class ConstantsClient
{
public:
    virtual ~ConstantsClient() = default;
    virtual unsigned int GetNamespaceID() const = 0;
    virtual short GetBlock() const = 0;
    // Reads the block's named constants (each with a default).
    virtual void UpdateConstants() = 0;
};

class GlobalConstantsClient : public ConstantsClient
{
public:
    // Reads and registers nothing.
    explicit GlobalConstantsClient(short block) : mBlock(block) {}
    // The identity of the global object file, set by the catalogue.
    static unsigned int fGlobalFileID;
    unsigned int GetNamespaceID() const override { return fGlobalFileID; }
    short GetBlock() const override { return mBlock; }

private:
    short mBlock;
};

// Constants block 2, read by autonomy. The constants table lives with the
// objects, above this library; autonomy installs the routine that reads it,
// and without one nothing is read.
class AutonomyConstantsClient : public GlobalConstantsClient
{
public:
    AutonomyConstantsClient() : GlobalConstantsClient(2) {}
    using Reader = void (*)(const AutonomyConstantsClient& client);
    static void SetReader(Reader reader) { sReader = reader; }
    void UpdateConstants() override
    {
        if (sReader)
            sReader(*this);
    }

private:
    static Reader sReader;
};
AutonomyConstantsClient& GetAutonomyConstantsClient();

// Constants block 3, read by room scoring on its first run.
class RoomScoreConstants : public GlobalConstantsClient
{
public:
    RoomScoreConstants() : GlobalConstantsClient(3) {}
    // The room scoring's floats live with the rooms, above this library,
    // which install the routine that reads them; without one nothing is read.
    using Reader = void (*)(const RoomScoreConstants& client);
    static void SetReader(Reader reader) { sReader = reader; }
    void UpdateConstants() override
    {
        if (sReader)
            sReader(*this);
    }

private:
    static Reader sReader;
};
extern RoomScoreConstants sTheClient;

// An animation by its resource id; the fallback animation of persons.
struct AnimRef
{
    unsigned int id = 0;
};
extern AnimRef sHackedAnimRef;

// The waypoints that routing leaves out, shared by every route. The town's
// waypoint graph (WayPoint) keeps it; it lives here so that the start of the
// simulator's core can empty it.
class WayPoint;
std::vector<const WayPoint*>& WaypointExclusionList();

namespace UI
{
struct TNSTypeNameToId
{
    int id;
    EString name;
    char titleKey[64];
};
inline constexpr int kTNSTypeCount = 24;
extern TNSTypeNameToId TNSTypeNameToIdTable[kTNSTypeCount];
// The title key of a notification type; "TNS_other" for types past the table.
const char* GetTNSTitleKey(int type);
} // namespace UI
