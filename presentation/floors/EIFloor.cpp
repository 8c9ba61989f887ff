/*
 * Builds one drawable floor instance per room from the strip table and draws it as flooring,
 * ceiling, stencil or shadow. CreateFloors fills the table, moves each room's strips into groups
 * of one shader and one display list, and enters the instance in the static map and the house's
 * level. Instances come from a fixed memory pool and their strip records from the table's static
 * array, both shared by all floors. DestroyFloors must therefore run before floors are created
 * again. Draw then picks the flooring or ceiling path for each group.
 */
#include "presentation/floors/EIFloor.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERShader.h"
#include "foundation/memory/FastAllocPool.h"
#include "level/draw/ELevelDrawData.h"
#include "level/lights/ELightGrid.h"
#include "level/resource/ERLevel.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "presentation/house/EHouse.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "render/window/EFadeVolumes.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <cmath>
#include <cstdlib>
#include <new>

// Owns the floors by room id. The destructor of a floor does not take it out of this map.
std::map<unsigned char, EIFloor*> EIFloor::m_floors;
FastAllocPool* EIFloor::g_eIFloorAllocPool = nullptr;
void* EIFloor::g_pFloorAllocPoolBuffer = nullptr;
int EIFloor::m_nAlloced = 0;
ERShader* EIFloor::m_sCeilingShader = nullptr;
// Loaded under the same name as m_sCeilingShader, but with a reference of its own.
ERShader* EIFloor::m_sCeilingToFloorShader = nullptr;
EInstance::LocationFn EIFloor::s_lightLocationFn = nullptr;
bool EIFloor::m_bRebuildFloors = false;

// The floor's New takes its memory from the pool, so it answers null once
// the pool is full; the in-place forms are the usual ones.
ETypeInfo EIFloor::m_typeInfo;
ETypeInfo* EIFloor::RegisterType(unsigned short version)
{
    m_typeInfo.Register([]() -> EStorable* { return new EIFloor; }, [](void* memory) { ::new (memory) EIFloor; },
                        [](EStorable* object) { static_cast<EIFloor*>(object)->~EIFloor(); }, version, "EIFloor",
                        &EInstance::m_typeInfo);
    return &m_typeInfo;
}

