// The iterator primitive's operand record and the search it runs over the
// object lists of one lot.
#pragma once

#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/services/TreeWalkServices.h"

#include <vector>

class cXObject;
class LogicalLot;
class ObjSelector;
class StackElem;

// Bytes 0-3 a GUID; byte 4 the kind and its flags; 5 and 7 the target
// operand; 6 a local index; 8 the lot limit; 9 to 11 the lot operand.
class SetToNextParam
{
public:
    explicit SetToNextParam(const XPrimParam& block) : mBlock(block) {}

    unsigned int GetGUID() const
    {
        return static_cast<unsigned int>(mBlock.bytes[0]) << 24 | static_cast<unsigned int>(mBlock.bytes[1]) << 16 |
               static_cast<unsigned int>(mBlock.bytes[2]) << 8 | mBlock.bytes[3];
    }
    int GetSearchType() const { return mBlock.bytes[4] & 0x1F; }
    bool GetGUIDFromTemps() const { return (mBlock.bytes[4] & 0x20) != 0; }
    bool GetSkipNonLeads() const { return (mBlock.bytes[4] & 0x40) != 0; }
    int GetInventorySelection() const { return (mBlock.bytes[4] >> 5) & 0x3; }
    bool HasTargetOperand() const { return (mBlock.bytes[4] & 0x80) != 0; }
    // Without the operand flag, the frame's stack-object id.
    short GetTargetOwner() const { return HasTargetOperand() ? mBlock.bytes[5] : 10; }
    short GetTargetData() const { return HasTargetOperand() ? mBlock.bytes[7] : 0; }
    int GetLocalIndex() const { return mBlock.bytes[6]; }
    int GetLotLimit() const { return mBlock.bytes[8]; }
    short GetSpecificLotTargetOwner() const { return (mBlock.bytes[9] & 0x80) != 0 ? mBlock.bytes[10] : 0; }
    short GetSpecificLotTargetData() const { return (mBlock.bytes[9] & 0x80) != 0 ? mBlock.bytes[11] : 0; }

private:
    const XPrimParam& mBlock;
};

// Passes over a lot's objects up to the current one, then takes the first
// that passes the kind's test. The started flag carries over from one list to
// the next. The caller writes what it found through the target operand.
class SetToNextObjectSearch
{
public:
    SetToNextObjectSearch(bool started, short current, int kind, bool skipNonLeads, ObjSelector* type, StackElem* frame,
                          cXObject* self)
        : mStarted(started), mCurrent(current), mKind(kind), mSkipNonLeads(skipNonLeads), mpType(type), mpFrame(frame),
          mpSelf(self)
    {
    }

    // True when it found the next object.
    bool operator()(const std::vector<cXObject*>* list) { return SearchFrom(list, 0); }
    // The same from index `from` of the list.
    bool SearchFrom(const std::vector<cXObject*>* list, std::size_t from);
    bool Test(cXObject* object) const;

    bool mStarted;
    short mCurrent;
    int mKind;
    bool mSkipNonLeads;
    ObjSelector* mpType;
    StackElem* mpFrame;
    cXObject* mpSelf;
    // What was found and where it stands.
    cXObject* mpFound = nullptr;
    const std::vector<cXObject*>* mpFoundList = nullptr;
    std::size_t mFoundIndex = 0;
};

// Runs the search over the lot's object lists in order; true at the first
// list where it succeeds.
bool FindObjectListIf(LogicalLot* lot, SetToNextObjectSearch& search);
