// Where object models stand: the base placement from tile, elevation and
// story, the instance matrix with the container bookkeeping, and the wall,
// multi-tile, counter-top and shrub variants.
#include "presentation/objects/ITavsObjectModel.h"

#include "anim/controller/EAnimController.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "level/lights/EILight.h"
#include "level/resource/ERLevel.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/EIObjTileBoundRect.h"
#include "simulation/base/tree/IsoHelpers.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/rooms/RoomManager.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr int kFieldSlotInContainer = 14;
constexpr int kFieldKindValue = 59;
constexpr unsigned int kDefLeadMarker = 11 * 2;
constexpr unsigned int kDefPivot = 29 * 2;
constexpr unsigned int kDefPivotX = 43 * 2;
constexpr unsigned int kDefSlotOffsets = 44 * 2;
constexpr unsigned int kDefPivotY = 47 * 2;
constexpr unsigned int kDefFollowMode = 80 * 2;
constexpr int kSlotTypeHeld = 6;
// Wall objects are moved this far from the tile's centre, which leaves them 0.05 short of the edge
// at 0.5.
constexpr float kWallInset = 0.45f;

// Exchanges the x and y columns in every row, so a translation of (x, y, z) becomes (y, x, z).
// Placement is worked out in tile axes before this step; whatever is added to the matrix later
// must come with x and y already exchanged.
void SwapXY(EMat4& m)
{
    for (int r = 0; r < 4; ++r)
        std::swap(m.m[r][0], m.m[r][1]);
}

// A positive angle turns counter-clockwise: (0, 0.5) turned by 90 degrees becomes (-0.5, 0). The z
// value passes through.
EVec3 RotateZ(const EVec3& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return EVec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// The object's fine position in tiles, a tile's centre on its index as the
// tile rectangles count.
float Xf(const cXObject* object)
{
    // A tile is 16 units wide with its centre at 8, so location 24 gives 1.0 and 32 gives 1.5.
    return (static_cast<float>(object->GetLocation().x) - 8.0f) / 16.0f;
}

float Yf(const cXObject* object)
{
    return (static_cast<float>(object->GetLocation().y) - 8.0f) / 16.0f;
}

// What is stacked on the object: the occupant of its link slot.
cXObject* StackedOn(cXObject* object)
{
    ObjectSlot* link = object->GetHierarchySlot(0);
    ObjectModule* registry = ObjectModule::Get();
    return link && link->occupant != 0 && registry ? registry->GetXObjectFromID(link->occupant) : nullptr;
}

unsigned short FollowFlags(cXObject* object)
{
    // 0xC0 contains the bit 0x40 that ApplyMatrix looks for on a holder, so following is passed on
    // from a container to its contents.
    unsigned short flags = 0xC0;
    if (object && object->GetDef().Field(kDefFollowMode) == 0)
        flags |= 0x100;
    return flags;
}

} // namespace

float ObjectModelServices::GetStoryHeight(const CTilePt& tile)
{
    LotsLayout* layout = LotsLayout::Instance();
    return layout ? layout->GetElevatedHeightOfStory(tile) : 0.0f;
}

EVec3 ITavsObjectModel::HouseOrigin() const
{
    if (!m_pHouse)
        return EVec3();
    const EVec4& at = m_pHouse->GetPosition();
    return EVec3(at.x, at.y, 0.0f);
}

bool ITavsObjectModel::IsInRoom(const CTilePt& tile) const
{
    // The lookup uses the tile's centre in sixteenths of a tile: tile 3 becomes 3 * 16 + 8 = 56.
    // Room ID 0 means no room.
    return GetWorldGrid().ResolveRoomID(FTilePt{tile.GetX() * 16 + 8, tile.GetY() * 16 + 8}, tile.GetLevel()) != 0;
}

float ITavsObjectModel::StoryHeight(const CTilePt& tile) const
{
    return GetObjectModelServices().GetStoryHeight(tile);
}

void ITavsObjectModel::MovePointLights()
{
    // This reads the stored orientation, so it has to run after ApplyMatrix. Lights are paired
    // with the model's by index, and those beyond the model's count stay where they are.
    EMat4 orient;
    GetOrient(orient);
    ERModel* model = GetModel();
    for (std::size_t i = 0; i < m_lights.size(); ++i)
    {
        auto* point = dynamic_cast<EIPointLight*>(m_lights[i]);
        if (!point || !model || static_cast<int>(i) >= model->GetLightExCount())
            continue;
        // The light's own transform applies first and the model's orientation second; row 3 of the
        // product is the light's position.
        const EMat4 placed = model->GetLightEx(static_cast<int>(i)).transform * orient;
        point->SetPosition(placed.GetRow(3));
    }
}

