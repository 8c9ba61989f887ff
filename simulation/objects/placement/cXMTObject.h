// One part of an object that covers more than one tile: a complete object of
// its own, chained behind the group's lead part. The registry builds a
// group's parts one after another, each given the lead built so far, and
// deletes them through the chain. The chain is kept here; placing, turning
// and saving the whole group come with the rest of the class.
#pragma once

#include "foundation/io/EMagic.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"

// Turns an offset by a facing in quarter turns; an odd facing gives (0, 0).
void CardinalRotateCoords(int facing, int& x, int& y);
void CardinalRotateCoords(int facing, float& x, float& y);

class cXMTObject : public cXObject
{
public:
    static constexpr unsigned int kReconType = MakeMagic("XMTO");

    cXMTObject(ObjSelector* selector, cXMTObject* lead);
    ~cXMTObject() override;

    // Appends this part behind the last part of the lead's chain; null makes
    // it a chain of its own.
    void SetLeader(cXMTObject* lead);
    // Leaves the chain; a lead hands the lead to its next part.
    void RemoveFromChain();

    // Reads the part's offsets in its group from its definition.
    void Initialize() override;
    void Reset(bool runMain) override;

    cXMTObject* GetFirstMultiTileObject() { return mpLeader ? mpLeader : this; }
    cXMTObject* GetNextMultiTileObject() const { return mpNextPart; }
    cXObject* GetLeadObject() override { return GetFirstMultiTileObject(); }
    // Itself when it leads; else the part whose lead value is the negative
    // of its own, or itself when no part matches.
    SimObject* GetInteractionLeader() override;
    bool IsLeadObject() const { return !mpLeader || mpLeader == this; }
    int GetLevelOff() const { return mRotLevel; }
    // Two parts or more.
    bool IsReallyMultiTile() override { return mpLeader || mpNextPart; }
    bool IsPartOfMe(cXObject* other) override;
    // Grows and shrinks at run time: the kind has an adjacency tree.
    bool IsDynamic() const { return GetTreeID(8) != 0; }
    // Dynamic groups: identical pieces side by side share one chain, and
    // each piece is told which of its neighbours belong to it.
    void MergeDynamic(cXMTObject* other);
    void MergeInPlace();
    virtual void RemoveFromDynamic();
    void UpdateAllAdjacecy();
    // Also answers the mask it gave the adjacency tree.
    unsigned short UpdateDynAdjacency();
    unsigned int ReconType() const override { return kReconType; }
    // Every part's offset from the lead in whole tiles, turned by the lead's
    // facing.
    virtual void AssignOffsets();
    // The first part from this one on whose definition marks it as the
    // anchor; null when none.
    virtual cXMTObject* GetAnchorTile();
    int GetRotX() const { return mRotX; }
    int GetRotY() const { return mRotY; }

    // A part made at run time, not read from a group's definitions, takes
    // its offset here.
    void SetMultiTileOffset(int x, int y, int level)
    {
        mOffsetX = x;
        mOffsetY = y;
        mOffsetLevel = level;
    }
    int GetOffsetX() const { return mOffsetX; }
    int GetOffsetY() const { return mOffsetY; }
    int GetOffsetLevel() const { return mOffsetLevel; }

    // The whole object.
    ITavInstance* GetITavInstance() override;
    float GetDebugDrawRadius() override { return 0.5f; }
    unsigned int GetDebugDrawColor() override { return 0xFFFF0001u; }
    void PostLoad(int version, int transition) override;
    void Turn(int steps) override;
    bool Pickup() override;
    bool CanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool Place(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool UserCanPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool UserPlace(const FTilePt& loc, int level, cXObject* container, int slot) override;
    bool UserCanPickup() override;
    bool UserPickup(bool leaveGroup) override;
    bool UserCanDelete() override;
    FTilePt GetAverageLocation() override;
    FTilePt GetNearestLocation(const FTilePt& p) override;
    void GetNumTiles(int& w, int& h) override;
    // The objects standing on the tile of p at level: the tile's root object
    // and everything held under it.
    ObjectIterator ObjectsAtTile(const FTilePt& p, int level) const;
    bool ShouldIgnoreRooms() override;
    // The group's save record after the object's own.
    void ReconStream(ReconBuffer* buffer, int version, bool flag) override;
    // Where a part goes when this part is to stand at loc: the lead's place,
    // then each part's.
    void GetPartLocation(const cXMTObject* part, const FTilePt& loc, int level, FTilePt* out, int* outLevel) const;

protected:
    cXMTObject* mpNextPart = nullptr;
    cXMTObject* mpLeader = nullptr;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mOffsetLevel = 0;
    int mRotX = 0;
    int mRotY = 0;
    int mRotLevel = 0;
};
