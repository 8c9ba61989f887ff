// The generic call's households, records and live persons as the town and
// the persons keep them. Installed with the person subsystem; what belongs
// to subsystems not here yet (careers, screens) keeps the headless answers.
#pragma once

#include "simulation/objects/services/GenericCallServices.h"

class PersonGenericCalls : public GenericCallServices
{
public:
    int GetSelectedFamilyID() override;
    bool FamilyExists(int id) override;
    int CountFamilyMembers(int id) override;
    bool MakeNewFreePlayFamily(int id) override;
    int AddToFamily(Neighbor* record, int family) override;
    int RemoveFromFamily(Neighbor* record, bool deleteEmpty) override;
    int GetNumModifiableFamilies() override;
    cXObject* GetRecordPerson(Neighbor* record) override;
    int GetTavType(cXObject* person) override;
    // The name goes to the record's kind and the person's own appearance.
    void CopyUserLastName(Neighbor* from, Neighbor* to, cXObject* person) override;

    unsigned int GetRecordGUID(Neighbor* record) override;
    bool MakePregnant(Neighbor* record, unsigned int father) override;
    void SocializeWhileDrinkingAlone(Neighbor* record, short& kind, short& other) override;
    float GetLifetimeHappiness(Neighbor* record) override;
    void SetLifetimeHappiness(Neighbor* record, float score) override;
    void OnDeath(Neighbor* record) override;
    void SetBabyBiologicalFatherGuid(Neighbor* record, unsigned int guid) override;
    void ResetPregnancyLook(cXObject* person) override;
    // Skills through the record's skill manager; nothing without one.
    void AddSkillPoints(Neighbor* record, int skill, float points, bool useMultiplier, bool showProgress) override;
    bool CanTakeClass(Neighbor* record, int skill) override;
    // Books and compositions as the record keeps them.
    short GetBookProgress(Neighbor* record, short book) override;
    void SetBookProgress(Neighbor* record, short book, short progress) override;
    bool HasReadOnce(Neighbor* record, short book) override;
    void SetReadOnce(Neighbor* record, short book) override;
    void AddComposition(Neighbor* record, short composition) override;
    bool KnowsComposition(Neighbor* record, short composition) override;
    // The upper-left panel while the in-game screens are up.
    bool HasActionPanel() override;
    void SetActionShaderId(unsigned int shader) override;
    bool IsABook(unsigned int guid) override;
    bool GetBookData(short book, unsigned char (&row)[5]) override;

    bool HasCommodityManager(cXObject* person) override;
    bool HasCommodity(cXObject* person, int id) override;
    void UpdateCommodity(cXObject* person, int id, float value, bool fromFull) override;
    bool ShouldBeInBed(cXObject* person) override;
    void ShowActionSlidingBar(cXObject* person, bool on) override;
    void ShowActionIconProgress(cXObject* person, bool on) override;
    void CancelLastAction(cXObject* person) override;
    void UseCustomQueueIcon(cXObject* person, unsigned int icon) override;
    // The game's event bus hears it; 0 while the game has no bus.
    int NotifyEvent(int event, int value, StackElem* frame, XPrimParam* params, cXObject* object) override;

    int CombineAssets(int family) override;
    bool ActiveFamilyHasToken(short token) override;
    bool IsValidLot(int lot) override;
    bool HasLogicalLot(int lot) override;
    bool GetClosestEntrancePoint(int lot, EVec3& out) override;
    bool GetMainEntrancePoint(int lot, EVec3& out) override;
    bool GetMainExitPoint(int lot, EVec3& out) override;
    int CallServiceNPC(cXObject* target, Neighbor* caller, int type, int lot) override;
    int InviteTavOver(cXObject* selected, cXObject* invitee, bool homeLot) override;
    // The selected person's transportation manager starts the trip.
    void PickUpAndGoto(cXObject* selected, const EVec3& destination,
                       std::vector<VehiclePassenger>& passengers) override;
};

void InstallPersonGenericCalls();
