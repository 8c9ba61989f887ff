// A party: its organiser, guests, start and length, and the needs it serves.
// The persons who attend point at it, so it lives with them; the life
// library's party manager keeps the list of parties and runs them.
#pragma once

#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/tree/GameTime.h"

#include <map>
#include <vector>

class Neighbor;

namespace Simulation
{

enum ePartyType : unsigned char
{
    kPartyTypeAny = 255,
};

class PartyEvent
{
public:
    virtual ~PartyEvent() = default;

    virtual void Update() {}
    virtual void Start() { mStarted = true; }
    virtual void End() { mStarted = false; }
    virtual ePartyType GetPartyType() const { return ePartyType{0}; }

    bool IsStarted() const { return mStarted; }
    bool HasOrganizer() const { return mOrganizer != nullptr; }
    bool IsTavTheOrgranizer(const Neighbor* record) const { return record && mOrganizer == record; }
    Neighbor* GetOrganizer() const { return mOrganizer; }
    void SetOrganizer(Neighbor* record) { mOrganizer = record; }
    const std::vector<Neighbor*>& GetGuests() const { return mGuests; }
    void AddGuest(Neighbor* record) { mGuests.push_back(record); }

    const GameTime& GetStartTime() const { return mStartTime; }
    void SetStartTime(const GameTime& start) { mStartTime = start; }
    // In hours.
    unsigned short GetDuration() const { return mDuration; }
    void SetDuration(unsigned short hours) { mDuration = hours; }

    bool HasCommodity(CommodityKind kind) const { return mCommodities.count(kind) != 0; }
    // 0 for a need the party does not serve.
    float GetCommodity(CommodityKind kind) const;
    void SetCommodity(CommodityKind kind, float value) { mCommodities[kind] = value; }

    // The organiser role goes when it is the record's; the first guest entry
    // of the record goes.
    void RemoveFromParty(const Neighbor* record);
    // Now is at or after the start plus the length.
    bool IsTimeOver(const GameTime& now) const;

private:
    bool mStarted = false;
    std::vector<Neighbor*> mGuests;
    Neighbor* mOrganizer = nullptr;
    GameTime mStartTime;
    unsigned short mDuration = 0;
    std::map<CommodityKind, float> mCommodities;
};

} // namespace Simulation
