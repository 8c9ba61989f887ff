/*
 * Keeps the town's lots as a tree of rectangles and answers which lot covers a point, what stands
 * on it and which lot suits a person. InitializeLayout turns table rows into AbstractLot nodes
 * and, for buildable rows, LogicalLot records that the nodes point to but the layout owns.
 * BuildTreeLOMs then maps the commodities that objects on the leaf nodes advertise,
 * BuildTreeModifiers loads the scores of a time slice and sums them upward, and FindBestLot walks
 * down the tree by those scores. Bounds are held in tile order, while several queries take world
 * positions with x and y swapped. Object lists come through the replaceable LotTreeServices.
 */
#include "simulation/world/grid/LotsLayout.h"

#include "simulation/base/chunk/ObjectDbLayout.h"
#include "simulation/base/common/CommodityKind.h"
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/base/tree/SimRand.h"
#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/placement/WorldGrid.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/DialogServices.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "simulation/world/rooms/cXPortal.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

namespace
{
// Starts null and has no default behind it, so GetTownLayout can return null where GetLotsLayout
// always has an object to refer to.
LotsLayout* gLayout = nullptr;
LotsLayout sDefaultLotsLayout;
LotsLayout* sLotsLayout = &sDefaultLotsLayout;
LotTreeServices sDefaultLotTreeServices;
LotTreeServices* sLotTreeServices = &sDefaultLotTreeServices;

// The UTF-16 text as UTF-8, cut to fit `limit` bytes with its terminator.
std::string ToUtf8(const unsigned short* text, std::size_t limit)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; text[i] != 0; ++i)
    {
        unsigned c = text[i];
        // A surrogate pair makes one code point.
        if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. Reading text[i + 1] stays inside the text, since text[i] is not zero and
            // the next unit is at worst the terminator.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        // The character is built whole before it is measured, so the cut never falls inside a
        // multi-byte sequence.
        std::string bytes;
        if (c < 0x80)
            bytes += static_cast<char>(c);
        else if (c < 0x800)
        {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
        // The extra 1 is the terminator. With a limit of 8 and 5 bytes written, a 3-byte character
        // needs 9 and ends the text there, even if a shorter one follows.
        if (out.size() + bytes.size() + 1 > limit)
            break;
        out += bytes;
    }
    return out;
}

bool StartsWith(const unsigned short* text, const char* prefix)
{
    // A text shorter than the prefix fails at its terminator, because prefix[i] is not zero inside
    // the loop, so nothing past the text's end is read.
    for (std::size_t i = 0; prefix[i] != '\0'; ++i)
        if (text[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

// Object data field 59 holds the category.
constexpr int kCategoryField = 59;

// The object's tile-order location.
EVec3 TileOrder(const cXObject* object)
{
    return object->GetLocationVec();
}

} // namespace

LotTreeServices::~LotTreeServices() = default;

// Appends pointers to the caller's list without clearing it. With no registry nothing is added.
void LotTreeServices::GetChunkObjects(const EBound3& tileBound, std::vector<const std::vector<cXObject*>*>& out)
{
    // Without the level's world layout, its chunks are made here: the cells
    // of 8 x 8 tiles from the world's origin that the rectangle's sample
    // points fall in, each listing the registry's objects standing in it in
    // the registry's order. The lists of a rectangle are kept until the
    // registry changes, so that lists handed out stay valid meanwhile.
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    const std::array<float, 4> key{tileBound.min.x, tileBound.min.y, tileBound.max.x, tileBound.max.y};
    // One entry is kept per distinct rectangle, so asking for another rectangle does not disturb
    // lists handed out for this one.
    ChunkCache& cache = mChunkCache[key];
    // Another registry or another change count makes the entry stale. The rebuild clears the
    // lists, so a pointer kept from before the change must not be used after it.
    if (cache.registry != registry || cache.changes != registry->GetChangeCount() || !cache.built)
    {
        constexpr float kSide = 8.0f;
        cache.lists.clear();
        std::vector<std::pair<int, int>> cells;
        const float x0 = std::max(tileBound.min.x, 0.0f);
        const float y0 = std::max(tileBound.min.y, 0.0f);
        // Steps one cell side at a time from the lower edge, with the upper edge excluded: x from
        // 8 to 24 samples 8 and 16, which are cells 1 and 2.
        for (float tx = x0; tx < tileBound.max.x; tx += kSide)
            for (float ty = y0; ty < tileBound.max.y; ty += kSide)
                cells.emplace_back(static_cast<int>(tx / kSide), static_cast<int>(ty / kSide));
        // Sized before the fill, so lists[i] belongs to cells[i]. The samples lie 8 tiles apart,
        // so no cell comes twice and an object lands in at most one list.
        cache.lists.resize(cells.size());
        for (cXObject* object = registry->GetFirstXObject(); object; object = object->GetNextObject())
        {
            const EVec3 at = object->GetLocationVec();
            // The cast below truncates towards zero, so without this test a position of -3 would
            // count as cell 0.
            if (at.x < 0.0f || at.y < 0.0f)
                continue;
            const std::pair<int, int> cell(static_cast<int>(at.x / kSide), static_cast<int>(at.y / kSide));
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == cell)
                    cache.lists[i].push_back(object);
        }
        cache.registry = registry;
        cache.changes = registry->GetChangeCount();
        cache.built = true;
    }
    for (const std::vector<cXObject*>& list : cache.lists)
        out.push_back(&list);
}

cXObject* LotTreeServices::GetSelectedPerson()
{
    return GetObjectWorldServices().GetSelectedPerson();
}

LotTreeServices& GetLotTreeServices()
{
    return *sLotTreeServices;
}

// Null brings the default services back, so GetLotTreeServices has an object to return at all
// times. The pointer is only borrowed: the caller keeps it alive until it is replaced.
void SetLotTreeServices(LotTreeServices* services)
{
    sLotTreeServices = services ? services : &sDefaultLotTreeServices;
}

LotsLayout& GetLotsLayout()
{
    return *sLotsLayout;
}

// Null restores the default layout in the same way. This pointer is separate from the one that
// SetTownLayout stores.
void SetLotsLayout(LotsLayout* layout)
{
    sLotsLayout = layout ? layout : &sDefaultLotsLayout;
}

LotsLayout* GetTownLayout()
{
    return gLayout;
}

void SetTownLayout(LotsLayout* layout)
{
    gLayout = layout;
}

// Orders nodes by their number rather than their address, so equal setups sort alike from run to
// run.
bool LotByIndex::operator()(const AbstractLot* a, const AbstractLot* b) const
{
    return a->GetAbstractLotID() < b->GetAbstractLotID();
}

// ---------------------------------------------------------------------------
// Abstract lots

unsigned AbstractLot::sAbstractLotIndex = 0;

// Makes a node that stands for a lot ID alone, as GetLot uses it when there is no tree. It takes
// no number from the shared counter, and Init is not called, so it gets no commodity entries.
AbstractLot::AbstractLot(int id) : mIndex(static_cast<unsigned>(id)), mFixedLotId(id), mRoot(id == 0) {}

AbstractLot::AbstractLot(WorldLighting*, const unsigned short* name, unsigned x1, unsigned y1, unsigned x2, unsigned y2,
                         LotKindId kind)
    : mBounds(EVec3{static_cast<float>(x1), static_cast<float>(y1), 1.0f},
              EVec3{static_cast<float>(x2), static_cast<float>(y2), 1.0f}),
      mKind(kind), mName(ToUtf8(name, kNameBytes))
{
    Init();
    // Numbers follow creation order. After the reset in InitializeLayout the root is 0 and the
    // table's rows are 1, 2, 3 and so on, which BuildTreeModifiers relies on to find a node's
    // rows.
    mIndex = sAbstractLotIndex++;
}

AbstractLot::~AbstractLot()
{
    // The layout owns the buildable lots; the tree owns its nodes.
    for (AbstractLot* child : mChildren)
        delete child;
}

void AbstractLot::Init()
{
    // Gives each commodity an empty entry up front. BuildTreeModifiers writes only into entries
    // that exist, so a commodity without one would never receive a score.
    for (Simulation::CommodityKind c = Simulation::GetFirstCommodity(); c != Simulation::GetLastCommodity(); ++c)
        mLOM[static_cast<unsigned>(c)] = tLOMEntry{};
}

// Links without testing that the node fits inside, which is the caller's part. From here on this
// node owns the child and deletes it in the destructor.
void AbstractLot::CreateChild(AbstractLot* node)
{
    mChildren.push_back(node);
    node->SetParent(this);
}

// Places a node under the deepest existing node that contains it. Descent handles an outer
// rectangle added earlier and adoption one added later, so rows may name an inner and its outer
// rectangle in either order.
void AbstractLot::AddChild(AbstractLot* node)
{
    if (!node)
        return;
    for (AbstractLot* child : mChildren)
        if (LotBounds::IsWithin(node->mBounds, child->mBounds))
        {
            child->AddChild(node);
            return;
        }
    CreateChild(node);
    // The new node adopts the earlier children it contains.
    for (std::size_t i = 0; i + 1 < mChildren.size();)
    {
        // The loop's bound leaves out the last child, which is the new node itself. After an erase
        // i stays put, since the next child moved into the slot: [A, B, N] with A inside N becomes
        // [B, N], and B is tested at 0 again.
        AbstractLot* child = mChildren[i];
        if (LotBounds::IsWithin(child->mBounds, node->mBounds))
        {
            mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(i));
            // The adopted children were siblings on this level and stay siblings below the new
            // node, so they are linked directly instead of being sorted in again.
            node->CreateChild(child);
        }
        else
            ++i;
    }
}

