/*
 * Places, lights and draws one face of a wall. The tile, segment and side fixed at construction
 * give the two tiles the wall divides, and their room ids decide whether the part is rendered,
 * where it is lit and which shadow it gets. SetOrient turns the local normal and ends into the
 * world values that culling, sight tests, lighting and shadows read. The model is requested
 * asynchronously: Draw completes the load, then has shadow, shader order and wallpaper set up
 * before the first real drawing. From then on the state mask picks which slots of the shader order
 * are drawn.
 */
#include "presentation/walls/EIWallPart.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceTypes.h"
#include "level/resource/ERLevel.h"
#include "presentation/walls/ERoom.h"
#include "presentation/walls/WallEndCaps.h"
#include "presentation/walls/WallRemap.h"
#include "presentation/walls/WallServices.h"
#include "presentation/walls/WallTables.h"
#include "render/context/ERC.h"
#include "render/window/E3DWindow.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/grid/TileDataSet.h"

#include <algorithm>
#include <cmath>

DISPLAY_TYPE_DEFINE_ZEROED(EIWallPart, EIStaticModel)

namespace
{

// The part's location is the room on its own face, kept as the function's
// context; the room is its own lighting group here.
void LocationOfRoom(unsigned int context, bool, short& location, short& group)
{
    location = static_cast<short>(context);
    group = static_cast<short>(context);
}

const char* const kWallpaperFaces[] = {"NORTH", "NORTHLOW", "NORTHN", "NORTHW", "NORTHE"};

// One channel above the threshold is enough: colour (0, 0, 0.01) passes, as 0.01 exceeds 1/255,
// provided the value is above 0.01 as well.
bool PointLightLit(const EPointLight& light)
{
    return light.value > 0.01f &&
           (light.colour.x > EIWallPart::lightColorEpsilon || light.colour.y > EIWallPart::lightColorEpsilon ||
            light.colour.z > EIWallPart::lightColorEpsilon);
}

// Compares exactly, without a tolerance: lights whose positions differ in the last bit count as
// two.
bool SamePosition(const EPointLight& a, const EPointLight& b)
{
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z;
}

// The black fills draw with no light at all.
ELights MakeBlackLights()
{
    ELights black;
    black.numDirLights = 0;
    black.numPointLights = 1;
    return black;
}

ELights gBlackLights = MakeBlackLights();

// Row-vector form with the translation in row 3. The local point has height 0, so the result takes
// its height from the translation alone, which holds as long as the matrix turns about z only.
EVec3 Transform(const EVec2& p, const EMat4& m)
{
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + m.m[3][0], p.x * m.m[0][1] + p.y * m.m[1][1] + m.m[3][1], m.m[3][2]};
}

} // namespace

EIWallPart::EIWallPart()
{
    SetIsWall(true);
    // Room 0 serves as the location until ResolveRooms registers the real one.
    RegisterThisSideFn(0, LocationOfRoom);
}

