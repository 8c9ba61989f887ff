// The person subsystem's answers to the life rules of the person records:
// moodlets, commodities and traits of the record's managers, and what the
// live person does and where it stands. What belongs higher up (careers,
// wishes, socials, screens) stays with the headless default.
#pragma once

#include "simulation/town/services/LifeServices.h"

class PersonLifeServices : public LifeServices
{
public:
    void AddMoodlet(Neighbor* record, int moodlet, int origin) override;
    void RemoveMoodlet(Neighbor* record, int moodlet) override;
    void RandomizeExistingTraits(Neighbor* record, int count) override;
    void SetCommodity(Neighbor* record, int kind, float value) override;
    bool GetBabyCommodity(const Neighbor* baby, int kind, float& value) override;

    bool HasActionPending(const cXObject* person) override;
    bool IsSpawned(const cXObject* person) override;
    bool IsAtWork(const Neighbor* record) override;
    bool HasCaregiverOnTheLot(const cXObject* baby, const Neighbor* excluding) override;
    void AddCaregiver(cXObject* baby, int guid) override;
    void RemoveCaregiver(cXObject* baby, int guid) override;
    void CancelAllActions(cXObject* person) override;
    // The hospital is the rabbit hole of the town's table at position 7.
    static constexpr unsigned int kHospitalGuid = 0x8EE3F956u;
    // Nothing is queued in a town without a hospital.
    bool QueueHospitalTrip(cXObject* person) override;
    void CreateAnimator(cXObject* person) override;
    void Teleport(cXObject* person, const EVec3& position) override;
    // The person's own answers: its household's lot, its animator's vehicle
    // and the rabbit hole its record stands in.
    bool IsInVehicle(const cXObject* person) override;
    int GetHomeLot(const cXObject* person) override;
    int GetCurrentLot(const cXObject* person) override;
    int GetRoom(const cXObject* object) override;
    // A lot's mailbox stands at its main entrance.
    bool GetMailBoxPosition(int lot, EVec3* position) override;
    void GetTavsOnLot(int lot, std::vector<cXObject*>& persons) override;
    void NotifyEvent(int id, cXObject* object) override;
    // The level keeps no rabbit holes yet: the spawned persons whose record
    // names the same hole, which nobody enters until the town's holes come.
    void GetTavsInRabbitHole(const EVec3& position, int hole, std::vector<Neighbor*>& records) override;
};

// Installs the person subsystem's answers (once a game is set up).
void InstallPersonLifeServices();
