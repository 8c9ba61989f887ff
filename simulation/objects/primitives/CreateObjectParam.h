// The operand records of the primitives that create objects and load kinds'
// data ahead of use, and the fallback that finds a person a free tile.
#pragma once

#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/IsoHelpers.h"

class cXObject;

class CreateObjectParam
{
public:
    // Asks the catalogue for a new user-made person kind.
    static constexpr unsigned int kNewUserPersonGUID = 0x7C8B8C2D;
    enum Flag : unsigned char
    {
        kFailOnSameType = 0x01,
        kPassIDs = 0x02,
        kCreateNeighbor = 0x04,
        kFailOnAnyObject = 0x08,
        kPassTemp0 = 0x10,
        kFaceStackObject = 0x20,
        kGUIDFromTemps = 0x40,
    };

    explicit CreateObjectParam(const XPrimParam& block) : mBlock(block) {}
    unsigned int GetGUID() const { return ReadU32BE(mBlock.bytes); }
    int GetMode() const { return mBlock.bytes[4]; }
    unsigned char GetFlags() const { return mBlock.bytes[5]; }
    bool Has(Flag flag) const { return (GetFlags() & flag) != 0; }
    bool GetPassTemp0() const { return Has(kPassTemp0); }
    bool GetUseGUID() const { return Has(kGUIDFromTemps); }
    int GetLocalIndex() const { return static_cast<signed char>(mBlock.bytes[6]); }

private:
    const XPrimParam& mBlock;
};

class PreloadObjectParam
{
public:
    explicit PreloadObjectParam(const XPrimParam& block) : mBlock(block) {}
    unsigned int GetGUID() const { return ReadU32BE(mBlock.bytes); }
    bool GetUnload() const { return (ReadU16BE(mBlock.bytes + 4) & 0x1) != 0; }

private:
    const XPrimParam& mBlock;
};

// The first of the eight tiles around pos (in the order of the tile steps)
// where the object may stand, skipping a tile whose next step out leaves
// the world; pos moves there. False, pos unchanged, when none will do.
bool TryFindSafeLocForTav(cXObject* obj, FTilePt& pos, int level, cXObject* near, int flag);