EIWallPart::EIWallPart(TileWalls& walls, TileWallsSegment segment, DiagonalSideSelector side, const CTilePt& tile,
                       LogicalLot* lot)
    : EIWallPart()
{
    m_segment = segment;
    m_side = side;
    m_tile = tile;
    m_wallModelId = 0;
    // With all bits set, each slot that has a shader is drawn and IsDown is false, until
    // SetWallState chooses up or down.
    m_stateMask = kMaskAll;

    // Both start as the part's own tile because GetPoints leaves second untouched for a segment or
    // side it does not know.
    CTilePt first = tile;
    CTilePt second = tile;
    GetPoints(first, second, true);

    // Gives the case without a lot an object that outlives the reference bound below.
    static const std::shared_ptr<TileDataSet> kNoTiles;
    const std::shared_ptr<TileDataSet>& tiles = lot ? lot->GetTileDataSet() : kNoTiles;
    WallServices& services = GetWallServices();
    const EVec2 lotPosition = services.GetDisplayedLotPosition();
    const float originX = tiles ? static_cast<float>(tiles->GetOriginX()) : 0.0f;
    const float originY = tiles ? static_cast<float>(tiles->GetOriginY()) : 0.0f;
    const float floor = tiles ? tiles->GetInsideElevatedHeightOfLevel(tile) : 0.0f;
    // World x follows tile y and world y follows tile x. The wall models,
    // like the house shell's pieces, are centred on their tile: the part
    // turns about the tile's centre, not its corner, or its face would
    // stand half a tile off along both axes from the edge it is on.
    const EVec3 centre(tile.GetYf() + 0.5f + lotPosition.y + originY, tile.GetXf() + 0.5f + lotPosition.x + originX,
                       floor);

    AddWallPartToLevel(centre);

    float angle = 0.0f;
    // Writes angle, which the orientation below needs, along with the model id and the door and
    // window marks.
    SetWallModelId(tile, walls, segment, side, angle, tiles);

    // Local geometry before the turn, which SetOrient reads and so must be set first. For a
    // straight wall the plane lies on the tile edge at y = -0.5, while the ends lie at y = -0.45,
    // 0.05 in front of it on the side the normal points to. The diagonal's plane runs through the
    // tile centre, its ends likewise slightly in front.
    if (walls.HasDiagonal())
    {
        m_localNormal = {-0.70710677f, -0.70710677f};
        m_localCentre = {0.0f, 0.0f};
        m_localEndA = {-0.5f, 0.45f};
        m_localEndB = {0.45f, -0.5f};
    }
    else
    {
        m_localNormal = {0.0f, 1.0f};
        m_localCentre = {0.0f, -0.5f};
        m_localEndA = {-0.5f, -0.45f};
        m_localEndB = {0.5f, -0.45f};
    }

    EMat4 orient;
    orient.Translate(centre);
    orient.PreRotateZ(angle);
    SetOrient(orient);

    ResolveRooms(first, second, tiles.get());
    // Called even when no model was chosen, since it also sets m_bCollisionWallOnly. A part
    // refused here stays in the level with its plane, ends and rooms, but without a model.
    if (!ShouldRenderWall(first, second, segment, lot))
        m_wallModelId = 0;
    if (m_wallModelId != 0)
        SetModelAsync(m_wallModelId, false, nullptr, nullptr);
}

EIWallPart::~EIWallPart()
{
    // The level has to let go of the part first, or it would keep a pointer to a destroyed one.
    if (ERLevel* level = GetLevel())
        level->RemoveWall(this);
    ReleaseShadowModel();
    if (m_pWallpaperShader)
        m_pWallpaperShader->DelRef();
    m_pWallpaperShader = nullptr;
}

void EIWallPart::ResolveRooms(const CTilePt& first, const CTilePt& second, const TileDataSet* tiles)
{
    // Only the low byte of a room id is kept: 0x0105 becomes 5. Without tile data both faces count
    // as room 0.
    m_roomId = tiles ? static_cast<short>(tiles->ResolveRoomID(first.ToFTilePt(), first.GetLevel()) & 0xFF) : 0;
    m_adjacentRoomId =
        tiles ? static_cast<short>(tiles->ResolveRoomID(second.ToFTilePt(), second.GetLevel()) & 0xFF) : 0;
    // LocationOfRoom sees the registered context and not the member, so a change of m_roomId needs
    // a new registration.
    RegisterThisSideFn(static_cast<unsigned int>(m_roomId), LocationOfRoom);
}

void EIWallPart::SetWallModelId(const CTilePt& tile, TileWalls& walls, TileWallsSegment segment,
                                DiagonalSideSelector side, float& angle, const std::shared_ptr<TileDataSet>& tiles)
{
    const WallModelChoice choice = ChooseWallModel(tile, walls, segment, side, tiles);
    m_wallModelId = choice.modelId;
    m_bDoor = choice.door;
    m_bWindow = choice.window;
    angle = choice.angle;
}

int EIWallPart::GetWallType(unsigned char flags)
{
    return ::GetWallType(flags);
}

// With far set, a diagonal part steps one tile along both axes towards its side: from (5, 5), side
// 1 gives (6, 4). A straight part, or an unknown side, yields its own tile.
void EIWallPart::GetPoint(CTilePt& point, bool far) const
{
    point = m_tile;
    if (!far || !IsDiagonal())
        return;
    const int x = m_tile.GetX();
    const int y = m_tile.GetY();
    switch (m_side)
    {
    case 1:
        point.Set(x + 1, y - 1);
        break;
    case 2:
        point.Set(x - 1, y - 1);
        break;
    case 3:
        point.Set(x - 1, y + 1);
        break;
    case 4:
        point.Set(x + 1, y + 1);
        break;
    default:
        break;
    }
}

