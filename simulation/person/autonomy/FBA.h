// A person's autonomy: which need to serve, which available interaction on
// the lots around serves it, whether something more urgent should interrupt
// what the person does, and when the person should sleep and in which bed.
#pragma once

#include "simulation/base/tree/ScoreSorter.h"

#include "simulation/base/common/CommodityKind.h"

#include <map>
#include <vector>

class AbstractLot;
class Interaction;
class StackElem;
struct XPrimParam;
class cXObject;
class cXPerson;
namespace Simulation
{
class CommodityManager;
}

class FBA
{
public:
    static constexpr int kCapacity = 5;
    static constexpr int kNeedsCapacity = 3;
    static constexpr int kChangeCheckSeconds = 30 * 60;
    static constexpr int kAutonomyDelaySeconds = 10 * 60;
    static constexpr unsigned int kMaxChangeChecks = 5;
    // Object data field 20 names the chosen entry for the gosub primitive.
    static constexpr int kChosenEntryField = 20;
    static constexpr short kExploreEntry = 5;
    static constexpr int kObjectFunctionField = 59;
    static constexpr short kFunctionBed = 4;
    static constexpr short kFunctionSofa = 46;
    // Person data the autonomy reads and writes.
    static constexpr int kMayChooseEntry = 17;
    static constexpr int kLocalLotEntry = 36;
    // The record's remembered bed.
    static constexpr int kBedEntry = 102;
    static constexpr int kSocialEntry = 25;
    static constexpr int kPlayerSocialEntry = 4;
    static constexpr int kFreeWillOverrideGlobal = 39;
    static constexpr int kClassicFreeWillGlobal = 47;

    explicit FBA(cXPerson* person);
    FBA(const FBA&) = delete;
    FBA& operator=(const FBA&) = delete;

    int TryFindBestAction(StackElem* element, XPrimParam* param);
    bool ShouldChangeAction(Interaction& out);
    int TestAutonomy(bool& allowed);
    void SetNextAutonomyUpdate();
    void SetNextAutonomyChangeCheck();

    void ComputeNeeds();
    // What the need scores now, as the choice of a need would score it; 0
    // for a need the person does not have.
    float NeedScore(Simulation::CommodityKind kind);
    float ComputeScore(float value, Simulation::CommodityKind kind, int tavType) const;
    void GetBabiesNeeds(ScoreSorter<unsigned int, float>& sorter);
    void ComputeDirtinessNeed();
    static bool IsBasicMotive(unsigned int kind);
    bool WantToWork() const { return mNeed == Simulation::kMotiveWork; }
    bool WantToDoSocial() const { return mNeed == Simulation::kMotiveSocial; }

    bool FindBestInteraction(Interaction& out);
    bool FindWorkInteraction(Interaction& out);
    bool FindBestSocialInteraction(Interaction& out);
    bool GatherInteractions(AbstractLot* lot, bool ownLotOnly);
    AbstractLot* FindLocalAutonomyLot();
    bool ExploreHome(StackElem* element, XPrimParam* param);
    void TeleportToChosenObject(cXObject* object);
    short FindRandomObjectOnLot(AbstractLot* lot);
    cXObject* GetObjectToSolveNeeds(AbstractLot* lot);

    // The candidates of a search, keyed by object id × 256 + entry.
    void AddInteraction(unsigned int objectId, unsigned int entry, float score);
    static cXObject* GetObjectFromInteractionKey(unsigned int key);
    float ApplyBeAtHomeMod(cXObject* object);
    float ApplyBeVisitingMod(cXObject* object);
    float ApplyReusedObjectMod(cXObject* object);

    void GetSleepTime(unsigned char& wakeHour, unsigned char& bedHour);
    int ShouldBeInBedSinceWhen();
    bool ShouldBeInBed() { return ShouldBeInBedSinceWhen() >= 0; }
    bool NeedToReturnHome();
    int GetRestrictedLotID() const;
    int ScoreBedOrSofa(cXObject*& object);
    cXObject* GetBestBedOrSofa();

    Simulation::CommodityKind GetNeed() const { return mNeed; }
    void SetNeed(Simulation::CommodityKind need) { mNeed = need; }
    unsigned int GetChangeCheckCount() const { return mChangeCheckCount; }
    void SetChangeCheckCount(unsigned int count) { mChangeCheckCount = count; }
    int GetNextChangeCheck() const { return mNextChangeCheck; }
    short GetLastObjectID() const { return mLastObjectID; }
    const ScoreSorter<unsigned int, float>& GetInteractions() const { return mInteractions; }

private:
    int Now() const;
    int Hour() const;
    float Commodity(Simulation::CommodityKind kind) const;
    int TavType() const;
    float MotiveScore(Simulation::CommodityKind kind, Simulation::CommodityManager& commodities, int tavType);

    int mNextAutonomyUpdate = 0;
    int mNextChangeCheck = 0;
    unsigned int mLotID = 0;
    unsigned int mChangeCheckCount = 0;
    cXPerson* mPerson;
    Simulation::CommodityKind mNeed = Simulation::kNoCommodity;
    ScoreSorter<unsigned int, float> mInteractions{kCapacity};
    short mLastObjectID = 0;
};

// Reads the autonomy constants once for the whole run; the first person's
// set-up calls it.
void LoadAutonomyConstantsOnce();
bool AutonomyConstantsLoaded();
// Forgets that they were read and puts the defaults back.
void ResetAutonomyConstants();
