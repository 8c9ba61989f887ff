// A trapped person asks the person standing in its way to step aside: the
// blocker gets an interaction on a marker object left where it stands,
// whose routing slot leads it off the asker's path. The marker's own tree
// deletes it once the blocker is done with it.
#include "simulation/person/routing/StepAside.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/SAnimator.h"
#include "simulation/person/services/PersonServices.h"

#include <algorithm>

namespace
{

// Calls visit(sample) for each sample of the path's segments, every
// 1 / (extent + 1) from the start of a segment up to its end; stops when
// visit answers true.
template <typename Visit>
void SamplePath(const TileList& path, Visit visit)
{
    // The test is written as i + 1 < size so that an empty path does not wrap the unsigned count.
    // A path of fewer than two points has no segment, and visit is not called.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
    {
        const FTilePt& a = path[i];
        const FTilePt& b = path[i + 1];
        const int extent = std::max(a.GetWholeXDelta(b), a.GetWholeYDelta(b));
        // With an extent of 3 the step is 0.25 and t takes 0, 0.25, 0.5 and 0.75. A segment's end
        // is sampled only as the start of the next one, so the last point of the path is not
        // visited.
        const float step = 1.0f / static_cast<float>(extent + 1);
        for (int n = 0; n <= extent; ++n)
        {
            const float t = static_cast<float>(n) * step;
            if (t >= 1.0f)
                break;
            if (visit(FTilePt(a, b, t)))
                return;
        }
    }
}

ObjSelector* MarkerKind()
{
    ObjectFolder* folder = GetObjectFolder();
    return folder ? folder->GetSelectorByGUID(static_cast<int>(cXPerson::kMoveOutOfWayGUID)) : nullptr;
}

// A marker made out of the world and placed where the person stands; null
// when none can be made or placed (a made one is deleted again).
cXObject* MakeMarker(cXPerson* person)
{
    ObjSelector* kind = MarkerKind();
    ObjectModule* registry = ObjectModule::Get();
    if (!kind || !registry)
        return nullptr;
    // An id of 0 means that no object was made.
    const short id = registry->MakeNewOutOfWorldObject(kind, nullptr);
    cXObject* marker = id != 0 ? registry->GetXObjectFromID(id) : nullptr;
    if (!marker)
        return nullptr;
    const FTilePt at = person->GetLocation();
    const int level = person->GetLevel();
    // From here on the object exists in the registry, so a failed placement has to kill it or it
    // would stay there without a place.
    if (!marker->CanPlace(at, level, nullptr, 0) || !marker->Place(at, level, nullptr, 0))
    {
        registry->KillObject(id);
        return nullptr;
    }
    return marker;
}

// Queues the move on the marker; the marker is deleted when that fails.
bool QueueMove(cXPerson* person, cXObject* marker, int priority, Interaction& move)
{
    // The interaction is built in the caller's variable because the caller reads its unique id
    // once the move is queued.
    move = Interaction(person, marker, cXPerson::kMoveOutOfWayEntry, priority);
    if (person->AddAction(&move, false))
        return true;
    if (ObjectModule* registry = ObjectModule::Get())
        registry->KillObject(marker->GetID());
    return false;
}

} // namespace

bool IsMoveOutOfWay(const Interaction* interaction)
{
    if (!interaction)
        return false;
    const cXObject* object = interaction->GetObject();
    // Both the marker's GUID and the entry must match; another entry on the same marker is not a
    // step aside.
    return object && object->GetGUID() == cXPerson::kMoveOutOfWayGUID &&
           interaction->GetEntryIndex() == cXPerson::kMoveOutOfWayEntry;
}

bool IsAskedToMove(cXPerson* person)
{
    if (!person)
        return false;
    // The count and the lookup take the same flag so that the indexes refer to the same list.
    for (int i = person->CountActions(true) - 1; i >= 0; --i)
        if (IsMoveOutOfWay(person->GetIndAction(i, true)))
            return true;
    return false;
}

// Plans the route again as if nobody stood in the way, finds the first candidate that this path
// runs through, and hands the path on to that person. It returns true only when a step aside was
// really queued.
bool cXPerson::AskOthersToMove(const std::shared_ptr<XRoute>& route)
{
    if (!route)
        return false;
    std::vector<cXPerson*> candidates;
    // A person whose idle state entry is not zero gathers no candidates and so asks nobody.
    if (GetPersonData(kIdleStateEntry) == 0)
    {
        cXObject* selected = GetObjectWorldServices().GetSelectedPerson();
        SpawnerManager& spawner = GetSpawnerManager();
        for (short id = spawner.GetNextSpawnedTavID(0); id != 0; id = spawner.GetNextSpawnedTavID(id))
        {
            auto* other = PersonCast(GetObjectFromID(id));
            if (!other)
                continue;
            // The player walks the selected person by hand.
            if (other == selected && other->GetAnimator() && !other->GetAnimator()->IsSimulatorControlled())
                break;
            if (other != this)
                candidates.push_back(other);
        }
    }
    if (candidates.empty())
        return false;

    // The probe has the same target and slot as the blocked route. With people ignored, its path
    // can pass through the blocker, which is what makes the blocker findable.
    XRoute probe(this, route->GetTargetObject(), &route->GetSlot());
    probe.SetIgnoreAllPeople(true);
    probe.BuildGoalList();
    TileList path;
    if (!probe.FindPath(path, kProbeBudget, false) || path.size() < 2)
        return false;
    cXPerson* blocker = nullptr;
    // Samples come in path order, so the blocker is the candidate met earliest on the way, not the
    // one nearest in a straight line.
    SamplePath(path, [&](const FTilePt& sample) {
        for (cXPerson* candidate : candidates)
            if (candidate->GetRect().ContainsPt(sample))
            {
                blocker = candidate;
                return true;
            }
        return false;
    });
    return blocker && blocker->MoveOutOfWay(route, path);
}

