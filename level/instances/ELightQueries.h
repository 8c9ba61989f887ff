// What an instance asks of the light grid and the world lighting of its
// level: a room's ambient and directional lights, the grid's lights (and
// their weights) at a point, a light slot, and the point lights near a
// position. The grid fills it; without one an instance finds no lights.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/math/EVector.h"

struct ELightRoomData
{
    static constexpr int kMaxDirLights = 4;

    bool hasAmbient = false;
    EVec3 ambient;
    int numDirLights = 0;
    EDirLight dirLights[kMaxDirLights];
    float dirIntensities[kMaxDirLights] = {};
    // The slot of the strongest directional light, -1 when none.
    int strongestDirLight = -1;
};

// One light of the grid and how much it counts at a point; index -1 ends
// the list.
struct ELightWeight
{
    int index = -1;
    float weight = -1.0f;
};

struct ELightSlot
{
    EVec3 position;
    float radius = 0.0f;
    EVec3 colour;
};

class ELightQueries
{
public:
    static constexpr int kMaxWeights = 12;

    virtual ~ELightQueries() = default;
    // Null when the grid has no data for the room.
    virtual const ELightRoomData* GetRoomData(int room) = 0;
    // The grid's light indices at p for the room: up to max of them into
    // out; answers how many.
    virtual int GetLightsAtLocation(const EVec3& p, int room, int* out, int max) = 0;
    // Fills the weight pairs at p; the caller starts each as (-1, -1.0).
    virtual void GetLightWeightsAtLocation(const EVec3& p, int room, ELightWeight (&weights)[kMaxWeights]) = 0;
    virtual bool GetLightSlot(int index, ELightSlot& slot) = 0;
    // The world lighting's point lights within radius of pos for the room.
    virtual void GetPointLightsAtLocation(const EVec3& pos, float radius, int room, ELights& out) = 0;
    // The world lighting's light sets for the world outside the lots, the
    // sky and the clouds; null before there is a world lighting.
    virtual ELights* GetOuterLotLights() { return nullptr; }
    virtual ELights* GetSkyLights() { return nullptr; }
    virtual ELights* GetCloudLights() { return nullptr; }
};

// 0.3 r + 0.59 g + 0.11 b.
inline float CalcColorIntensity(const EVec3& c)
{
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}
