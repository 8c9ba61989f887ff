// Drawing a frame: one depth-first walk over the clip holders from the first
// level, siblings back to front. Each clip's place and colour are pushed
// around its children and each leaf's render item draws itself. Clipping
// layers and script masks are drawn twice, adding to the mask (1) before
// what they mask and taking away (-1) after it, while the mask level counts
// how many are open; the host turns that into stencil work.
#pragma once

#include <cstdint>

class VurCIH;
class VurRenderItem;
class VurRenderingContext;
struct VurCharacter;

// Bit n selects the level holder at depth n.
using VurAnimLevelE = std::uint32_t;

// The tick whose render items the update side writes and the one the render
// side draws. Each instance keeps one item, brought up to date as it is
// drawn, so both sides work on the same tick and both stay 0.
extern std::uint32_t gnCurrUpdateTick;
extern std::uint32_t gnCurrRenderTick;

// The holder's render item brought up to date with its instance's place,
// colour, clip depth, visibility, mask and text (made on first use); null
// for a holder without an instance or of a kind never drawn.
VurRenderItem* VurSyncRenderItem(VurCIH* holder);

// holder and its following siblings with their subtrees; with filterLevels
// a holder whose depth is not in levels is skipped (the top list only).
void VurDecoupleTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                              int level, VurAnimLevelE levels, bool filterLevels);
// A script mask: the holder, its first child inside its place, its later
// children after.
void VurDecoupleMaskedTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                    int level);
void VurDecoupleMaskedTreeTraversal2(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                     int level);
// A clipping layer's own drawing; the last holder it drew.
VurCIH* VurDecoupleClippedTreeTraversal(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                        int level);
// holder and its following siblings up to last (the end of the list without
// one), each with its whole subtree.
void VurDecoupleTreeTraversalClipper(VurCIH* holder, std::uint32_t tick, VurRenderingContext& context, int operation,
                                     int level, VurCIH* last);

// What the instance code tells the render tree when the tree changes: here
// it makes items, keeps deletion marks and the list of root items.
class VurBCRenderTreeManager
{
public:
    VurBCRenderTreeManager() = default;
    ~VurBCRenderTreeManager() { Render_Shutdown(); }
    VurBCRenderTreeManager(const VurBCRenderTreeManager&) = delete;
    VurBCRenderTreeManager& operator=(const VurBCRenderTreeManager&) = delete;

    VurRenderItem* Update_CreateItem(const VurCharacter* character, std::int32_t id, std::uint32_t tick);
    void Update_ItemRemoved(VurRenderItem* item, std::uint32_t tick);
    void Update_ItemInserted(VurCIH* holder, std::uint32_t tick);
    void Update_ItemMoved(VurCIH* holder, std::uint32_t tick);
    void Update_SetRootItem(VurCIH* holder, std::uint32_t tick);
    void Update_ItemNextSiblingChanged(VurCIH*, std::uint32_t) {}
    void Update_ItemFirstChildChanged(VurCIH*, std::uint32_t) {}
    const VurRenderItem* Update_GetTickItemConst(const VurRenderItem* item, std::uint32_t) const { return item; }
    // Frees every node of the root list.
    void Render_Shutdown();

    struct Node
    {
        VurRenderItem* item;
        Node* next;
    };
    const Node* RootList() const { return mRoots; }

private:
    Node* mRoots = nullptr;
};

// The render side's start-up and shutdown: the rendering context, and the
// instances' release of their items.
void VurRenderInitialize();
void VurRenderShutdown();