void ITavsObjectModel::SetObjOrient()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    // Directions count in steps of 45 degrees, so direction 2 gives pi / 2.
    const float rotation = object->GetDirection() * kPi * 0.25f;
    m_rotation = rotation;
    // A held object has no tile of its own here: it stands where the
    // outermost holder stands, its slots' offsets added by ApplyMatrix.
    const cXObject* root = object;
    // The limit of 64 ends the walk even if the containers form a ring.
    for (int depth = 0; root->GetContainer() && depth < 64; ++depth)
        root = root->GetContainer();
    const CTilePt tile = root->GetCTilePt();
    const EVec3 origin = HouseOrigin();
    EVec3 position(tile.GetX() + origin.x, tile.GetY() + origin.y, root->GetElevation() * 0.0625f);
    // Above level 1 the story height replaces the elevation. Otherwise the elevation stays, in
    // sixteenths, and a tile inside a room adds 0.05: elevation 16 in a room gives 1.05.
    if (tile.GetLevel() > 1)
        position.z = StoryHeight(tile);
    else if (IsInRoom(tile))
        position.z += 0.05f;
    ApplyMatrix(rotation, position, EVec3(1.0f, 1.0f, 1.0f));
    MovePointLights();
}

// Builds the model's matrix and passes it on to all that depends on it: flags, bounds, controller,
// sub-objects, shadow and level. The position must include the house origin but not kTileCentre,
// which is added here except for shells and pools.
void ITavsObjectModel::ApplyMatrix(float rotation, const EVec3& position, const EVec3& scale)
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    const EVec3 origin = HouseOrigin();
    const bool shellOrPool = object->IsShell() || (object->GetDef().GetExtension().IsValid() &&
                                                   object->GetDef().GetExtension().IsSwimmingPool());
    if (object->IsPortal())
    {
        // A portal joins the rooms half a tile to either side of it. At tile (5, 5) with rotation
        // 0 the points have y 5.5 and 4.5, or 88 and 72 in sixteenths, which lie in tiles 5 and 4.
        // The origin is taken off because rooms are looked up in grid coordinates.
        const EVec3 front = RotateZ(EVec3(0.0f, 0.5f, 0.0f), rotation) + position - origin;
        const EVec3 back = RotateZ(EVec3(0.0f, -0.5f, 0.0f), rotation) + position - origin;
        const int level = object->GetLevel();
        const int a = GetWorldGrid().ResolveRoomID(
            FTilePt{static_cast<int>(front.x * 16.0f), static_cast<int>(front.y * 16.0f)}, level);
        const int b = GetWorldGrid().ResolveRoomID(
            FTilePt{static_cast<int>(back.x * 16.0f), static_cast<int>(back.y * 16.0f)}, level);
        RegisterThisSideFn(static_cast<unsigned int>(a), EHouse::LightLocation);
        RegisterOtherSideFn(static_cast<unsigned int>(b), EHouse::LightLocation);
    }
    m_rotation = rotation;
    m_scale = scale;

    if (shellOrPool)
        m_modelFlags |= kOutdoors;
    else
    {
        WorldGrid& grid = GetWorldGrid();
        const int x = static_cast<int>(position.x - origin.x);
        const int y = static_cast<int>(position.y - origin.y);
        int room = 0;
        // Room 0 stands for none. A position outside these limits, a lot that is not found, an
        // unknown room and a room marked as outside all count as outdoors.
        if (x >= 1 && x <= grid.GetWidth() - 1 && y >= 1 && y <= grid.GetHeight() - 1)
            room = grid.ResolveRoomID(FTilePt{x * 16 + 8, y * 16 + 8}, object->GetLevel());
        LotsLayout* layout = LotsLayout::Instance();
        LogicalLot* lot = layout ? layout->GetLogicalLotFromID(object->GetData(kFieldLotID)) : nullptr;
        const RoomManager* rooms = lot ? lot->GetRoomManager() : nullptr;
        const Room* found = rooms && room != 0 ? rooms->GetRoom(static_cast<short>(room)) : nullptr;
        if (!found || found->IsOutside())
            m_modelFlags |= kOutdoors;
        else
            m_modelFlags &= ~kOutdoors;
    }

    EMat4 matrix;
    matrix.Scale(scale);
    if (shellOrPool)
    {
        // A shell or pool turns about the house origin, hence the shift there and back around the
        // rotation.
        matrix.PostTranslate(EVec3() - origin);
        matrix.PostRotateZ(rotation);
        matrix.PostTranslate(origin);
    }
    else
    {
        // The rotation must come before the translations, otherwise the model would swing around
        // the world's origin instead of turning in its tile.
        matrix.PostRotateZ(rotation);
        matrix.PostTranslate(EVec3(kTileCentre, kTileCentre, 0.0f));
    }
    matrix.PostTranslate(position);
    SwapXY(matrix);

    cXObject* container = object->GetContainer();
    if (container)
    {
        // Under a container with a marker word the object follows in any case, and so does the
        // stack on top of it. Each stacked instance is placed anew through its own SetObjOrient.
        if (container->GetMarkerWord() != 0)
        {
            SetCursFlags(static_cast<unsigned short>(GetCursFlags() | FollowFlags(object)));
            cXObject* held = StackedOn(object);
            for (int depth = 0; held && depth < 64; ++depth, held = StackedOn(held))
                if (ITavInstance* instance = held->GetITavInstance())
                {
                    instance->SetCursFlags(static_cast<unsigned short>(GetCursFlags() | FollowFlags(held)));
                    instance->SetObjOrient();
                }
        }
        else
        {
            // Otherwise the object follows only if its holder already does, shown by bit 0x40, or
            // if the container has a controller with nodes.
            ITavInstance* holder = container->GetITavInstance();
            EAnimController* bones = container->GetAnimController();
            if ((holder && (holder->GetCursFlags() & 0x40)) || (bones && bones->GetNodeCount() > 0))
                SetCursFlags(static_cast<unsigned short>(GetCursFlags() | FollowFlags(object)));
        }
        const ObjectSlot* slot = container->GetHierarchySlot(object->GetData(kFieldSlotInContainer));
        // For this slot type GetHeightOffset replaces the matrix's height, while x and y are kept.
        if (slot && slot->GetHeight() == kSlotTypeHeld)
        {
            EVec3 at = matrix.GetRow(3);
            at.z = GetHeightOffset();
            matrix.SetRow(3, at, 1.0f);
        }
    }

    // A held object is placed from its outermost holder's tile, so the slot offsets along the way
    // are summed here. Each round adds one slot's offset, turns the sum by that holder's direction
    // and steps one container outwards.
    if (container && object->GetDef().IsSingleTile())
    {
        EVec3 offset;
        float height = 0.0f;
        cXObject* current = object;
        cXObject* holder = container;
        for (int depth = 0; holder && depth < 64; ++depth)
        {
            const ObjectSlot* slot = holder->GetHierarchySlot(current->GetData(kFieldSlotInContainer));
            if (slot)
            {
                // The axes trade places and the turn below is negative because the matrix has
                // already been through SwapXY. A slot x offset of 8 gives y = 0.5, and a holder
                // with direction 2 turns (0, 0.5) into (0.5, 0).
                offset.y += slot->GetXOffset() * 0.0625f;
                offset.x += slot->GetYOffset() * 0.0625f;
                height += slot->z;
            }
            offset = RotateZ(offset, -(holder->GetDirection() * kPi * 0.25f));
            current = holder;
            holder = holder->GetContainer();
        }
        offset.z = AltToWorld(height);
        matrix.PostTranslate(offset);
    }

    SetOrient(matrix);

    const ObjDefinitionExtension display = object->GetDef().GetExtension();
    // The bounds come from the model's own box and the finished matrix, so this must stay below
    // the slot offsets. Without a model or a character ID, the old bounds and the controller are
    // left alone.
    if (ERModel* model = GetModel(); model && display.IsValid() && display.GetCharacterID() != 0)
    {
        EBound3 box;
        box.Compute(model->GetBound(), matrix);
        ExpandBoundingBox(box);
        SetBounds(box);
        if (m_pController)
            m_pController->Enable(true, matrix);
        m_modelFlags &= ~kEnableDeferred;
    }

    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    // Rotation and position are read back from the finished matrix, so after the axis exchange and
    // the slot offsets they can differ from the arguments.
    matrix.GetHPR(heading, pitch, roll);
    m_rotation = heading;
    m_position = matrix.GetRow(3);
    OrientSubObjects();
    // The shadow gets a raised copy, which leaves the model's matrix as it was. A model that is
    // its own shadow is skipped, or it would lift itself by 0.1.
    if (m_pShadow && m_pShadow != this)
    {
        EMat4 raised = matrix;
        EVec3 at = raised.GetRow(3);
        at.z += 0.1f;
        raised.SetRow(3, at, 1.0f);
        m_pShadow->SetOrient(raised);
    }
    // The level is told last, when orientation, bounds and position are settled.
    if (ERLevel* level = GetLevel())
        level->NotifyInstanceMoved(this);
}

