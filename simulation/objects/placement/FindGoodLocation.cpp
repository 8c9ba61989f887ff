// Putting the stack object down somewhere suitable: at the nearest free tile
// of the good-location search, in front of or beside a relative object, at a
// random tile, at a waypoint far off screen, or out of the world.
#include "simulation/base/tree/SimRand.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/FindGoodLocationParam.h"
#include "simulation/objects/placement/FindGoodLocationParams.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/placement/cXMTObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/TreeWalkServices.h"

#include <vector>

namespace
{

enum FindGoodLocationError : short
{
    kErrNoMovedObject = 21,
    kErrNoRelative = 23,
    kErrLocalIndex = 52,
    kErrRelativeNeeded = 61,
    kErrTurnMissed = 83,
    kErrDirection = 96,
};

// This kind may be put down on tiles the player may not edit.
constexpr unsigned int kAnyTileGUID = 0xEF046632;
constexpr int kRandomTries = 10;
// Waypoints only for a start at least 50 tiles away.
constexpr long long kWaypointDistance = 800;

// The search reads the roof flag while it runs; whatever way the primitive
// leaves, the flag goes back down.
struct RoofFlag
{
    RoofFlag() { PlacementSpec::sLookingForRoof = false; }
    ~RoofFlag() { PlacementSpec::sLookingForRoof = false; }
    RoofFlag(const RoofFlag&) = delete;
    RoofFlag& operator=(const RoofFlag&) = delete;
};

// The products are formed in 64 bits, so far-apart points do not overflow. Callers compare squares
// with squares and need no root.
long long SquaredDistance(const FTilePt& a, const FTilePt& b)
{
    const long long dx = a.x - b.x;
    const long long dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

int cXObject::TryFindGoodLocation(StackElem* frame, XPrimParam* params)
{
    TFGL_ACTIONS action = kTFGLNone;
    FTilePt pos{};
    int level = 0;
    short relId = 0;
    return TryFindGoodLocation(frame, params, &action, &pos, &level, &relId);
}

// Puts down the frame's stack object, not the object this runs on. The results pos and level are
// written by report alone, so a false result, an error or mode 1 leaves the caller's values in
// place.
int cXObject::TryFindGoodLocation(StackElem* frame, XPrimParam* params, TFGL_ACTIONS* action, FTilePt* pos, int* level,
                                  short* relId)
{
    static const XPrimParam kZeros{};
    // Without a parameter block the primitive runs as if each parameter byte were zero.
    const FindGoodLocationParam param(params ? *params : kZeros);
    cXObject* moved = frame ? GetObjectFromID(frame->stackObject) : nullptr;
    if (!moved)
        return RaiseTreeError(kErrNoMovedObject);
    *relId = frame->stackObject;
    *action = kTFGLNone;

    const RoofFlag roofFlag;
    auto* group = dynamic_cast<cXMTObject*>(moved);
    if (group)
        group->AssignOffsets();
    // Sixteen grid points make a tile, so without a relative object the start is tile (1, 1) on
    // level 1.
    FTilePt start{16, 16};
    int startLevel = 1;
    cXObject* relative = nullptr;
    // An odd direction is lowered to the even one below it, 3 to 2 for instance, whichever mode
    // follows. The turns further down are counted as direction / 2 and rely on this.
    if (moved->GetDirection() & 1)
        moved->SetData(kFieldDirection, static_cast<short>(moved->GetDirection() - 1));
    if (param.GetStartAtRelObj())
    {
        const int local = param.GetLocalIndex();
        if (!frame->locals || local >= frame->numLocals)
            return RaiseTreeError(kErrLocalIndex);
        *relId = frame->locals[local];
        relative = GetObjectFromID(*relId);
        if (!relative)
            return RaiseTreeError(kErrNoRelative);
        start = relative->GetLocation();
        startLevel = relative->GetLevel();
    }

    const bool preferRoof = param.GetPreferUnderRoof();
    const bool editableOnly = param.GetEditableTilesOnly() && moved->GetGUID() != kAnyTileGUID;
    // The roof flag is up only while the search runs, so later CanPlace and Place calls do not see
    // it. The level is a parameter because mode 8 searches level 1 whatever the start level is.
    auto search = [&](bool stayInRoom, bool roof, int direction, int searchLevel, FTilePt* out) {
        FindGoodLocationParams request;
        request.SetStartLocation(start, searchLevel);
        request.SetPreferEmptyTiles(param.GetPreferEmptyTiles());
        request.SetEditableTilesOnly(editableOnly);
        request.SetStayInRoom(stayInRoom);
        request.SetDirection(direction);
        PlacementSpec::sLookingForRoof = roof;
        const bool found = moved->FindGoodLocation(request, out);
        PlacementSpec::sLookingForRoof = false;
        return found;
    };
    // Reads position and level back from the object, so it has to run after Place.
    auto report = [&](TFGL_ACTIONS done) {
        *action = done;
        *pos = moved->GetLocation();
        *level = moved->GetLevel();
        return kPrimTrue;
    };
    auto finish = [&](TFGL_ACTIONS done) {
        if (param.GetOrientationInTemp0())
        {
            // Temp 0 overrides the facing after the placing. An object that is not a person loses
            // the odd bit, so 5 becomes 4, while a person may keep an odd direction.
            short facing = GetTemp(0);
            if (!moved->IsPersonObject())
                facing = static_cast<short>(facing & ~1);
            moved->SetData(kFieldDirection, facing);
            moved->TurnAnimatorToDirection();
        }
        moved->ForceLocation();
        return report(done);
    };
    // The test comes before any change, so a refused spot leaves the object and its routes as they
    // were.
    auto placeAt = [&](const FTilePt& at, int atLevel, TFGL_ACTIONS done) {
        if (!moved->CanPlace(at, atLevel, nullptr, 0))
            return kPrimFalse;
        // A person put down by the plain search walks none of its old
        // routes from there.
        if (done == kTFGLPlainSearch)
            moved->ClearRouteStack();
        moved->Place(at, atLevel, nullptr, 0);
        return finish(done);
    };
    // Gives up its wishes step by step: first the same room with the roof preference, then the
    // room without it, then neither. The spot found must still pass placeAt, which may answer
    // false.
    auto plainSearch = [&]() {
        FTilePt found{};
        bool ok = search(true, preferRoof, -1, startLevel, &found);
        if (!ok && preferRoof)
            ok = search(true, false, -1, startLevel, &found);
        if (!ok)
            ok = search(false, false, -1, startLevel, &found);
        return ok ? placeAt(found, startLevel, kTFGLPlainSearch) : kPrimFalse;
    };

    const int mode = param.GetMode();
    switch (mode)
    {
    case 1:
    {
        if (group && group->IsDynamic())
            group->RemoveFromDynamic();
        *action = kTFGLOutOfWorld;
        if (!moved->IsPersonObject())
            moved->Pickup();
        else
        {
            if (SpriteSlot* slot = GetSpriteSlot(0))
                slot->Deactivate();
            TreeWalkServices& walk = GetTreeWalkServices();
            const short id = moved->GetID();
            // A persistent person is unassigned first and despawned after that.
            if (walk.IsPersistent(id))
                walk.UnassignTav(id, true);
            walk.DespawnTav(id, true);
        }
        return kPrimTrue;
    }
    case 2:
    {
        cXObject* facingFrom = relative ? relative : this;
        // The target is five eighths of a turn on: a facing of 3 gives 0. As the moved object's
        // direction was made even, a source facing of 2 gives 7, which half steps of the
        // difference miss, and the turn error is raised.
        const int target = (facingFrom->GetDirection() + 5) % 8;
        moved->Turn(((target - moved->GetDirection() + 8) % 8) / 2);
        if (moved->GetDirection() != target)
            return RaiseTreeError(kErrTurnMissed);
        if (!moved->CanPlace(facingFrom->GetLocation(), facingFrom->GetLevel(), nullptr, 0))
            return kPrimFalse;
        // The object goes to the very position of the other one. This mode ends in report rather
        // than finish, so temp 0 does not change the facing just set.
        moved->Place(facingFrom->GetLocation(), facingFrom->GetLevel(), nullptr, 0);
        moved->ForceLocation();
        return report(kTFGLTurnedAndPlaced);
    }
    case 3:
    case 4:
    case 7:
    {
        if (!relative)
            return RaiseTreeError(kErrRelativeNeeded);
        // Mode 3 searches along the relative object's facing, mode 4 a quarter turn further on (6
        // becomes 0), and mode 7 in the direction held in temp 1.
        int direction = relative->GetDirection();
        if (mode == 4)
            direction = (direction + 2) % 8;
        else if (mode == 7)
            direction = GetTemp(1) % 8;
        // Only 0, 2, 4 and 6 are accepted, plus -1 in modes 3 and 4, the value the plain search
        // passes as its direction.
        const bool even = direction >= 0 && direction <= 6 && direction % 2 == 0;
        if (!even && (mode == 7 || direction != -1))
            return RaiseTreeError(kErrDirection);
        FTilePt found{};
        // There is one attempt here, without the looser retries of the plain search.
        if (!search(true, preferRoof, direction, startLevel, &found))
            return kPrimFalse;
        return placeAt(found, startLevel, kTFGLSearched);
    }
    case 5:
    {
        if (!relative)
            return RaiseTreeError(kErrRelativeNeeded);
        // The difference is taken before the turn and used again below to rotate the offset. With
        // the relative at 4 and the moved object at 2, d is 2 and the object makes one quarter
        // turn.
        const int d = (relative->GetDirection() - moved->GetDirection() + 8) % 8;
        if (d > 0)
            moved->Turn(d / 2);
        auto* relativeLead = dynamic_cast<cXObject*>(relative->GetInteractionLeader());
        if (!relativeLead)
            return RaiseTreeError(kErrRelativeNeeded);
        auto* movedLead = dynamic_cast<cXObject*>(moved->GetInteractionLeader());
        if (!movedLead)
            return RaiseTreeError(kErrNoMovedObject);
        int movedX = 0;
        int movedY = 0;
        int relativeX = 0;
        int relativeY = 0;
        moved->GetDef().GetMultiTileOffsets(movedX, movedY);
        relative->GetDef().GetMultiTileOffsets(relativeX, relativeY);
        // The offsets are in tiles, hence the 16. If the moved part has offset (1, 0) and the
        // relative part (0, 0), the object lands 16 points in x from the relative's leader when d
        // is 0, and d rotates that step otherwise.
        int x = (movedX - relativeX) * 16;
        int y = (movedY - relativeY) * 16;
        CardinalRotateCoords(d, x, y);
        const FTilePt at{relativeLead->GetLocation().x + x, relativeLead->GetLocation().y + y};
        return placeAt(at, relativeLead->GetLevel(), kTFGLBeside);
    }
    case 6:
    {
        WorldGrid& world = GetWorldGrid();
        ObjectModule* registry = ObjectModule::Get();
        const int width = world.GetWidth();
        const int height = world.GetHeight();
        // An empty world has to leave here, since the sizes are divisors for the random tile
        // below.
        if (width <= 0 || height <= 0)
            return kPrimFalse;
        // A tile skipped by the two filters uses up a try as well, so the mode can fail while free
        // tiles remain.
        for (int tries = 0; tries < kRandomTries; ++tries)
        {
            const int x = Rand() % width;
            const int y = Rand() % height;
            const CTilePt tile(x, y, startLevel);
            if (editableOnly && (world.GetFlags(tile) & WorldGrid::kTileNotEditable) != 0)
                continue;
            if (param.GetPreferEmptyTiles() && registry && registry->GetTileObjectID(tile) != 0)
                continue;
            if (moved->CanPlace(tile.ToFTilePt(), startLevel, nullptr, 0))
            {
                moved->Place(tile.ToFTilePt(), startLevel, nullptr, 0);
                return finish(kTFGLSearched);
            }
        }
        return kPrimFalse;
    }
    case 8:
    {
        if (!group)
            return plainSearch();
        // The offsets of the parts are assigned anew after each change of direction, so that
        // search and placing work with the current facing.
        auto face = [&](int facing) {
            for (cXMTObject* part = group->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
                part->SetData(kFieldDirection, static_cast<short>(facing));
            group->AssignOffsets();
        };
        FTilePt found[4] = {};
        bool any = false;
        // Tries the facings 0, 2, 4 and 6 and keeps one result for each, with (-1, -1) for none. A
        // looser pass runs only if the stricter one found nothing for any facing.
        auto pass = [&](bool stayInRoom, bool roof) {
            for (int f = 0; f < 4; ++f)
            {
                face(2 * f);
                if (search(stayInRoom, roof, 2 * f, 1, &found[f]))
                    any = true;
                else
                    found[f] = FTilePt{-1, -1};
            }
        };
        pass(true, preferRoof);
        if (!any && preferRoof)
            pass(true, false);
        if (!any)
            pass(false, false);
        if (!any)
            return kPrimFalse;
        const int preferred = relative ? relative->GetDirection() / 2 : -1;
        int best = -1;
        for (int f = 0; f < 4; ++f)
        {
            if (found[f].x == -1 && found[f].y == -1)
                continue;
            if (best < 0)
            {
                best = f;
                continue;
            }
            // The spot nearest to the start wins. On equal distance the relative object's facing
            // is preferred (direction 4 is entry 2), and failing that the entry found first stays.
            const long long mine = SquaredDistance(found[f], start);
            const long long theirs = SquaredDistance(found[best], start);
            if (mine < theirs || (mine == theirs && f == preferred))
                best = f;
        }
        // The last pass left the group at facing 6, so the chosen facing has to be set again
        // before CanPlace tests it.
        face(2 * best);
        if (!moved->CanPlace(found[best], 1, nullptr, 0))
            return kPrimFalse;
        moved->Place(found[best], 1, nullptr, 0);
        moved->ForceLocation();
        return report(kTFGLSearched);
    }
    case 9:
    {
        // Measures from this object's own location, not the moved one's. At 16 points a tile, a
        // start 49 tiles away fails and one 50 tiles away passes.
        if (SquaredDistance(start, mLocation) < kWaypointDistance * kWaypointDistance)
            return kPrimFalse;
        std::vector<EVec3> waypoints;
        GetTreeWalkServices().FindWaypointsOutsideScreen(waypoints);
        while (!waypoints.empty())
        {
            const std::size_t pick = static_cast<std::size_t>(Rand()) % waypoints.size();
            const EVec3& point = waypoints[pick];
            // Waypoints are in tiles and become grid points, with the fraction cut off: 12.5 gives
            // 200.
            const FTilePt at{static_cast<int>(point.x * 16.0f), static_cast<int>(point.y * 16.0f)};
            if (moved->CanPlace(at, startLevel, nullptr, 0))
            {
                moved->Place(at, startLevel, nullptr, 0);
                return finish(kTFGLBeside);
            }
            // Removing a refused waypoint keeps it from being drawn again and makes the loop end
            // once the list is empty. It comes last because point refers into the vector.
            waypoints.erase(waypoints.begin() + static_cast<long>(pick));
        }
        return kPrimFalse;
    }
    default:
        // Mode 0 and other numbers without a case of their own end up here.
        return plainSearch();
    }
}