// Goes down through the first child that contains the point and returns the deepest node reached.
// It never returns null: with no fitting child the node answers itself, even for a point outside
// its own bounds.
AbstractLot* AbstractLot::GetLotAt(const EVec2& worldPos)
{
    // World positions are swapped to match the bounds, so (30, 12) is tested as tile (12, 30).
    const float qx = worldPos.y;
    const float qy = worldPos.x;
    for (AbstractLot* child : mChildren)
        if (LotBounds::Contains(child->mBounds, qx, qy))
            return child->GetLotAt(worldPos);
    return this;
}

// Searches the node and everything below it. Null means that the number is not in this subtree.
AbstractLot* AbstractLot::GetAbstractLotFromID(unsigned index)
{
    for (AbstractLot* child : mChildren)
        if (AbstractLot* found = child->GetAbstractLotFromID(index))
            return found;
    return mIndex == index ? this : nullptr;
}

// Zero inside the bounds. For bounds of 10 to 20 on both axes, world position (24, 7) becomes (7,
// 24), which is 3 and 4 off, so the result is 25. Compare it with squared limits.
float AbstractLot::GetPosToBoundarySquaredDistance(EVec2 worldPos) const
{
    const float qx = worldPos.y;
    const float qy = worldPos.x;
    const float dx = qx > mBounds.max.x ? qx - mBounds.max.x : (qx < mBounds.min.x ? mBounds.min.x - qx : 0.0f);
    const float dy = qy > mBounds.max.y ? qy - mBounds.max.y : (qy < mBounds.min.y ? mBounds.min.y - qy : 0.0f);
    return dx * dx + dy * dy;
}

// Tests a square of half side h around a world position, and appends to the list. The children are
// asked first, even when this node itself does not overlap, so deeper nodes come before their
// parents.
void AbstractLot::GetLotsInRadius(std::vector<AbstractLot*>* out, const EVec2& c, float h, bool all)
{
    if (!out)
        return;
    for (AbstractLot* child : mChildren)
        child->GetLotsInRadius(out, c, h, all);
    const EBound3 square(EVec3{c.y - h, c.x - h, 0.0f}, EVec3{c.y + h, c.x + h, 0.0f});
    // The root has no parent and is therefore never listed. With all set, nodes for which
    // IsLogicalLot is false count too.
    if (mpParent && (IsLogicalLot() || all) && LotBounds::Overlap(mBounds, square))
        out->push_back(this);
}

// Links both ways, so a lot can find its node through GetOwner. The node does not own the lot, as
// the layout keeps it in mLots.
void AbstractLot::SetLogicalLot(LogicalLot* lot, bool isRabbitHole)
{
    mpLogicalLot = lot;
    SetFlag(isRabbitHole ? kRabbitHole : kLogicalLot, true);
    if (lot)
        lot->SetOwner(this);
}

void AbstractLot::SetLotDesc(const unsigned short* text)
{
    // A refused text leaves the earlier description in place, because the list is cleared only
    // after this test.
    if (!text || StartsWith(text, "objectsdb/misc:tavslots."))
        return;
    // Stored without a terminator and cut at kDescChars units, so readers must go by the size.
    mDesc.clear();
    for (std::size_t i = 0; i < kDescChars && text[i] != 0; ++i)
        mDesc.push_back(text[i]);
}

// A fixed ID wins over everything else, and a node without a lot answers -1.
int AbstractLot::GetLogicalLotID() const
{
    if (mFixedLotId >= 0)
        return mFixedLotId;
    if (!mpLogicalLot)
        return -1;
    const LotsLayout* layout = LotsLayout::Instance();
    // With a layout present its list decides, so a lot that is not in the list gives -1 even if it
    // carries an ID of its own.
    return layout ? layout->GetLogicalLotIDFromPtr(mpLogicalLot) : mpLogicalLot->GetLogicalLotID();
}

Family* AbstractLot::GetFamily() const
{
    const int id = GetLogicalLotID();
    Neighborhood* town = GetNeighborhood();
    // Both a missing town and an ID of -1 end in null, so callers need no check of their own
    // before asking.
    return id >= 0 && town ? town->GetFamilyInHouse(id) : nullptr;
}

void AbstractLot::GetObjects(std::vector<const std::vector<cXObject*>*>& out) const
{
    // The default services hand out whole cells of 8 x 8 tiles, so near an edge that is off the
    // cell grid the lists can include objects standing just outside the bounds.
    GetLotTreeServices().GetChunkObjects(mBounds, out);
}

// Appends the matches and keeps what the caller's list already held.
void AbstractLot::GetObjectsByGUID(std::vector<cXObject*>& out, int guid) const
{
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (static_cast<int>(object->GetGUID()) == guid)
                out.push_back(object);
}

