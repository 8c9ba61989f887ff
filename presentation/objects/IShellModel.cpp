/*
 * Cuts the interior walls of a house shell into one piece per wall position and draws those pieces
 * beside the sub-models left visible. FinalizeShell drives the build: strips are read into
 * triangles, grouped by world tile, story and segment, recorded as display lists, and the other
 * interior parts are attached to the nearest piece of their story. Grouping reads both the
 * placement and the instance matrix, so the shell has to be oriented first. Draw chooses the
 * stories for each frame, holds back the hidden sub-models, and adds pieces and trims only on the
 * active lot at full alpha. m_walls owns the pieces, their lists and their shader references until
 * Deallocate.
 */
#include "presentation/objects/IShellModel.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ESubModel.h"
#include "engine/resource/EResourceTypes.h"
#include "level/draw/ELevelDrawData.h"
#include "level/instances/InstanceData.h"
#include "level/lights/ELightGrid.h"
#include "level/lots/HUTIO.h"
#include "presentation/objects/ShellServices.h"
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallRemap.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"
#include "simulation/world/rooms/RoomManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

DISPLAY_TYPE_DEFINE_ZEROED(IShellModel, ITavInstance)

namespace
{

// Stored normals count 128 as 1.0, so 64 reads as 0.5. SetVert scales by the same 128 on the way
// out; the two have to change together.
constexpr float kNormalScale = 1.0f / 128.0f;
// Compressed positions count 4096 to one model unit: a stored 6144 reads as 1.5.
constexpr float kCompressedScale = 1.0f / 4096.0f;

// Segments are single bits: 1, 2, 4 and 8 are the straight walls, 16 and 32 the diagonals. A
// diagonal has two faces, so finding its tile also needs a side.
bool IsDiagonal(unsigned int segment)
{
    return segment == 16 || segment == 32;
}

// The world tile of a wall position.
CTilePt TileOf(const WallPosition& at)
{
    return CTilePt(at.x, at.y, at.level);
}

// A faded trim: the level has loaded the shell's matrix, its lights and
// alpha for the entry.
void TrimOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    // Runs when the order table is worked off, not when the trim is inserted, so it can use only
    // what the entry carries.
    data.ChangeShader(entry->shader, 0);
    if (data.GetRC() && entry->displayList)
        data.GetRC()->DisplayList(static_cast<EDL*>(entry->displayList));
}

void SetVert(EGEVert& v, const EVec3& p, const float uv[2], const EVec3& normal)
{
    v = EGEVert{};
    v.position = EVec4(p.x, p.y, p.z, 1.0f);
    v.uv = EVec4(uv[0], uv[1], 0.0f, 0.0f);
    // The cast drops the fraction: 0.7071 * 128 = 90.5 is stored as 90. Normals that came from
    // ReadTriangles are whole multiples of 1/128 and return to their old value.
    v.normal[0] = static_cast<int>(normal.x * 128.0f);
    v.normal[1] = static_cast<int>(normal.y * 128.0f);
    v.normal[2] = static_cast<int>(normal.z * 128.0f);
    for (int& c : v.colour)
        c = 128;
}

} // namespace

// --- numbering and tiles ----------------------------------------------------------

int TransformSubModelIdxToStory(int index)
{
    // Integer division pairs the exterior and interior of a story: 1 and 2 give 1, 3 and 4 give 2,
    // the base gives 0. An index of -1, from a model without sub-models, also gives 0.
    return (index + 1) / 2;
}

int TransformStoryToSubModelIdx(int story)
{
    // Gives the exterior, the first sub-model of the story: story 2 gives 3. It does not undo the
    // function above for interiors, since 4 goes to story 2 and back to 3. Story 0 or less gives
    // the base.
    return story > 0 ? 2 * story - 1 : 0;
}

bool IsShellBase(int index)
{
    return index == 0;
}

// The base counts as exterior, so it stays visible in exterior-only mode and is not cut into
// pieces.
bool IsShellExterior(int index)
{
    return (index % 2) != 0 || IsShellBase(index);
}

// Rounds to the nearest whole number in spite of the name: 2.4 gives 2, 2.5 gives 3 and -2.5 gives
// -3. The cast cuts toward zero, so negative values need the half subtracted.
int RoundUpToInt(float value)
{
    return static_cast<int>(value >= 0.0f ? value + 0.5f : value - 0.5f);
}

