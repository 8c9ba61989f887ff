// The small icons shown over persons and objects (thought balloons,
// interaction icons and the like) are numbered by group and by index within
// the group; a group maps its indexes onto a range of sprite ids.
#pragma once

#include "simulation/base/objectdata/ObjectData.h"
#include "simulation/base/objectdata/ObjectDataTables.h"

class IconGroup
{
public:
    // The frames a balloon can be drawn in.
    enum BalloonType : int
    {
        kBalloonThought = 0,
        kBalloonSpeech = 1,
        kBalloonShout = 2,
    };

    struct IDMap
    {
        int group;
        short baseSpriteID;
        short secondValue;
    };
    static constexpr int kGroupCount = 15;
    static constexpr int kOldStyleCount = 19;
    static const IDMap sIDMaps[kGroupCount];
    static const short sOldStyleSpriteIDs[kOldStyleCount];

    // A group outside the map acts as group 0 without a row.
    explicit IconGroup(int group);
    ~IconGroup();
    IconGroup(const IconGroup&) = delete;
    IconGroup& operator=(const IconGroup&) = delete;

    int GetGroup() const { return mGroup; }
    // 0 when the group has no sprite for the index.
    short GetSpriteID(int index) const;
    // The frame of a balloon type; 0 for a type that has none.
    static short GetBalloonSpriteID(BalloonType type);

private:
    int mGroup = 0;
    ConsoleAutoRefCount<StringSet> mStrings;
    const IDMap* mpMap = nullptr;
};
