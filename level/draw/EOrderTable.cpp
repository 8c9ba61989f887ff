// The level's order table: entries copied from a fixed pool, sorted once a
// frame through an index, drawn by their callbacks.
#include "foundation/memory/FastAllocPool.h"
#include "foundation/memory/QZHeap.h"
#include "level/instances/EIStaticModel.h"
#include "level/instances/EInstance.h"
#include "level/resource/ERLevel.h"
#include "render/context/ERC.h"

#include <cmath>
#include <cstdlib>
#include <new>

// Entries are copied into pool or heap blocks and linked unsorted at the head of m_orderList. Only
// DrawOrderTable puts them in order, then draws and frees them. The foreground list is instead
// kept in order as it is filled, and house objects are linked in without a copy. The draw data
// ties the steps together: its eye gives each entry its distance, and it is handed the matrix,
// controller and lights before the callback runs.
bool ERLevel::m_fillingOrderTable = false;
bool ERLevel::m_drawingOrderTable = false;
EOrderTableCallback ERLevel::s_midLotAnimCallback = nullptr;

namespace
{

// This is no limit on the entries in a frame: once 256 are live, AllocOTD takes further ones from
// the main heap.
constexpr unsigned int kPoolEntries = 256;
// The host's entry: a pool block must also hold the free list's two words.
constexpr unsigned int kEntrySize = (sizeof(EOrderTableData) + 7u) & ~7u;

alignas(64) unsigned char g_orderTableBuffer[kPoolEntries * kEntrySize];
FastAllocPool g_poolOrderTableDataObjects("ERLevel OrderTableData", g_orderTableBuffer, kEntrySize, kPoolEntries);

} // namespace

// Returns null only when both the pool and the heap have no block, so callers must check. The
// placement new gives either kind of block the default field values.
EOrderTableData* AllocOTD()
{
    void* block = g_poolOrderTableDataObjects.Alloc();
    if (!block)
        block = MainHeap()->MallocWrapper(sizeof(EOrderTableData), 0);
    return block ? new (block) EOrderTableData() : nullptr;
}

bool IsPoolOTD(const EOrderTableData* entry)
{
    return g_poolOrderTableDataObjects.BlockIsInPool(entry);
}

// The address alone tells where the block came from, so an entry needs no mark of its own. Giving
// a block to the wrong allocator would corrupt it.
void FreeOTD(EOrderTableData* entry)
{
    if (!entry)
        return;
    entry->~EOrderTableData();
    if (IsPoolOTD(entry))
        g_poolOrderTableDataObjects.Free(entry);
    else
        MainHeap()->Free(entry);
}

void FreeOTDList(EOrderTableData*& head)
{
    while (head)
    {
        // The link must be read before the entry is freed. As head is a reference, the caller's
        // list ends up null.
        EOrderTableData* next = head->next;
        FreeOTD(head);
        head = next;
    }
}

// Alone entries come last, then lower flags first, then higher keys first, then farther entries
// first. In one layer, key 5 draws before key 3, and with equal keys distance 40 draws before
// distance 10.
int OrderTableSortReferenceCompare(const void* a, const void* b)
{
    const auto* x = static_cast<const OrderTableSortReference*>(a);
    const auto* y = static_cast<const OrderTableSortReference*>(b);
    const bool xLast = x->entry->kind == EOrderTableData::kKindAlone;
    const bool yLast = y->entry->kind == EOrderTableData::kKindAlone;
    if (xLast != yLast)
        return xLast ? 1 : -1;
    if (x->entry->flags != y->entry->flags)
        return x->entry->flags < y->entry->flags ? -1 : 1;
    if (x->key != y->key)
        return x->key > y->key ? -1 : 1;
    if (x->distance != y->distance)
        return x->distance > y->distance ? -1 : 1;
    // The last tie-break brings entries with the same display list together. Entries equal in this
    // too compare as 0, and qsort promises no order between them.
    const auto px = reinterpret_cast<std::uintptr_t>(x->entry->displayList);
    const auto py = reinterpret_cast<std::uintptr_t>(y->entry->displayList);
    if (px != py)
        return px < py ? -1 : 1;
    return 0;
}

EOrderTableData* ERLevel::AllocAndCopyOTD(EOrderTableData& entry)
{
    EOrderTableData* copy = AllocOTD();
    if (copy)
        *copy = entry;
    return copy;
}

void ERLevel::InsertInOrderTable(EOrderTableData& entry)
{
    EOrderTableData* copy = AllocAndCopyOTD(entry);
    if (!copy)
        return;
    // The comparison looks at the whole flags word, so a bit left outside the mask would split a
    // layer: 0x2001 becomes 0x2000 here and sorts with the other 0x2000 entries.
    copy->flags &= EOrderTableData::kLayerMask;
    // The integer key replaces whatever float key the caller had set; the sort reads only the
    // float.
    copy->floatKey = static_cast<float>(entry.sortKey);
    const EVec3 eye = m_drawData.GetEye();
    // The distance ignores height: an eye at (0, 0, 5) and a position of (3, 4, 9) give 5. An
    // entry without a position is measured from the origin.
    const EVec3 at = entry.position ? *entry.position : EVec3();
    copy->cameraDistance = std::sqrt((at.x - eye.x) * (at.x - eye.x) + (at.y - eye.y) * (at.y - eye.y));
    copy->next = m_orderList;
    m_orderList = copy;
    ++m_orderCount;
}