// Works in model units from the triangle's centroid. An unknown segment leaves x and y untouched,
// so the caller has to set them beforehand.
void CalculateWallTrianglePosition(unsigned int segment, const EVec3& a, const EVec3& b, const EVec3& c,
                                   const EVec3& normal, int& x, int& y)
{
    float cx = (a.x + b.x + c.x) / 3.0f;
    float cy = (a.y + b.y + c.y) / 3.0f;
    // Casting cuts toward zero, which would put -0.3 on tile 0. Shifted to -1.3 it is cut to -1,
    // the tile it lies on.
    if (cx < 0.0f)
        cx -= 1.0f;
    if (cy < 0.0f)
        cy -= 1.0f;
    switch (segment)
    {
    case 1:
        // The wall stands on its tile's low x edge, so the rounded plane is the tile: 3.0 gives 3.
        // Below zero the shift above has to be taken back: a plane at -3.0 was moved to -4.0, and
        // the increment returns it to -3.
        x = RoundUpToInt(cx);
        if (x < 0)
            ++x;
        y = static_cast<int>(cy);
        break;
    case 2:
        x = static_cast<int>(cx);
        // As for segment 1, with the axes exchanged.
        y = RoundUpToInt(cy);
        if (y < 0)
            ++y;
        break;
    case 4:
        // The wall stands on its tile's high x edge, so the tile is one below the plane: 3.0 gives
        // 2. Below zero the shift has already done this: -3.0 became -4.0, and tile -4 ends at -3.
        x = RoundUpToInt(cx);
        if (x >= 0)
            --x;
        y = static_cast<int>(cy);
        break;
    case 8:
        x = static_cast<int>(cx);
        // As for segment 4, with the axes exchanged.
        y = RoundUpToInt(cy);
        if (y >= 0)
            --y;
        break;
    case 16:
    case 32:
        // A diagonal crosses the tile, so the key is the neighbour its face looks at. From tile
        // (3, 5) a normal of (0.707, -0.707) gives 3.707 and 4.293, rounded to (4, 4). The two
        // faces of one diagonal thus get different keys, and AdjustWallTileForPainting steps back
        // against the normal.
        x = RoundUpToInt(static_cast<float>(static_cast<int>(cx)) + normal.x);
        y = RoundUpToInt(static_cast<float>(static_cast<int>(cy)) + normal.y);
        break;
    default:
        break;
    }
}

// Turns the tile a diagonal's face looks at into the one that holds the wall, and sets side to the
// face. For a straight wall both tile and side are left as they came, so callers start side at 0.
CTilePt AdjustWallTileForPainting(const CTilePt& tile, const EVec3& normal, short, unsigned int segment,
                                  unsigned int& side)
{
    if (!IsDiagonal(segment))
        return tile;
    const CTilePt step = GetDirFromNormal(-normal, segment, side);
    return CTilePt(tile.GetX() + step.GetX(), tile.GetY() + step.GetY(), tile.GetLevel());
}

// Asks the active wall manager for the diagonal's wall part and returns the part's own point.
// Without a manager or a matching part the given tile comes back unchanged.
CTilePt AdjustWallTileForShell(const CTilePt& tile, unsigned int segment, unsigned int side)
{
    if (!IsDiagonal(segment))
        return tile;
    ERoom* walls = GetShellServices().GetActiveWallManager();
    EIWallPart* part = walls ? walls->GetWallFromTileAndSegmentAndSide(static_cast<TileWallsSegment>(segment),
                                                                       static_cast<DiagonalSideSelector>(side), tile)
                             : nullptr;
    if (!part)
        return tile;
    CTilePt point;
    part->GetPoint(point, true);
    return point;
}

// --- the model ----------------------------------------------------------------------

IShellModel::IShellModel()
{
    // Takes a stamp before there are pieces, so that even an empty shell can be told from every
    // other.
    NewWallsStamp();
}

void IShellModel::NewWallsStamp()
{
    // One counter for every shell: a shell made where a deleted one stood
    // does not take up its stamp.
    static std::atomic<unsigned long long> s_stamps{0};
    // The increment comes first, so stamps begin at 1 and a holder that starts at 0 matches no
    // shell.
    m_wallsStamp = ++s_stamps;
}

IShellModel::~IShellModel()
{
    // The map holds plain pointers; without this the pieces, their lists and their shader
    // references would outlive the shell.
    Deallocate();
}

void IShellModel::SetObjOrient()
{
    const ShellPlacement placement = GetShellServices().GetPlacement(*this);
    // Directions count eighths of a turn: direction 2 gives a quarter turn, pi / 2.
    m_rotation = static_cast<float>(placement.direction) * std::numbers::pi_v<float> * 0.25f;
    EMat4 matrix;
    matrix.RotateZ(m_rotation);
    // Row 3 is the translation, and elevation counts sixteenths of a unit: 24 gives 1.5. The
    // exchange below covers this row too, so a shell on tile (5, 9) is drawn at x 9, y 5.
    matrix.SetRow(
        3, EVec3(placement.tile.GetXf(), placement.tile.GetYf(), static_cast<float>(placement.elevation) * 0.0625f),
        1.0f);
    // Placed in tile axes, drawn in the level's: x and y exchanged, as the
    // floors and every other object are.
    for (auto& row : matrix.m)
        std::swap(row[0], row[1]);
    SlamOrient(matrix, matrix);
}

