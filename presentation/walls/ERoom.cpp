#include "presentation/walls/ERoom.h"

#include "level/instances/EInstance.h"
#include "level/resource/ERLevel.h"
#include "presentation/walls/WallEndCaps.h"
#include "presentation/walls/WallServices.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/TileDataSet.h"

#include <algorithm>

WallFadeParms ERoom::s_wallFadeParmsDC("DC Wall Fade Tunning", -0.75f, 0.15f, false);
WallFadeParms ERoom::s_wallFadeParmsClassic("Classic Wall Fade Tunning", -1.71f, 1.5f, false);
WallFadeParms* ERoom::s_wallFadeParms = &ERoom::s_wallFadeParmsDC;

namespace
{

constexpr int kRoomLimit = 69;
constexpr int kRoomCountLimit = 50;
constexpr int kFenceLimit = 200;
constexpr int kRunLimit = 500;
constexpr int kWallTileLimit = 1000;

// A built run belongs to its list and is only forgotten; a dry run's held
// run is deleted.
void EndRun(ERoomWallPtr& current, bool build)
{
    if (build)
        current.Clear();
    else
        current.Delete();
}

// The list searched for a segment's run, -1 for none.
int DeletionList(unsigned int segment)
{
    switch (segment)
    {
    case 1:
        return 3;
    case 2:
        return 2;
    case 4:
        return 1;
    case 8:
        return 0;
    case 16:
        return 5;
    case 32:
        return 7;
    default:
        return -1;
    }
}

bool Contains(const EBound3& outer, const EBound3& inner)
{
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y && inner.min.z >= outer.min.z && inner.max.z <= outer.max.z;
}

} // namespace

ERoom::ERoom(LogicalLot* lot) : m_pLot(lot)
{
    for (int i = 0; i < kListCount; ++i)
        m_pList[i] = &m_lists[i];
}

ERoom::~ERoom()
{
    DeleteAllRuns();
}

void ERoom::DeleteAllRuns()
{
    m_roomWalls.clear();
    m_roomOcclude.clear();
    for (ERoomWallList& list : m_lists)
    {
        for (ERoomWall* run : list)
            run->Delete();
        list.clear();
    }
}

bool ERoom::HasWallsToShow() const
{
    return m_pLot && m_pLot->GetTileDataSet() &&
           (m_pLot->GetShell() != nullptr || GetWallServices().IsRenderShellExtDynWalls());
}

void ERoom::Init()
{
    DeleteAllRuns();
    if (!HasWallsToShow())
    {
        InitRoomLookupTab();
        return;
    }
    int runCount = 0;
    int tileCount = 0;
    ProcStandardWalls(true, runCount, tileCount, true);
    ProcStandardWalls(false, runCount, tileCount, true);
    ProcDiagonalWalls(runCount, tileCount, true);
    InitRoomLookupTab();
    ERoomWall::m_wallCount = runCount;
    ERoomWall::m_tileCount = tileCount;
    SetWallState(GetWallServices().GetDisplayedWallMode());
}

void ERoom::SetWallState(EWallUpDownStateType mode)
{
    const EWallUpDownStateType state = (mode == 0 || mode == 1) ? EIWallPart::kWallUp : EIWallPart::kWallDown;
    for (int i = 0; i < kFenceList; ++i)
        for (ERoomWall* run : m_lists[i])
            run->SetWallUpDownMode(state);
}

