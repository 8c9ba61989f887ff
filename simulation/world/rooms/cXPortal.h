// A portal: an object persons pass through from one room to another, built
// as a multi-tile object. Set into a wall, each part stamps its wall style
// into the segment it stands on and gives the plain wall back when picked
// up. Per person routing through the house it keeps a route score that marks
// attempts and failures to pass, and it knows the other portals of its lot
// with their distances, so a way to a target can be searched room by room.
// Doors (kind 11) can be locked and find their other side across the wall.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/objects/placement/cXMTObject.h"

#include <unordered_map>
#include <vector>

class ObjectModule;

class cXPortal : public cXMTObject
{
public:
    static constexpr unsigned int kReconType = MakeMagic("DOOR");
    // Route scores.
    static constexpr float kNoScore = 10001.0f;
    static constexpr float kFirstAttempt = 1001.0f;
    static constexpr float kLastAttempt = 1100.0f;
    static constexpr float kGivenUp = 1101.0f;
    static constexpr float kLockedDistance = 10000.0f;
    // Data fields.
    static constexpr int kFieldRouteKey = 6;
    static constexpr int kFieldPortalFlags = 43;
    static constexpr int kFieldKind = 59;
    static constexpr int kFieldLot = 72;
    static constexpr short kKindDoor = 11;
    static constexpr int kPortalEntry = 15;
    // Person data of the record: the lot of its home.
    static constexpr int kHomeLotPersonData = 47;
    static constexpr int kLockedPlacement = 3;
    static constexpr int kNoWallModelPlacement = 47;

    struct PortalRouteData
    {
        cXPortal* portal;
        float distance;
    };

    cXPortal(ObjSelector* selector, cXMTObject* lead);
    ~cXPortal() override;

    // The registry builds portal kinds through this once installed.
    static cXObject* Construct(ObjSelector* selector, cXMTObject* lead);
    static void InstallPortalClass();
    static void UninstallPortalClass();

    float GetDebugDrawRadius() override { return 1.0f; }
    unsigned int GetDebugDrawColor() override { return 0xFFFFFFFFu; }
    void PostLoad(int version, int transition) override;
    bool Pickup() override;
    bool CanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool Place(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool UserCanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    void ReconStream(ReconBuffer* buffer, int version, bool flag) override;
    unsigned int ReconType() const override { return kReconType; }

    virtual void ClearKnownPortals() { mKnownPortals.clear(); }
    virtual bool AddKnownPortal(cXPortal* portal);
    virtual void PrintKnownPortals() const;
    // The portal in the target's room at the end of the best chain from
    // this one, with the chain's length added to distance; null when none.
    virtual cXPortal* PortalRouteSearch(cXObject* target, std::unordered_map<unsigned char, bool>& visited,
                                        float& distance);

    float GetRouteScore(short key) const;
    void SetRouteScore(short key, float score) { mRouteScores[static_cast<unsigned short>(key)] = score; }
    static void ClearRouteScores(short key);
    static void DirtyAllRoutes(ObjectModule* module);
    // Gives the object a route key (its id) when it has none, clears that
    // key on every portal and returns it.
    static short InitPortalRoute(ObjectModule* module, cXObject* object);
    static void BeginningPortalTree(ObjectModule* module, cXObject* object, cXPortal* portal);
    static void FailedPortalTree(ObjectModule* module, cXObject* object, cXPortal* portal);

    cXPortal* GetOtherSide();
    cXObject* GetPortalOtherSide() override { return GetOtherSide(); }
    bool IsLocked(const cXObject* person);
    bool IsDoorKind() const { return GetData(kFieldKind) == kKindDoor; }
    // The room the portal stands in.
    unsigned char GetPortalRoom() const { return static_cast<unsigned char>(GetData(kFieldRoom) & 0xFF); }
    void ApplyWallStyle(bool unused = false);
    short GetWallStyle() const { return GetStyle(); }
    const std::vector<PortalRouteData>& GetKnownPortals() const { return mKnownPortals; }

private:
    // Each part with a wall style and a required segment present in the
    // world's walls.
    template <typename Apply>
    void ForWallParts(Apply apply);
    void ClearLotPartitions();

    std::unordered_map<unsigned int, float> mRouteScores{8};
    std::vector<PortalRouteData> mKnownPortals;
};

// A failure to pass the portal for the key; a portal given a locked
// distance is left alone.
void IncreasePortalFailed(cXPortal* portal, short key);