// Writes second only for a known side or segment, so callers must preset it. For a diagonal part
// it is the tile opposite the one GetPoint finds: from (5, 5) with side 1, first is (6, 4) when
// far is set and second is (4, 6) either way.
void EIWallPart::GetPoints(CTilePt& first, CTilePt& second, bool far) const
{
    GetPoint(first, far);
    const int x = m_tile.GetX();
    const int y = m_tile.GetY();
    if (IsDiagonal())
    {
        switch (m_side)
        {
        case 1:
            second = CTilePt(x - 1, y + 1, m_tile.GetLevel());
            break;
        case 2:
            second = CTilePt(x + 1, y + 1, m_tile.GetLevel());
            break;
        case 3:
            second = CTilePt(x + 1, y - 1, m_tile.GetLevel());
            break;
        case 4:
            second = CTilePt(x - 1, y - 1, m_tile.GetLevel());
            break;
        default:
            break;
        }
        return;
    }
    // A straight wall has its own tile on one face and the neighbour across the edge on the other:
    // from (5, 5), segment 8 gives (5, 6) and segment 1 gives (4, 5).
    switch (m_segment)
    {
    case 8:
        second = CTilePt(x, y + 1, m_tile.GetLevel());
        break;
    case 4:
        second = CTilePt(x + 1, y, m_tile.GetLevel());
        break;
    case 2:
        second = CTilePt(x, y - 1, m_tile.GetLevel());
        break;
    case 1:
        second = CTilePt(x - 1, y, m_tile.GetLevel());
        break;
    default:
        break;
    }
}

EIWallPart* EIWallPart::GetAdjacentWall() const
{
    CTilePt first = m_tile;
    CTilePt second = m_tile;
    GetPoints(first, second, true);
    WallServices& services = GetWallServices();
    const unsigned int opposite = TileWalls::GetOppositeSegment(m_segment);
    if (IsDiagonal())
        return services.GetWallFromTileAndSegmentAndSide(opposite, GetOppositeDiagonalSide(m_side), first);
    // A straight wall's other face belongs to the neighbouring tile, where the same edge carries
    // the opposite segment.
    return services.GetWallFromTileAndSegment(opposite, second);
}

bool EIWallPart::ShouldRenderWall(const CTilePt& first, const CTilePt& second, unsigned int segment,
                                  LogicalLot* const& lot)
{
    // Cleared first so that the early returns below, including the one for a shell wall, leave the
    // mark off. Only a wall refused for its rooms or bounds gets it.
    m_bCollisionWallOnly = false;
    WallServices& services = GetWallServices();
    // In either of these modes the part is rendered whatever the shell or the rooms say.
    if (services.IsRenderShellExtDynWalls() || services.IsAuthorMode())
        return true;
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (lot && tiles && services.HasShellModel(lot))
    {
        const CTilePt a = tiles->LocalToWorld(first);
        const CTilePt b = tiles->LocalToWorld(second);
        // The shell may list the wall from either of its tiles, so both are tried, the second with
        // the opposite segment. Positions are compared in world tiles, hence the conversion above.
        if (services.IsShellWall(lot, WallPosition{a.GetX(), a.GetY(), a.GetLevel(), segment}) ||
            services.IsShellWall(
                lot, WallPosition{b.GetX(), b.GetY(), b.GetLevel(), TileWalls::GetOppositeSegment(segment)}))
            return false;
    }
    // The order matters: the bounds are checked before a room is looked up, and missing tile data
    // ends the test before either. Room 0 on just one face is enough to make the wall
    // collision-only.
    if (!tiles || tiles->OutOfBounds(first) || tiles->OutOfBounds(second) ||
        tiles->ResolveRoomID(first.ToFTilePt(), first.GetLevel()) == 0 ||
        tiles->ResolveRoomID(second.ToFTilePt(), second.GetLevel()) == 0)
    {
        m_bCollisionWallOnly = true;
        return false;
    }
    return true;
}

void EIWallPart::AddWallPartToLevel(const EVec3&)
{
    // The position is not used; placement comes from SetOrient. During construction no shadow
    // model is held yet, so the flag passed is false.
    if (ERLevel* level = GetWallServices().GetDisplayedLevel())
        level->InsertWall(this, m_pShadowModel != nullptr);
}

