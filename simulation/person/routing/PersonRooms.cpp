// The person's side of rooms: following the room it stands in, and the
// decoration, crowding and house moodlets that entering and leaving bring.
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/services/PersonServices.h"
#include "simulation/world/grid/FixedWorld.h"
#include "simulation/world/rooms/RoomManager.h"

namespace
{
constexpr int kMoodletBeautifullyDecorated = 14;
constexpr int kMoodletNicelyDecorated = 131;
constexpr int kMoodletDecorated = 40;
constexpr int kMoodletNiceHouse = 16;
constexpr int kMoodletTooManyPeople = 190;
constexpr int kNiceHouseOrigin = 10;
constexpr float kBeautifulScore = 200.0f;
constexpr float kNiceScore = 100.0f;
constexpr float kDecoratedScore = 50.0f;
constexpr float kNiceHouseScore = 80.0f;

class PersonRoomServices : public RoomPersonServices
{
public:
    void GetSpawnedPeople(std::vector<cXObject*>& people) override
    {
        SpawnerManager& spawner = GetSpawnerManager();
        // Being listed is not enough: each entry is checked as spawned before it is taken. The
        // vector is appended to and not cleared first.
        for (cXObject* person : spawner.GetSpawned())
            if (spawner.IsTavSpawned(person))
                people.push_back(person);
    }
    int GetCurrentRoom(const cXObject* person) override
    {
        const auto* live = PersonCast(person);
        return live ? live->GetCurrentRoom() : cXPerson::kNoRoomKnown;
    }
    void AddMoodlet(Neighbor* record, int moodlet, int origin) override
    {
        GetPersonTownServices().AddMoodlet(record, moodlet, origin);
    }
    void RemoveMoodlet(Neighbor* record, int moodlet) override
    {
        GetPersonTownServices().RemoveMoodlet(record, moodlet);
    }
};
PersonRoomServices gPersonRooms;
} // namespace

void cXPerson::InstallPersonRoomServices(bool install)
{
    SetRoomPersonServices(install ? &gPersonRooms : nullptr);
}

RoomManager* cXPerson::GetAssociatedRoomManager() const
{
    const LotsLayout* layout = GetTownLayout();
    if (!layout)
        return nullptr;
    // The lot named in the person's data wins; only if that ID finds no lot does the position
    // decide. Locations count sixteenths of a tile, so x 40 becomes 2.5 tiles.
    if (LogicalLot* lot = layout->GetLogicalLotFromID(GetData(kFieldLotID)))
        return lot->GetRoomManager();
    const FTilePt at = GetLocation();
    LogicalLot* lot =
        layout->GetLogicalLotPtrFromPosition(EVec2(static_cast<float>(at.x) / 16.0f, static_cast<float>(at.y) / 16.0f));
    return lot ? lot->GetRoomManager() : nullptr;
}

void cXPerson::UpdateCurrentRoom()
{
    const int now = GetData(kFieldRoom) & 0xFF;
    RoomManager* manager = GetAssociatedRoomManager();
    // Without a manager mCurrentRoom stays as it was, so the change is still noticed on a later
    // call.
    if (now == mCurrentRoom || !manager)
        return;

    PersonTownServices& town = GetPersonTownServices();
    const float score = manager->GetRoomEnvironmentScore(static_cast<unsigned char>(now));
    if (mpNeighbor)
    {
        // Picks the highest tier the new room reaches, or 0 for none: a score of 120 misses 200
        // but passes 100, so the person is nicely decorated.
        int added = 0;
        if (score >= kBeautifulScore)
            added = kMoodletBeautifullyDecorated;
        else if (score >= kNiceScore)
            added = kMoodletNicelyDecorated;
        else if (score >= kDecoratedScore)
            added = kMoodletDecorated;
        // The other tiers go before the new one comes, so at most one decoration moodlet is left.
        for (const int moodlet : {kMoodletBeautifullyDecorated, kMoodletNicelyDecorated, kMoodletDecorated})
            if (moodlet != added)
                town.RemoveMoodlet(mpNeighbor, moodlet);
        if (added != 0)
            town.AddMoodlet(mpNeighbor, added, 0);
    }

    // An id that fails VALIDROOMID gives no room, where the cast to a byte alone could name a
    // wrong one.
    Room* oldRoom = VALIDROOMID(static_cast<unsigned int>(mCurrentRoom))
                        ? manager->GetRoom(static_cast<unsigned char>(mCurrentRoom))
                        : nullptr;
    Room* newRoom =
        VALIDROOMID(static_cast<unsigned int>(now)) ? manager->GetRoom(static_cast<unsigned char>(now)) : nullptr;
    // Set before the lights and the crowding tests: a count that asks PersonRoomServices where
    // this person stands must already get the new room.
    mCurrentRoom = now;
    if (oldRoom && oldRoom->GetPeopleCount() == 0)
        oldRoom->SetOverheadLights(false);
    if (newRoom)
        newRoom->SetOverheadLights(true);
    // A missing room counts as outdoors, so going from no room to an indoor one enters the house.
    const bool wasIndoors = oldRoom && !oldRoom->IsOutside();
    const bool isIndoors = newRoom && !newRoom->IsOutside();
    if (isIndoors)
        newRoom->TestForTooManyPeople();
    if (wasIndoors)
        oldRoom->TestForTooManyPeople();
    // Walking between two indoor rooms, or two outdoor ones, changes nothing about the house.
    if (isIndoors != wasIndoors)
    {
        if (isIndoors)
            OnEnterHouse();
        else
            OnExitHouse();
    }
}

void cXPerson::OnEnterHouse()
{
    ApplyEnvironmentEffects(true);
}

// The removals come after ApplyEnvironmentEffects, so a person going out ends without the
// nice-house moodlet whatever the score was, and also without the decoration moodlet
// UpdateCurrentRoom may just have given.
void cXPerson::OnExitHouse()
{
    ApplyEnvironmentEffects(false);
    if (!mpNeighbor)
        return;
    PersonTownServices& town = GetPersonTownServices();
    for (const int moodlet : {kMoodletTooManyPeople, kMoodletStirCrazy, kMoodletNiceHouse, kMoodletBeautifullyDecorated,
                              kMoodletNicelyDecorated, kMoodletDecorated})
        town.RemoveMoodlet(mpNeighbor, moodlet);
}

void cXPerson::ApplyEnvironmentEffects(bool entering)
{
    if (!mpNeighbor)
        return;
    PersonTownServices& town = GetPersonTownServices();
    const RoomManager* manager = GetAssociatedRoomManager();
    if (!manager)
    {
        town.RemoveMoodlet(mpNeighbor, kMoodletNiceHouse);
        return;
    }
    // Entering is judged by the whole house. Leaving is judged by mCurrentRoom, which
    // UpdateCurrentRoom has already set to the room stepped into.
    const float score = entering ? manager->GetHouseScore()
                                 : manager->GetRoomEnvironmentScore(static_cast<unsigned char>(mCurrentRoom));
    if (score >= kNiceHouseScore)
        town.AddMoodlet(mpNeighbor, kMoodletNiceHouse, kNiceHouseOrigin);
    else
        town.RemoveMoodlet(mpNeighbor, kMoodletNiceHouse);
}