// Works out which way the path crosses this person, then leaves a marker whose slot points to the
// sides of that direction.
bool cXPerson::MoveOutOfWay(const std::shared_ptr<XRoute>& route, TileList& path)
{
    if (IsAskedToMove(this) || path.size() < 2)
        return false;
    // A moving person is set on a route at the end of this method. Someone whose own route has one
    // is already waiting for another person and is not asked in turn.
    if (const std::shared_ptr<XRoute> own = GetCurrentRoute(); own && own->GetMovingPerson())
        return false;

    FTilePt entry{};
    FTilePt exit{};
    bool inside = false;
    bool left = false;
    // Entry becomes the first sample within the person's rectangle and exit the first one after it
    // that is outside, where the sampling stops.
    SamplePath(path, [&](const FTilePt& sample) {
        const bool in = GetRect().ContainsPt(sample);
        if (!inside && in)
        {
            inside = true;
            entry = sample;
        }
        else if (inside && !in)
        {
            left = true;
            exit = sample;
            return true;
        }
        return false;
    });
    // The path can miss the rectangle. The direction then runs from the start of the path to the
    // person. When the path ends inside the rectangle, its last point serves as the exit.
    if (!inside)
    {
        entry = path.front();
        exit = GetLocation();
    }
    else if (!left)
        exit = path.back();

    if (!MarkerKind())
        return false;
    cXObject* marker = MakeMarker(this);
    if (!marker)
        return false;
    ObjectModule* registry = ObjectModule::Get();
    const FTilePt across{exit.x - entry.x, exit.y - entry.y};
    // Equal points give no direction to step away from, so the marker just made is deleted again.
    if (across == FTilePt{})
    {
        registry->KillObject(marker->GetID());
        return false;
    }
    const int direction = across.GetApproximateDirection();
    RoutingSlot slot;
    // Directions count eighths of a turn, so adding 2 and 6 gives the two perpendicular sides:
    // direction 1 allows 3 and 7, direction 7 allows 1 and 5.
    slot.AllowDirection((direction + 2) % 8);
    slot.AllowDirection((direction + 6) % 8);
    slot.AllowAnyRotation();
    slot.SetDistances(16, 80, 16);
    slot.SetResolution(8);
    slot.AllowAnyFacing();
    slot.SetMultiplier(RoutingSlot::kVerticalLow, 1);
    slot.SetHasRandomScoring(true);
    {
        // A trial search whose path is thrown away. If neither side can be reached, the slot also
        // allows the path's own direction; the widened slot is not tried again here.
        XRoute reach(this, marker, &slot);
        reach.BuildGoalList();
        TileList found;
        if (!reach.FindPath(found, kProbeBudget, false))
        {
            slot.AllowDirection(direction);
            slot.SetDistances(16, 80, 80);
        }
    }
    marker->SetRoutingSlot(0, slot);

    cXPerson* asker = PersonCast(route ? route->GetOwner() : nullptr);
    // The move takes the asker's running priority, or 0 when there is no route or its owner is not
    // a person.
    const int priority = asker ? asker->GetPersonData(kRunningPriorityEntry) : 0;
    Interaction move;
    if (!QueueMove(this, marker, priority, move))
        return false;
    // Only the lowest bit is set and the others are kept: 4 becomes 5.
    SetPersonData(kAskedToMoveEntry, static_cast<short>(GetPersonData(kAskedToMoveEntry) | 1));
    if (route)
    {
        // The route remembers who is moving and by which interaction. This comes after queueing,
        // so a refused move leaves the route untouched.
        route->SetMovingPerson(this, static_cast<int>(move.GetUniqueID()));
        route->SetMoveSuccess(false);
    }
    return true;
}

bool cXPerson::MoveOutOfWay(cXObject* asker)
{
    // A missing asker, or one with no current action, gives priority 0.
    const Interaction* doing = asker ? asker->GetCurrentAction() : nullptr;
    return MoveOutOfWay(doing ? doing->GetPriority() : 0);
}

// No path is known here, so the slot allows any direction and no trial search is made.
bool cXPerson::MoveOutOfWay(int priority)
{
    if (IsAskedToMove(this))
        return false;
    cXObject* marker = MakeMarker(this);
    if (!marker)
        return false;
    RoutingSlot slot = RoutingSlot::GetSlotAnyDirection();
    slot.SetHasRandomScoring(true);
    marker->SetRoutingSlot(0, slot);
    Interaction move;
    if (!QueueMove(this, marker, priority, move))
        return false;
    SetPersonData(kAskedToMoveEntry, static_cast<short>(GetPersonData(kAskedToMoveEntry) | 1));
    return true;
}