void EIWallPart::SetOrient(const EMat4& m)
{
    // A direction takes the turn but not the translation, so row 3 is left out.
    m_normal = EVec3(m_localNormal.x * m.m[0][0] + m_localNormal.y * m.m[1][0],
                     m_localNormal.x * m.m[0][1] + m_localNormal.y * m.m[1][1], 0.0f);
    const EVec3 centre = Transform(m_localCentre, m);
    // For a point p, p dot m_normal minus this is its signed distance from the wall. An unturned
    // straight part at (10, 20) has normal (0, 1) and centre (10, 19.5), so the value is 19.5: an
    // eye at y = 21 is 1.5 in front, one at y = 19 is 0.5 behind.
    m_planeDist = centre.x * m_normal.x + centre.y * m_normal.y;
    m_endA = Transform(m_localEndA, m);
    m_endB = Transform(m_localEndB, m);
    m_frontFloor = FrontFloorCache{};
    EIStaticModel::SetOrient(m);
}

int EIWallPart::VisibilityTest(E3DWindow& window)
{
    const EVec3& eye = window.GetLookPos();
    const float s = eye.x * m_normal.x + eye.y * m_normal.y - m_planeDist;
    // An eye exactly on the plane is not culled. The value 1 returned here is the same one that
    // counts as not visible in the window's test below.
    if (s < 0.0f)
    {
        m_bFaceCulled = true;
        SetVisible(false);
        return 1;
    }
    m_bFaceCulled = false;
    const int r = window.Test(GetBounds(), m_keptTest);
    SetVisible(r != 1);
    return r;
}

void EIWallPart::SetVisible(bool visible)
{
    // Touches bit 0 only; the mark of the second view survives.
    m_visible = static_cast<unsigned char>(visible ? (m_visible | 1u) : (m_visible & ~1u));
}

bool EIWallPart::GetVisible(int view) const
{
    if (view == 0)
        return (m_visible & 1u) != 0;
    if (view == 1)
        return (m_visible & 2u) != 0;
    return false;
}

void EIWallPart::SetupNoModelBounds(EBound3& box, EBoundSphere& sphere) const
{
    // Half the wall height serves as both centre and extent, so the box reaches from the floor to
    // the full height.
    const float h = TileDataSet::GetInteriorWallHeight() * 0.5f;
    EVec3 offset;
    EVec3 extent;
    bool known = true;
    switch (m_segment)
    {
    case 1:
        offset = {0.0f, -0.5f, h};
        extent = {0.5f, 0.05f, h};
        break;
    case 4:
        offset = {0.0f, 0.5f, h};
        extent = {0.5f, 0.05f, h};
        break;
    case 2:
        offset = {-0.5f, 0.0f, h};
        extent = {0.05f, 0.5f, h};
        break;
    case 8:
        offset = {0.5f, 0.0f, h};
        extent = {0.05f, 0.5f, h};
        break;
    case 16:
        offset = {0.0f, 0.0f, h};
        extent = {0.5f, -0.5f, h};
        break;
    case 32:
        offset = {0.0f, 0.0f, h};
        extent = {-0.5f, -0.5f, h};
        break;
    default:
        known = false;
        break;
    }
    // Only the translation is taken from the matrix. The offsets above are already in world axes
    // for each segment, so applying the turn as well would rotate the box twice.
    const EMat4& m = GetDrawMatrix();
    const EVec3 c = known ? EVec3(m.m[3][0] + offset.x, m.m[3][1] + offset.y, m.m[3][2] + offset.z) : EVec3();
    const EVec3 a = c + extent;
    const EVec3 b = c - extent;
    // Some diagonal extents are negative, which makes a the lower corner on those axes. Taking the
    // minimum and maximum over the centre and both corners puts them in order.
    box.min = EVec3(std::min({c.x, a.x, b.x}), std::min({c.y, a.y, b.y}), std::min({c.z, a.z, b.z}));
    box.max = EVec3(std::max({c.x, a.x, b.x}), std::max({c.y, a.y, b.y}), std::max({c.z, a.z, b.z}));
    const EVec3 half = (box.max - box.min) * 0.5f;
    sphere = EBoundSphere(box.min + half, std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z));
}

void EIWallPart::SetupNoModelBounds()
{
    EBound3 box;
    EBoundSphere sphere;
    SetupNoModelBounds(box, sphere);
    GetInstanceData()->sphere = sphere;
    SetBounds(box);
}