namespace
{
// Shared by the three counts below, which differ only in the test. The test runs only for objects
// whose category already matches.
template <class Test>
unsigned short CountInCategory(const AbstractLot& lot, int category, Test test)
{
    std::vector<const std::vector<cXObject*>*> chunks;
    lot.GetObjects(chunks);
    unsigned short count = 0;
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (object->GetData(kCategoryField) == category && test(object))
                ++count;
    return count;
}
} // namespace

unsigned short AbstractLot::CountObjectsInCategory(int category) const
{
    return CountInCategory(*this, category, [](cXObject*) { return true; });
}

unsigned short AbstractLot::CountDirtyObjectsInCategory(int category) const
{
    return CountInCategory(*this, category, [](cXObject* o) { return o->IsDirty(); });
}

unsigned short AbstractLot::CountBrokenObjectsInCategory(int category) const
{
    return CountInCategory(*this, category, [](cXObject* o) { return o->IsBroken(); });
}

// A multi-tile object passes through its lead part alone, so counts built on this test take it
// once. Null gives false.
bool AbstractLot::IsObjectValidFurniture(cXObject* object) const
{
    return object && object->GetType() == 4 && object->GetLeadObject() == object && object->IsDeletedByEvict();
}

int AbstractLot::GetCountOfFurnitureObjectsFromGroup(short group) const
{
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    int count = 0;
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (IsObjectValidFurniture(object) && object->GetDefField(ObjDefinitionLayout::kGroupIDOffset) == group)
                ++count;
    return count;
}

// ---------------------------------------------------------------------------
// Object map

void AbstractLot::BuildTreeLOMs()
{
    // Walks the whole tree, children before their parent.
    for (AbstractLot* child : mChildren)
        child->BuildTreeLOMs();
    // The root has no parent and is left out here, and BuildLOM itself turns away nodes with
    // children, so the map is filled on leaves only.
    if (mpLogicalLot && mpParent)
        BuildLOM();
    // Portals depend on the lot alone, so they are also set up on nodes whose map stays empty.
    if (mpLogicalLot)
        mpLogicalLot->InitPortals();
}

// Adds to the map without clearing it first. Calling it again on a filled node would list the same
// IDs a second time.
void AbstractLot::BuildLOM()
{
    if (!mChildren.empty())
        return;
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    // Adding may not change the lists walked.
    std::vector<cXObject*> objects;
    for (const std::vector<cXObject*>* chunk : chunks)
        objects.insert(objects.end(), chunk->begin(), chunk->end());
    for (cXObject* object : objects)
        if (!object->IsBeingKilled())
            AddObjectToLOM(object);
}

// Collects, per commodity, the highest maximum among the object's tree table entries: entries with
// 20 and 35 give 35. False means that the object does not take part. True with an empty map is
// possible too, and then callers simply have nothing to walk.
bool AbstractLot::BestAds(cXObject* object, std::map<unsigned, int>& best)
{
    if (!object || object->GetType() == 7 || object->IsPerson() || object->IsVehicle() ||
        object->GetDefField(ObjDefinitionLayout::kTreeTableIDOffset) == -1)
        return false;
    const ITreeTable* table = object->GetTreeTab();
    if (!table)
        return false;
    for (int n = table->CountEntries() - 1; n >= 0; --n)
    {
        const ITreeTableEntry* entry = table->GetNthOrderedEntry(n);
        if (!entry)
            continue;
        for (Simulation::CommodityKind c = Simulation::GetFirstCommodity(); c != Simulation::GetLastCommodity(); ++c)
        {
            if (!entry->ContainsAd(static_cast<int>(c)))
                continue;
            const ITreeTableAd* ad = entry->GetAd(static_cast<int>(c));
            // A missing ad counts as 0 but still makes a slot below, so the object is mapped for
            // that commodity with the value 0.
            const int v = ad ? ad->GetMax() : 0;
            int& slot = best[static_cast<unsigned>(c)];
            // A new slot starts at 0, so a negative maximum ends as 0.
            slot = std::max(slot, v);
        }
    }
    return true;
}

namespace
{
// Two objects belong together when both or neither are multi-tile and they share a GUID.
// Multi-tile parts also match when one is the lead of the other.
bool SameKind(cXObject* object, cXObject* member)
{
    const bool objectMulti = object->IsMultiTile();
    if (objectMulti != member->IsMultiTile())
        return false;
    if (object->GetGUID() == member->GetGUID())
        return true;
    return objectMulti && (object->GetLeadObject() == member || member->GetLeadObject() == object);
}
} // namespace

// Groups objects of one kind under each commodity they advertise, so a group stands for a kind and
// its IDs for the single pieces.
void AbstractLot::AddObjectToLOM(cXObject* object)
{
    if (!object)
        return;
    // Written before the tests that follow, so objects that are never mapped still learn their
    // lot. A node without a lot writes -1.
    object->SetData(kFieldLotID, static_cast<short>(GetLogicalLotID()));
    // Only the lead of a multi-tile object is mapped.
    if (object->IsMultiTile() && object->GetLeadObject() != object)
        return;
    std::map<unsigned, int> best;
    if (!BestAds(object, best))
        return;
    ObjectModule* registry = ObjectModule::Get();
    for (const auto& [commodity, value] : best)
    {
        tLOMEntry& entry = mLOM[commodity];
        bool joined = false;
        for (tLOData& group : entry.groups)
        {
            // For a single-tile object the first ID is enough, as such a group holds one GUID. A
            // multi-tile object is compared with each ID in the group.
            const std::size_t members =
                object->IsMultiTile() ? group.ids.size() : std::min<std::size_t>(1, group.ids.size());
            for (std::size_t m = 0; m < members; ++m)
            {
                // An ID that the registry no longer knows gives null and matches nothing.
                cXObject* member = registry ? registry->GetXObjectFromID(static_cast<short>(group.ids[m])) : nullptr;
                if (member && SameKind(object, member))
                {
                    // The group keeps the value of its first object. Growing the list here is fine
                    // for the loop, because the break leaves it before the old count is used
                    // again.
                    group.ids.push_back(object->GetID());
                    joined = true;
                    break;
                }
            }
        }
        // Opens a group only when no existing one took the object, and the object's own best value
        // becomes the group's value.
        if (!joined)
            entry.groups.push_back(tLOData{{object->GetID()}, value});
    }
}

// Asks BestAds again to learn which commodities to visit, so it must run while the object still
// advertises what it did when it was added. Otherwise its ID stays in the map.
void AbstractLot::RemoveObjectFromLOM(cXObject* object)
{
    std::map<unsigned, int> best;
    if (!BestAds(object, best))
        return;
    const int id = object->GetID();
    for (const auto& [commodity, value] : best)
    {
        auto found = mLOM.find(commodity);
        if (found == mLOM.end())
            continue;
        std::vector<tLOData>& groups = found->second.groups;
        for (std::size_t g = 0; g < groups.size();)
        {
            std::vector<int>& ids = groups[g].ids;
            // Takes out every copy of the ID, in case the object was added more than once.
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
            // An empty group has to go, since CanSolveCommodity takes any group as a sign that the
            // commodity is on offer. After an erase g stays, because the next group moved into its
            // place.
            if (ids.empty())
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(g));
            else
                ++g;
        }
    }
}

const tLOMEntry* AbstractLot::GetLOMEntry(unsigned commodity) const
{
    auto found = mLOM.find(commodity);
    return found == mLOM.end() ? nullptr : &found->second;
}

