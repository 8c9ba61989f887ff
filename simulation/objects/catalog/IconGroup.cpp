/*
 * Turns an icon group and an index into a sprite id by adding the index to the group's base, with
 * a fixed list for group 0, which has no base.
 */
#include "simulation/objects/catalog/IconGroup.h"

const IconGroup::IDMap IconGroup::sIDMaps[kGroupCount] = {
    {0, -1, 161},   {1, 100, 505},  {2, 400, 501},   {3, 200, 502},   {4, 300, 503},
    {5, 500, 504},  {6, 600, 506},  {7, -1, 507},    {8, 700, 508},   {9, 800, 509},
    {10, 900, 512}, {11, 1000, -1}, {12, 1100, 517}, {13, 1200, 518}, {14, -1, -1},
};

const short IconGroup::sOldStyleSpriteIDs[kOldStyleCount] = {
    200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 400, 401, 402, 403, 404,
};

// The row's own number must match its position; otherwise the group stays 0 without a map.
IconGroup::IconGroup(int group)
{
    if (group >= 0 && group < kGroupCount && sIDMaps[group].group == group)
    {
        mGroup = group;
        mpMap = &sIDMaps[group];
    }
}

IconGroup::~IconGroup()
{
    mGroup = 0;
    mpMap = nullptr;
    mStrings = nullptr;
}

// Group 2, index 3 gives 400 + 3 = 403. In group 0, index 14 gives 400 from the list, and the
// unsigned comparison also turns negative indexes away.
short IconGroup::GetSpriteID(int index) const
{
    if (mpMap && mpMap->baseSpriteID != -1)
        return static_cast<short>(mpMap->baseSpriteID + index);
    // Trees written for the first icon table still name group 0 icons by
    // their place in it.
    if (mGroup == 0 && static_cast<unsigned int>(index) < static_cast<unsigned int>(kOldStyleCount))
        return sOldStyleSpriteIDs[index];
    return 0;
}

short IconGroup::GetBalloonSpriteID(BalloonType type)
{
    if (type < kBalloonThought || type > kBalloonShout)
        return 0;
    return IconGroup(1).GetSpriteID(type);
}
