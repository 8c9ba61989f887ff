// The operand records of the functional-object primitives, and the weight
// of distance in a candidate's score.
#pragma once

#include "simulation/base/tree/BehaviorTree.h"
// The weight of distance in a candidate's score.
#include "simulation/base/tree/TreeTable.h"

class FindFunctionalObjectParam
{
public:
    explicit FindFunctionalObjectParam(const XPrimParam& block) : mBlock(block) {}
    short GetFunction() const { return mBlock.GetShort(0); }
    // 0 none, 1 the lot under the object, 2 the person's home lot, 3 the lot
    // an operand names.
    int GetLotMode() const { return mBlock.bytes[2]; }
    short GetLotOwner() const { return mBlock.bytes[3]; }
    short GetLotData() const { return mBlock.bytes[4]; }

private:
    const XPrimParam& mBlock;
};

class CallFunctionalTreeParam
{
public:
    explicit CallFunctionalTreeParam(const XPrimParam& block) : mBlock(block) {}
    short GetFunction() const { return mBlock.GetShort(0); }
    unsigned short GetFlags() const { return static_cast<unsigned short>(mBlock.GetShort(1)); }
    bool GetGosubFlag() const { return (GetFlags() & 0x1) != 0; }
    bool GetPassInParam0() const { return (GetFlags() & 0x2) != 0; }
    bool GetRunCheckTree() const { return (GetFlags() & 0x4) != 0; }

private:
    const XPrimParam& mBlock;
};