namespace
{

constexpr std::size_t kPoolAlign = 64;

std::size_t PoolBlockSize()
{
    // Rounds up to whole multiples of 64, so that each block in the buffer stays aligned: an
    // object of 200 bytes would take 256.
    return (sizeof(EIFloor) + kPoolAlign - 1) / kPoolAlign * kPoolAlign;
}

void SetVert(EGEVert& v, float x, float y, float z, float u, float t, const int normal[3])
{
    v = EGEVert{};
    v.position = EVec4(x, y, z, 1.0f);
    v.uv = EVec4(u, t, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        v.normal[i] = normal[i];
    for (int& c : v.colour)
        c = 128;
}

} // namespace

// --- floor groups -------------------------------------------------------------------

EFloorTileGroup::EFloorTileGroup(ERShader* shader, EDL* list, EFloorTileStrip* strips, int count, EFloorTileGroup* next,
                                 bool indoor)
    : m_next(next), m_displayList(list), m_stripCount(count), m_strips(strips), m_shader(shader), m_indoor(indoor)
{
    // The group needs its own reference, because the table drops the one it holds in EmptyTable.
    if (m_shader)
        m_shader->AddRef();
}

EFloorTileGroup::~EFloorTileGroup()
{
    // The group owns the vertex blocks but not the strip array, which lies in the shared pool; its
    // entries are only reset for the next build.
    for (int i = 0; i < m_stripCount; ++i)
    {
        EFloorShdTblNode::FreeVertexData(m_strips[i].vertices);
        m_strips[i] = EFloorTileStrip{};
    }
    if (m_displayList && _pGfx)
        _pGfx->Destroy(m_displayList);
    if (m_shader)
        m_shader->DelRef();
}

// --- the instance -------------------------------------------------------------------

EIFloor::EIFloor()
{
    ClearFlags(0x200);
    AddFlags(kInstRoomFloor);
    StoreBounds(EBound3());
}

EIFloor::~EIFloor()
{
    // The level must forget the instance before its groups and display lists go.
    if (ERLevel* level = GetLevel())
        level->RemoveInstance(this);
    while (m_groups)
    {
        EFloorTileGroup* next = m_groups->m_next;
        delete m_groups;
        m_groups = next;
    }
}

// Being noexcept, a null from here makes the new expression yield null without running the
// constructor, so callers have to check. A class larger than one block is refused.
void* EIFloor::operator new(std::size_t size) noexcept
{
    if (!g_eIFloorAllocPool || size > PoolBlockSize())
        return nullptr;
    void* block = g_eIFloorAllocPool->Alloc();
    if (block)
        ++m_nAlloced;
    return block;
}

void EIFloor::operator delete(void* block) noexcept
{
    // Blocks from elsewhere are ignored, and so is everything once the pool is gone. Floors must
    // therefore be deleted while the pool still exists.
    if (!block || !g_eIFloorAllocPool || !g_eIFloorAllocPool->BlockIsInPool(block))
        return;
    g_eIFloorAllocPool->Free(block);
    --m_nAlloced;
}

void EIFloor::CreatePool()
{
    // CreateFloors calls this on each build, so an existing pool is kept. If the buffer can't be
    // had, the pool stays null and every new answers null.
    if (g_eIFloorAllocPool)
        return;
    const std::size_t bytes = PoolBlockSize() * kPoolSize;
    g_pFloorAllocPoolBuffer = std::aligned_alloc(kPoolAlign, bytes);
    if (!g_pFloorAllocPoolBuffer)
        return;
    g_eIFloorAllocPool =
        new FastAllocPool(kPoolName, g_pFloorAllocPoolBuffer, static_cast<unsigned int>(PoolBlockSize()), kPoolSize);
}

void EIFloor::DeletePool()
{
    // The pool object goes before the buffer it manages, and the counter starts again at zero.
    delete g_eIFloorAllocPool;
    g_eIFloorAllocPool = nullptr;
    std::free(g_pFloorAllocPoolBuffer);
    g_pFloorAllocPoolBuffer = nullptr;
    m_nAlloced = 0;
}

int EIFloor::VisibilityTest(E3DWindow& window)
{
    return window.Test(GetBounds());
}

const char* EIFloor::GetInstName(InstType& type)
{
    type = static_cast<InstType>(2);
    return "EIFloor";
}

bool EIFloor::TestCreateFloors(const TileDataSet& tiles)
{
    return EFloorShdTblNode::PreviewTable(tiles);
}

void EIFloor::LoadCeilingShader()
{
    // Each pointer takes one reference and only while it is null, so repeated calls don't pile up
    // references and UnloadCeilingShader can release both alike.
    if (!m_sCeilingShader)
        m_sCeilingShader = static_cast<ERShader*>(_shaderman.AddRef(kCeilingShaderName));
    if (!m_sCeilingToFloorShader)
        m_sCeilingToFloorShader = static_cast<ERShader*>(_shaderman.AddRef(kCeilingShaderName));
}

void EIFloor::UnloadCeilingShader()
{
    for (ERShader** shader : {&m_sCeilingShader, &m_sCeilingToFloorShader})
    {
        if (*shader)
            (*shader)->DelRef();
        *shader = nullptr;
    }
}

// Without an active lot or its tile data nothing is touched. From BuildTable on, every way out of
// the loops leads to EmptyTable, which the next build relies on.
void EIFloor::CreateFloors(EHouse* house)
{
    LogicalLot* lot = GetFloorServices().GetActiveLot();
    const std::shared_ptr<TileDataSet> tiles = lot ? lot->GetTileDataSet() : nullptr;
    if (!tiles)
        return;
    CreatePool();
    ERLevel* level = house ? house->GetCurrentERLevel() : nullptr;
    const EVec2 offset = house ? EVec2(house->GetPosition().x, house->GetPosition().y) : EVec2(0.0f, 0.0f);

    EFloorShdTblNode::BuildTable(*tiles);
    const std::vector<FloorTile>* set = GetFloorServices().GetFloorSet();
    // The set may have more rows than the table has nodes, so the smaller number bounds the loop.
    const int patterns = set ? static_cast<int>(std::min<std::size_t>(set->size(), EFloorShdTblNode::kNodes)) : 0;
    EFloorTileStrip* pool = EFloorShdTblNode::GetTileStripPool();
    // Counts strips over all rooms, since every group takes its stretch of the one pool.
    int total = 0;
    bool full = false;

    for (const auto& [id, room] : lot->GetRoomManager()->GetRooms())
    {
        if (full)
            break;
        // Outdoor rooms other than 0 get no instance of their own; room 0 draws their strips.
        if (!VALIDROOMID(id) || !room || (id != 0 && room->IsOutside()))
            continue;
        EIFloor* floor = new EIFloor;
        // Null means the pool is full or absent. The remaining rooms go without a floor, and those
        // already made stay.
        if (!floor)
            break;
        floor->m_roomId = id;
        if (s_lightLocationFn)
            floor->RegisterThisSideFn(id, s_lightLocationFn);
        EBound3 bounds;
        // Bounds gather over all patterns of the room, so they are reset per room and not per
        // group.
        bool boundsEmpty = true;
        const bool floorOutdoors = id == 0;

        for (int index = 0; index < patterns && !full; ++index)
        {
            ERShader* shader = EFloorShdTblNode::GetShader(index);
            if (!shader)
                continue;
            std::vector<EFloorStripInfo>& strips = EFloorShdTblNode::GetNode(index).GetStrips();
            ERC* rc = nullptr;
            // The strips of a group lie side by side in the pool from here, so a pointer and a
            // count describe them.
            EFloorTileStrip* first = pool + total;
            int count = 0;
            for (auto it = strips.begin(); it != strips.end();)
            {
                const unsigned char stripRoom = it->roomId;
                Room* owner = lot->GetRoomManager()->GetRoom(stripRoom);
                const bool stripOutdoors = stripRoom == 0 || (owner && owner->IsOutside());
                // Room 0 also takes strips of any room that is outside. A strip whose room can't
                // be found is left alone unless its id is the floor's own.
                if (stripRoom != id && !(floorOutdoors && stripOutdoors))
                {
                    ++it;
                    continue;
                }
                if (stripRoom != id)
                {
                    bool listed = false;
                    for (int m = 0; m < floor->m_nMergedRooms; ++m)
                        listed = listed || floor->m_mergedRooms[m] == stripRoom;
                    // The list holds every merged room it has space for; an
                    // island of more outdoor rooms still draws them all.
                    if (!listed && floor->m_nMergedRooms < kMaxMergedRooms)
                        floor->m_mergedRooms[floor->m_nMergedRooms++] = stripRoom;
                }
                // The list is opened at the first strip that belongs here, so a pattern this room
                // lacks costs none.
                if (!rc && _pGfx)
                {
                    rc = _pGfx->Open(RC_RETAINED);
                    if (rc)
                        rc->SetName("EIFloor::CreateFloors");
                }
                if (EFloorShdTblNode::BuildStrip(rc, *it, offset, pool + total, true, *tiles, bounds, boundsEmpty))
                {
                    ++count;
                    ++total;
                }
                // The strip leaves the table whether or not it was built, so no other room tries
                // it. Once a node is empty, GetShader answers null and later rooms skip it.
                it = strips.erase(it);
                // The limit of 649 ends all three loops, but the group begun here is still
                // finished below with the strips it has.
                if (total >= EFloorShdTblNode::kMaxStrips)
                {
                    full = true;
                    break;
                }
            }
            // An opened context has to be closed even if no strip was built. Without graphics, a
            // group with no list still takes the vertex blocks over.
            if (count > 0 || rc)
            {
                EDL* list = rc && _pGfx ? _pGfx->Close(rc) : nullptr;
                // New groups go to the front, so higher patterns are drawn first. The table still
                // holds the shader at this point, even if its last strip was just erased.
                floor->m_groups = new EFloorTileGroup(shader, list, first, count, floor->m_groups, id != 0);
                floor->StoreBounds(bounds);
            }
        }

        // Nothing was filed for this room, so its block goes back to the pool before the floor
        // reaches the map or the level.
        if (!floor->m_groups)
        {
            delete floor;
            continue;
        }
        m_floors[id] = floor;
        if (level)
            level->InsertInstance(floor);
    }
    EFloorShdTblNode::EmptyTable();
}

void EIFloor::DestroyFloors()
{
    // Deleting inside the loop works because the destructor leaves the map alone. The pool has to
    // go last, as operator delete returns the blocks to it.
    for (auto& [id, floor] : m_floors)
        delete floor;
    m_floors.clear();
    DeletePool();
}

void EIFloor::GetLights(ELights& lights)
{
    // Starts from empty lights, which is also the result when there is no light grid.
    lights = ELights{};
    ELightGrid* grid = GetFloorServices().GetLightGrid();
    if (!grid)
        return;
    const ELightGrid::RoomData& room = grid->GetRoomData(m_roomId);
    lights.ambient.colour = room.ambient.colour;
    // Directional lights beyond the array's size are dropped.
    for (int i = 0; i < room.dirCount && i < ELights::kMaxDirLights; ++i)
    {
        lights.dirLights[i].direction = room.directional[i].position;
        lights.dirLights[i].colour = room.directional[i].colour;
        lights.numDirLights = i + 1;
    }
    // pointEnd is one past the last slot: 4 and 7 give slots 4, 5 and 6. Lights past the maximum
    // are left out.
    for (int slot = room.pointFirst; slot < room.pointEnd && lights.numPointLights < ELights::kMaxPointLights; ++slot)
    {
        const ELightGrid::LightData& data = grid->GetLightData(slot);
        EPointLight& point = lights.pointLights[lights.numPointLights++];
        point.position = data.position;
        point.colour = data.colour;
        point.value = data.radius;
    }
}

void EIFloor::Draw(ELevelDrawData& data)
{
    data.ModelMatrix(&data.GetIdentity());
    for (EFloorTileGroup* group = m_groups; group; group = group->m_next)
    {
        if (m_drawAsCeiling)
            DrawCeiling(data, *group);
        else
            DrawFlooring(data, *group);
    }
    data.DirtyShader();
}

void EIFloor::DrawFlooring(ELevelDrawData& data, EFloorTileGroup& group)
{
    ERC* rc = data.GetRC();
    data.ChangeShader(group.m_shader, 0);
    float alpha = 1.0f;
    // The first strip's level decides for the whole group, and an empty group counts as level 1.
    const int level = group.m_stripCount > 0 ? group.m_strips[0].info.level : 1;
    // Floors above the level shown by the height fade get alpha 0 and stop at the cutoff below.
    if (level > g_heightFade.GetLevel())
        alpha = 0.0f;
    else if (GetFloorServices().IsHouseDisplayed() && group.m_shader)
    {
        const EShader* shader = group.m_shader->GetShader();
        // Only a shader whose first pass has byteA equal to 1 follows the rain blend, and only
        // while the house is displayed; the others stay opaque.
        if (shader && !shader->GetDef().passes.empty() && shader->GetDef().passes[0].byteA == 1)
            alpha = GetFloorServices().GetRainBlend();
    }
    if (alpha <= kAlphaCutoff || !rc)
        return;
    data.ModelMatrix(&data.GetIdentity());
    rc->SetAlpha(alpha);
    rc->SetMipMap(0.2f, 0);
    // The lights are filled into a member because their address is passed on and must stay valid
    // after this returns.
    GetLights(m_lights);
    data.ForceLights(&m_lights);
    rc->DisplayList(group.m_displayList);
}

void EIFloor::DrawCeiling(ELevelDrawData& data, EFloorTileGroup& group)
{
    ERC* rc = data.GetRC();
    if (m_roomId == 0 || !rc)
        return;
    int selectedRoom = 0;
    // With room 0 selected no ceiling is drawn. If there is no selection to report, drawing goes
    // on.
    if (GetFloorServices().GetSelectedTavRoom(selectedRoom) && selectedRoom == 0)
        return;
    if (m_ceilingAlpha <= kAlphaCutoff)
        return;
    LogicalLot* lot = GetFloorServices().GetActiveLot();
    const std::shared_ptr<TileDataSet> tiles = lot ? lot->GetTileDataSet() : nullptr;
    Room* room = lot ? lot->GetRoomManager()->GetRoom(m_roomId) : nullptr;
    if (!tiles || !room)
        return;
    rc->SetAlpha(m_ceilingAlpha);
    rc->SetMipMap(0.2f, 0);
    const int level = group.m_stripCount > 0 ? group.m_strips[0].info.level : 1;
    // The room's tiles are lot-local, so the matrix adds the lot's origin, with y first because
    // columns run along world x. It also lifts the tiles, drawn at z 0, to the top of the interior
    // walls.
    m_ceilingMatrix.Translate(
        EVec3(static_cast<float>(tiles->GetOriginY()), static_cast<float>(tiles->GetOriginX()),
              tiles->GetInsideElevatedHeightOfLevel(m_roomId, level) + TileDataSet::GetInteriorWallHeight()));
    data.ForceModelMatrix(&m_ceilingMatrix);
    for (const CTilePt& tile : room->GetTiles())
    {
        if (!EFloorShdTblNode::CheckForObjectsInCeiling(tiles->LocalToWorld(tile)))
        {
            data.ChangeShader(m_sCeilingShader, 0);
            DrawTile(rc, tile);
            continue;
        }
        // A staircase opening: only the sides that face a ceiling close it.
        static constexpr unsigned char kSideBits[4] = {8, 2, 4, 1};
        // Steps and side bits go in pairs: y - 1 is 8, y + 1 is 2, x - 1 is 4 and x + 1 is 1,
        // matching the edges in DrawCeilingToFloorFilling. For an opening over (3, 5) and (3, 6),
        // tile (3, 5) leaves out bit 2 and gets 13.
        static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        unsigned char sides = 0;
        for (int d = 0; d < 4; ++d)
        {
            const CTilePt next(tile.GetX() + kSteps[d][0], tile.GetY() + kSteps[d][1], tile.GetLevel());
            if (!EFloorShdTblNode::CheckForObjectsInCeiling(tiles->LocalToWorld(next)))
                sides |= kSideBits[d];
        }
        data.ChangeShader(m_sCeilingToFloorShader, 0);
        DrawCeilingToFloorFilling(rc, tile, sides);
    }
    data.DirtyModelMatrix();
}

void EIFloor::DrawStencil(ELevelDrawData& data, int value)
{
    ERC* rc = data.GetRC();
    if (!rc)
        return;
    data.ModelMatrix(&data.GetIdentity());
    rc->Texture(nullptr, 0);
    rc->Stencil(2, 0, value);
    for (EFloorTileGroup* group = m_groups; group; group = group->m_next)
        rc->DisplayList(group->m_displayList);
    // Put back after the last group, so that the stencil setting does not reach what is drawn
    // next.
    rc->Stencil(0, 0, 0);
    data.DirtyShader();
}

void EIFloor::DrawShadow(ELevelDrawData& data)
{
    ERC* rc = data.GetRC();
    if (!rc)
        return;
    // Only replays the lists. Matrix, shader and alpha are whatever the caller has set.
    for (EFloorTileGroup* group = m_groups; group; group = group->m_next)
        rc->DisplayList(group->m_displayList);
}

// --- drawing helpers ------------------------------------------------------------------

void DrawTile(ERC* rc, const CTilePt& tile)
{
    if (!rc)
        return;
    const float X = tile.GetXf();
    const float Y = tile.GetYf();
    static constexpr int kUp[3] = {0, 0, 127};
    EGEVert v[4];
    // The tile is flat at z 0 and gets its height from the model matrix. Tile y runs along the
    // first axis, and the corners zigzag as a triangle strip needs.
    SetVert(v[0], Y + 1.0f, X, 0.0f, 1.0f, 0.0f, kUp);
    SetVert(v[1], Y, X, 0.0f, 0.0f, 0.0f, kUp);
    SetVert(v[2], Y + 1.0f, X + 1.0f, 0.0f, 1.0f, 1.0f, kUp);
    SetVert(v[3], Y, X + 1.0f, 0.0f, 0.0f, 1.0f, kUp);
    rc->TriStrip(v, 4);
}

void DrawVerticalRect(ERC* rc, const EVec2& a, const EVec2& b, float height)
{
    if (!rc)
        return;
    // The normal points to the left of the way from a to b: from (0, 0) to (1, 0) it is (0, 1).
    float nx = a.y - b.y;
    float ny = b.x - a.x;
    const float length = std::sqrt(nx * nx + ny * ny);
    // Two equal points would divide by zero, so their normal stays zero.
    if (length > 0.0f)
    {
        nx /= length;
        ny /= length;
    }
    const int normal[3] = {static_cast<int>(nx * 127.0f), static_cast<int>(ny * 127.0f), 0};
    EGEVert v[4];
    SetVert(v[0], a.x, a.y, height, 1.0f, 0.0f, normal);
    SetVert(v[1], b.x, b.y, height, 0.0f, 0.0f, normal);
    SetVert(v[2], a.x, a.y, 0.0f, 1.0f, 1.0f, normal);
    SetVert(v[3], b.x, b.y, 0.0f, 0.0f, 1.0f, normal);
    rc->TriStrip(v, 4);
}

void DrawCeilingToFloorFilling(ERC* rc, const CTilePt& tile, unsigned char sides)
{
    const float X = tile.GetXf();
    const float Y = tile.GetYf();
    // The sides start at the interior wall height set by the ceiling matrix and fill the rest of
    // the full wall height.
    const float h = TileDataSet::GetWallHeight() - TileDataSet::GetInteriorWallHeight();
    // The four edges are walked in one direction round the tile, so that every normal faces into
    // the opening. Swapping the two ends of an edge would turn its normal outward.
    if (sides & 4)
        DrawVerticalRect(rc, EVec2(Y, X), EVec2(Y + 1.0f, X), h);
    if (sides & 2)
        DrawVerticalRect(rc, EVec2(Y + 1.0f, X), EVec2(Y + 1.0f, X + 1.0f), h);
    if (sides & 1)
        DrawVerticalRect(rc, EVec2(Y + 1.0f, X + 1.0f), EVec2(Y, X + 1.0f), h);
    if (sides & 8)
        DrawVerticalRect(rc, EVec2(Y, X + 1.0f), EVec2(Y, X), h);
}
