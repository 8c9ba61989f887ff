// The floors of one room of the displayed lot as a level instance: one
// display list per floor pattern, recorded once when the house is built.
// The level draws the instance once as the floor and, for the cut-away
// view's ceiling pass, again as the room's ceiling with a fading alpha.
// Floors come from a fixed pool that lives as long as they do.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/io/EStorable.h"
#include "foundation/math/EMat4.h"
#include "level/instances/EInstance.h"
#include "presentation/floors/EFloorShdTblNode.h"

#include <cstddef>
#include <map>

class EDL;
class EHouse;
class ERShader;
class FastAllocPool;

// One display list of one floor pattern of a floor.
class EFloorTileGroup
{
public:
    EFloorTileGroup(ERShader* shader, EDL* list, EFloorTileStrip* strips, int count, EFloorTileGroup* next,
                    bool indoor);
    ~EFloorTileGroup();
    EFloorTileGroup(const EFloorTileGroup&) = delete;
    EFloorTileGroup& operator=(const EFloorTileGroup&) = delete;

    EFloorTileGroup* m_next;
    EDL* m_displayList;
    int m_stripCount;
    EFloorTileStrip* m_strips;
    ERShader* m_shader;
    bool m_indoor;
};

class EIFloor : public EInstance
{
    ESTORABLE_DECLARE(EIFloor)

public:
    static constexpr int kPoolSize = 36;
    static constexpr int kMaxMergedRooms = 64;
    static constexpr float kAlphaCutoff = 0.05f;
    static constexpr const char* kPoolName = "EIFloorPool";
    static constexpr const char* kCeilingShaderName = "CEILING";

    EIFloor();
    ~EIFloor() override;

    // From and back to the floor pool; without a pool (or with it full) new
    // answers null and delete does nothing.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    int VisibilityTest(E3DWindow& window) override;
    void Draw(ELevelDrawData& data) override;
    void DrawShadow(ELevelDrawData& data) override;
    const char* GetInstName(InstType& type) override;
    int GetNumRoomID() override { return m_nMergedRooms; }

    void DrawStencil(ELevelDrawData& data, int value);
    void GetLights(ELights& lights);

    unsigned char GetRoomId() const { return m_roomId; }
    const unsigned char* GetMergedRooms() const { return m_mergedRooms; }
    EFloorTileGroup* GetGroups() const { return m_groups; }
    float GetCeilingAlpha() const { return m_ceilingAlpha; }
    bool IsDrawnAsCeiling() const { return m_drawAsCeiling; }
    // The level's ceiling pass sets these before it draws the floor again.
    void SetCeilingAlpha(float alpha) { m_ceilingAlpha = alpha; }
    void SetDrawAsCeiling(bool on) { m_drawAsCeiling = on; }

    // Builds the floors of the active lot's rooms; the house gives the
    // offset and the level they go into (both may be missing).
    static void CreateFloors(EHouse* house);
    static void DestroyFloors();
    static bool TestCreateFloors(const TileDataSet& tiles);
    static void LoadCeilingShader();
    static void UnloadCeilingShader();

    // The light-side function every floor registers with its room id (the
    // displayed lot's room lookup); null leaves the floors without one.
    static void SetLightLocationFn(LocationFn fn) { s_lightLocationFn = fn; }

    static const std::map<unsigned char, EIFloor*>& GetFloors() { return m_floors; }
    static int GetAllocated() { return m_nAlloced; }
    static bool HasPool() { return g_eIFloorAllocPool != nullptr; }
    static ERShader* GetCeilingShader() { return m_sCeilingShader; }
    static bool m_bRebuildFloors;

private:
    void DrawFlooring(ELevelDrawData& data, EFloorTileGroup& group);
    void DrawCeiling(ELevelDrawData& data, EFloorTileGroup& group);
    static void CreatePool();
    static void DeletePool();

    unsigned char m_roomId = 0;
    unsigned char m_nMergedRooms = 0;
    unsigned char m_mergedRooms[kMaxMergedRooms] = {};
    EFloorTileGroup* m_groups = nullptr;
    float m_ceilingAlpha = 1.0f;
    bool m_drawAsCeiling = false;
    // What the draw hands to the context by address.
    ELights m_lights;
    EMat4 m_ceilingMatrix;

    static std::map<unsigned char, EIFloor*> m_floors;
    static FastAllocPool* g_eIFloorAllocPool;
    static void* g_pFloorAllocPoolBuffer;
    static int m_nAlloced;
    static ERShader* m_sCeilingShader;
    static ERShader* m_sCeilingToFloorShader;
    static LocationFn s_lightLocationFn;
};

// The ceiling's drawing helpers: one tile's ceiling quad at height 0, a
// wall of the opening between tile corners a and b, and the open sides of
// a staircase opening (bit 4: side y - 1 ... see DrawCeiling).
void DrawTile(ERC* rc, const CTilePt& tile);
void DrawVerticalRect(ERC* rc, const EVec2& a, const EVec2& b, float height);
void DrawCeilingToFloorFilling(ERC* rc, const CTilePt& tile, unsigned char sides);