// An entry alone proves nothing, as Init makes one for each commodity; it takes at least one
// group.
bool AbstractLot::CanSolveCommodity(unsigned commodity) const
{
    const tLOMEntry* entry = GetLOMEntry(commodity);
    return entry && !entry->groups.empty();
}

// ---------------------------------------------------------------------------
// Populations and venue tuning

void AbstractLot::RegisterTav(cXObject* person)
{
    // The root keeps no list of its own. Being listed already is also refused, so a person appears
    // at most once per node.
    if (IsRoot() || !person || person->IsBeingKilled() || !GetLotTreeServices().IsTavSpawned(person) ||
        std::find(mTavs.begin(), mTavs.end(), person) != mTavs.end())
        return;
    mTavs.push_back(person);
}

void AbstractLot::UnregisterTav(cXObject* person)
{
    // Done before the layout is looked up, so this node lets go even when there is no layout. The
    // pointer is only compared, never followed.
    mTavs.erase(std::remove(mTavs.begin(), mTavs.end(), person), mTavs.end());
    // A person may be listed on a node it was never moved off: every node
    // of the tree lets it go.
    LotsLayout* layout = LotsLayout::Instance();
    if (!layout)
        return;
    for (int index = 0;; ++index)
    {
        // Node numbers run from 0 without gaps, so the first number without a node marks the end
        // of the tree.
        AbstractLot* node = layout->GetAbstractLotFromID(index);
        if (!node)
            break;
        node->mTavs.erase(std::remove(node->mTavs.begin(), node->mTavs.end(), person), node->mTavs.end());
    }
}

// Zero unless the selected person stands inside the bounds. The two methods below read that zero
// as a sign to use the ordinary figures.
unsigned short AbstractLot::GetInsidePopulation() const
{
    cXObject* selected = GetLotTreeServices().GetSelectedPerson();
    if (!selected)
        return 0;
    const EVec3 at = TileOrder(selected);
    return LotBounds::Contains(mBounds, at.x, at.y) ? mInsidePopulation : 0;
}

unsigned short AbstractLot::GetMaxPopulation() const
{
    // With an inside figure of 6 and a maximum of 10, the node admits 6 while the selected person
    // is there and 10 otherwise. An inside figure of 0 leaves the maximum in force.
    return GetInsidePopulation() != 0 ? mInsidePopulation : mMaxPopulation;
}

unsigned short AbstractLot::GetTargetPopulation() const
{
    return GetInsidePopulation() != 0 ? mInsidePopulation : mTargetPopulation;
}

int AbstractLot::GetScoreModifier(unsigned commodity) const
{
    const tLOMEntry* entry = GetLOMEntry(commodity);
    return entry ? entry->modifier : 0;
}

void AbstractLot::BuildTreeModifiers(unsigned slice, unsigned sliceCount, const std::vector<TuningRow>* rows)
{
    if (!rows)
        return;
    // The root reads block 0, like node 1.
    const unsigned long long block = mIndex == 0 ? 0 : mIndex - 1;
    // The table holds one block of sliceCount rows per node. With 4 slices, node 3 reads block 2,
    // so slice 2 is row 2 + 2 * 4 = 10. The product is taken in 64 bits, so it does not wrap
    // before the size test.
    const unsigned long long at = slice + block * sliceCount;
    // A node whose row lies past the table's end keeps the populations it had.
    if (at < rows->size())
    {
        const TuningRow& row = (*rows)[static_cast<std::size_t>(at)];
        mMinPopulation = row.minPopulation;
        mMaxPopulation = row.maxPopulation;
        // A maximum below the minimum targets the minimum.
        const int span = static_cast<int>(row.maxPopulation) - static_cast<int>(row.minPopulation) + 1;
        // The span counts both ends, so a minimum of 4 and a maximum of 9 make 6 possible targets.
        mTargetPopulation = static_cast<unsigned short>(row.minPopulation + (span > 0 ? Rand() % span : 0));
        mInsidePopulation = row.insidePopulation;
        // Assigns rather than adds, which drops the previous slice's sums before the children add
        // theirs. A commodity with no index, or one beyond the row's list, gets 0.
        for (auto& [commodity, entry] : mLOM)
        {
            const int index = Simulation::GetIndex(static_cast<Simulation::CommodityKind>(commodity));
            entry.modifier = index >= 0 && static_cast<std::size_t>(index) < row.modifiers.size()
                                 ? row.modifiers[static_cast<std::size_t>(index)]
                                 : 0;
        }
    }
    for (AbstractLot* child : mChildren)
    {
        // The child must be finished before its score is read, because by then it includes all of
        // its own children.
        child->BuildTreeModifiers(slice, sliceCount, rows);
        // A node's score is its own plus those of its children: 5 of its own with children at 10
        // and -3 ends at 12. This lets FindBestLot judge a whole branch from its top node.
        for (auto& [commodity, entry] : mLOM)
            entry.modifier += child->GetScoreModifier(commodity);
    }
}

// ---------------------------------------------------------------------------
// Choice

AbstractLot* AbstractLot::FindBestLot(unsigned commodity, cXObject* person)
{
    // Goes down one level per choice and stops where no child qualifies. It never returns null,
    // and the answer is the starting node itself when nothing below it fits.
    AbstractLot* best = GetBestChildren(commodity, person);
    return best ? best->FindBestLot(commodity, person) : this;
}

AbstractLot* AbstractLot::GetBestChildren(unsigned commodity, cXObject* person)
{
    ScoreSorter<AbstractLot*, float, LotByIndex> sorter(5);
    LotTreeServices& services = GetLotTreeServices();
    cXObject* selected = services.GetSelectedPerson();
    // The zero position for a missing selected person is never used, as the test below asks for
    // the person first.
    const EVec3 s0 = selected ? TileOrder(selected) : EVec3{};
    std::vector<unsigned> traits;
    if (person)
        services.GetTraits(person, traits);
    for (AbstractLot* child : mChildren)
    {
        // Full nodes and nodes that are not public drop out with everything below them. A maximum
        // of 0 closes a node altogether.
        if (!(child->GetCurrentPopulation() < child->GetMaxPopulation()) || !child->IsPublic())
            continue;
        float score = static_cast<float>(child->GetScoreModifier(commodity));
        // The wanted commodity must score on its own. Traits are added only afterwards, so they
        // cannot lift a node that does not offer it.
        if (!(score > 0.0f))
            continue;
        for (unsigned trait : traits)
            score += static_cast<float>(child->GetScoreModifier(trait));
        // The selected person's presence raises the score by half: a modifier of 10 with traits
        // worth 2 makes 12, and then 18.
        if (selected && LotBounds::Contains(child->mBounds, s0.x, s0.y))
            score *= 1.5f;
        if (person)
        {
            const EVec3 at = TileOrder(person);
            // Distance counts only against nodes the person is not already on. At a factor of 0.75
            // a score of 18 falls to 13.5.
            if (!LotBounds::Contains(child->mBounds, at.x, at.y))
                score *= ApplyAttenuation(child->mBounds.Center(), at, false);
        }
        // Tested again because negative trait scores can pull the sum down to zero or below.
        if (score > 0.0f)
            sorter.Add(child, score);
    }
    // The winner is drawn by the sorter, so equal calls may choose different children.
    return sorter.IsEmpty() ? nullptr : sorter.GetRandom();
}