// ---------------------------------------------------------------------------
// Wall objects

void ITavsWallObjectModel::Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance)
{
    StoreCreateArguments(object, house);
    SetInitalObjectState();
    SetObjOrient();
    if (HasModel())
        Init();
}

// Builds the matrix itself instead of calling ApplyMatrix, with a height of 0 and m_rotation kept
// as the plain direction angle.
void ITavsWallObjectModel::SetObjOrient()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    const int direction = object->GetDirection();
    const float rotation = direction * kPi * 0.25f;
    EVec2 centre;
    auto* group = object->IsReallyMultiTile() ? dynamic_cast<cXMTObject*>(object) : nullptr;
    // A single-tile object takes its own tile as centre, a dynamic group its fine location, and a
    // fixed group the middle of the rectangle around all its parts.
    if (!group)
    {
        const CTilePt tile = object->GetCTilePt();
        centre = EVec2(static_cast<float>(tile.GetX()), static_cast<float>(tile.GetY()));
    }
    else if (group->IsDynamic())
        centre = EVec2(Xf(object), Yf(object));
    else
    {
        EIObjTileBoundRect rect(object->GetCTilePt());
        for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
            rect.AddTilePt(part->GetCTilePt());
        rect.GetCenter(centre);
    }
    EVec2 offset;
    // The shift is (0, 0.45) turned by the object's rotation, so direction 2 gives (-0.45, 0). Odd
    // directions add nothing.
    switch (direction)
    {
    case 0:
        offset.y = kWallInset;
        break;
    case 2:
        offset.x = -kWallInset;
        break;
    case 4:
        offset.y = -kWallInset;
        break;
    case 6:
        offset.x = kWallInset;
        break;
    default:
        break;
    }
    const EVec3 origin = HouseOrigin();
    EMat4 matrix;
    matrix.RotateZ(rotation);
    matrix.PostTranslate(
        EVec3(origin.x + centre.x + offset.x + kTileCentre, origin.y + centre.y + offset.y + kTileCentre, 0.0f));
    SwapXY(matrix);
    m_rotation = rotation;
    m_position = matrix.GetRow(3);
    SetOrient(matrix);
    OrientSubObjects();
}