void IShellModel::TransformToWorld(EVec3& v, bool direction) const
{
    // The instance matrix with x and y swapped: tile x runs along world y.
    EMat4 m = GetDrawMatrix();
    // SetObjOrient exchanged these columns for drawing. Exchanging them again on a copy brings the
    // result back to tile axes, in which the wall positions are keyed, and leaves the instance
    // matrix alone.
    for (auto& row : m.m)
        std::swap(row[0], row[1]);
    const EVec3 in = v;
    if (direction)
        v = EVec3(in.x * m.m[0][0] + in.y * m.m[1][0] + in.z * m.m[2][0],
                  in.x * m.m[0][1] + in.y * m.m[1][1] + in.z * m.m[2][1],
                  in.x * m.m[0][2] + in.y * m.m[1][2] + in.z * m.m[2][2]);
    else
        v = in * m;
}

// Draws the base sub-model alone; a missing or empty model draws nothing.
void IShellModel::DrawGeometry(ERC* rc)
{
    ERModel* model = GetModel();
    if (model && model->GetSubModelCount() > 0)
        model->GetSubModel(0).DrawGeometry(rc);
}

// Builds nothing while one of the checks below holds. Draw copes with that: with no pieces it
// leaves the interior sub-models visible. Call Deallocate before building again, because the
// pieces are refilled in place but the trims are appended to m_attached and would be listed twice.
void IShellModel::FinalizeShell()
{
    ShellServices& services = GetShellServices();
    const ShellPlacement placement = services.GetPlacement(*this);
    // A negative tile x counts as not placed, and pieces are keyed by world tile, so there is
    // nothing to key them by.
    if (placement.tile.GetX() < 0)
        return;
    if (placement.hasLowDetail && placement.showsLowDetail)
        return;
    const ShellInteractor interactor = services.GetInteractor();
    if (interactor.active && interactor.type == 9 && interactor.placing && interactor.placing == GetXOb())
        return;
    if (interactor.active && interactor.type == 12)
        return;
    // The order matters: trims can be attached only to pieces that exist, and the last step walks
    // those same pieces.
    BuildWallDigests();
    PostProcessUnworthyShaders();
    UpdateLotObjectHeights();
    UpdateDynWallVisibility();
}

// Walls and base strips are gathered apart but keyed alike, so both passes meet in one DLData per
// position, the wall as entry 0 and the strip as entry 1.
void IShellModel::BuildWallDigests()
{
    WallTriangleMap walls;
    WallTriangleMap bases;
    SplitMeshes(walls, bases);
    CreateWallDisplayLists(walls, 0);
    CreateWallDisplayLists(bases, 1);
}

void IShellModel::SplitMeshes(WallTriangleMap& walls, WallTriangleMap& bases)
{
    ERModel* model = GetModel();
    if (!model)
        return;
    // Parts are told apart by shader id alone. A part with neither id counts as a trim and is
    // handled whole, not by triangle.
    const unsigned int wallId = EResourceManager::CalcId(kInsideWall, true);
    const unsigned int baseId = EResourceManager::CalcId(kInsideWallBase, true);
    for (int s = 0; s < model->GetSubModelCount(); ++s)
    {
        if (IsShellExterior(s))
            continue;
        const ESubModel& sub = model->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
        {
            const ESubModelShader& part = sub.GetPart(p);
            if (part.GetShaderId() == wallId)
                ProcessInsideWallShader(s, part, walls, bases, false);
            else if (part.GetShaderId() == baseId)
                ProcessInsideWallShader(s, part, walls, bases, true);
            else
                ProcessUnworthyShader(s, part);
        }
    }
}

