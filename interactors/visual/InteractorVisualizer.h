// The drawer of every interactor's cursor and preview. It keeps each
// drawing interactor's resource set, files the active interactor's entry
// into the level's sorted draw, and draws when that entry's turn comes.
#pragma once

#include "engine/core/EScene.h"
#include "interactors/core/Interactor.h"
#include "interactors/visual/InteractorResourceSet.h"

#include <utility>
#include <vector>

class ERC;
class EHouse;
class ELevelDrawData;

namespace InteractorModule
{

extern const EVec3 white;
extern const EVec3 green;
extern const EVec3 red;
extern const unsigned int kRemoveFloorShaderId;
extern const unsigned int kRemoveWallpaperShaderId;
extern const unsigned int kBlueprintModeGridShaderId;
extern const unsigned int kBlueprintModeWallShaderId;
extern const unsigned int kBlueprintModeDoorShaderId;
extern const unsigned int kBlueprintModeWindowShaderId;
extern const unsigned int kBlueprintModeDoorSweepShaderId;
extern const float kCursorBaseAdditionalRotation;
inline float GetGridDrawOffset()
{
    return 0.01f;
}
inline float GetFloorPreviewDrawOffset()
{
    return 0.015f;
}

// What one tool of a slot loads when it is created, and the entry it files.
struct ToolResources
{
    // The direct control has no set at all.
    bool hasSet = true;
    std::vector<const char*> models;
    std::vector<const char*> shaders;
    // Without an entry the tool draws through its player's.
    bool hasEntry = false;
    unsigned int sortFlags = 0;
    // The entry points at the tool's own position, else at the preview's
    // far-away point.
    bool atToolPosition = false;
};

// The list of the tool in a slot; null for the empty slots.
const ToolResources* GetToolResources(InteractorType slot);

class InteractorVisualizer
{
public:
    InteractorVisualizer() = default;
    ~InteractorVisualizer();
    InteractorVisualizer(const InteractorVisualizer&) = delete;
    InteractorVisualizer& operator=(const InteractorVisualizer&) = delete;

    void Initialize();
    void Shutdown();

    InteractorResourceSet* CreateResourceSet(const Interactor* interactor);
    bool DestroyResourceSet(const Interactor* interactor);
    InteractorResourceSet* GetInteractorResourceSet(const Interactor* interactor);
    std::size_t GetResourceSetCount() const { return mResourceSets.size(); }

    // Loads the list of the interactor's slot; false when it has a set
    // already (nothing is loaded then).
    bool CreateResources(Interactor& interactor);
    bool CreateResources(Interactor& interactor, const ToolResources& list);
    bool DestroyResources(Interactor& interactor) { return DestroyResourceSet(&interactor); }

    // Filing: the tool's own entry (its position pointer refreshed or as
    // made), or the player's entry pointing at a position.
    void FileToolEntry(Interactor& interactor, bool refreshPosition);
    void FilePlayerEntry(Interactor& interactor, const EVec3* position);
    EOrderTableData* GetPlayerOrderTableData(int player);

    // Player's active interactor files its entry; once a frame before the
    // house draws.
    void SetupDrawCallback(EHouse* house, int player);
    static void InteractorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry);

    // The draw routines of the tool families above this library, by slot:
    // a tool's Draw hands itself here, and a slot without one draws
    // nothing.
    using DrawRoutine = void (*)(InteractorVisualizer& visualizer, Interactor& interactor);
    static void SetDrawRoutine(InteractorType slot, DrawRoutine routine);
    void DrawInteractor(Interactor& interactor);

    bool SelectShader(Interactor& interactor, unsigned int shaderId);
    void DrawResource(Interactor& interactor, unsigned int modelId, const EVec3& colour, const EMat4& matrix);
    void SetDefaultLights();

    // The player and the draw flag an entry carries (its two user words).
    static int GetEntryPlayer(const EOrderTableData& entry);
    static unsigned int GetEntryDrawFlag(const EOrderTableData& entry);
    static void SetEntryPlayer(EOrderTableData& entry, int player);
    static void SetEntryDrawFlag(EOrderTableData& entry, unsigned int flag);

    static ERC* s_pERC;

private:
    using SetList = std::vector<std::pair<const Interactor*, InteractorResourceSet>>;
    SetList::iterator Find(const Interactor* interactor);
    void File(EOrderTableData* entry);

    EOrderTableData* mPlayerOrderTableData[2] = {nullptr, nullptr};
    SetList mResourceSets;
    ELights mLights;
};

// One quad lying flat at height z, grey and alpha its vertex colour, the
// texture repeated u by v times over it: the floor previews' and the
// blueprint grid's.
void DrawFlatQuad(ERC* rc, float x0, float y0, float x1, float y1, float z, float u, float v, unsigned char grey,
                  unsigned char alpha);

// Puts the visualizer's making and ending into the interactor manager.
void InstallInteractorVisualizer();

bool is_object_cloneable(cXObject* object);

} // namespace InteractorModule