// ---------------------------------------------------------------------------
// Multi-tile objects

void ITavsMultiTileObjectModel::Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance)
{
    StoreCreateArguments(object, house);
    SetObjOrient();
    SetInitalObjectState();
    if (HasModel())
        Init();
}

// The first rule that fits gives the centre: a pivot part, the fine location of a dynamic group,
// or the middle of the rectangle around the parts. Height comes from the group's first part,
// rotation from the object itself.
void ITavsMultiTileObjectModel::SetObjOrient()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    auto* group = dynamic_cast<cXMTObject*>(object);
    cXObject* lead = group ? group->GetFirstMultiTileObject() : object;
    const float rotation = object->GetDirection() * kPi * 0.25f;
    EVec2 centre(-1.0f, -1.0f);
    cXMTObject* pivot = nullptr;
    // The loop does not stop at a hit, so the last part with a positive pivot field wins.
    for (cXMTObject* part = group ? group->GetFirstMultiTileObject() : nullptr; part;
         part = part->GetNextMultiTileObject())
        if (part->GetDef().Field(kDefPivot) > 0)
            pivot = part;
    if (pivot)
        centre = EVec2(Xf(pivot), Yf(pivot));
    else if (group && group->IsDynamic())
        centre = EVec2(Xf(object), Yf(object));
    else
    {
        EIObjTileBoundRect rect(object->GetCTilePt());
        cXMTObject* marked = nullptr;
        for (cXMTObject* part = group ? group->GetFirstMultiTileObject() : nullptr; part;
             part = part->GetNextMultiTileObject())
        {
            rect.AddTilePt(part->GetCTilePt());
            if (part->GetDef().Field(kDefLeadMarker) == 0)
                marked = part;
        }
        rect.GetCenter(centre);
        // The slots are shifted relative to the group's centre, so this has to wait until
        // GetCenter has filled it in.
        if (marked && marked->GetDef().Field(kDefSlotOffsets) > 0)
            SetSlotOffsets(marked, centre);
    }
    if (pivot)
    {
        // Pivot offsets count in 1/32 of a tile, so 16 is half a tile. They are given for the
        // unturned object and have to be rotated with it.
        const EVec3 offset = RotateZ(
            EVec3(pivot->GetDef().Field(kDefPivotX) * 0.03125f, pivot->GetDef().Field(kDefPivotY) * 0.03125f, 0.0f),
            rotation);
        centre.x += offset.x;
        centre.y += offset.y;
    }
    const EVec3 origin = HouseOrigin();
    EVec3 position(centre.x + origin.x, centre.y + origin.y, lead->GetElevation() * 0.0625f);
    const CTilePt tile = lead->GetCTilePt();
    // A kind value of 11 takes the story height even on level 1.
    if (tile.GetLevel() > 1 || lead->GetData(kFieldKindValue) == 11)
        position.z = StoryHeight(tile);
    else if (IsInRoom(tile))
        position.z += 0.05f;
    ApplyMatrix(rotation, position, EVec3(1.0f, 1.0f, 1.0f));
}