void ERoom::ProcStandardWalls(bool alongY, int& runCount, int& tileCount, bool build)
{
    const TileDataSet* tiles = m_pLot ? m_pLot->GetTileDataSet().get() : nullptr;
    if (!tiles)
        return;
    const int W = tiles->GetXSize();
    const int H = tiles->GetYSize();
    const int L = tiles->GetLevels();
    const TileWallsSegment segments[2] = {alongY ? kWallWest : kWallNorth, alongY ? kWallEast : kWallSouth};
    const int lists[2] = {alongY ? 3 : 2, alongY ? 1 : 0};
    for (int s = 0; s < 2; ++s)
    {
        const TileWallsSegment segment = segments[s];
        const int splitTest = WallSegmentBit(segment);
        for (int level = 1; level <= L; ++level)
        {
            ERoomWallPtr current;
            const int rows = alongY ? W : H;
            const int cells = alongY ? H : W;
            for (int row = 0; row < rows; ++row)
            {
                for (int cell = 0; cell < cells; ++cell)
                {
                    CTilePt tile(alongY ? row : cell, alongY ? cell : row, level);
                    TileWalls walls = tiles->GetWallLayer().GetWallTile(tile);
                    ProcessCell(m_lists[lists[s]], current, tile, segment, kSideNone, walls, splitTest, runCount,
                                tileCount, build);
                }
                // A run ends with its row: the last tile of one row and the
                // first of the next are not neighbours.
                EndRun(current, build);
            }
            EndRun(current, build);
        }
    }
}

void ERoom::ProcDiagonalWalls(int& runCount, int& tileCount, bool build)
{
    const TileDataSet* tiles = m_pLot ? m_pLot->GetTileDataSet().get() : nullptr;
    if (!tiles)
        return;
    const int W = tiles->GetXSize();
    const int H = tiles->GetYSize();
    const int L = tiles->GetLevels();
    for (const TileWallsSegment diagonal : {kWallDiagonalA, kWallDiagonalB})
    {
        const bool mirrored = diagonal == kWallDiagonalA;
        const DiagonalSideSelector sideA = mirrored ? kSidePlusXPlusY : kSidePlusXMinusY;
        const DiagonalSideSelector sideB = mirrored ? kSideMinusXMinusY : kSideMinusXPlusY;
        const int listA = mirrored ? 4 : 6;
        const int listB = mirrored ? 5 : 7;
        const int splitTest = mirrored ? 4 : 5;
        for (int level = 1; level <= L; ++level)
        {
            auto line = [&](int x0, int y0) {
                ERoomWallPtr currentA;
                ERoomWallPtr currentB;
                for (int x = x0, y = y0; x < W && y < H; ++x, ++y)
                {
                    CTilePt tile(mirrored ? W - 1 - x : x, y, level);
                    TileWalls walls = tiles->GetWallLayer().GetWallTile(tile);
                    ProcessCell(m_lists[listA], currentA, tile, diagonal, sideA, walls, splitTest, runCount, tileCount,
                                build);
                    ProcessCell(m_lists[listB], currentB, tile, diagonal, sideB, walls, splitTest, runCount, tileCount,
                                build);
                }
                EndRun(currentA, build);
                EndRun(currentB, build);
            };
            for (int l = 0; l < W; ++l)
                line(l, 0);
            for (int l = 1; l < H; ++l)
                line(0, l);
        }
    }
}

void ERoom::ProcessCell(ERoomWallList& list, ERoomWallPtr& current, CTilePt& tile, TileWallsSegment segment,
                        DiagonalSideSelector side, TileWalls& walls, int splitTest, int& runCount, int& tileCount,
                        bool build)
{
    const bool hasWall = walls.HasWall(segment);
    const WallStyle style = walls.GetStyle(segment);
    if (hasWall && IsGateStyle(style))
        return;
    if (walls.HasWallNotFence(segment))
    {
        auto start = [&]() {
            if (build)
            {
                auto* run = new ERoomWall(segment, m_pLot, side, tile, true);
                list.push_back(run);
                current.Set(run);
            }
            else
            {
                current.Set(new ERoomWall(segment, m_pLot, side, tile, false));
            }
            ++runCount;
            ++tileCount;
        };
        if (!current)
        {
            start();
        }
        else if (splitTest >= 0 && splitTest < 6 && _WallSplitTestFnTab[splitTest](walls, tile, m_pLot))
        {
            if (!build)
                current.Delete();
            start();
        }
        else
        {
            if (build)
                current->AddTile(tile, walls, segment, side, true);
            ++tileCount;
        }
        return;
    }
    if (hasWall && IsFenceStyle(style))
    {
        if (build && segment != kWallWest && segment != kWallNorth)
            m_lists[kFenceList].push_back(new EFenceWall(segment, tile, style, m_pLot, side));
        EndRun(current, build);
        return;
    }
    EndRun(current, build);
}