float AbstractLot::ApplyAttenuation(EVec3 a, EVec3 b, bool nearby)
{
    const float dx = std::fabs(a.x - b.x);
    const float dy = std::fabs(a.y - b.y);
    // Estimates the straight distance without a root: 30 and 40 give 70 - 15 = 55, where the true
    // length is 50.
    const float d = dx + dy - 0.5f * std::min(dx, dy);
    static constexpr float kNear[4] = {16.0f, 32.0f, 64.0f, 128.0f};
    static constexpr float kFar[4] = {80.0f, 160.0f, 320.0f, 640.0f};
    // The factor falls in steps, and a distance equal to a limit belongs to the next step. A
    // distance of 55 gives 1 on the far scale, and 0.5 on the near one because it lies between 32
    // and 64.
    const float* t = nearby ? kNear : kFar;
    if (d < t[0])
        return 1.0f;
    if (d < t[1])
        return 0.75f;
    if (d < t[2])
        return 0.5f;
    return 0.25f;
}

// ---------------------------------------------------------------------------
// Logical lots

int LogicalLot::InitTileDataSet(int levels)
{
    // Tile data that exists is kept as it is. The returned count can therefore differ from the
    // levels asked for, and callers should go by the return value.
    if (!mTileData)
    {
        const int originX = static_cast<int>(mMinX);
        const int originY = static_cast<int>(mMinY);
        mTileData = std::make_shared<TileDataSet>(static_cast<int>(mMaxX) - originX, static_cast<int>(mMaxY) - originY,
                                                  originX, originY, levels, mElevationTile);
    }
    return mTileData->GetLevels();
}

// The level count comes first in the stream and the tile data after it. Reading needs the count to
// build the tile data before it can be filled.
void LogicalLot::DoStream(ReconBuffer* buffer, int version)
{
    // A lot nobody built on is saved as one empty story: a record of no
    // stories would not load.
    if (!buffer->IsReading() && !mTileData)
        InitTileDataSet(1);
    int levels = mTileData ? mTileData->GetLevels() : 0;
    buffer->ReconInt(&levels);
    if (buffer->Failed())
        return;
    if (buffer->IsReading())
    {
        // A lot holds 1 to 4 levels, and one with tile data keeps its own.
        const int have = mTileData ? mTileData->GetLevels() : TileDataSet::kMaxLevels;
        if (levels < 1 || levels > have)
        {
            // A count out of range is turned down before any tile data is created or read.
            buffer->CheckCount(-1);
            return;
        }
        // Does nothing to a lot that already has tile data, so a smaller count in the record does
        // not shrink it.
        InitTileDataSet(levels);
    }
    // A lot without a rectangle only takes a surplus record to drop it.
    const bool dropped = mMaxX <= mMinX || mMaxY <= mMinY;
    if (mTileData)
        mTileData->DoStream(buffer, version, dropped);
}

void LogicalLot::GetObjects(std::vector<const std::vector<cXObject*>*>& out) const
{
    GetLotTreeServices().GetChunkObjects(GetBounds(), out);
}

int LogicalLot::GetStoryFromHeight(float z) const
{
    // A lot without tile data counts as a single story, so the answer is 1 at whatever height.
    return mTileData ? mTileData->GetLevelFromHeight(z) : 1;
}

int LogicalLot::GetInsideStoryFromHeight(const EVec3& position) const
{
    return mTileData ? mTileData->GetInsideLevelFromHeight(position) : 1;
}

cXObject* LogicalLot::GetMailBoxOnLot() const
{
    std::vector<const std::vector<cXObject*>*> chunks;
    GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (object->GetGUID() == kMailboxGUID)
                return object;
    return nullptr;
}

// Gives world order, unlike the lot's own limits. GetEntrancePosition returns it without another
// swap.
EVec3 LogicalLot::GetMailBoxPosition() const
{
    if (const cXObject* mailbox = GetMailBoxOnLot())
    {
        const EVec3 at = mailbox->GetLocationVec();
        return {at.y, at.x, at.z};
    }
    // Without a mailbox the lot's centre stands in: 10 to 30 by 20 to 60 gives (40, 20, 1).
    return {(mMinY + mMaxY) / 2.0f, (mMinX + mMaxX) / 2.0f, 1.0f};
}

namespace
{

// The portals of the registry that stand on the lot.
std::vector<cXPortal*> PortalsOfLot(const LogicalLot& lot)
{
    std::vector<cXPortal*> portals;
    ObjectModule* module = ObjectModule::Get();
    if (!module)
        return portals;
    for (cXObject* object : module->GetPortalList())
    {
        auto* portal = dynamic_cast<cXPortal*>(object);
        if (!portal)
            continue;
        const EVec3 at = portal->GetLocationVec();
        // Either the lot stored on the portal or its position is enough. The position is not
        // swapped, since Contains works in tile order like the location.
        if (portal->GetData(cXPortal::kFieldLot) == lot.GetLogicalLotID() || lot.Contains(EVec2(at.x, at.y)))
            portals.push_back(portal);
    }
    return portals;
}

} // namespace

cXPortal* LogicalLot::FindBestPortal(cXObject* mover, const FTilePt& target, unsigned char room)
{
    cXPortal* best = nullptr;
    // Also serves as a limit: a route of 10000 or more is never chosen, and the result is then
    // null.
    float bestDistance = 10000.0f;
    // One map is used for the searches from all portals of this call, and a new call starts with
    // an empty one.
    std::unordered_map<unsigned char, bool> visited;
    for (cXPortal* portal : PortalsOfLot(*this))
    {
        if (portal->GetPortalRoom() != room)
            continue;
        float distance = portal->CalcShortDistance(&target);
        cXPortal* found = portal->PortalRouteSearch(mover, visited, distance);
        // The portal that the search returns is kept, rather than the one the loop stands on. On
        // equal distances the earlier one stays.
        if (found && distance < bestDistance)
        {
            best = found;
            bestDistance = distance;
        }
    }
    return best;
}

cXPortal* LogicalLot::FindBestPortal(cXObject* mover, cXObject* target)
{
    if (!target)
        return nullptr;
    // Only the low byte of the field is the room, matching the unsigned char that rooms are
    // compared as.
    return FindBestPortal(mover, target->GetAverageLocation(),
                          static_cast<unsigned char>(target->GetData(kFieldRoom) & 0xFF));
}

// ---------------------------------------------------------------------------
// Buckets

LogicalLotBuckets::LogicalLotBuckets(const std::vector<LogicalLot*>& lots)
{
    if (lots.empty())
        return;
    // Seeded with the first lot rather than an empty box, which would draw the world's origin into
    // the union.
    mUnion = lots.front()->GetBounds();
    for (const LogicalLot* lot : lots)
        mUnion += lot->GetBounds();
    mCellSize = EVec3{(mUnion.max.x - mUnion.min.x) / 10.0f, (mUnion.max.y - mUnion.min.y) / 10.0f, 0.0f};
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
        {
            // Rows follow y and columns follow x, and Find must index in the same order.
            const EVec3 corner{mUnion.min.x + static_cast<float>(j) * mCellSize.x,
                               mUnion.min.y + static_cast<float>(i) * mCellSize.y, 0.0f};
            const EBound3 cell(corner, corner + mCellSize);
            // A lot goes into each bucket it overlaps, so a large lot is listed several times and
            // Find needs to look into only one bucket.
            for (LogicalLot* lot : lots)
                if (LotBounds::Overlap(lot->GetBounds(), cell))
                    mBuckets[i][j].push_back(lot);
        }
}