// Unrolls each strip into separate triangles, because neighbours in a strip may belong to
// different wall positions.
void IShellModel::ReadTriangles(const ESubModelShader& shader, std::vector<WallTriangle>& out) const
{
    const int components = shader.GetComponents();
    const bool compressed = shader.IsCompressed();
    const bool twoSets = (shader.GetFlags() & 0x4) != 0;
    for (int s = 0; s < shader.GetStripCount(); ++s)
    {
        const ESMSStrip& strip = shader.GetStrip(s);
        const bool listed = strip.hasIndexData && strip.indexStride != 0;
        const int count = listed ? static_cast<int>(strip.listVertexCount) : strip.positionCount;
        auto index = [&](int i, unsigned int attribute) {
            if (!listed)
                return i;
            // Index columns are position, normal, then texture coordinates. A strip with fewer
            // columns uses its last for the rest: with a stride of 3, attribute 3 reads column 2.
            return static_cast<int>(strip.ListIndex(static_cast<unsigned int>(i),
                                                    std::min<unsigned int>(attribute, strip.indexStride - 1u)));
        };
        auto position = [&](int v) {
            const int at = v * components;
            if (compressed)
            {
                // Three components are read from here, so the last of them has to be within the
                // array; otherwise a default vector stands in for the position.
                if (at + 2 >= strip.positions16.GetSize())
                    return EVec3();
                return EVec3(strip.positions16[at] * kCompressedScale, strip.positions16[at + 1] * kCompressedScale,
                             strip.positions16[at + 2] * kCompressedScale);
            }
            if (at + 2 >= strip.positionsF.GetSize())
                return EVec3();
            return EVec3(strip.positionsF[at], strip.positionsF[at + 1], strip.positionsF[at + 2]);
        };
        // Every corner from the third on closes a triangle with the two before it: 5 corners give
        // at most 3 triangles.
        for (int i = 2; i < count; ++i)
        {
            const int v0 = index(i - 2, 0);
            const int v1 = index(i - 1, 0);
            const int v2 = index(i, 0);
            // A repeated index makes a triangle without area, as used to join strips. It would add
            // nothing visible but could still open a piece of its own.
            if (v0 == v1 || v1 == v2 || v0 == v2)
                continue;
            WallTriangle t;
            t.v[0] = position(v0);
            t.v[1] = position(v1);
            t.v[2] = position(v2);
            // The first corner's normal stands for the whole triangle, and the wall segment is
            // later chosen from it.
            const int n = index(i - 2, 1) * components;
            if (n + 2 < strip.normals.GetSize())
                t.normal = EVec3(strip.normals[n] * kNormalScale, strip.normals[n + 1] * kNormalScale,
                                 strip.normals[n + 2] * kNormalScale);
            // With flag 0x4 set the texture coordinates are indexed by column 3 instead of 2.
            const unsigned int uvAttribute = twoSets ? 3u : 2u;
            for (int k = 0; k < 3; ++k)
            {
                const int uv = index(i - 2 + k, uvAttribute) * 2;
                // A coordinate outside the array leaves the pair at the zeros WallTriangle starts
                // with.
                if (uv + 1 < strip.texCoordsF.GetSize())
                {
                    t.uv[k][0] = strip.texCoordsF[uv];
                    t.uv[k][1] = strip.texCoordsF[uv + 1];
                }
            }
            out.push_back(t);
        }
    }
}

void IShellModel::ProcessInsideWallShader(int subModel, const ESubModelShader& shader, WallTriangleMap& walls,
                                          WallTriangleMap& bases, bool isBase)
{
    std::vector<WallTriangle> triangles;
    ReadTriangles(shader, triangles);
    const ShellPlacement placement = GetShellServices().GetPlacement(*this);
    for (const WallTriangle& t : triangles)
    {
        // The segment is worked out twice. This one, from the model normal, finds the tile within
        // the model; the rotated normal below gives the segment as it stands in the world, which
        // goes into the key.
        const unsigned int segment = GetWallSegmentFromNormal(t.normal);
        int x = 0;
        int y = 0;
        CalculateWallTrianglePosition(segment, t.v[0], t.v[1], t.v[2], t.normal, x, y);
        EVec3 worldNormal = t.normal;
        TransformToWorld(worldNormal, true);
        const unsigned int worldSegment = GetWallSegmentFromNormal(worldNormal);
        const int story = TransformSubModelIdxToStory(subModel);
        CTilePt tile(x, y, story);
        // Turned about the model's origin before the placement is added; the other way round the
        // placement itself would be turned. A tile that comes out at (3, 1) in a shell placed at
        // (20, 30) is keyed as (23, 31).
        HUTIO::RotatePoint(tile, tile, 0, 0, static_cast<unsigned int>(placement.direction));
        const WallPosition at{tile.GetX() + placement.tile.GetX(), tile.GetY() + placement.tile.GetY(), story,
                              worldSegment};
        (isBase ? bases : walls)[at].push_back(t);
    }
}

// Files the whole part under the world centre of its bounding box, for PostProcessUnworthyShaders
// to match with a piece.
void IShellModel::ProcessUnworthyShader(int, const ESubModelShader& shader)
{
    std::vector<WallTriangle> triangles;
    ReadTriangles(shader, triangles);
    if (triangles.empty())
        return;
    // The box starts from a real vertex, so the origin does not stretch it.
    EBound3 box(triangles[0].v[0], triangles[0].v[0]);
    for (const WallTriangle& t : triangles)
        for (const EVec3& v : t.v)
            box += v;
    EVec3 corners[8];
    box.GetCorners(corners);
    // All eight corners are transformed and boxed anew, because after a rotation the old minimum
    // and maximum corners need not be the extremes.
    EVec3 first = corners[0];
    TransformToWorld(first, false);
    EBound3 world(first, first);
    for (EVec3& corner : corners)
    {
        TransformToWorld(corner, false);
        world += corner;
    }
    // Only the address is kept, so the model's parts have to outlive m_loose and m_attached. Parts
    // with the same centre share one list.
    m_loose[world.Center()].push_back(&shader);
}