void ERoom::InitRoomLookupTab()
{
    m_roomWalls.clear();
    m_roomOcclude.clear();
    for (int i = 0; i < kFenceList; ++i)
        for (ERoomWall* run : m_lists[i])
        {
            const int room = run->GetRoomId();
            auto [it, fresh] = m_roomWalls.try_emplace(room);
            if (fresh)
                m_roomOcclude[room] = std::make_unique<ERoomOcclude>();
            it->second.push_back(run);
        }
}

const ERoomWallList* ERoom::GetRoomWalls(int roomId) const
{
    auto it = m_roomWalls.find(roomId);
    return it == m_roomWalls.end() ? nullptr : &it->second;
}

const ERoomOcclude* ERoom::GetRoomOcclude(int roomId) const
{
    auto it = m_roomOcclude.find(roomId);
    return it == m_roomOcclude.end() ? nullptr : it->second.get();
}

int ERoom::GetNumWalls(unsigned short roomId) const
{
    const ERoomWallList* runs = GetRoomWalls(roomId);
    int count = 0;
    if (runs)
        for (const ERoomWall* run : *runs)
            count += run->CountWalls();
    return count;
}

int ERoom::DrawWallpaperPreview(ERC* rc, unsigned short roomId, const EVec2& cursor)
{
    if (rc)
        rc->ModelMatrixId();
    const ERoomWallList* runs = GetRoomWalls(roomId);
    int length = 0;
    if (runs)
        for (ERoomWall* run : *runs)
            if (!run->IsCollisionWallOnly())
                length += run->DrawWallpaperPreview(rc, cursor);
    return length;
}

bool ERoom::IsRoomWallsOpaque(int roomId, int view) const
{
    const ERoomOcclude* occlude = GetRoomOcclude(roomId);
    return occlude && occlude->wallsOpaque[view & 1];
}

bool ERoom::IsRoomRoofOpaque(int roomId, int view) const
{
    const ERoomOcclude* occlude = GetRoomOcclude(roomId);
    return occlude && occlude->roofOpaque[view & 1];
}

void ERoom::CalAllRoomOpaque(int view)
{
    for (auto& [room, runs] : m_roomWalls)
    {
        bool opaque = true;
        for (ERoomWall* run : runs)
            if (!run->CalWallsOpaque(view))
                opaque = false;
        m_roomOcclude[room]->wallsOpaque[view & 1] = opaque;
    }
}

void ERoom::CalRoofOpaque(int view)
{
    WallServices& services = GetWallServices();
    ERLevel* level = services.GetDisplayedLevel();
    const EVec2 lot = services.GetDisplayedLotPosition();
    const TileDataSet* tiles = m_pLot ? m_pLot->GetTileDataSet().get() : nullptr;
    const float originX = tiles ? static_cast<float>(tiles->GetOriginX()) : 0.0f;
    const float originY = tiles ? static_cast<float>(tiles->GetOriginY()) : 0.0f;
    for (auto& [room, runs] : m_roomWalls)
    {
        EBound3 box;
        bool first = true;
        for (ERoomWall* run : runs)
            for (const CTilePt* t : {&run->GetStart(), &run->GetEnd()})
            {
                const EVec3 p(t->GetYf() + originY + lot.y, t->GetXf() + originX + lot.x, 0.0f);
                if (first)
                    box = p;
                else
                    box += p;
                first = false;
            }
        bool opaque = false;
        if (level && !first)
            for (int i = 0; i < level->GetNumInstances() && !opaque; ++i)
            {
                EInstance* instance = level->GetInstance(i);
                if (!instance || instance->GetInstAlpha() != 1.0f)
                    continue;
                EBound3 bounds = instance->GetBounds();
                bounds.min.z = 0.0f;
                bounds.max.z = 0.0f;
                opaque = Contains(bounds, box);
            }
        m_roomOcclude[room]->roofOpaque[view & 1] = opaque;
    }
}

