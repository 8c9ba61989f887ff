#include "presentation/walls/ERoomWall.h"

#include "presentation/walls/EIFenceWall.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallServices.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int ERoomWall::m_wallCount = 0;
int ERoomWall::m_tileCount = 0;

namespace
{

const TileDataSet* TilesOf(LogicalLot* lot)
{
    return lot ? lot->GetTileDataSet().get() : nullptr;
}

// The room a diagonal half faces: the diagonal's first room when its side
// pairs with the run's, else the second.
bool SidesPair(unsigned int runSide, unsigned int roomSide)
{
    switch (runSide)
    {
    case 1:
        return roomSide == 1;
    case 3:
        return roomSide == 3;
    case 2:
        return roomSide == 4;
    case 4:
        return roomSide == 2;
    default:
        return false;
    }
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

ERoomWall::ERoomWall(LogicalLot* lot) : m_pLot(lot) {}

ERoomWall::ERoomWall(TileWallsSegment segment, LogicalLot* lot, DiagonalSideSelector side, const CTilePt& tile,
                     bool withPart)
    : m_start(tile), m_end(tile), m_segment(segment), m_side(side), m_pLot(lot)
{
    const TileDataSet* tiles = TilesOf(lot);
    if (tiles && !tiles->OutOfBounds(tile))
    {
        const unsigned char room = tiles->GetRoomLayer().GetValue(tile);
        if (room == 251 && lot)
        {
            unsigned char first = 0;
            unsigned char second = 0;
            Room::Sides firstSide = Room::kNoSide;
            Room::Sides secondSide = Room::kNoSide;
            lot->GetRoomManager()->ResolveDiagonal(tile, &first, &second, &firstSide, &secondSide);
            m_roomId = SidesPair(side, firstSide) ? first : second;
        }
        else
        {
            m_roomId = room;
        }
    }
    if (withPart)
    {
        TileWalls walls = tiles ? tiles->GetWallLayer().GetWallTile(tile) : TileWalls{};
        auto* part = new EIWallPart(walls, segment, side, tile, lot);
        m_bCollisionOnly = part->IsCollisionWallOnly();
        m_parts.push_back(part);
    }
}

ERoomWall::~ERoomWall()
{
    for (EIWallPart* part : m_parts)
        delete part;
    m_parts.clear();
}

void ERoomWall::AddTile(const CTilePt& tile, TileWalls& walls, TileWallsSegment segment, DiagonalSideSelector side,
                        bool withPart)
{
    m_end = tile;
    if (!withPart)
        return;
    auto* part = new EIWallPart(walls, segment, side, tile, m_pLot);
    if (part->IsCollisionWallOnly())
        m_bCollisionOnly = true;
    m_parts.push_back(part);
}

void ERoomWall::SetWallUpDownMode(EWallUpDownStateType state)
{
    for (EIWallPart* part : m_parts)
        part->SetWallState(state);
}

bool ERoomWall::IsWallsOpaque(int view)
{
    return m_opaque[view & 1];
}

bool ERoomWall::CalWallsOpaque(int view)
{
    bool opaque = !m_parts.empty();
    for (EIWallPart* part : m_parts)
        if (!part->IsOpaque())
        {
            opaque = false;
            break;
        }
    m_opaque[view & 1] = opaque;
    return opaque;
}

float ERoomWall::CalShortDistToCam(int view)
{
    float best = kFarDistSq;
    EVec3 eye;
    bool seen = false;
    if (GetWallServices().GetCameraEye(eye))
        for (EIWallPart* part : m_parts)
        {
            if (!part->GetVisible(view))
                continue;
            const EMat4& m = part->GetDrawMatrix();
            const EVec3 d(m.m[3][0] - eye.x, m.m[3][1] - eye.y, m.m[3][2] - eye.z);
            const float distSq = d.x * d.x + d.y * d.y + d.z * d.z;
            if (!seen || distSq < best)
                best = distSq;
            seen = true;
        }
    m_distSq[view & 1] = best;
    return best;
}

EIWallPart* ERoomWall::GetWallAtTile(const CTilePt& tile) const
{
    for (EIWallPart* part : m_parts)
    {
        const CTilePt& at = part->GetTile();
        if (at == tile && at.GetLevel() == tile.GetLevel())
            return part;
    }
    return nullptr;
}

std::vector<CTilePt> ERoomWall::Tiles() const
{
    std::vector<CTilePt> tiles{m_start};
    const int dx = Sign(m_end.GetX() - m_start.GetX());
    const int dy = Sign(m_end.GetY() - m_start.GetY());
    const int steps = std::max(std::abs(m_end.GetX() - m_start.GetX()), std::abs(m_end.GetY() - m_start.GetY()));
    for (int i = 1; i <= steps; ++i)
        tiles.emplace_back(m_start.GetX() + i * dx, m_start.GetY() + i * dy, m_start.GetLevel());
    return tiles;
}

bool ERoomWall::HasSegment(TileWallsSegment segment, const CTilePt& p, const CTilePt& q) const
{
    if (segment != m_segment)
        return false;
    auto same = [](const CTilePt& a, const CTilePt& b) { return a == b && a.GetLevel() == b.GetLevel(); };
    if (same(m_start, m_end))
        return same(p, m_start) && same(q, m_start);
    // The run's first tile belongs to it as much as the others: a wall
    // picked from its first tile is found.
    bool hasP = false;
    bool hasQ = false;
    for (const CTilePt& t : Tiles())
    {
        hasP = hasP || same(p, t);
        hasQ = hasQ || same(q, t);
    }
    return hasP && hasQ;
}

int ERoomWall::DeleteWallAtTile(const CTilePt& tile)
{
    const std::shared_ptr<TileDataSet>& tiles = m_pLot ? m_pLot->GetTileDataSet() : nullptr;
    if (!tiles)
        return 0;
    TileWalls walls = tiles->GetWallLayer().GetWallTile(tile);
    return ERoom::DeleteWallAtTile(tiles, tiles->LocalToWorld(tile), walls, m_segment);
}

void ERoomWall::RemoveWallsFromWorld()
{
    for (const CTilePt& tile : Tiles())
        DeleteWallAtTile(tile);
}

void ERoomWall::GetWallDims(TileWallsSegment segment, DiagonalSideSelector side, EVec3& a, EVec3& b) const
{
    const EVec2 lot = GetWallServices().GetDisplayedLotPosition();
    a.x += lot.x;
    a.y += lot.y;
    b.x += lot.x;
    b.y += lot.y;
    auto shift = [&](bool along) {
        EVec3 d = b - a;
        EVec3 n(d.y, -d.x, 0.0f);
        const float len = std::sqrt(n.x * n.x + n.y * n.y);
        if (len > 0.0f)
            n = n * (1.0f / len);
        const float s = along ? 0.05f : -0.05f;
        a = a + n * s;
        b = b + n * s;
    };
    switch (segment)
    {
    case 8:
        a.y -= 0.55f;
        b.y += 0.55f;
        a.x += 0.45f;
        b.x += 0.45f;
        break;
    case 4:
        a.x -= 0.55f;
        b.x += 0.55f;
        a.y += 0.45f;
        b.y += 0.45f;
        break;
    case 1:
        a.x -= 0.55f;
        b.x += 0.55f;
        a.y -= 0.45f;
        b.y -= 0.45f;
        break;
    case 2:
        a.y -= 0.55f;
        b.y += 0.55f;
        a.x -= 0.45f;
        b.x -= 0.45f;
        break;
    case 32:
        a = a - EVec3(0.5f, 0.5f, 0.0f);
        b = b + EVec3(0.5f, 0.5f, 0.0f);
        shift(side == 1);
        break;
    case 16:
        a = a + EVec3(0.5f, 0.5f, 0.0f);
        b = b - EVec3(0.5f, 0.5f, 0.0f);
        a.x -= 1.0f;
        b.x += 1.0f;
        shift(side == 2);
        break;
    default:
        break;
    }
}

void ERoomWall::getWallNormalOnSideOfCursor(const EVec3& a, const EVec3& b, const EVec2&, EVec2& normal) const
{
    EVec2 d(b.x - a.x, b.y - a.y);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 0.0f)
        d = EVec2(d.x / len, d.y / len);
    normal = EVec2(-d.y, d.x);
    if (m_segment == 2 || m_segment == 4 || m_side == 1 || m_side == 2)
        normal = EVec2(-normal.x, -normal.y);
}

int ERoomWall::DrawWallpaperPreview(ERC* rc, const EVec2& cursor)
{
    const TileDataSet* tiles = TilesOf(m_pLot);
    const float originX = tiles ? static_cast<float>(tiles->GetOriginX()) : 0.0f;
    const float originY = tiles ? static_cast<float>(tiles->GetOriginY()) : 0.0f;
    const float floorA = tiles ? tiles->GetElevatedHeightOfLevel(m_start) : 0.0f;
    const float floorB = tiles ? tiles->GetElevatedHeightOfLevel(m_end) : 0.0f;
    // World x follows tile y.
    EVec3 a(m_start.GetYf() + originY + 0.5f, m_start.GetXf() + originX + 0.5f, floorA);
    EVec3 b(m_end.GetYf() + originY + 0.5f, m_end.GetXf() + originX + 0.5f, floorB);
    GetWallDims(m_segment, m_side, a, b);
    const int length = a.x != b.x ? static_cast<int>(std::fabs(b.x - a.x)) : static_cast<int>(std::fabs(b.y - a.y));
    EVec2 n;
    getWallNormalOnSideOfCursor(a, b, cursor, n);
    a.x += 0.04f * n.x;
    a.y += 0.04f * n.y;
    b.x += 0.04f * n.x;
    b.y += 0.04f * n.y;
    const EVec3 ab = b - a;
    const int q = std::max(1, static_cast<int>(std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z)));
    if (!rc)
        return length;
    // The context records a copy of the strip, so the vertices need not
    // outlive this call.
    EGEVert verts[4];
    const float top = a.z + TileDataSet::GetInteriorWallHeight();
    const EVec3 corners[4] = {EVec3(a.x, a.y, top), EVec3(b.x, b.y, top), EVec3(a.x, a.y, a.z),
                              EVec3(b.x, b.y, floorA)};
    const float u[4] = {0.0f, static_cast<float>(q), 0.0f, static_cast<float>(q)};
    const float v[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        verts[i] = EGEVert{};
        verts[i].position = EVec4(corners[i].x, corners[i].y, corners[i].z, 1.0f);
        verts[i].uv = EVec4(u[i], v[i], 0.0f, 0.0f);
        // The top edge green, the foot grey.
        const int green[4] = {0, 127, 0, 255};
        const int grey[4] = {128, 128, 128, 128};
        for (int c = 0; c < 4; ++c)
            verts[i].colour[c] = i < 2 ? green[c] : grey[c];
    }
    rc->TriStrip(verts, 4);
    return length;
}

EFenceWall::EFenceWall(TileWallsSegment& segment, CTilePt& tile, WallStyle style, LogicalLot* lot,
                       DiagonalSideSelector side)
    : ERoomWall(lot)
{
    m_parts.push_back(new EIFenceWall(segment, tile, style, lot, side));
}

EFenceWall::~EFenceWall() = default;

void ERoomWallPtr::Delete()
{
    if (m_pWall)
        m_pWall->Delete();
    m_pWall = nullptr;
}