// Runs once for each kind. The second run finds the pieces of the first and fills the other entry;
// a position that has only a base strip gets its piece then.
void IShellModel::CreateWallDisplayLists(const WallTriangleMap& map, int kind)
{
    LogicalLot* lot = GetShellServices().GetLot(*this);
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    const ShellPlacement placement = GetShellServices().GetPlacement(*this);
    const unsigned int insideWall = EResourceManager::CalcId(kInsideWall, true);
    for (const auto& [at, triangles] : map)
    {
        // Positions outside the lot get no piece, and without tile data no piece is made at all.
        if (!tiles || triangles.empty() || tiles->WorldPosOutOfBounds(TileOf(at)))
            continue;
        EDL* list = nullptr;
        // Without graphics the list stays null. The piece is still made, so wallpaper and
        // visibility can be set on it, but DrawWalls passes it over.
        if (ERC* rc = _pGfx ? _pGfx->Open(RC_RETAINED) : nullptr)
        {
            rc->SetName("IShellModel::CreateWallDisplayLists");
            for (const WallTriangle& t : triangles)
            {
                EGEVert v[3];
                for (int k = 0; k < 3; ++k)
                    SetVert(v[k], t.v[k], t.uv[k], t.normal);
                // Each triangle goes out as a strip of its own, since those grouped here need not
                // share edges.
                rc->TriStrip(v, 3);
            }
            list = _pGfx->Close(rc);
        }

        // The plain inside wall is the fallback. It stays when the tile is off the lot, has no
        // wall on this segment, or has a pattern that remaps to 0.
        unsigned int wallpaper = insideWall;
        unsigned int side = 0;
        const CTilePt local = AdjustWallTileForPainting(tiles->WorldToLocal(TileOf(at)), triangles[0].normal,
                                                        static_cast<short>(placement.direction), at.segment, side);
        // Checked again because the step for a diagonal can leave the lot even when the position
        // itself was inside.
        if (!tiles->OutOfBounds(local))
        {
            const TileWalls walls = tiles->GetWallLayer().GetWallTile(local);
            if (walls.HasWall(at.segment))
                if (const unsigned int remapped = RemapWallpaperId(walls.GetPattern(at.segment, side)))
                    wallpaper = remapped;
        }

        // A reference to the map's slot, so the new piece is stored by assigning to it. The stamp
        // moves only when a piece is added, not when an entry is refilled.
        DLData*& piece = m_walls[at];
        if (!piece)
        {
            piece = new DLData;
            NewWallsStamp();
        }
        piece->wallpaperId = wallpaper;
        DigestWallShader& entry = piece->entries[kind];
        // A refilled entry first gives up the shader reference and list it held, which would
        // otherwise leak.
        if (entry.shader)
            entry.shader->DelRef();
        if (entry.displayList && _pGfx)
            _pGfx->Destroy(entry.displayList);
        entry.shader = static_cast<ERShader*>(_shaderman.AddRef(wallpaper));
        entry.boneIndex = -1;
        entry.flags = 0;
        entry.displayList = list;
    }
}

void IShellModel::PostProcessUnworthyShaders()
{
    LogicalLot* lot = GetShellServices().GetLot(*this);
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (tiles)
    {
        for (const auto& [centre, shaders] : m_loose)
        {
            // The story comes from the height of the trim's centre, and only pieces of that story
            // compete.
            const int story = tiles->GetLevelFromHeight(centre.z);
            const WallPosition* best = nullptr;
            float bestDistance = 1e15f;
            for (const auto& [at, piece] : m_walls)
            {
                if (at.level != story)
                    continue;
                const float dx = static_cast<float>(at.x) - centre.x;
                const float dy = static_cast<float>(at.y) - centre.y;
                // Squared distance in plan is enough for comparing. For a centre at (4.2, 7) the
                // piece at (4, 7) scores 0.04 and the one at (5, 7) 0.64, so the first wins. On a
                // tie the piece earlier in map order keeps the trim.
                const float d = dx * dx + dy * dy;
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = &at;
                }
            }
            // Trims on a story without pieces are attached to nothing and go with the clear below.
            if (best)
                m_attached[*best].insert(m_attached[*best].end(), shaders.begin(), shaders.end());
        }
    }
    m_loose.clear();
}

void IShellModel::UpdateLotObjectHeights()
{
    ShellServices& services = GetShellServices();
    std::vector<ShellLotObject> objects;
    services.GetLotObjects(*this, objects);
    for (const ShellLotObject& o : objects)
    {
        // Shells are left alone; the other objects are put down again now that the shell is there.
        if (o.shell)
            continue;
        if (!o.person)
        {
            services.PlaceAgain(o.object);
            // People indoors are always moved. Those in room 0 are moved only if a ray cast down
            // from 1600 at their position meets a shell.
            continue;
        }
        // Engine coordinates: tile x runs along world y.
        if (o.room != 0 || services.RaycastShellDown(EVec3(o.position.y, o.position.x, 1600.0f)))
            services.TeleportPerson(o.object, o.position.x, o.position.y);
    }
}