LogicalLot* LogicalLotBuckets::Find(const EVec2& p) const
{
    // Without lots, or with a union that has no width or height, there is no cell size to divide
    // by.
    if (!(mCellSize.x > 0.0f) || !(mCellSize.y > 0.0f))
        return nullptr;
    const float fx = std::floor((p.x - mUnion.min.x) / mCellSize.x);
    const float fy = std::floor((p.y - mUnion.min.y) / mCellSize.y);
    // Tested on the floats before the cast, so points far outside, and NaN, which fails each
    // comparison, never become an array index. In a union of 0 to 200 the cells are 20 wide and an
    // x of 45 falls in column 2.
    if (!(fx >= 0.0f && fx < kCells && fy >= 0.0f && fy < kCells))
        return nullptr;
    // The bucket only narrows the choice; Contains decides. If lots overlap, the first in the list
    // wins.
    for (LogicalLot* lot : mBuckets[static_cast<int>(fy)][static_cast<int>(fx)])
        if (lot->Contains(p))
            return lot;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Layout

LotsLayout* LotsLayout::sLotLayout = nullptr;
// Not a constant despite its prefix: InitializeLayout sets it to the number of lots.
int LotsLayout::kLastLotID = 1;

LotsLayout::~LotsLayout()
{
    // Only the registered layout clears the shared pointer and restarts the numbering, so
    // destroying another layout leaves the registered one alone.
    if (sLotLayout == this)
    {
        sLotLayout = nullptr;
        AbstractLot::ResetAbstractLotIndex();
    }
    // Runs before mLots is released, which happens after this body, so the nodes are gone before
    // the lots they point to.
    delete mpRoot;
}

// Builds everything aside and takes it over only once it is complete. False means that this layout
// is already built, that another one is registered, or that no row names a buildable lot.
bool LotsLayout::InitializeLayout(WorldLighting* lighting, unsigned xExtent, unsigned yExtent,
                                  const std::vector<LotRow>& rows, int currentLotId)
{
    if (mpRoot || (sLotLayout && sLotLayout != this))
        return false;
    // Node indexes number the one layout's tree from its root, whatever
    // nodes were made before.
    AbstractLot::ResetAbstractLotIndex();
    auto root = std::make_unique<AbstractLot>(lighting, nullptr, 0, 0, xExtent, yExtent, 0);
    root->SetRoot(true);
    std::vector<std::unique_ptr<LogicalLot>> lots;
    for (const LotRow& row : rows)
    {
        // Copies the text to add the terminator that the node's constructor reads up to.
        const std::vector<unsigned short> name = [&] {
            std::vector<unsigned short> text = row.name;
            text.push_back(0);
            return text;
        }();
        // Belongs to the tree as soon as AddChild has placed it, which is why no smart pointer
        // holds it.
        auto* node = new AbstractLot(lighting, name.data(), row.x1, row.y1, row.x2, row.y2, row.lotKind);
        root->AddChild(node);
        if (row.kind == "LogicalLot" || row.kind == "RabbitHole")
        {
            // Lot IDs count only the buildable rows and so differ from node numbers: a district
            // row followed by two lots makes nodes 1, 2 and 3 but lots 1 and 2.
            const int id = static_cast<int>(lots.size()) + 1;
            auto lot = std::make_unique<LogicalLot>(
                id, static_cast<float>(row.x1), static_cast<float>(row.y1), static_cast<float>(row.x2),
                static_cast<float>(row.y2), CTilePt(static_cast<int>(row.originX), static_cast<int>(row.originY), 1));
            lot->SetName(node->GetName());
            // The table's price is in tens; a price past what the lot holds
            // stops at its limit.
            const long long price = static_cast<long long>(row.terrainPrice) * 10;
            lot->SetTerrainPrice(static_cast<int>(std::clamp<long long>(price, INT_MIN, INT_MAX)));
            node->SetLogicalLot(lot.get(), row.kind == "RabbitHole");
            node->SetShaderID(row.shaderID);
            std::vector<unsigned short> desc = row.description;
            desc.push_back(0);
            node->SetLotDesc(desc.data());
            lots.push_back(std::move(lot));
        }
        // A value that is none of the three leaves the flags as they were.
        if (row.edit == "Editable")
            node->SetEditable(true);
        else if (row.edit == "EditableForPlayer")
        {
            node->SetEditable(true);
            node->SetEditableForPlayer(true);
        }
        else if (row.edit == "Empty")
        {
            node->SetEmpty(true);
            node->SetEditable(true);
        }
        // GetBestChildren passes over nodes that are not public, together with their whole branch.
        if (row.access == "Public")
            node->SetPublic(true);
    }
    // The first lot is activated and starts the buckets' union: a table
    // without lots makes no layout.
    if (lots.empty())
    {
        // Deletes the nodes made so far, and the counter starts again so that a later attempt
        // numbers from 0.
        root.reset();
        AbstractLot::ResetAbstractLotIndex();
        return false;
    }
    // Published together with the lots and the root before ActivateLot runs below, so code called
    // from there finds a usable layout.
    sLotLayout = this;
    mLots = std::move(lots);
    mpRoot = root.release();
    std::vector<LogicalLot*> list;
    for (const auto& lot : mLots)
        list.push_back(lot.get());
    // The buckets keep plain pointers, so the lots in mLots must outlive them.
    mpBuckets = std::make_unique<LogicalLotBuckets>(list);
    // A current lot of 0 or less becomes the first: 0 gives player lot 1, and 5 gives 5. No upper
    // limit is applied.
    const int start = currentLotId - 1 < 0 ? 0 : currentLotId - 1;
    mPlayerLot = start + 1;
    // The active lot begins as 1 whichever lot is the player's, in step with the activation of the
    // front lot.
    mActiveLot = 1;
    mLots.front()->ActivateLot();
    kLastLotID = static_cast<int>(mLots.size());
    return true;
}

// Sets one daily alarm per slice. GetSliceAt expects the times to rise through the list.
void LotsLayout::SetTimeSlices(const std::vector<unsigned short>& slices, GameTime now)
{
    mTimeSlices = slices;
    AlarmManager* alarms = GetAlarmManager();
    if (!alarms)
        return;
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    now.GetTimeParts(year, month, day, hour, minute, second);
    for (std::size_t i = 0; i < slices.size(); ++i)
    {
        // Times are written as hours times 100 plus minutes: 1830 becomes 18 and 30 on today's
        // date.
        const GameTime t(year, month, day, static_cast<short>(slices[i] / 100), static_cast<short>(slices[i] % 100), 0);
        // A time already past today waits for tomorrow: at 14:00 the 0800 slice starts the next
        // day. 86400 is a day in seconds.
        const GameTime start = now > t ? t + 86400 : t;
        // The slice's position travels as the user value, from which OnAlarmReceive learns which
        // slice began.
        mAlarms.push_back(alarms->AddCodeAlarm(true, start, GameTime(86400), this, static_cast<unsigned>(i)));
    }
}

void LotsLayout::SetVenueTuning(std::vector<AbstractLot::TuningRow> rows, bool present)
{
    mTuning = std::move(rows);
    // Without tuning the tree is later given null, and BuildTreeModifiers then returns at once,
    // leaving scores and populations untouched.
    mHasTuning = present;
}

void LotsLayout::OnAlarmReceive(Alarm* alarm)
{
    // The value is checked against the present list, since an alarm may have been set for a longer
    // one.
    if (mpRoot && alarm && alarm->GetUserValue() < mTimeSlices.size())
        mpRoot->BuildTreeModifiers(alarm->GetUserValue(), static_cast<unsigned>(mTimeSlices.size()),
                                   mHasTuning ? &mTuning : nullptr);
}

// Returns the last slice whose time has come, or -1 when there are none. With 600, 1200 and 1800,
// 13:30 gives 1 and 05:00 gives 2.
int LotsLayout::GetSliceAt(GameTime now) const
{
    if (mTimeSlices.empty())
        return -1;
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    now.GetTimeParts(year, month, day, hour, minute, second);
    int slice = -1;
    for (std::size_t i = 0; i < mTimeSlices.size(); ++i)
    {
        const GameTime t(year, month, day, static_cast<short>(mTimeSlices[i] / 100),
                         static_cast<short>(mTimeSlices[i] % 100), 0);
        // Stopping at the first time still ahead is right only because the times rise.
        if (!(now >= t))
            break;
        slice = static_cast<int>(i);
    }
    // Before the first slice of the day the last one of the evening holds.
    return slice < 0 ? static_cast<int>(mTimeSlices.size()) - 1 : slice;
}

// Loads the slice in force at the given time, so the scores need not wait for the next alarm.
void LotsLayout::BuildTreeModifiersAt(GameTime now)
{
    const int slice = GetSliceAt(now);
    if (mpRoot && slice >= 0)
        mpRoot->BuildTreeModifiers(static_cast<unsigned>(slice), static_cast<unsigned>(mTimeSlices.size()),
                                   mHasTuning ? &mTuning : nullptr);
}

AbstractLot* LotsLayout::GetLotAt(const EVec3& position)
{
    // Takes tile order and swaps it for the world query, where AbstractLot::GetLotAt swaps it back
    // for the bounds.
    if (mpRoot)
        return GetLotAtWorld(EVec2(position.y, position.x));
    return GetLot(GetWorldGrid().GetLotIDAt(position));
}

AbstractLot* LotsLayout::GetLotAtWorld(const EVec2& worldPos)
{
    if (!mpRoot)
        return nullptr;
    // A limbo position belongs to no lot, so the root takes it without a search.
    if (IsLimboPos(EVec3{worldPos.x, worldPos.y, 0.0f}))
        return mpRoot;
    return mpRoot->GetLotAt(worldPos);
}

// With a tree, 0 is the root and an unknown ID gives null. Without one, a node is made on the
// first request for an ID and kept by the layout, so it does not return null.
AbstractLot* LotsLayout::GetLot(int id)
{
    if (mpRoot)
    {
        if (id == 0)
            return mpRoot;
        const LogicalLot* lot = GetLogicalLotFromID(id);
        return lot ? lot->GetOwner() : nullptr;
    }
    std::unique_ptr<AbstractLot>& lot = mTreeLots[id];
    if (!lot)
        lot = std::make_unique<AbstractLot>(id);
    return lot.get();
}

// Joins the list only, not the tree or the buckets. Once buckets exist, a lot added here is found
// by its ID but not by its position.
void LotsLayout::AddLogicalLot(std::unique_ptr<LogicalLot> lot)
{
    if (lot)
        mLots.push_back(std::move(lot));
}

LogicalLot* LotsLayout::GetLogicalLotFromID(int id) const
{
    for (const auto& lot : mLots)
        if (lot->GetLogicalLotID() == id)
            return lot.get();
    return nullptr;
}

int LotsLayout::GetLogicalLotIDFromPtr(const LogicalLot* lot) const
{
    if (!lot)
        return -1;
    // Compares addresses before touching the lot, so a pointer that is not in the list is never
    // followed.
    for (const auto& entry : mLots)
        if (entry.get() == lot)
            return lot->GetLogicalLotID();
    return -1;
}

int LotsLayout::GetRandomOutOfTownLot()
{
    // The cast keeps the remainder at 0 or 1 even if the draw is negative.
    return kOutOfTownLots[static_cast<unsigned>(Rand()) % 2];
}

// Takes tile order. The walk through the list serves layouts whose buckets were never built and
// gives the first lot that contains the point.
LogicalLot* LotsLayout::GetLogicalLotPtrFromPosition(const EVec2& p) const
{
    if (mpBuckets)
        return mpBuckets->Find(p);
    for (const auto& lot : mLots)
        if (lot->Contains(p))
            return lot.get();
    return nullptr;
}

int LotsLayout::GetLogicalLotIDFromPosition(const EVec3& p) const
{
    const LogicalLot* lot = GetLogicalLotPtrFromPosition(EVec2(p.x, p.y));
    return lot ? lot->GetLogicalLotID() : -1;
}

// Compares squared distances, which order the same way as true ones. A point inside a lot is at 0,
// ties keep the earlier lot, and null comes back only when there are no lots.
LogicalLot* LotsLayout::GetClosestLogicalLot(const EVec2& p) const
{
    LogicalLot* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const auto& lot : mLots)
    {
        const float dx = p.x < lot->GetMinX()   ? lot->GetMinX() - p.x
                         : p.x > lot->GetMaxX() ? p.x - lot->GetMaxX()
                                                : 0.0f;
        const float dy = p.y < lot->GetMinY()   ? lot->GetMinY() - p.y
                         : p.y > lot->GetMaxY() ? p.y - lot->GetMaxY()
                                                : 0.0f;
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance)
        {
            best = lot.get();
            bestDistance = distance;
        }
    }
    return best;
}

