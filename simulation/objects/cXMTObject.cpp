/*
 * Keeps the parts of a multi-tile object in a singly linked chain that starts at the lead, with
 * the other parts pointing back to it. Joining appends at the tail; leaving, which destruction
 * also does, closes the gap or promotes the next part. A reset of one part is passed to the lead,
 * which resets the whole chain, works out the turned offsets and then runs the trees.
 */
#include "simulation/objects/cXMTObject.h"

#include "simulation/objects/ObjectWorldServices.h"

void CardinalRotateCoords(int facing, int& x, int& y)
{
    const int x0 = x;
    const int y0 = y;
    switch (facing & 7)
    {
    case 0:
        break;
    case 2:
        x = -y0;
        y = x0;
        break;
    case 4:
        x = -x0;
        y = -y0;
        break;
    case 6:
        x = y0;
        y = -x0;
        break;
    default:
        x = 0;
        y = 0;
        break;
    }
}

cXMTObject::cXMTObject(ObjSelector* selector, cXMTObject* lead) : cXObject(selector)
{
    SetLeader(lead);
}

cXMTObject::~cXMTObject()
{
    RemoveFromChain();
}

void cXMTObject::SetLeader(cXMTObject* lead)
{
    mpLeader = lead;
    // An earlier chain is not relinked here, so a part already in one must go through
    // RemoveFromChain first.
    mpNextPart = nullptr;
    if (!lead)
        return;
    cXMTObject* last = lead;
    while (last->mpNextPart)
        last = last->mpNextPart;
    // With lead == this the walk ends at this part itself, and linking it would close the chain
    // into a loop.
    if (last != this)
        last->mpNextPart = this;
}

void cXMTObject::RemoveFromChain()
{
    if (mpLeader && mpLeader != this)
    {
        for (cXMTObject* part = mpLeader; part; part = part->mpNextPart)
        {
            if (part->mpNextPart == this)
            {
                part->mpNextPart = mpNextPart;
                break;
            }
        }
    }
    else if (mpNextPart)
    {
        cXMTObject* heir = mpNextPart;
        // The remaining parts must all point at the new lead, or they would keep pointing at the
        // part that leaves. The heir's own pointer is then cleared, as a lead needs none.
        for (cXMTObject* part = heir; part; part = part->mpNextPart)
            part->mpLeader = heir;
        heir->mpLeader = nullptr;
    }
    mpNextPart = nullptr;
    mpLeader = nullptr;
}

void cXMTObject::Initialize()
{
    cXObject::Initialize();
    GetDef().GetMultiTileOffsets(mOffsetX, mOffsetY);
    mOffsetLevel = GetDefField(ObjDefinition::kSubTileKeyOffset);
}

void cXMTObject::Reset(bool runMain)
{
    // The whole group resets through its lead. Running the parts' init trees
    // after the offsets are assigned comes with the placement of groups.
    if (!IsLeadObject())
    {
        GetFirstMultiTileObject()->Reset(runMain);
        return;
    }
    // The qualified call runs the base reset alone; a virtual call would come back to this method
    // without end.
    for (cXMTObject* part = this; part; part = part->mpNextPart)
        part->cXObject::Reset(runMain);
    AssignOffsets();
    for (cXMTObject* part = this; part; part = part->mpNextPart)
    {
        part->RunTree(0, 0, nullptr);
        if (!GetObjectWorldServices().IsAuthorMode())
        {
            part->RunTree(35, 0, nullptr);
            if (runMain)
                part->Simulate(0);
        }
    }
}

void cXMTObject::AssignOffsets()
{
    cXMTObject* lead = GetFirstMultiTileObject();
    const int facing = lead->GetDirection();
    for (cXMTObject* part = lead; part; part = part->mpNextPart)
    {
        // A part at (1, 0) with its lead at (0, 0) and facing 2 gets the difference (1, 0), turned
        // to (0, 1). Starting from the unturned offsets keeps repeated calls from adding up turns.
        part->mRotX = part->mOffsetX - lead->mOffsetX;
        part->mRotY = part->mOffsetY - lead->mOffsetY;
        part->mRotLevel = part->mOffsetLevel - lead->mOffsetLevel;
        CardinalRotateCoords(facing, part->mRotX, part->mRotY);
    }
}

bool cXMTObject::IsPartOfMe(cXObject* other)
{
    for (cXMTObject* part = GetFirstMultiTileObject(); part; part = part->mpNextPart)
    {
        if (part == other)
            return true;
    }
    return false;
}