void ITavsMultiTileObjectModel::SetSlotOffsets(cXMTObject* part, EVec2& centre)
{
    cXObject* object = GetXOb();
    if (!part || !object)
        return;
    // The way from the part to the centre is measured in sixteenths of a tile and turned back into
    // the part's own axes. With the centre 0.5 further along x and a part of direction 2, (8, 0)
    // becomes (0, -8). All slots of the object get this one offset.
    const EVec3 d = RotateZ(EVec3((centre.x - Xf(part)) * 16.0f, (centre.y - Yf(part)) * 16.0f, 0.0f),
                            -(part->GetDirection() * kPi * 0.25f));
    for (int i = 0; i < object->HierCountSlots(); ++i)
        if (ObjectSlot* slot = object->GetHierarchySlot(i))
            slot->SetModelOffset(d.x, d.y);
    for (int i = 0; i < object->GetNumRoutingSlots(); ++i)
        if (const RoutingSlot* found = object->GetRoutingSlot(i))
        {
            // Routing slots are handed out as const, so each one is copied, changed and stored
            // back; the hierarchy slots above are changed in place.
            RoutingSlot slot = *found;
            slot.SetModelOffset(d.x, d.y);
            object->SetRoutingSlot(i, slot);
        }
}

// ---------------------------------------------------------------------------
// Counter tops

void ITavsCounterTopObject::Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance)
{
    StoreCreateArguments(object, house);
    SetObjOrient();
    SetInitalObjectState();
}

bool ITavsCounterTopObject::IsSinkId(cXObject* object)
{
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    return display.IsValid() && display.IsSink();
}

