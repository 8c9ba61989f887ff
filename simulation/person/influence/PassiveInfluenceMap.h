// The grid that lists, for every tile of the world, the passive influences
// that reach it. An influence's area is worked out from its object's tile
// and facing, its shape and radius, clipped to the grid and, when it asks,
// to its object's room or lot. The map lists items; it owns none.
#pragma once

#include "simulation/objects/object/CTilePt.h"
#include "simulation/person/influence/PassiveInfluenceItem.h"
#include "simulation/world/grid/FixedWorld.h"

#include <map>
#include <vector>

class cXPerson;

namespace Simulation
{

class PassiveInfluenceMap : public ::PassiveInfluenceMap
{
public:
    struct vert2
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    // The most vertices a shape has.
    static constexpr int kMaxVertices = 7;
    // Degrees from +x towards +y of each facing.
    static constexpr int kFacingAngles[8] = {270, 315, 0, 45, 90, 135, 180, 225};

    // The entry point a target runs when an object influence reaches it,
    // and how long the influence stays locked out when its temp 0 says 0.
    static constexpr int kEntryPassiveInfluence = 13;
    static constexpr int kDefaultLockoutTicks = 30;

    static PassiveInfluenceMap* s_passiveInfluenceMap;

    PassiveInfluenceMap(int width, int height);
    ~PassiveInfluenceMap() override;
    PassiveInfluenceMap(const PassiveInfluenceMap&) = delete;
    PassiveInfluenceMap& operator=(const PassiveInfluenceMap&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    void AddItemToMap(PassiveInfluenceItem* item);
    void RemoveItemFromMap(PassiveInfluenceItem* item);
    // Null when no item reaches the tile.
    const std::vector<PassiveInfluenceItem*>* GetListForTile(int x, int y) const;
    void EmptyMap();
    int GetTileIndex(int x, int y) const { return x * mHeight + y; }

    void CalculateAffectedArea(PassiveInfluenceItem* item);
    void CalculateTargetArea(PassiveInfluenceItem* item);
    // Asks the lots, not the grid: movables are tested with or without one.
    static bool TestRoomLotLimitations(const CTilePt& tile, const cXObject* object, const PassiveInfluenceItem* item);

    void FilledArc(int arcSize, int radius, int angle, int x, int y, PassiveInfluenceItem* item);
    static void FilledArc_Polygon(int arcSize, int radius, int angle, int x, int y, int* count, vert2* vertices);
    void FilledArc_Line(int x0, int x1, int y, PassiveInfluenceItem* item);

    // Whether the target may stay: false when an object influence's tree on
    // it failed.
    bool CheckObjectInfluence(PassiveInfluenceTarget* target);
    bool ApplyInfluence(PassiveInfluenceObject* influence, PassiveInfluenceTarget* target);

    // What reaches a person on a tile, through the registered system; null
    // without one.
    static PassiveInfluenceItem* NotifySimulator(cXPerson* person, int x, int y,
                                                 std::vector<Moodlets::MoodletWithOrigin>& moodlets,
                                                 std::vector<ActiveTopicNumber>& topics,
                                                 std::vector<Skills::SkillIncrement>& skills);

    // The world's factory: a map of the world's size, registered.
    static void InstallFactory();

private:
    int mWidth;
    int mHeight;
    std::map<int, std::vector<PassiveInfluenceItem*>> mCells;
    // The level the area being filled lies on.
    int mLevel = 1;
};

// The facing of an object as an index into the facing tables.
int PassiveInfluenceFacing(const cXObject* object);

} // namespace Simulation