void ERoom::CalShortDistToCam(int view)
{
    for (auto& [room, runs] : m_roomWalls)
    {
        float distSq = ERoomWall::kFarDistSq;
        for (ERoomWall* run : runs)
            distSq = std::min(distSq, run->CalShortDistToCam(view));
        ERoomOcclude& occlude = *m_roomOcclude[room];
        occlude.distSq[view & 1] = distSq;
        occlude.fade[view & 1] = std::clamp((m_fadeFarSq - distSq) / (m_fadeFarSq - m_fadeNearSq), 0.0f, 1.0f);
    }
}

int ERoom::PreviewWallBuild(bool fencesOnly)
{
    const std::shared_ptr<TileDataSet>& tiles = m_pLot ? m_pLot->GetTileDataSet() : nullptr;
    if (!tiles)
        return kWithinLimits;
    tiles->ComputeLayersData(*m_pLot->GetRoomManager());
    int largest = 0;
    int indoor = 0;
    for (const auto& [id, room] : m_pLot->GetRoomManager()->GetRooms())
        if (room && room->GetUsed() != 0 && !room->IsOutside())
        {
            largest = std::max<int>(largest, id);
            ++indoor;
        }
    if (largest > kRoomLimit || indoor >= kRoomCountLimit)
        return kTooManyRooms;
    if (!HasWallsToShow())
        return kWithinLimits;
    if (fencesOnly)
    {
        int fences = 0;
        for (int level = 1; level <= tiles->GetLevels(); ++level)
            for (int x = 1; x <= tiles->GetXSize() - 2; ++x)
                for (int y = 1; y <= tiles->GetYSize() - 2; ++y)
                {
                    const TileWalls walls = tiles->GetWallLayer().GetWallTile(CTilePt(x, y, level));
                    for (unsigned int segment : {4u, 8u, 16u, 32u})
                        if (walls.HasWall(segment) && IsFenceStyle(walls.GetStyle(segment)))
                            ++fences;
                }
        return fences >= kFenceLimit ? kTooManyFences : kWithinLimits;
    }
    int runCount = 0;
    int tileCount = 0;
    ProcStandardWalls(true, runCount, tileCount, false);
    ProcStandardWalls(false, runCount, tileCount, false);
    ProcDiagonalWalls(runCount, tileCount, false);
    return runCount >= kRunLimit || tileCount >= kWallTileLimit ? kTooManyWalls : kWithinLimits;
}

EIWallPart* ERoom::GetWallFromTileAndSegmentAndSide(TileWallsSegment segment, DiagonalSideSelector side,
                                                    const CTilePt& tile) const
{
    for (int i = 0; i < kFenceList; ++i)
    {
        const ERoomWallList& list = m_lists[i];
        if (list.empty() || list.front()->GetSegment() != segment ||
            (side != kSideNone && list.front()->GetSide() != side))
            continue;
        for (const ERoomWall* run : list)
            if (EIWallPart* part = run->GetWallAtTile(tile))
                return part;
    }
    return nullptr;
}

ERoomWall* ERoom::FindWallContainingSegment(const ERoomWallList& list, TileWallsSegment segment, const CTilePt& p,
                                            const CTilePt& q) const
{
    for (ERoomWall* run : list)
        if (run->HasSegment(segment, p, q))
            return run;
    return nullptr;
}

void ERoom::DeleteERoomWallContainingSegment(TileWallsSegment segment, const CTilePt& p, const CTilePt& q)
{
    const int list = DeletionList(segment);
    if (list < 0)
        return;
    if (ERoomWall* run = FindWallContainingSegment(m_lists[list], segment, p, q))
        run->RemoveWallsFromWorld();
}

