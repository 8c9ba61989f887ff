/*
 * Every walk here goes through VurSyncRenderItem, which copies an instance's current state into
 * its render item just before that item is used, so drawing needs no separate update pass.
 * VurDecoupleTreeTraversal is the main walk; it hands clipping layers and script masks to the
 * helper walks, which draw the same holders once to add to the mask and once to take away. Place
 * and colour travel through push and pop calls on the shared context, so each push must be matched
 * on the same path. The manager keeps deletion marks and a list of root items beside this, and the
 * last two functions set up and tear down the context.
 */
#include "uiplayer/render/VurRenderTree.h"

#include "uiplayer/clip/VurCIH.h"
#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/render/VurRenderItem.h"
#include "uiplayer/render/VurRenderingContext.h"

#include <cstring>

std::uint32_t gnCurrUpdateTick = 0;
std::uint32_t gnCurrRenderTick = 0;

namespace
{

// The comparison is exact, so a matrix off by a rounding error counts as not identity; that only
// costs the item its own copy.
bool IsIdentity(const VurMatrix& m)
{
    return m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && m.tx == 0.0f && m.ty == 0.0f;
}

bool IsCustomControl(const VurCharacterInst& inst)
{
    return inst.Kind() == kInstCustomSprite ||
           (inst.Kind() == kInstSprite && static_cast<const VurCharacterSpriteInstBase&>(inst).IsCustomControl());
}

// The custom control test comes first because such a sprite also has a character, from which
// Manager_CreateItem would pick an item by character type alone. Can return null for a kind that
// is never drawn.
VurRenderItem* MakeItem(const VurCharacterInst& inst)
{
    if (IsCustomControl(inst))
        return new VurRenderItemCustomControl(inst.Character(), 0);
    if (inst.Kind() == kInstLevel)
        return new VurRenderItemLevel(0);
    return VurRenderItem::Manager_CreateItem(inst.Character(), 0);
}

bool Descends(VurCIH* h)
{
    // A custom control may have children but counts as a leaf, since its own Render deals with the
    // first child's place.
    return h->GetFirstChild() && !(h->GetCharacterInst() && IsCustomControl(*h->GetCharacterInst()));
}

// The rule every subordinate walk shares: a holder with children pushes its
// data around them, any other draws itself.
template <typename Children>
void DrawHolder(VurCIH* h, VurRenderingContext& context, int operation, int level, Children children)
{
    // Visibility is not tested here, so a hidden holder inside a mask or clipping layer still
    // shapes the mask.
    VurRenderItem* item = VurSyncRenderItem(h);
    if (!item)
        return;
    if (Descends(h))
    {
        item->PushRenderData(context, operation, level);
        children(h->GetFirstChild());
        item->PopRenderData(context, operation, level);
    }
    else
        item->Render(context, operation, level, h);
}

void DrawMask(VurCIH* mask, std::uint32_t tick, VurRenderingContext& context, int operation, int level)
{
    VurRenderItem* item = VurSyncRenderItem(mask);
    if (!item)
        return;
    // The outer push places the mask by its mask matrix; the traversal then pushes the holder's
    // own data again inside it. The pop must come after the whole mask is drawn.
    item->PushRenderDataAbsolute(context);
    VurDecoupleMaskedTreeTraversal(mask, tick, context, operation, level);
    item->PopRenderData(context, operation, level);
}

void ReleaseItem(VurRenderItem* item)
{
    VurRenderItem::ReleaseReference(item);
}

} // namespace

// Call this before reading an item. The item is kept on the instance and reused, and all of its
// copied state is overwritten on each call, so changes made directly to those fields last only
// until the next sync.
VurRenderItem* VurSyncRenderItem(VurCIH* holder)
{
    VurCharacterInst* inst = holder ? holder->GetCharacterInst() : nullptr;
    if (!inst)
        return nullptr;
    VurRenderItem* item = inst->GetRenderItem();
    // A sprite found to be a custom control is drawn by a control item.
    if (item && item->Type() != kVurItemCustomControl && IsCustomControl(*inst))
    {
        inst->SetRenderItem(nullptr);
        item = nullptr;
    }
    if (!item)
    {
        item = MakeItem(*inst);
        if (!item)
            return nullptr;
        inst->SetRenderItem(item);
    }
    const VurRenderData& data = inst->RenderItem();
    if (IsIdentity(data.matrix))
        item->ResetPositionMatrix();
    else
        *item->GetPositionMatrixWritable() = data.matrix;
    if (data.cxform.scale.Packed() == gIdentityCXForm.scale.Packed() &&
        data.cxform.translate.Packed() == gIdentityCXForm.translate.Packed())
        item->ResetColorMatrix();
    else
        item->GetColorMatrixWritable()->VurCXFormCopy(&data.cxform);
    // The instances keep 0 for "no clipping layer".
    item->SetClipDepth(data.clipDepth > 0 ? static_cast<std::int16_t>(data.clipDepth) : std::int16_t{-1});
    item->SetIsVisible((data.flags & VurRenderData::kVisible) != 0);
    const bool isMask = (data.flags & VurRenderData::kIsMask) != 0;
    // The mask matrix is passed only while the instance is a mask.
    item->SetIsMask(isMask, isMask ? &data.maskMatrix : nullptr);
    // The type tests guard the casts below. Control strings are copied only for kInstSprite; an
    // instance of kInstCustomSprite leaves them as they are.
    if (item->Type() == kVurItemMorph)
        static_cast<VurRenderItemMorph*>(item)->ratio = data.ratio;
    else if (item->Type() == kVurItemCustomControl && IsCustomControl(*inst) && inst->Kind() == kInstSprite)
    {
        const auto& sprite = static_cast<const VurCharacterSpriteInstBase&>(*inst);
        auto* control = static_cast<VurRenderItemCustomControl*>(item);
        control->first = sprite.customType;
        control->second = sprite.customTarget;
        control->third = sprite.customProperties;
    }
    else if (item->Type() == kVurItemDynamicText && holder->IsDynamicTextInst())
        static_cast<VurRenderItemDynamicText*>(item)->CopyFromField(*holder->GetDynamicTextInst());
    return item;
}