bool EIWallPart::BlocksSight(const EVec3& from, const EVec3& to, float nearest) const
{
    // Where the house shell draws the wall, its piece is what stands; a part
    // with neither a piece nor a model of its own is drawn by nothing here.
    const bool standing = m_shellPiece.flag ? *m_shellPiece.flag != 0 : GetModel() && !IsDown();
    if (!standing || m_bDoor || m_bWindow)
        return false;
    const float eyeSide = from.x * m_normal.x + from.y * m_normal.y - m_planeDist;
    // Seen from behind, an ordinary wall is left to the part on its other face. A collision-only
    // part blocks from both sides.
    if (eyeSide < 0.0f && !m_bCollisionWallOnly)
        return false;
    const EBound3& box = GetBounds();
    return SightCrossesWall(from, to, m_endA, m_endB, box.min.z, box.max.z, nearest);
}

// Up, 0x25f, draws slots 0 to 4, 6 and 9; down, 0x221, draws slots 0, 5 and 9. Any other state
// leaves the mask as it was.
void EIWallPart::SetWallState(EWallUpDownStateType state)
{
    if (state == kWallUp)
        m_stateMask = kMaskUp;
    else if (state == kWallDown)
        m_stateMask = kMaskDown;
}

bool EIWallPart::IsOpaque()
{
    return !(GetInstAlpha() < 1.0f) && !IsDown();
}

void EIWallPart::OptimizeOrderTable()
{
    // Clearing first means that a run without a model leaves no pointers into a released one.
    // Index 0 is also a valid part, so an empty slot is told by its null shader and not by its
    // index. The arrays hold ten slots, which kWallShaderCount must not exceed.
    for (int j = 0; j < kWallShaderCount; ++j)
    {
        m_orderShaders[j] = nullptr;
        m_orderShaderIndex[j] = 0;
    }
    ERModel* model = GetModel();
    if (!model || model->GetSubModelCount() == 0)
        return;
    ESubModel& sub = model->GetSubModel(0);
    // The first part with a matching shader id wins. The limit of 128 keeps p within the signed
    // char that stores it.
    for (int j = 0; j < kWallShaderCount; ++j)
        for (int p = 0; p < sub.GetShaderCount() && p < 128; ++p)
            if (sub.GetPart(p).GetShaderId() == kWallShaderOrder[j])
            {
                m_orderShaders[j] = &sub.GetPart(p);
                m_orderShaderIndex[j] = static_cast<signed char>(p);
                break;
            }
}

void EIWallPart::ReleaseShadowModel()
{
    if (m_pShadowModel)
        m_pShadowModel->DelRef();
    m_pShadowModel = nullptr;
}

void EIWallPart::GetShadowModel()
{
    short location = 0;
    short group = 0;
    GetLocationId(location, group);
    // Only a part whose location is room 0 goes on to fetch a shadow model.
    if (location != 0)
        return;
    // With room 0 on both faces the model casts its own shadow; otherwise a separate shadow model
    // stands in for it.
    const unsigned int id = (m_roomId == 0 && m_adjacentRoomId == 0) ? GetModelId() : RemapWallShadowId(GetModelId());
    if (id == 0)
        return;
    // The new reference is taken before the old one is dropped, so fetching the same model again
    // cannot release its last reference in between.
    auto* model = static_cast<ERModel*>(_modelman.AddRef(id));
    ReleaseShadowModel();
    m_pShadowModel = model;
}

void EIWallPart::DeallocateWallModel()
{
    // Released alone, the model would come back at the next draw, which
    // finishes a load for any part that still names a model, and without
    // the reference that load's request held.
    if (!GetModel() && GetModelId() != 0)
        _modelman.DelRef(GetModelId(), kDelRefDefault);
    DeallocateModel();
    ReleaseShadowModel();
    // Comes after the release above, which still needs the id. With id 0 Draw no longer tries to
    // finish a load, and the call below merely empties the order table.
    SetModelId(0);
    OptimizeOrderTable();
}

// Needs the loaded model, because the order table points into its first sub-model; Draw therefore
// calls it only once the load has completed.
void EIWallPart::FinalizeStupidWall()
{
    GetShadowModel();
    OptimizeOrderTable();
    LogicalLot* lot = GetWallServices().GetActiveLot();
    const TileDataSet* tiles = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!tiles)
        return;
    const TileWalls walls = tiles->GetWallLayer().GetWallTile(m_tile);
    // Id 0 means there is no paper to apply, and the model keeps the shaders it was loaded with.
    const unsigned int wallpaper = RemapWallpaperId(walls.GetPattern(m_segment, m_side));
    if (wallpaper != 0)
        ChangeWallpaper(wallpaper);
}

