// What the generic call's sub-operations need of the subsystems above the
// objects: households and person records, skills, books and compositions,
// the live person's motives, autonomy and display aids, service persons and
// visitors, the trip of the selected person, lots and their waypoints, the
// loading screen and the game flow, the game-wide switches, the player's
// screens and camera. The town, person, career, world and game-shell
// subsystems install their implementation when a game is set up.
//
// The headless default keeps the least behaviour the game can run on: no
// household, no record operation succeeds, no screen or camera exists; the
// loading screen is idle and its iris-in is complete; flow requests and the
// switches are written down so that a run (and a test) can read them.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/common/BString.h"
#include "simulation/objects/object/VehiclePassenger.h"
#include "simulation/objects/services/ICameraDirector.h"

#include <string>
#include <vector>

class cXObject;
class Neighbor;
class StackElem;
struct XPrimParam;

class GenericCallServices
{
public:
    virtual ~GenericCallServices();

    // Households. Ids name households of the town; answers of the household
    // operations are 0 on success.
    virtual int GetSelectedFamilyID() { return 0; }
    virtual bool FamilyExists(int) { return false; }
    virtual int CountFamilyMembers(int) { return 0; }
    // A new free-play household with the id; false when refused.
    virtual bool MakeNewFreePlayFamily(int) { return false; }
    virtual int AddToFamily(Neighbor*, int /*family*/) { return -1; }
    virtual int RemoveFromFamily(Neighbor*, bool) { return -1; }
    // Household A's net worth into the selected household's funds and A's
    // inventory merged into its; -1 when either household is missing, else
    // whether the merge succeeded.
    virtual int CombineAssets(int /*family*/) { return -1; }
    virtual int GetNumModifiableFamilies() { return 0; }
    // The user last name of a type-4 person's record passed on.
    virtual void CopyUserLastName(Neighbor* /*from*/, Neighbor* /*to*/, cXObject* /*person*/) {}
    // The live person of a record; null when none.
    virtual cXObject* GetRecordPerson(Neighbor*) { return nullptr; }
    virtual int GetTavType(cXObject*) { return 0; }

    // Person records.
    virtual unsigned int GetRecordGUID(Neighbor*) { return 0; }
    virtual bool MakePregnant(Neighbor*, unsigned int /*father*/) { return false; }
    virtual short GetBookProgress(Neighbor*, short) { return 0; }
    virtual void SetBookProgress(Neighbor*, short, short) {}
    virtual bool HasReadOnce(Neighbor*, short) { return false; }
    virtual void SetReadOnce(Neighbor*, short) {}
    virtual void SocializeWhileDrinkingAlone(Neighbor*, short&, short&) {}
    virtual float GetLifetimeHappiness(Neighbor*) { return 0.0f; }
    virtual void SetLifetimeHappiness(Neighbor*, float) {}
    virtual void AddSkillPoints(Neighbor*, int /*skill*/, float /*points*/, bool, bool) {}
    virtual bool CanTakeClass(Neighbor*, int) { return false; }
    virtual void AddComposition(Neighbor*, short) {}
    virtual bool KnowsComposition(Neighbor*, short) { return false; }
    virtual void OnDeath(Neighbor*) {}
    virtual void SetBabyBiologicalFatherGuid(Neighbor*, unsigned int) {}
    // The appearance's morph region 6 cleared, the outfit reloaded and the
    // model rebuilt; nothing without an appearance record.
    virtual void ResetPregnancyLook(cXObject*) {}
    // A book kind, and the five bytes of a book's "BooksData" row; false
    // when the table holds no row for the book.
    virtual bool IsABook(unsigned int) { return false; }
    virtual bool GetBookData(short, unsigned char (&)[5]) { return false; }

