/*
 * Finds the objects that act around a tile by scanning the surrounding tiles afresh on each query.
 * GetObjectList has FillObjectList clear and refill one member vector; AddObjectToMap picks the
 * tree table entries that count, and AddObjectEntry pushes the object once for each tile of the
 * area CalculateAffectedArea returns. Callers get a pointer to that vector, so the next query
 * changes the list they hold, and the same object can appear in it many times.
 */
#include "presentation/collision/InfluenceMap.h"

#include "simulation/base/tree/TreeTable.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"

#include <algorithm>

InfluenceMap::InfluenceMap(int width, int height) : WorldInfluenceMap(width, height)
{
    (void)mUnused0;
    (void)mUnused1;
}

InfluenceMap::~InfluenceMap() = default;

std::vector<cXObject*>* InfluenceMap::GetObjectList(int x, int y)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return nullptr;
    FillObjectList(x, y, kQueryRange);
    return &mObjectList;
}

void InfluenceMap::FillObjectList(int x, int y, int range)
{
    mObjectList.clear();
    ObjectModule* registry = ObjectModule::Get();
    if (!registry)
        return;
    // The upper end is exclusive: x = 20 with range 10 scans tiles 10 to 29. Near the edge the
    // span is clipped, so x = 3 scans 0 to 12.
    for (int tx = std::max(0, x - range); tx < std::min(x + range, mWidth); ++tx)
    {
        for (int ty = std::max(0, y - range); ty < std::min(y + range, mHeight); ++ty)
        {
            const short first = registry->GetTileObjectID(CTilePt(tx, ty, 0));
            // An ID of 0 means that the tile has no first object; the others on the tile follow
            // through the sibling chain.
            for (cXObject* object = first ? cXObject::GetObjectFromID(first) : nullptr; object;
                 object = object->GetNextObjectSibling())
            {
                if (object->GetGUID() == kIgnoredGuid)
                    continue;
                AddObjectToMap(object);
                // What the object holds lies on no tile of its own.
                for (int slot = 0; slot < object->CountObjectSlots(); ++slot)
                    if (cXObject* held = object->GetContainedObject(slot))
                        AddObjectToMap(held);
            }
        }
    }
}

void InfluenceMap::AddObjectToMap(cXObject* object)
{
    // An object that names another as its interaction leader adds nothing itself.
    if (!object || object->GetInteractionLeaderObject() != object || !object->IsInWorld())
        return;
    const ITreeTable* table = object->GetTreeTab();
    if (!table)
        return;
    // A table with two custom entries and three others leads to three AddObjectEntry calls: one
    // for each custom area and one for the default area, which depends on the object alone.
    bool defaultAdded = false;
    for (int i = 0; i < table->CountEntries(); ++i)
    {
        const ITreeTableEntry* entry = table->GetNthEntry(i);
        if (!entry)
            continue;
        if (entry->GetUseCustomActivation())
        {
            AddObjectEntry(object, entry);
        }
        else if (!defaultAdded)
        {
            // The entries without an area of their own share the default one.
            AddObjectEntry(object, entry);
            defaultAdded = true;
        }
    }
}

void InfluenceMap::AddObjectEntry(cXObject* object, const ITreeTableEntry* entry)
{
    FTileRect rect;
    CalculateAffectedArea(object, entry, rect);
    // Right and bottom are exclusive, hence the - 1: a span from 0 to 32 covers tiles 0 and 1, not
    // 2.
    for (int tx = rect.left / 16; tx <= (rect.right - 1) / 16; ++tx)
        for (int ty = rect.top / 16; ty <= (rect.bottom - 1) / 16; ++ty)
            mObjectList.push_back(object);
}

void InfluenceMap::CalculateAffectedArea(cXObject* object, const ITreeTableEntry* entry, FTileRect& rect) const
{
    int sx = 0;
    int sy = 0;
    unsigned char e0 = 8;
    unsigned char e1 = 0;
    unsigned char e2 = 0;
    unsigned char e3 = 8;
    if (entry && entry->GetUseCustomActivation())
    {
        int x = 0;
        int y = 0;
        int a = 0;
        int b = 0;
        int c = 0;
        int d = 0;
        entry->GetActivationSubtile(x, y);
        entry->GetActivationExtents(a, b, c, d);
        sx = static_cast<unsigned char>(x);
        sy = static_cast<unsigned char>(y);
        e0 = static_cast<unsigned char>(a);
        e1 = static_cast<unsigned char>(b);
        e2 = static_cast<unsigned char>(c);
        e3 = static_cast<unsigned char>(d);
    }
    else
    {
        int tilesX = 1;
        int tilesY = 1;
        object->GetNumTiles(tilesX, tilesY);
        // A one-tile object gets 8 for all four extents, so the rectangle below runs from -40 to
        // 40, five tiles, along both axes.
        e1 = static_cast<unsigned char>(4 * tilesX + 4);
        e2 = static_cast<unsigned char>(4 * tilesY + 4);
    }
    // The extents count quarter tiles, with half a tile more on every side.
    rect.SetWhole(-8 - 4 * e3, -8 - 4 * e0, 4 * e1 + 8, 4 * e2 + 8);
    int offsetX = 0;
    int offsetY = 0;
    object->GetDef().GetMultiTileOffsets(offsetX, offsetY);
    rect += FTilePt::Tile(sx - offsetX, sy - offsetY);
    // Turned while still relative to the object; the location is added afterwards.
    if (!object->IsPerson() && !object->GetContainer())
        rect.Rotate(object->GetDirection());
    rect += object->GetLocation();
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    // With this limit, (right - 1) / 16 is at most mWidth - 1.
    rect.right = std::min(rect.right, 16 * mWidth);
    rect.bottom = std::min(rect.bottom, 16 * mHeight);
}

InfluenceMap* InfluenceMap::GetWorldMap()
{
    cFixedWorld* world = GetFixedWorld();
    return world ? dynamic_cast<InfluenceMap*>(world->GetInfluenceMap()) : nullptr;
}

void InfluenceMap::InstallFactory()
{
    SetInfluenceMapFactory(
        [](int w, int h) -> std::unique_ptr<WorldInfluenceMap> { return std::make_unique<InfluenceMap>(w, h); });
}