void EIWallPart::ChangeWallpaper(unsigned int shaderId)
{
    auto* shader = static_cast<ERShader*>(_shaderman.AddRef(shaderId));
    // An id the shader manager does not know would leave the faces with no
    // shader at all; the wall keeps the paper it has.
    if (!shader)
        return;
    // The same paper goes on all the face names.
    for (const char* face : kWallpaperFaces)
        ChangeShader(EResourceManager::CalcId(face, true), shaderId);
    // The member owns one reference, which the destructor gives back. The new shader's reference
    // is already held here, so choosing the current paper again does not free it.
    if (m_pWallpaperShader)
        m_pWallpaperShader->DelRef();
    m_pWallpaperShader = shader;
}

// The caller gets a borrowed pointer, with no reference added. Null means no paper was set and
// there is no model or no digest to fall back on.
ERShader* EIWallPart::GetWallpaperShader() const
{
    if (m_pWallpaperShader)
        return m_pWallpaperShader;
    // The first shader entry of sub-model 0 is the instance's first digest.
    const InstanceData* data = const_cast<EIWallPart*>(this)->GetInstanceData();
    if (!GetModel() || data->digestCount == 0)
        return nullptr;
    return data->digests[0].shader;
}

void EIWallPart::DrawSlot(ELevelDrawData& data, int j)
{
    InstanceData* instance = GetInstanceData();
    // The index counted parts of the model's first sub-model and is used unchanged for the
    // instance's digests, so both must keep the same order. A slot beyond the digests is skipped.
    const int index = m_orderShaderIndex[j];
    if (index < 0 || index >= instance->digestCount)
        return;
    const DigestGeomShaderPtr& digest = instance->digests[index];
    data.ChangeShader(digest.shader, 0);
    if (data.GetRC() && digest.displayList)
        data.GetRC()->DisplayList(digest.displayList);
}

void EIWallPart::Draw(ELevelDrawData& data)
{
    // The call that completes the load draws nothing; the wall first appears at the next one.
    if (!GetModel())
    {
        if (GetModelId() != 0 && FinalSetModelAsync())
            FinalizeStupidWall();
        return;
    }
    InstanceData* instance = GetInstanceData();
    if (instance->digestCount == 0)
        return;
    WallServices& services = GetWallServices();
    int story = 0;
    // The level is compared only when the services report a story; without one, walls of all
    // levels are drawn.
    if (services.GetInteractorStory(story) && m_tile.GetLevel() != story)
        return;

    ELights first;
    ELights second;
    // Lights are gathered at both ends of the wall, so that one near either end counts. Ambient
    // and directional lights come from end A alone; only point lights are merged.
    services.CalcLights4(*this, m_endA, first);
    services.GetLightsAtLocation(GetLevel(), m_endB, instance->sphere.radius, m_roomId, second);
    m_lights = ELights();
    m_lights.ambient = first.ambient;
    m_lights.numDirLights = std::clamp(first.numDirLights, 0, ELights::kMaxDirLights);
    for (int i = 0; i < m_lights.numDirLights; ++i)
        m_lights.dirLights[i] = first.dirLights[i];
    // End A's lit lights fill the table first and end B adds those at new positions while there is
    // room. Two lit lights at each end, one of them shared, give three.
    int taken = 0;
    const int firstCount = std::clamp(first.numPointLights, 0, ELights::kMaxPointLights);
    for (int i = 0; i < firstCount && taken < ELights::kMaxPointLights; ++i)
        if (PointLightLit(first.pointLights[i]))
            m_lights.pointLights[taken++] = first.pointLights[i];
    const int secondCount = std::clamp(second.numPointLights, 0, ELights::kMaxPointLights);
    for (int i = 0; i < secondCount && taken < ELights::kMaxPointLights; ++i)
    {
        const EPointLight& light = second.pointLights[i];
        if (!PointLightLit(light))
            continue;
        bool seen = false;
        for (int t = 0; t < taken && !seen; ++t)
            seen = SamePosition(m_lights.pointLights[t], light);
        if (!seen)
            m_lights.pointLights[taken++] = light;
    }
    m_lights.numPointLights = taken;

    data.ForceLights(&m_lights);
    data.ForceModelMatrix(&GetDrawMatrix());
    // If slot 0 is empty its index is 0, so the first digest's shader is set instead.
    const int lead = m_orderShaderIndex[0];
    if (lead >= 0 && lead < instance->digestCount)
        data.ChangeShader(instance->digests[lead].shader, 0);
    bool black = false;
    for (int j = 0; j < kWallShaderCount; ++j)
    {
        if (!m_orderShaders[j] || !(m_stateMask & (1 << j)))
            continue;
        // Slots from 5 on are drawn with the black lights, and there is no switch back, so the lit
        // slots have to come first. A wall that is up draws 0 to 4 lit, then 6 and 9 black; one
        // that is down draws 0 lit, then 5 and 9 black.
        if (j >= 5 && !black)
        {
            black = true;
            data.ForceLights(&gBlackLights);
        }
        DrawSlot(data, j);
    }
    data.DirtyLights();
}