    // The live person.
    // The commodity ids the person's commodity manager holds.
    virtual bool HasCommodityManager(cXObject*) { return false; }
    virtual bool HasCommodity(cXObject*, int) { return false; }
    virtual void UpdateCommodity(cXObject*, int, float, bool) {}
    virtual bool ShouldBeInBed(cXObject*) { return false; }
    virtual void ShowActionSlidingBar(cXObject*, bool) {}
    virtual void ShowActionIconProgress(cXObject*, bool) {}
    virtual void CancelLastAction(cXObject*) {}
    // The skill's queue icon: false when the skill has no data row.
    virtual bool GetSkillShaderId(int, unsigned int&) { return false; }
    virtual bool HasActionPanel() { return false; }
    virtual void SetActionShaderId(unsigned int) {}
    virtual void UseCustomQueueIcon(cXObject*, unsigned int) {}
    // The event bus's answer to an event with the node that sent it.
    virtual int NotifyEvent(int /*event*/, int /*value*/, StackElem*, XPrimParam*, cXObject* /*object*/) { return 0; }
    // Adds one to community event 2's cooked-food counter, when it exists.
    virtual void CountCookedFood() {}

    // Visitors and service persons.
    virtual int InviteTavOver(cXObject* /*selected*/, cXObject* /*invitee*/, bool /*homeLot*/) { return 1; }
    // The lot the target stands on, and whether a lot id is valid.
    virtual int CallServiceNPC(cXObject* /*target*/, Neighbor* /*caller*/, int /*type*/, int /*lot*/) { return 1; }

    // The in-game screen: its party guests and the trip destination.
    virtual void GetPartyGuests(std::vector<short>&) {}
    virtual EVec3 GetTripDestination() { return {}; }
    // The selected person's transportation manager starts the trip.
    virtual void PickUpAndGoto(cXObject* /*selected*/, const EVec3& /*destination*/,
                               std::vector<VehiclePassenger>& /*passengers*/)
    {
    }

    // Lots.
    virtual bool IsValidLot(int) { return false; }
    virtual bool HasLogicalLot(int) { return false; }
    virtual bool GetClosestEntrancePoint(int, EVec3&) { return false; }
    virtual bool GetMainEntrancePoint(int, EVec3&) { return false; }
    // The first waypoint linked from the main entrance point.
    virtual bool GetMainExitPoint(int, EVec3&) { return false; }
    virtual bool ActiveFamilyHasToken(short) { return false; }
    virtual bool IsModelLoaded(cXObject*) { return false; }

    // The loading screen and the game flow.
    virtual void StartingLoad(int mode) { loadStarts.push_back(mode); }
    virtual bool LoadInProgress() { return false; }
    virtual bool IsIrisTransitionInComplete() { return true; }
    virtual void LoadFinishing() { ++loadsFinished; }
    virtual void SetFlowRequest(int state) { flowRequests.push_back(state); }

    // Game-wide switches of the game data and the globals.
    virtual void SetQuitToMainMenu() { quitToMainMenu = true; }
    virtual void SetPauseMenuLockout(bool on) { pauseMenuLockout = on; }
    virtual void ToggleFireCodeOverride() { fireCodeOverride = !fireCodeOverride; }
    virtual void ReverseSelectedPerson() { switches.push_back("ReverseSelectedPerson"); }
    virtual void ToggleDrawTextInfo() { switches.push_back("ToggleDrawTextInfo"); }
    virtual void ToggleDrawRouteInfo() { switches.push_back("ToggleDrawRouteInfo"); }

    // Screens and camera.
    virtual bool HasHUD() { return false; }
    virtual int GetHudTransitionTarget() { return 0; }
    virtual void UIDBSetInt(const char* name, int value);
    virtual void SetMakPersonRecordID(short) {}
    virtual int GetCurrentGameTimeSeconds() { return 0; }
    virtual bool IsCameraDirectorInControl() { return GetCameraDirector().IsInControl(); }
    virtual bool HasPlayerInteractor() { return false; }
    virtual void StopObjectActionMenu() {}
    virtual void ExecuteObjectActionMenu(cXObject*) {}
    // The localised name of the entry a check tree builds an action name
    // for; false while none is being built.
    virtual bool GetCheckTreeEntryName(BString2&) { return false; }

    std::vector<int> loadStarts;
    int loadsFinished = 0;
    std::vector<int> flowRequests;
    bool quitToMainMenu = false;
    bool pauseMenuLockout = false;
    bool fireCodeOverride = false;
    std::vector<std::string> switches;
    std::vector<std::pair<std::string, int>> uiInts;
};

GenericCallServices& GetGenericCallServices();
// Null restores the headless default.
void SetGenericCallServices(GenericCallServices* services);