// Where this shell has a piece, the wall manager's own model of that wall and of its adjacent part
// is dropped, so that the wall is not drawn twice.
void IShellModel::UpdateDynWallVisibility()
{
    ShellServices& services = GetShellServices();
    if (services.IsRenderShellExtDynWalls() || services.IsAuthorMode() || !services.IsOnActiveLot(*this))
        return;
    ERoom* manager = services.GetActiveWallManager();
    LogicalLot* lot = services.GetLot(*this);
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!manager || !tiles)
        return;
    for (const auto& [at, piece] : m_walls)
    {
        CTilePt local = tiles->WorldToLocal(TileOf(at));
        const auto segment = static_cast<TileWallsSegment>(at.segment);
        EIWallPart* part = nullptr;
        if (IsDiagonal(at.segment))
        {
            // The key holds the tile a face looks at but not which of the two faces it is. Both
            // normals of the diagonal are tried, and the first that leads to a wall part is taken.
            const EVec3 dir = at.segment == 16 ? EVec3(1.0f, 1.0f, 0.0f) : EVec3(-1.0f, 1.0f, 0.0f);
            for (const EVec3& d : {dir, -dir})
            {
                unsigned int side = 0;
                const CTilePt tile = AdjustWallTileForPainting(local, d, 0, at.segment, side);
                part =
                    manager->GetWallFromTileAndSegmentAndSide(segment, static_cast<DiagonalSideSelector>(side), tile);
                if (part)
                    break;
            }
        }
        else
            part = manager->GetWallFromTileAndSegment(segment, local);
        if (!part)
            continue;
        // Fetched before the wall's model goes, so the lookup does not depend on what deallocation
        // leaves behind.
        EIWallPart* adjacent = part->GetAdjacentWall();
        part->DeallocateWallModel();
        if (adjacent)
            adjacent->DeallocateWallModel();
    }
}

void IShellModel::SetVisibleUpToStory(int story, bool exteriorOnly)
{
    ERModel* model = GetModel();
    if (!model)
        return;
    const int count = model->GetSubModelCount();
    // The limit ends at the story's exterior. With 7 sub-models and story 2, last is 3: sub-models
    // 0 to 3 show, or 0, 1 and 3 when only exteriors are wanted.
    const int last = std::min(TransformStoryToSubModelIdx(story), count - 1);
    for (int i = 0; i < count; ++i)
        SetSubModelVisible(i, i <= last && (!exteriorOnly || IsShellExterior(i)));
}

// Takes a world tile, as the keys do. Only the wall entry is switched: its trims go with it, while
// the base strip has its own flag and still draws.
void IShellModel::SetWallVisible(const CTilePt& tile, unsigned int segment, bool visible)
{
    if (DLData* piece = GetWallDLData({tile.GetX(), tile.GetY(), tile.GetLevel(), segment}))
        piece->entries[0].visible = visible ? 1 : 0;
}

void IShellModel::SetWallPaper(const CTilePt& tile, unsigned int segment, unsigned int wallpaperId)
{
    DLData* piece = GetWallDLData({tile.GetX(), tile.GetY(), tile.GetLevel(), segment});
    if (!piece)
        return;
    // Kept besides the shaders because DrawWalls loads from it when an entry has no shader. The id
    // is used as given, without the remapping done at build time.
    piece->wallpaperId = wallpaperId;
    for (DigestWallShader& entry : piece->entries)
    {
        if (entry.shader)
            entry.shader->DelRef();
        // Each entry takes its own reference, since Deallocate releases them one by one.
        entry.shader = static_cast<ERShader*>(_shaderman.AddRef(wallpaperId));
    }
}

DLData* IShellModel::GetWallDLData(const WallPosition& at) const
{
    const auto found = m_walls.find(at);
    return found == m_walls.end() ? nullptr : found->second;
}

void IShellModel::Deallocate()
{
    // These maps only point at the model's parts, so they are emptied without freeing anything.
    m_attached.clear();
    m_loose.clear();
    for (auto& [at, piece] : m_walls)
    {
        for (DigestWallShader& entry : piece->entries)
        {
            if (entry.shader)
                entry.shader->DelRef();
            if (entry.displayList && _pGfx)
                _pGfx->Destroy(entry.displayList);
        }
        delete piece;
    }
    m_walls.clear();
    // Moves the stamp so that nobody goes on using a piece pointer found before the delete.
    NewWallsStamp();
}