int ERoom::DeleteWallAtTile(const std::shared_ptr<TileDataSet>& tiles, const CTilePt& worldTile, TileWalls& walls,
                            TileWallsSegment segment)
{
    if (!tiles)
        return 0;
    const CTilePt tile = tiles->WorldToLocal(worldTile);
    if (tiles->OutOfBounds(tile))
        return 0;
    const WallStyle style = walls.GetStyle(segment);
    int guid = 0;
    if ((IsDoorStyle(style) || IsWindowStyle(style)) &&
        KillArchitecturalObject(tiles.get(), tile, segment, guid, false))
        return guid;
    if (segment == kWallDiagonalA || segment == kWallDiagonalB)
    {
        CFloorArray& floor = tiles->GetFloorLayer();
        if (floor.GetValue(tile) == 255)
            floor.SetValue(tile, static_cast<unsigned char>(walls.GetFloorValue(
                                     segment == kWallDiagonalA ? kSideMinusXMinusY : kSidePlusXMinusY)));
    }
    walls.RemoveWall(segment);
    tiles->GetWallLayer().SetWallTile(tile, walls);
    return 0;
}

bool ERoom::KillArchitecturalObject(const TileDataSet* tiles, const CTilePt& tile, TileWallsSegment segment, int& guid,
                                    bool kill)
{
    guid = 0;
    WallServices& services = GetWallServices();
    std::vector<WallTileObject> objects;
    services.GetObjectsOnTile(tiles ? tiles->LocalToWorld(tile) : tile, objects);
    for (const WallTileObject& object : objects)
    {
        if (!object.kindPortal)
            continue;
        const int d = object.direction;
        const unsigned int r = TileWalls::RotateSegment(static_cast<unsigned int>(segment), ((8 - d) / 2) % 4);
        const int bits = object.placement;
        const bool covers =
            (r == 1 && (bits & 8)) || (r == 8 && (bits & 4)) || (r == 2 && (bits & 1)) || (r == 4 && (bits & 2));
        if (!covers)
            continue;
        guid = static_cast<int>(object.guid);
        if (kill)
            services.KillObject(object.id);
        return true;
    }
    return false;
}

void ERoom::ForAllLotWalls(ERoomWallFtor& ftor, LogicalLot* lot)
{
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!tiles)
        return;
    for (int x = 0; x < tiles->GetXSize(); ++x)
        for (int y = 0; y < tiles->GetYSize(); ++y)
            for (int level = 1; level <= tiles->GetLevels(); ++level)
            {
                const CTilePt local(x, y, level);
                const TileWalls walls = tiles->GetWallLayer().GetWallTile(local);
                if (walls.segments == 0)
                    continue;
                for (unsigned int bit : {1u, 2u, 4u, 8u, 16u, 32u})
                    if (walls.segments & bit)
                        ftor(walls, bit, tiles->LocalToWorld(local));
            }
}

void ERoom::UpdateWallFade(int view)
{
    if (!FadeWalls(view))
        return;
    CalAllRoomOpaque(view);
    CalRoofOpaque(view);
    CalShortDistToCam(view);
}

bool ERoom::FadeWalls(int)
{
    WallServices& services = GetWallServices();
    EVec3 eye;
    if (!services.HasDisplayedLot() || !services.GetCameraEye(eye))
        return false;
    if (services.GetDisplayedWallMode() == 1 && s_wallFadeParms && s_wallFadeParms->m_bEnabled)
        for (int i = 0; i < kFenceList; ++i)
            EIWallPart::DoFadeCollisonForList(g_wallFade, m_lists[i]);
    return true;
}

bool ERoom::HidesFrom(const EVec3& eye, const EVec3& point, float nearest) const
{
    for (int i = 0; i < kFenceList; ++i)
        for (const ERoomWall* run : GetList(i))
            for (const EIWallPart* part : run->GetParts())
                if (part && part->BlocksSight(eye, point, nearest))
                    return true;
    return false;
}

ERoom* GetWallManagerOf(LogicalLot* lot)
{
    return lot ? dynamic_cast<ERoom*>(lot->GetWallManager()) : nullptr;
}