void ITavsCounterTopObject::SetObjOrient()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    ERLevel* level = GetLevel();
    // Every call rebuilds the sub-objects. They leave the level before they are deleted, so that
    // it is not left holding deleted instances.
    if (level)
        RemoveSubModelsFromHouse(level);
    for (ITavInstance* sub : m_subObjects)
        sub->SafeDelete();
    m_subObjects.clear();

    const int state = object->GetData(0);
    std::vector<ObjAnimDef> defs;
    const ObjDefinitionExtension display = object->GetDef().GetExtension();
    if (!display.IsValid() || !display.GetAnimDefs(defs, nullptr) || defs.empty())
    {
        ITavsObjectModel::SetObjOrient();
        return;
    }
    // A state outside the list takes the first definition's model.
    unsigned int model =
        defs[state >= 0 && state < static_cast<int>(defs.size()) ? static_cast<std::size_t>(state) : 0].GetModelID();
    const ECntrMdlLkupNode* node = nullptr;
    // Rows are matched against the first definition's model, whatever the state. If none fits,
    // node stays null, the search for a sink does not run and the counter keeps its plain model.
    for (const ECntrMdlLkupNode& row : GetObjectModelServices().GetCounterModelTable())
        if (row.counterModel == defs[0].GetModelID())
        {
            node = &row;
            break;
        }
    const CTilePt tile = object->GetCTilePt();
    WorldGrid& grid = GetWorldGrid();
    if (tile.GetX() < 0 || tile.GetX() > grid.GetWidth() || tile.GetY() < 0 || tile.GetY() > grid.GetHeight())
    {
        ITavsObjectModel::SetObjOrient();
        return;
    }
    ObjectModule* registry = ObjectModule::Get();
    for (cXObject* other = registry ? registry->GetFirstXObject() : nullptr; other && node;
         other = other->GetNextObject())
    {
        const CTilePt at = other->GetCTilePt();
        if (other == object || at.GetX() != tile.GetX() || at.GetY() != tile.GetY() ||
            at.GetLevel() != tile.GetLevel() || !IsSinkId(other))
            continue;
        // The first sink found on the same tile and level gets an instance of its own, held in
        // m_subObjects until the next call deletes it. The counter then changes to the model that
        // goes with a sink.
        auto* sink = new ITavsObjectModel();
        sink->SetHouse(m_pHouse);
        sink->SetXOb(other);
        sink->RegisterThisSideFn(static_cast<unsigned short>(other->GetID()), EIObjectMan::ThisSide);
        sink->SetSOMModel(node->sinkModel);
        sink->OrentSubObject();
        sink->SetModelFlags(sink->GetModelFlags() | kFrozen);
        m_subObjects.push_back(sink);
        if (level)
            InsertSubModelsInHouse(level);
        model = node->counterWithSinkModel;
        break;
    }
    // The model is set before the base placement, because ApplyMatrix takes the bounds from it.
    SetSOMModel(model);
    ITavsObjectModel::SetObjOrient();
    Init();
}

// ---------------------------------------------------------------------------
// Shrubs

bool IsShrubId(cXObject* object)
{
    const ObjDefinitionExtension display = object ? object->GetDef().GetExtension() : ObjDefinitionExtension();
    std::vector<ObjAnimDef> defs;
    if (!display.IsValid() || !display.GetAnimDefs(defs, nullptr) || defs.empty())
        return false;
    // The ID is worked out on the first call that gets this far and then kept, since a shrub's
    // placement calls this function for object after object.
    static const unsigned int hedge = EResourceManager::CalcId("BOXWOOD_HEDGE", true);
    return defs[0].GetModelID() == hedge;
}

void IShrubObject::Create(cXObject* object, EHouse* house, EIObjectMan::eLevelOfDetailInstance)
{
    StoreCreateArguments(object, house);
    SetObjOrient();
    SetInitalObjectState();
    if (HasModel())
        Init();
}

void IShrubObject::SetObjOrient()
{
    cXObject* object = GetXOb();
    if (!object)
        return;
    EVec3 scale(1.0f, 1.0f, 1.0f);
    const CTilePt tile = object->GetCTilePt();
    WorldGrid& grid = GetWorldGrid();
    if (!grid.OutOfGrid(tile))
    {
        ObjectModule* registry = ObjectModule::Get();
        for (cXObject* other = registry ? registry->GetFirstXObject() : nullptr; other; other = other->GetNextObject())
        {
            const CTilePt at = other->GetCTilePt();
            if (other == object || at.GetLevel() != 1 || !IsShrubId(other))
                continue;
            const int dx = at.GetX() - tile.GetX();
            const int dy = at.GetY() - tile.GetY();
            // The shrub stretches towards its neighbours. Scaling comes before the turn by pi / 2
            // below, which lays the model's y axis along x, so a neighbour in x needs scale.y. The
            // value is set, not multiplied: neighbours on both sides still give 1.32, and a corner
            // gets it on both axes.
            if (dy == 0 && (dx == 1 || dx == -1))
                scale.y = 1.32f;
            if (dx == 0 && (dy == 1 || dy == -1))
                scale.x = 1.32f;
        }
    }
    const EVec3 origin = HouseOrigin();
    // The angle is fixed whatever the object's direction, and the choice of axes above depends on
    // it.
    ApplyMatrix(kPi / 2.0f, EVec3(origin.x + tile.GetX(), origin.y + tile.GetY(), 0.0f), scale);
}