void IShellModel::DoLightingCalculation()
{
    EBoundSphere sphere;
    GetBoundSphere(sphere);
    // The shell's own lights are worked out in every case; those of the pieces need tile data, a
    // light grid and the active lot.
    CalcLights(sphere.centre, m_ownLights, false, true);
    ShellServices& services = GetShellServices();
    LogicalLot* lot = services.GetLot(*this);
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    ELightGrid* grid = services.GetLightGrid();
    if (m_walls.empty() || !tiles || !grid || !services.IsOnActiveLot(*this))
        return;
    for (auto& [at, piece] : m_walls)
    {
        const CTilePt local = tiles->WorldToLocal(TileOf(at));
        if (at.level > tiles->GetLevels() || tiles->OutOfBounds(local))
            continue;
        // A piece is lit by the room of its tile.
        unsigned int room = tiles->GetRoomLayer().GetValue(local);
        if (room == TileDataSet::kSplitRoom)
        {
            unsigned char first = 0;
            unsigned char second = 0;
            Room::Sides side1 = Room::kNoSide;
            Room::Sides side2 = Room::kNoSide;
            lot->GetRoomManager()->ResolveDiagonal(local, &first, &second, &side1, &side2);
            // A tile split by a diagonal wall holds two rooms. The first that is not 0 lights the
            // piece; if both are 0 the piece keeps the lights it had.
            room = first != 0 ? first : second;
            if (room == 0)
                continue;
        }
        const ELightGrid::RoomData& data = grid->GetRoomData(static_cast<int>(room));
        ELights& set = piece->lights;
        // Emptied first because the lights are added to the set; otherwise they would pile up with
        // every calculation.
        set = ELights{};
        // Bounded by the room's count and by the set's capacity; lights beyond the capacity are
        // left out.
        for (int i = 0; i < data.dirCount && i < ELights::kMaxDirLights; ++i)
        {
            set.dirLights[i].direction = data.directional[i].position;
            set.dirLights[i].colour = data.directional[i].colour;
            set.numDirLights = i + 1;
        }
        set.ambient.colour = data.ambient.colour;
        services.AddLightsAtLocation(
            EVec3(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.level)), 1.0f,
            static_cast<int>(room), set);
    }
}

void IShellModel::ChooseStories(int& limit, int& wallStory, bool& hideAll) const
{
    ShellServices& services = GetShellServices();
    const ShellInteractor interactor = services.GetInteractor();
    limit = kDefaultStoryLimit;
    hideAll = false;
    const ERModel* model = GetModel();
    // The highest story of the model: 7 sub-models give (6 + 1) / 2 = 3.
    const int top = model ? TransformSubModelIdxToStory(model->GetSubModelCount() - 1) : 0;
    const bool onActive = services.IsOnActiveLot(*this);
    if (interactor.active && onActive)
    {
        if (interactor.type == 12 || interactor.type == 9 ||
            (interactor.type == 0 && interactor.room == 0 && interactor.eyeRoom == 0))
            limit = top;
        else
            limit = interactor.actualStory - 1;
        hideAll = interactor.room == 0 && interactor.eyeRoom != 0;
    }
    if (interactor.type == 0 && interactor.room == 0 && interactor.eyeRoom != 0)
        wallStory = 0;
    else if (interactor.room != 0 || interactor.actualStory > 1)
        wallStory = limit + 1;
    else
        wallStory = 1;
}

void IShellModel::Draw(ELevelDrawData& data)
{
    if (!GetModel())
        return;
    const float alpha = GetInstAlpha();
    int limit = 0;
    int wallStory = 1;
    bool hideAll = false;
    ChooseStories(limit, wallStory, hideAll);
    // Once pieces exist they replace the interior sub-models, so only exteriors are shown; a shell
    // without pieces shows its interiors whole.
    if (hideAll)
    {
        for (int i = 0; i < GetModel()->GetSubModelCount(); ++i)
            SetSubModelVisible(i, false);
    }
    else
        SetVisibleUpToStory(limit, !m_walls.empty());
    DrawVisibleSubModels(data);
    // The trims follow their pieces: drawn only when and up to where the
    // pieces are. Up to the story limit they would hang where no piece is
    // drawn (the upper story's above the cut-away one, every story's while
    // the shell is faded), lines in the open air.
    if (GetShellServices().IsOnActiveLot(*this) && alpha >= 1.0f)
    {
        DrawWalls(data, wallStory, 0);
        DrawWalls(data, wallStory, 1);
        DrawUnworthyShaders(data, wallStory);
    }
}