// last is tested after drawing, so it is included. It matters only in the list that holds it:
// child lists never meet it and run to their end.
void VurDecoupleTreeTraversalClipper(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                     int level, VurCIH* last)
{
    for (VurCIH* h = holder; h; h = h->Next())
    {
        DrawHolder(h, context, operation, level, [&](VurCIH* child) {
            VurDecoupleTreeTraversalClipper(child, tick, context, operation, level, last);
        });
        if (h == last)
            break;
    }
}

VurCIH* VurDecoupleClippedTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                        int level)
{
    // Only the layer itself is its mask: the siblings above its clip depth
    // are not clipped by it and are drawn as ever by the main walk.
    DrawHolder(holder, context, operation, level, [&](VurCIH* child) {
        VurDecoupleTreeTraversalClipper(child, tick, context, operation, level, nullptr);
    });
    // The main walk resumes after the returned holder and also uses it as the end of the later
    // removal, so both passes cover the same holders.
    return holder;
}

void VurDecoupleMaskedTreeTraversal2(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                     int level)
{
    for (VurCIH* h = holder; h; h = h->Next())
    {
        DrawHolder(h, context, operation, level,
                   [&](VurCIH* child) { VurDecoupleMaskedTreeTraversal2(child, tick, context, operation, level); });
    }
}

void VurDecoupleMaskedTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                    int level)
{
    VurRenderItem* item = VurSyncRenderItem(holder);
    if (!item)
        return;
    if (!Descends(holder))
    {
        item->Render(context, operation, level, holder);
        return;
    }
    // Descends has already proved that a first child exists. With children A, B and C, only A is
    // drawn between this push and pop; B and C follow under whatever the caller had pushed.
    VurCIH* first = holder->GetFirstChild();
    item->PushRenderData(context, operation, level);
    VurDecoupleMaskedTreeTraversal(first, tick, context, operation, level);
    item->PopRenderData(context, operation, level);
    // The later children are placed without the mask holder's own place.
    for (VurCIH* h = first->Next(); h; h = h->Next())
    {
        DrawHolder(h, context, operation, level,
                   [&](VurCIH* child) { VurDecoupleMaskedTreeTraversal2(child, tick, context, operation, level); });
    }
}

void VurDecoupleTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                              int level, VurAnimLevelE levels, bool filterLevels)
{
    VurCIH* clipLayer = nullptr;
    VurCIH* clipLast = nullptr;
    for (VurCIH* h = holder; h; h = h->Next())
    {
        if (filterLevels)
        {
            const int depth = h->GetDepth();
            // The range test also keeps the shift within 32 bits. With levels 5 (binary 101),
            // depths 0 and 2 pass and depth 1 is skipped.
            if (depth < 0 || depth > 31 || !(levels & (1u << depth)))
                continue;
        }
        VurRenderItem* item = VurSyncRenderItem(h);
        // Checked before the null item test, so a holder that draws nothing can still end the
        // layer. A layer with clip depth 7 covers siblings up to depth 7 and is taken away on
        // reaching depth 8.
        if (clipLayer && VurSyncRenderItem(clipLayer)->GetClipDepth() < h->GetDepth())
        {
            // The level drops first so that the removal is drawn at the level the layer was added
            // at: added at 0, contents at 1, removed at 0.
            --level;
            VurDecoupleTreeTraversalClipper(clipLayer, tick, context, kVurMaskRemove, level, clipLast);
            clipLayer = nullptr;
        }
        if (!item)
            continue;
        if (!clipLayer && item->GetClipDepth() >= 0)
        {
            clipLast = VurDecoupleClippedTreeTraversal(h, tick, context, kVurMaskAdd, level);
            clipLayer = h;
            h = clipLast;
            ++level;
            continue;
        }
        // Tested after the clipping layer branch, so an invisible layer still clips its siblings.
        if (!item->GetIsVisible())
            continue;
        VurCIH* mask = h->HasMask() ? h->GetMask() : nullptr;
        if (mask)
        {
            DrawMask(mask, tick, context, kVurMaskAdd, level);
            ++level;
        }
        // A holder serving as a mask is not drawn as content; it appears only through DrawMask, by
        // way of the holder it masks.
        if (!h->IsMask())
        {
            if (Descends(h))
            {
                item->PushRenderData(context, operation, level);
                // Level filtering is switched off below the top list, where depths order siblings
                // and do not name levels.
                VurDecoupleTreeTraversal(h->GetFirstChild(), tick, context, operation, level, levels, false);
                item->PopRenderData(context, operation, level);
            }
            else
                item->Render(context, operation, level, h);
        }
        if (mask)
        {
            --level;
            DrawMask(mask, tick, context, kVurMaskRemove, level);
        }
    }
    // Closes a layer whose clip depth reaches past the last sibling, which the loop had no later
    // holder to trigger.
    if (clipLayer)
    {
        --level;
        VurDecoupleTreeTraversalClipper(clipLayer, tick, context, kVurMaskRemove, level, clipLast);
    }
}

void VurRenderItemCustomControl::Render(VurRenderingContext& context, int operation, int level, VurCIH* holder)
{
    VurCIH* child = holder ? holder->GetFirstChild() : nullptr;
    VurRenderItem* childItem = child ? VurSyncRenderItem(child) : nullptr;
    // Pushes and pops run even when the host has no custom control entry, and the pops go in
    // reverse order, so the context is left as it was found.
    PushMatrices(context);
    if (childItem)
        childItem->PushMatrices(context);
    VurCustomControlRenderParams params;
    // params is a local, so the host's pointer to it is good only during the call.
    params.first = first.c_str();
    params.second = second.c_str();
    params.childUnit = childItem ? UnitOf(childItem->Character()) : nullptr;
    params.third = third.c_str();
    params.operation = operation;
    params.level = level;
    if (gVurFuncs.customControlRender)
        gVurFuncs.customControlRender(&params);
    if (childItem)
        childItem->PopMatrices(context);
    PopMatrices(context);
}

// ---------------------------------------------------------------------------

VurRenderItem* VurBCRenderTreeManager::Update_CreateItem(const VurCharacter* character, std::int32_t id, std::uint32_t)
{
    return VurRenderItem::Manager_CreateItem(character, id);
}

void VurBCRenderTreeManager::Update_ItemRemoved(VurRenderItem* item, std::uint32_t)
{
    if (item)
        item->Manager_SetDeletionMark(true);
}

void VurBCRenderTreeManager::Update_ItemInserted(VurCIH* holder, std::uint32_t tick)
{
    // Clears the mark that Update_ItemRemoved may have set, so an item taken out and put back is
    // not left marked as deleted.
    if (VurRenderItem* item = VurSyncRenderItem(holder))
        item->Manager_SetDeletionMark(false);
    Update_ItemMoved(holder, tick);
}

void VurBCRenderTreeManager::Update_ItemMoved(VurCIH* holder, std::uint32_t tick)
{
    // Only the first holder of a list without a parent can become a root.
    if (holder && holder->GetCharacterInst() && !holder->Previous() && !holder->Parent())
        Update_SetRootItem(holder, tick);
}

void VurBCRenderTreeManager::Update_SetRootItem(VurCIH* holder, std::uint32_t)
{
    VurRenderItem* item = VurSyncRenderItem(holder);
    if (!item)
        return;
    if (!mRoots)
    {
        mRoots = new Node{item, nullptr};
        return;
    }
    if (mRoots->item == item)
        return;
    Node* tail = mRoots;
    while (tail->next)
        tail = tail->next;
    // Added at the tail, so the first root registered stays at the head. The node only points at
    // the item and does not own it.
    tail->next = new Node{item, nullptr};
}

// Deletes the nodes and leaves the items alone. The list ends up null, so the destructor may run
// this again after an explicit call.
void VurBCRenderTreeManager::Render_Shutdown()
{
    while (mRoots)
    {
        Node* next = mRoots->next;
        delete mRoots;
        mRoots = next;
    }
}

// ---------------------------------------------------------------------------

void VurRenderInitialize()
{
    if (!gpRenderingContext)
        gpRenderingContext = new VurRenderingContext();
    // Set on every call, while the context is made only when there is none.
    gpVurReleaseRenderItem = &ReleaseItem;
}

void VurRenderShutdown()
{
    delete gpRenderingContext;
    // Cleared so that a later VurRenderInitialize makes a new context. The release hook is left in
    // place.
    gpRenderingContext = nullptr;
}
