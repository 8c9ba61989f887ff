// One part of an object that covers more than one tile: a complete object of
// its own, chained behind the group's lead part. The registry builds a
// group's parts one after another, each given the lead built so far, and
// deletes them through the chain. The chain is kept here; placing, turning
// and saving the whole group come with the rest of the class.
#pragma once

#include "simulation/objects/cXObject.h"

// Turns an offset by a facing in quarter turns; an odd facing gives (0, 0).
void CardinalRotateCoords(int facing, int& x, int& y);

class cXMTObject : public cXObject
{
public:
    static constexpr unsigned int kReconType = 0x584D544F; // 'XMTO'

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
    bool IsLeadObject() const { return !mpLeader || mpLeader == this; }
    int GetLevelOff() const { return mRotLevel; }
    // Two parts or more.
    bool IsReallyMultiTile() override { return mpLeader || mpNextPart; }
    bool IsPartOfMe(cXObject* other) override;
    // Grows and shrinks at run time: the kind has an adjacency tree.
    bool IsDynamic() const { return GetTreeID(8) != 0; }
    // Takes the part out of its dynamic group. The neighbours' adjacency is
    // updated when the placement of groups arrives.
    virtual void RemoveFromDynamic() { RemoveFromChain(); }
    unsigned int ReconType() const override { return kReconType; }
    // Every part's offset from the lead in whole tiles, turned by the lead's
    // facing.
    virtual void AssignOffsets();
    int GetRotX() const { return mRotX; }
    int GetRotY() const { return mRotY; }

    int GetOffsetX() const { return mOffsetX; }
    int GetOffsetY() const { return mOffsetY; }
    int GetOffsetLevel() const { return mOffsetLevel; }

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