void IShellModel::DrawVisibleSubModels(ELevelDrawData& data)
{
    // The level's model draw walks every digest: those of the hidden
    // sub-models sit out this draw. Drawn, an interior already cut into
    // pieces would stand twice over its pieces, and the stories above the
    // cut-away one would stay.
    InstanceData* instance = GetInstanceData();
    ERModel* model = GetModel();
    // Digests carry no sub-model number, so those to hold back are recognised by their display
    // list pointer.
    std::vector<const EDL*> hidden;
    if (model)
        for (int s = 0; s < model->GetSubModelCount(); ++s)
        {
            const ESubModel& sub = model->GetSubModel(s);
            if (!sub.m_visible)
                for (int p = 0; p < sub.GetShaderCount(); ++p)
                    if (sub.GetPart(p).m_displayList)
                        hidden.push_back(sub.GetPart(p).m_displayList);
        }
    std::vector<std::pair<int, EDL*>> held;
    if (instance && !hidden.empty())
        for (int i = 0; i < instance->digestCount; ++i)
        {
            // A reference, so that clearing it takes the list out of the digest itself; held
            // remembers where it belongs.
            EDL*& list = instance->digests[i].displayList;
            if (list && std::find(hidden.begin(), hidden.end(), list) != hidden.end())
            {
                held.emplace_back(i, list);
                list = nullptr;
            }
        }
    EIStaticModel::Draw(data);
    // The lists go back right after the draw, or a hidden sub-model could not return when the
    // player changes story.
    for (const auto& [i, list] : held)
        instance->digests[i].displayList = list;
}

void IShellModel::DrawWalls(ELevelDrawData& data, int story, int kind)
{
    ERC* rc = data.GetRC();
    if (m_walls.empty() || !rc)
        return;
    // The pieces' vertices are in model units, so one matrix serves them all.
    data.ModelMatrix(&GetDrawMatrix());
    const bool debug = GetShellServices().IsDebugShellWalls();
    EVec3 colour(0.2f, 0.0f, 0.2f);
    for (auto& [at, piece] : m_walls)
    {
        DigestWallShader& entry = piece->entries[kind];
        // Only the pieces of exactly this story are drawn, unlike the trims, which are drawn up to
        // it.
        if (at.level != story || !entry.displayList || !entry.visible)
            continue;
        // A shader missing since the build or a change of wallpaper is asked for again here; until
        // it is there the piece is passed over.
        if (!entry.shader)
            entry.shader = static_cast<ERShader*>(_shaderman.AddRef(piece->wallpaperId));
        if (!entry.shader)
            continue;
        if (debug)
        {
            // Each piece gets a slightly different colour so the cuts can be seen: 0.2 gives 0.35,
            // and 0.95 wraps to 0.10. This overwrites the piece's lights, which stay so until the
            // next lighting calculation.
            float& c = kind == 0 ? colour.x : colour.y;
            c += 0.15f;
            if (c >= 1.0f)
                c -= 1.0f;
            piece->lights.ambient.colour = colour;
            piece->lights.numDirLights = 0;
        }
        data.ChangeShader(entry.shader, 0);
        data.ForceLights(&piece->lights);
        rc->DisplayList(entry.displayList);
    }
}

void IShellModel::DrawUnworthyShaders(ELevelDrawData& data, int story)
{
    ERC* rc = data.GetRC();
    if (!rc)
        return;
    const float alpha = GetInstAlpha();
    EBoundSphere sphere;
    GetBoundSphere(sphere);
    // A member and not a local, because the order table entries keep its address and are drawn
    // after this method has returned.
    m_trimSortCentre = sphere.centre;
    bool matrixSet = false;
    for (const auto& [at, shaders] : m_attached)
    {
        if (at.level > story)
            continue;
        DLData* piece = GetWallDLData(at);
        // Hiding a wall hides the trims attached to it as well.
        if (piece && !piece->entries[0].visible)
            continue;
        for (const ESubModelShader* shader : shaders)
        {
            if (!shader->m_displayList)
                continue;
            auto* look = static_cast<ERShader*>(shader->GetShader());
            const EShader* def = look ? look->GetShader() : nullptr;
            // A faded shell draws its trims faded with it, sorted among
            // the level's other translucent work; drawn at once they would
            // stand solid where the pieces they belong to are not drawn.
            if (alpha < 1.0f || (def && def->IsAlphaShader()))
            {
                EOrderTableData entry;
                // The entry points at the shell's matrix and the piece's lights without copying
                // them, so both have to last until the table is drawn.
                entry.modelMatrix = &GetDrawMatrix();
                entry.lights = piece ? &piece->lights : nullptr;
                entry.instance = this;
                entry.position = &m_trimSortCentre;
                entry.callback = TrimOrderTableCallback;
                entry.displayList = shader->m_displayList;
                entry.shader = look;
                entry.sortKey = ShaderSortKey(look);
                InsertInOrderTable(entry);
                continue;
            }
            // The trims' lists are in model units: whatever the last draw
            // left in the context is not this shell's place.
            if (!matrixSet)
            {
                // Set only when the first trim is drawn at once; if all of them go to the order
                // table the context keeps its matrix.
                data.ModelMatrix(&GetDrawMatrix());
                matrixSet = true;
            }
            data.ChangeShader(look, 0);
            if (piece)
                data.ForceLights(&piece->lights);
            rc->DisplayList(shader->m_displayList);
        }
    }
}
