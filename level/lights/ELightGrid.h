// The light grid of the displayed house: the loose light instances sorted
// into lighting groups (0 is the outdoors), each group's ambient and up to
// four directional lights and its range of point and portal lights in one
// table of 512 slots, every portal light linked to the nearest point lights
// on its other side, and over the lot's 65 x 65 tile corners a short list of
// the strongest lights per group, so a position finds the few lights that
// reach it by a lookup at its nearest corner or a blend over its cell.
#pragma once

#include "engine/core/EScene.h"
#include "foundation/containers/ENodeList.h"
#include "foundation/math/EVector.h"

#include <map>
#include <vector>

class EILight;

class ELightGrid
{
public:
    static constexpr int kMaxRooms = 69;
    static constexpr int kPortalSlots = 256;
    static constexpr int kLightSlots = 512;
    static constexpr int kPortalLinks = 8;
    static constexpr int kVertexSide = 65;
    static constexpr int kMaxDirLights = 4;
    static constexpr int kVertexLights = 4;
    static constexpr int kMaxWeights = 12;
    // The group some callers give for the outdoors.
    static constexpr int kOutdoorAlias = 251;
    static constexpr float sAmbientPortalScaler = 1.0f;
    static constexpr float k_maxPortalColor = 1.0f;

    struct LightData
    {
        // For directional lights the direction.
        EVec3 position;
        float radius = 0.0f;
        EVec3 colour;
        EILight* light = nullptr;
        void Clear();
    };

    struct LightWeight
    {
        short index = -1;
        float weight = -1.0f;
    };

    struct RoomData
    {
        LightData ambient;
        LightData directional[kMaxDirLights];
        int dirCount = 0;
        int portalFirst = 0;
        int portalEnd = 0;
        int pointFirst = kPortalSlots;
        int pointEnd = kPortalSlots;

        void Flush();
        // The slot whose light is the most intense (above -10.0); -1 for none.
        int GetStrongestDirectionalLightIndex() const;
        void FindClosestPointLights(const EVec3& pos, const LightData* table, LightWeight* weights, int n) const;
        void FindClosestPortalLights(const EVec3& pos, const LightData* table, LightWeight* weights, int n) const;
    };

    struct PortalData
    {
        LightData* links[kPortalLinks] = {};
    };

    using LightList = std::vector<unsigned short>;
    using VertexData = std::map<int, LightList>;

    ELightGrid();
    ~ELightGrid();
    ELightGrid(const ELightGrid&) = delete;
    ELightGrid& operator=(const ELightGrid&) = delete;

    void Flush();
    void SetOutdated(bool outdated) { m_outdated = outdated; }
    bool IsOutdated() const { return m_outdated; }
    void AddRoomToVertex(int x, int y, int group);
    void Update(const TNodeList<EILight*>& lights, int roomCount);

    void EvaluateLights();
    void EvaluateLamps();
    void EvaluatePointLights() { EvaluatePointLights(kPortalSlots, m_pointEnd); }
    void EvaluatePortalLights() { EvaluatePortalLights(0, m_portalEnd); }
    void EvaluateAmbientAndDirectionalLights();

    ELights& GetOuterLotLights() { return m_outerLotLights; }
    void GetAmbient(EVec3& out, int group) const;
    void GetDirectional(EDirLight& out, int group) const;
    // Group 251 and groups the table has no room for are the outdoors.
    const RoomData& GetRoomData(int group) const;
    const LightData& GetLightData(int index) const { return m_lights[index]; }
    const PortalData& GetPortalData(int slot) const { return m_portalLinks[slot]; }
    int GetRoomCount() const { return m_roomCount; }
    int GetPortalEnd() const { return m_portalEnd; }
    int GetPointEnd() const { return m_pointEnd; }
    // The light table indices at the grid position for the group.
    const LightList& GetLightsAtLocation(const EVec3& gridPos, int group);
    // Up to twelve weighted lights; out must hold kMaxWeights entries, read
    // until the first unused one.
    void GetLightWeightsAtLocation(const EVec3& gridPos, int group, LightWeight* out) const;
    // The vertex's list for the group, null when the group does not touch it.
    const LightList* GetVertexList(int x, int y, int group) const;
    // How many times a lighting group beyond the table was met (reported once).
    int GetGroupsBeyondTable() const { return m_groupsBeyondTable; }

private:
    void EvaluatePointLights(int first, int end);
    void EvaluatePortalLights(int first, int end);
    void EvaluatePointSlot(LightData& slot);
    void EvaluateAmbientAndDirectional(RoomData& room);
    void EvaluatePortalLight(LightData* slot, PortalData* links);
    void ConnectPortalLights(RoomData& room);
    void AddLightsToVertices();
    void EvaluateOuterLotLights();
    // Groups the table holds; others (and the alias) are the outdoors.
    int TableGroup(int group) const;
    void NoteGroupBeyondTable(int group);

    int m_portalFirst = 0;
    int m_portalEnd = 0;
    int m_pointFirst = kPortalSlots;
    int m_pointEnd = kPortalSlots;
    LightData m_lights[kLightSlots];
    PortalData m_portalLinks[kPortalSlots];
    int m_roomCount = 0;
    RoomData m_rooms[kMaxRooms];
    VertexData m_vertices[kVertexSide * kVertexSide];
    ELights m_outerLotLights;
    bool m_outdated = true;
    LightList m_lightVertexOutside;
    LightList m_lightVertexDummy;
    int m_groupsBeyondTable = 0;
};