void EIWallPart::DrawShadow(ELevelDrawData& data)
{
    if (!GetModel() || !m_pShadowModel)
        return;
    data.ModelMatrix(&GetDrawMatrix());
    const EVec3& light = data.GetLightDirection();
    // Between two different rooms the faces have opposite normals, so unless the light runs
    // parallel to the wall just one of them passes. With the same room on both faces the test is
    // skipped.
    if (m_roomId != m_adjacentRoomId && m_normal.x * light.x + m_normal.y * light.y < 0.0f)
        return;
    data.ViewMatrix(&data.GetShadowProjection());
    InstanceData* instance = GetInstanceData();
    const int lead = m_orderShaderIndex[0];
    if (lead >= 0 && lead < instance->digestCount)
        data.ChangeShaderShadow(instance->digests[lead].shader);
    if (!data.GetRC())
        return;
    // All parts of the shadow model are drawn with the one shader set above, and the state mask
    // plays no role: a wall cut down casts the same shadow as one standing up.
    for (int s = 0; s < m_pShadowModel->GetSubModelCount(); ++s)
    {
        ESubModel& sub = m_pShadowModel->GetSubModel(s);
        for (int p = 0; p < sub.GetShaderCount(); ++p)
            if (EDL* list = sub.GetPart(p).m_displayList)
                data.GetRC()->DisplayList(list);
    }
}

namespace
{

// The level groups its wall block by wallpaper.
unsigned int WallpaperIdOf(EInstance* instance)
{
    // An instance of another kind, or a null one, fails the cast and ends up with id 0, as does a
    // part without a shader.
    auto* part = dynamic_cast<EIWallPart*>(instance);
    ERShader* shader = part ? part->GetWallpaperShader() : nullptr;
    return shader ? shader->GetResId() : 0u;
}

std::unique_ptr<LotWallManager> MakeWallManager(LogicalLot& lot)
{
    return std::make_unique<ERoom>(&lot);
}

} // namespace

// Hands the level the wallpaper lookup and the lots the function that creates their wall manager,
// an ERoom.
void InitWallPresentation()
{
    InitWallTables();
    ERLevel::SetWallpaperIdFn(WallpaperIdOf);
    SetWallManagerFactory(MakeWallManager);
}

bool SightCrossesWall(const EVec3& from, const EVec3& to, const EVec3& endA, const EVec3& endB, float bottom, float top,
                      float nearest)
{
    // In the ground plane: where the line crosses the wall's line, as
    // fractions of each.
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float wx = endB.x - endA.x;
    const float wy = endB.y - endA.y;
    // The cross product of the two directions: near zero when the line runs parallel to the wall
    // or either has no length, which counts as no crossing and avoids the division.
    const float denominator = dx * wy - dy * wx;
    if (std::fabs(denominator) < 1e-6f)
        return false;
    const float ax = endA.x - from.x;
    const float ay = endA.y - from.y;
    // From (0, 0) to (4, 0) with wall ends (2, -1) and (2, 1) the denominator is 8 and both t and
    // u come out as 0.5: halfway along the line and in the middle of the wall.
    const float t = (ax * wy - ay * wx) / denominator;
    const float u = (ax * dy - ay * dx) / denominator;
    // The line's own ends are excluded but the wall's are included, so a line through the shared
    // end of two walls does not slip between them.
    if (t <= 0.0f || t <= nearest || t >= 1.0f || u < 0.0f || u > 1.0f)
        return false;
    // The height of the line at the crossing: falling from 2 to 1 with t = 0.5 it is 1.5, which
    // must lie between bottom and top, limits included.
    const float z = from.z + (to.z - from.z) * t;
    return z >= bottom && z <= top;
}