int LotsLayout::GetStoryFromHeight(const EVec3& p) const
{
    const LogicalLot* lot = GetLogicalLotPtrFromPosition(EVec2(p.x, p.y));
    // Off all lots the answer is story 1, the same as for a lot without tile data.
    return lot ? lot->GetStoryFromHeight(p.z) : 1;
}

int LotsLayout::GetInsideStoryFromHeight(const EVec3& p) const
{
    const LogicalLot* lot = GetLogicalLotPtrFromPosition(EVec2(p.x, p.y));
    return lot ? lot->GetInsideStoryFromHeight(p) : 1;
}

float LotsLayout::GetElevation(const CTilePt& tile) const
{
    const EVec3 at = tile.GetEVec3();
    const LogicalLot* lot = GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
    return lot ? lot->GetElevation() : 0.0f;
}

namespace
{
// The lot under a world tile and the tile in the lot's own tiles.
template <class Ask>
float AskLotOfTile(const LotsLayout& layout, const CTilePt& tile, Ask ask)
{
    const EVec3 at = tile.GetEVec3();
    const LogicalLot* lot = layout.GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
    const TileDataSet* data = lot ? lot->GetTileDataSet().get() : nullptr;
    if (!data)
        return 0.0f;
    // Tile data counts from the lot's corner: with an origin of (40, 60), world tile (45, 62) is
    // local tile (5, 2). The level is passed on unchanged.
    const CTilePt local(tile.GetX() - data->GetOriginX(), tile.GetY() - data->GetOriginY(), tile.GetLevel());
    return ask(*data, local);
}
} // namespace