void ERLevel::InsertInDOFForegroundObjectList(EOrderTableData& entry)
{
    EOrderTableData* copy = AllocAndCopyOTD(entry);
    if (!copy)
        return;
    // Stops at the first entry whose flags are not lower, so among equal flags the newest comes
    // first. The flags are compared unmasked here.
    EOrderTableData** at = &m_dofForeground;
    while (*at && (*at)->flags < copy->flags)
        at = &(*at)->next;
    copy->next = *at;
    *at = copy;
}

// The entry itself is linked, so it must stay alive until Draw moves it to the order table or
// FreeOrderTable forgets it. Its next field is overwritten, so it can't be in another list at the
// same time.
void ERLevel::InsertHouseObject(EOrderTableData* entry)
{
    if (!entry)
        return;
    entry->next = m_houseObjects;
    m_houseObjects = entry;
}

void ERLevel::FreeOrderTable()
{
    FreeOTDList(m_orderList);
    m_orderCount = 0;
    FreeOTDList(m_dofForeground);
    // These entries belong to their callers and are only forgotten, not freed.
    m_houseObjects = nullptr;
}

void ERLevel::DrawOrderTableEntry(EOrderTableData* entry, ERC* rc)
{
    if (entry->kind & EOrderTableData::kKindAlone)
    {
        if (entry->callback)
            entry->callback(m_drawData, entry);
        return;
    }
    // Pieces with these callbacks are posed by a controller's matrices, so they are sent the
    // controller in place of a model matrix. Without a controller they are sent neither.
    const bool animated = entry->callback && (entry->callback == EIStaticModel::AnimOrderTableCallback ||
                                              entry->callback == s_midLotAnimCallback);
    // The pointer's low bit carries a flag and must be stripped before use: 0x1001 means the
    // controller at 0x1000 with inLists 1.
    if (animated && entry->animController)
        m_drawData.AnimController(reinterpret_cast<EAnimController*>(entry->animController & ~std::uintptr_t{1}),
                                  static_cast<int>(entry->animController & 1));
    else if (!animated && entry->modelMatrix)
        m_drawData.ModelMatrix(entry->modelMatrix);
    m_drawData.Lights(entry->lights);
    // An entry without an owner (an effect's) carries its own alpha.
    if (rc)
        rc->SetAlpha(entry->instance ? entry->instance->GetInstAlpha() : entry->alpha);
    m_drawingOrderTable = true;
    if (entry->callback)
        entry->callback(m_drawData, entry);
    m_drawingOrderTable = false;
}

// Draws in link order without sorting and frees nothing, so the list stays with its owner.
void ERLevel::DrawOrderTableSlot(EOrderTableData* head)
{
    ERC* rc = m_drawData.GetRC();
    for (EOrderTableData* entry = head; entry; entry = entry->next)
        DrawOrderTableEntry(entry, rc);
    if (rc)
        rc->SetAlpha(1.0f);
}

void ERLevel::DrawOrderTable()
{
    if (m_orderCount == 0 || !m_orderList)
        return;
    ERC* rc = m_drawData.GetRC();
    if (m_orderCount == 1 || !m_orderList->next)
    {
        // The entry is taken off the list before its callback runs, so one inserted by the
        // callback starts a new list and isn't freed with this one.
        EOrderTableData* only = m_orderList;
        m_orderList = nullptr;
        m_orderCount = 0;
        DrawOrderTableEntry(only, rc);
        FreeOTD(only);
    }
    else
    {
        // The index is sized by walking the list itself, so it matches the loop that fills it.
        int count = 0;
        for (EOrderTableData* entry = m_orderList; entry; entry = entry->next)
            ++count;
        auto* index = static_cast<OrderTableSortReference*>(
            MainHeap()->MallocWrapper(sizeof(OrderTableSortReference) * static_cast<unsigned long>(count), 0));
        if (!index)
        {
            // Without room for the index the entries still draw, unsorted.
            EOrderTableData* list = m_orderList;
            m_orderList = nullptr;
            m_orderCount = 0;
            for (EOrderTableData* entry = list; entry; entry = entry->next)
                DrawOrderTableEntry(entry, rc);
            FreeOTDList(list);
        }
        else
        {
            int i = 0;
            for (EOrderTableData* entry = m_orderList; entry; entry = entry->next, ++i)
                index[i] = {entry, entry->floatKey, entry->cameraDistance};
            // Only the small references move in the sort; the entries stay where they are and
            // their links are not touched.
            std::qsort(index, static_cast<std::size_t>(count), sizeof(OrderTableSortReference),
                       OrderTableSortReferenceCompare);
            m_orderList = nullptr;
            for (i = 0; i < count; ++i)
            {
                DrawOrderTableEntry(index[i].entry, rc);
                // Each entry can go as soon as it is drawn, because the loop follows the index and
                // no longer needs the links.
                FreeOTD(index[i].entry);
                --m_orderCount;
            }
            m_orderCount = 0;
            MainHeap()->Free(index);
        }
    }
    if (rc)
        rc->SetAlpha(1.0f);
}
