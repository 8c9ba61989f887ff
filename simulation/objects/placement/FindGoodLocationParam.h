// The operand record of the primitive that puts the stack object down
// somewhere suitable, and what it reports having done.
#pragma once

#include "simulation/base/tree/BehaviorTree.h"

enum TFGL_ACTIONS : int
{
    kTFGLNone = 0,
    kTFGLTurnedAndPlaced = 1,
    kTFGLOutOfWorld = 2,
    kTFGLPlainSearch = 3,
    kTFGLSearched = 4,
    kTFGLBeside = 5,
};

class FindGoodLocationParam
{
public:
    explicit FindGoodLocationParam(const XPrimParam& block) : mBlock(block) {}
    int GetMode() const { return mBlock.bytes[0]; }
    int GetLocalIndex() const { return mBlock.bytes[1]; }
    bool GetStartAtRelObj() const { return (mBlock.bytes[2] & 0x01) != 0; }
    bool GetPreferEmptyTiles() const { return (mBlock.bytes[2] & 0x02) == 0; }
    bool GetEditableTilesOnly() const { return (mBlock.bytes[2] & 0x04) != 0; }
    bool GetOrientationInTemp0() const { return (mBlock.bytes[2] & 0x08) != 0; }
    bool GetPreferUnderRoof() const { return (mBlock.bytes[2] & 0x10) != 0; }

private:
    const XPrimParam& mBlock;
};