// This and the three methods after it differ only in the question put to the tile data. Each gives
// 0 off the lots and on a lot without tile data.
float LotsLayout::GetHeightFromGroundOfStory(const CTilePt& tile) const
{
    return AskLotOfTile(*this, tile,
                        [](const TileDataSet& d, const CTilePt& t) { return d.GetHeightFromGroundOfLevel(t); });
}

float LotsLayout::GetInsideHeightFromGroundOfStory(const CTilePt& tile) const
{
    return AskLotOfTile(*this, tile,
                        [](const TileDataSet& d, const CTilePt& t) { return d.GetInsideHeightFromGroundOfLevel(t); });
}

float LotsLayout::GetElevatedHeightOfStory(const CTilePt& tile) const
{
    return AskLotOfTile(*this, tile,
                        [](const TileDataSet& d, const CTilePt& t) { return d.GetElevatedHeightOfLevel(t); });
}

float LotsLayout::GetInsideElevatedHeightOfStory(const CTilePt& tile) const
{
    return AskLotOfTile(*this, tile,
                        [](const TileDataSet& d, const CTilePt& t) { return d.GetInsideElevatedHeightOfLevel(t); });
}

// Appends the records of people on the lot whose rabbit hole entry equals the value. Only a node
// with a logical lot is searched, and people without a record are passed over.
void LotsLayout::GetTavsInRabbitHole(EVec3 worldPos, short value, std::vector<Neighbor*>& out)
{
    AbstractLot* node = GetLotAtWorld(EVec2(worldPos.x, worldPos.y));
    if (!node || !node->GetLogicalLot())
        return;
    std::vector<const std::vector<cXObject*>*> chunks;
    node->GetObjects(chunks);
    for (const std::vector<cXObject*>* chunk : chunks)
        for (cXObject* object : *chunk)
            if (Neighbor* record = object->IsPerson() ? object->GetNeighbor() : nullptr;
                record && record->GetNeighborPersonData(Neighbor::kRabbitHole) == value)
                out.push_back(record);
}

bool LotsLayout::IsPrivateLogicalLotChangeWillOccur(const EVec2& p) const
{
    const LogicalLot* lot = GetLogicalLotPtrFromPosition(p);
    // True only for another lot than the active one, with the house built and a shell on that lot.
    // A point off all lots gives false.
    return lot && lot != GetActiveLogicalLot() && GetLotTreeServices().IsHouseBuilt() && lot->GetShell();
}

LogicalLot* LotsLayout::GetActiveLogicalLot() const
{
    return GetLogicalLotFromID(mActiveLot);
}

LogicalLot* LotsLayout::GetPlayerLogicalLot() const
{
    return GetLogicalLotFromID(mPlayerLot);
}

// An ID out of range is ignored and the player's lot stays, whereas SetPlayerLogicalLot stores
// whatever it is given.
void LotsLayout::SetPlayerLogicalLotToId(int id)
{
    if (id >= 1 && id <= GetNumLogicalLots())
        mPlayerLot = id;
}

// Changes the number only. Neither lot is activated or deactivated, which is what
// ActivateLogicalLotFromIndex is for.
void LotsLayout::SetActiveLogicalLot(int id)
{
    mActiveLot = id;
}

void LotsLayout::SetPlayerLogicalLot(int id)
{
    mPlayerLot = id;
}

namespace
{
void ShowTutorial(const char* key, unsigned int buttons, const CBFunctor1<int>& callback)
{
    const BString2 text = GetObjectShellServices().GetNewUIString(key, true);
    GetDialogServices().ShowTutorialWindow(text.c_str(), buttons, callback);
}
} // namespace

// Takes a position in mLots, so index 0 is lot 1. The result tells whether the active lot changed,
// not whether a tutorial was shown.
bool LotsLayout::ActivateLogicalLotFromIndex(unsigned index)
{
    LotTreeServices& services = GetLotTreeServices();
    bool changed = false;
    const int id = static_cast<int>(index) + 1;
    if (id != mActiveLot && index < mLots.size() && services.IsHouseBuilt())
    {
        // The old lot is deactivated while mActiveLot still names it, before the new one is
        // activated.
        if (LogicalLot* active = GetActiveLogicalLot())
            active->DeactivateLot();
        mLots[index]->ActivateLot();
        mActiveLot = id;
        // With a current person the player's lot stays where it is and only the house is
        // recalculated. Without one, the player's lot moves along with the active lot.
        if (services.HasCurrentPerson())
            services.RecalcHouse();
        else
        {
            mPlayerLot = id;
            services.RefreshHouse();
        }
        changed = true;
    }
    // Runs even when nothing changed, so a tutorial can still come up when the active lot is
    // chosen again.
    LogicalLot* lot = GetActiveLogicalLot();
    if (lot && mActiveLot == mPlayerLot && services.HasSelectionMarker())
    {
        // A lot without a shell gets the empty lot tutorial, and one with a shell the walls
        // tutorial, each until it is marked as played.
        if (!lot->GetShell())
        {
            if (!services.GetTutorialPlayed(kTutorialEmptyLot))
            {
                ShowTutorial(
                    "Tutorial_BuildAndBuyEmptyLot", 2,
                    makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &LotsLayout::TutorialEmptyLotCallback));
                services.SetTutorialPlayed(kTutorialEmptyLot, true);
            }
        }
        else if (!services.GetTutorialPlayed(kTutorialBuildWalls))
        {
            ShowTutorial(
                "Tutorial_BuildWalls", 2,
                makeFunctor(static_cast<CBFunctor1<int>*>(nullptr), *this, &LotsLayout::TutorialBuildWallsback));
            services.SetTutorialPlayed(kTutorialBuildWalls, true);
        }
    }
    return changed;
}

void LotsLayout::ActivateLogicalLotFromPosition(const EVec2& p)
{
    if (const LogicalLot* lot = GetLogicalLotPtrFromPosition(p))
        for (std::size_t i = 0; i < mLots.size(); ++i)
            if (mLots[i].get() == lot)
            {
                // The index is passed on, not the lot's ID, because the callee counts from 0 and
                // adds the 1 itself.
                ActivateLogicalLotFromIndex(static_cast<unsigned>(i));
                return;
            }
}

void LotsLayout::TutorialEmptyLotCallback(int answer)
{
    LotTreeServices& services = GetLotTreeServices();
    // Answer 0 creates the target and ends here, so the further tutorial follows only on other
    // answers, and only if it was not played before.
    if (answer == 0)
    {
        services.CreateBuildBuyTarget(0);
        return;
    }
    if (!services.GetTutorialPlayed(kTutorialLifeIsHard))
    {
        // The empty functor means that no answer to this window comes back here.
        ShowTutorial("Tutorial_LifeIsHard", 1, CBFunctor1<int>());
        services.SetTutorialPlayed(kTutorialLifeIsHard, true);
    }
}

void LotsLayout::TutorialBuildWallsback(int answer)
{
    // Answers other than 0 have no effect.
    if (answer == 0)
        GetLotTreeServices().CreateBuildBuyTarget(1);
}
