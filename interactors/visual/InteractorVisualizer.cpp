/*
 * Keeps the drawing resources of each interactor and carries a draw request from frame setup to
 * the sorted draw. CreateResources builds a set, and where the slot's list asks for it an
 * order-table entry. Later SetupDrawCallback lets a player's active interactor prepare, and
 * FileToolEntry or FilePlayerEntry hands an entry to the current house. When that entry's turn
 * comes, InteractorOrderTableCallback stores the render context in s_pERC, finds the interactor
 * again by the player number in the entry, and has it draw. SelectShader and DrawResource depend
 * on that stored context and draw nothing without it.
 */
#include "interactors/visual/InteractorVisualizer.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "interactors/core/InteractorManager.h"
#include "level/draw/ELevelDrawData.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/overhead/Glimmet.h"
#include "render/context/EGEVert.h"
#include "render/context/ERC.h"
#include "simulation/objects/object/cXObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace InteractorModule
{

const EVec3 white(1.0f, 1.0f, 1.0f);
const EVec3 green(0.0f, 1.0f, 0.0f);
const EVec3 red(1.0f, 0.0f, 0.0f);
const unsigned int kRemoveFloorShaderId = EResourceManager::CalcId("TAVS_FLOOR_SELL");
const unsigned int kRemoveWallpaperShaderId = EResourceManager::CalcId("TAVS_WALL_PAPER_SELL");
const unsigned int kBlueprintModeGridShaderId = EResourceManager::CalcId("TAVS_FLOOR_GRID");
const unsigned int kBlueprintModeWallShaderId = EResourceManager::CalcId("BLUEPRINTMODE_WALL");
const unsigned int kBlueprintModeDoorShaderId = EResourceManager::CalcId("BLUEPRINTMODE_DOOR");
const unsigned int kBlueprintModeWindowShaderId = EResourceManager::CalcId("BLUEPRINTMODE_WINDOW");
const unsigned int kBlueprintModeDoorSweepShaderId = EResourceManager::CalcId("BLUEPRINTMODE_DOOR_SWEEP");
const float kCursorBaseAdditionalRotation = 1.5707963f;

// Borrowed from the level draw data at the start of each order-table callback and not cleared
// afterwards, so drawing code should use it only while a callback runs. Null until the first one.
ERC* InteractorVisualizer::s_pERC = nullptr;

namespace
{

// Where a preview stands until its tool moves it: far from every lot.
const EVec3 kPreviewPosition(-1000.0f, -1000.0f, -1000.0f);

#define TAVS_BLUEPRINT_SHADERS                                                                                         \
    "TAVS_FLOOR_GRID", "BLUEPRINTMODE_WALL", "BLUEPRINTMODE_DOOR", "BLUEPRINTMODE_WINDOW", "BLUEPRINTMODE_DOOR_SWEEP"

const ToolResources kDirect{false, {}, {}, false, 0, false};
const ToolResources kPointer{true, {"CURSOR_BEAM"}, {}, false, 0, false};
const ToolResources kObjectTool{true, {"CURSOR_DIAMOND_SHADOW"}, {TAVS_BLUEPRINT_SHADERS}, true, 0x1000, true};
const ToolResources kWallTool{
    true,
    {"CURSOR_WALL_BASE_ANCHORED", "CURSOR_WALL_POINTER_UNANCHORED", "CURSOR_WALL_POINTER_ANCHORED"},
    {"WALLCONSTRUCTIONSHD", "SYSTEMDEPTH", "TAVS_WALL_PAPER_SELL", "PICKET_FENCE_01_PREVIEW", "BUILD_WALL_RED",
     TAVS_BLUEPRINT_SHADERS},
    true,
    0x2000,
    false};
const ToolResources kWallPainterList{
    true,
    {"CURSOR_WALLPAINTER_BASE_ANCHORED", "CURSOR_WALLPAINTER_POINTER_UNANCHORED",
     "CURSOR_WALLPAINTER_POINTER_ANCHORED"},
    // The grid's shader too: the tool draws the grid when it shows.
    {"TAVS_WALL_PAPER_SELL", "SYSTEMDEPTH", "LIGHTCONE_GRADIENT_RED", "TAVS_FLOOR_GRID"},
    true,
    0x2000,
    true};
const ToolResources kFloorPainterList{true,
                                      {"CURSOR_FLOORPAINTER_BASE_ANCHORED", "CURSOR_FLOORPAINTER_POINTER_ANCHORED"},
                                      {"TAVS_FLOOR_SELL", TAVS_BLUEPRINT_SHADERS},
                                      true,
                                      0x1000,
                                      false};
// The idle tools show the grid and nothing else: its base's shader is all
// they hold.
const ToolResources kGridOnly{true, {}, {"TAVS_FLOOR_GRID"}, true, 0x1000, false};

#undef TAVS_BLUEPRINT_SHADERS

// Turns the line of sight a quarter turn about the z axis and scales it to length one: a view of
// (3, 4, 0) becomes (-4, 3, 0), then (-0.8, 0.6, 0). Without a camera, or with eye and target at
// one point, the result is the zero vector.
EVec3 QuarterTurnedViewDirection()
{
    CameraManager* cameras = CameraManager::GetSingleton();
    const ETavsCam* camera = cameras ? cameras->GetCamera() : nullptr;
    if (!camera)
        return EVec3(0.0f, 0.0f, 0.0f);
    const EVec3 d = camera->GetTarget() - camera->GetEye();
    EVec3 turned(-d.y, d.x, d.z);
    const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
    return length > 0.0f ? turned * (1.0f / length) : turned;
}

} // namespace

// The lists live as long as the program, so the caller must not free them. A slot without a list
// gives null, which makes CreateResources return false.
const ToolResources* GetToolResources(InteractorType slot)
{
    switch (slot)
    {
    case kDirectControl:
        return &kDirect;
    case kRayInteractor:
    case kTavInteractor:
        return &kPointer;
    case kGrabManipulator:
    case kPlaceManipulator:
    case kHutPlaceManipulator:
    case kKarmaPowerManipulator:
        return &kObjectTool;
    case kWallManipulator:
        return &kWallTool;
    case kWallPainter:
        return &kWallPainterList;
    case kFloorPainter:
        return &kFloorPainterList;
    case kShellPreviewManipulator:
    case kBuildBuyDefaultManipulator:
        return &kGridOnly;
    default:
        return nullptr;
    }
}

InteractorVisualizer::~InteractorVisualizer()
{
    Shutdown();
}

// Can be called again: an existing entry is kept and only its fields are reset. Both entries start
// with player 0 and no position; FilePlayerEntry writes the real values before each filing.
void InteractorVisualizer::Initialize()
{
    for (int player = 0; player < 2; ++player)
    {
        EOrderTableData*& entry = mPlayerOrderTableData[player];
        if (!entry)
            entry = new EOrderTableData();
        entry->flags = 0x4000;
        entry->sortKey = -3;
        entry->position = nullptr;
        entry->modelMatrix = nullptr;
        entry->lights = nullptr;
        entry->instance = nullptr;
        SetEntryPlayer(*entry, 0);
        // A player's entry carries draw flag 0, while CreateResources gives a tool's own entry 1.
        // The callback passes the flag on, so an interactor can tell which one brought it to draw.
        SetEntryDrawFlag(*entry, 0);
        entry->callback = &InteractorOrderTableCallback;
    }
}

// Clearing the pointers makes a second call harmless, which is needed because the destroy hook
// calls this and the destructor then calls it again. The resource sets are not touched here.
void InteractorVisualizer::Shutdown()
{
    for (EOrderTableData*& entry : mPlayerOrderTableData)
    {
        delete entry;
        entry = nullptr;
    }
}

// Binary search by address, so mResourceSets must stay sorted by interactor pointer. The result is
// the place where the key belongs, which may be the end or another interactor's set; callers
// compare the key first.
InteractorVisualizer::SetList::iterator InteractorVisualizer::Find(const Interactor* interactor)
{
    return std::lower_bound(mResourceSets.begin(), mResourceSets.end(), interactor,
                            [](const auto& entry, const Interactor* key) { return entry.first < key; });
}

// Returns null when the interactor already has a set, and leaves that one alone. Sets are stored
// by value in the vector, so a pointer to one is good only until the next set is created or
// destroyed.
InteractorResourceSet* InteractorVisualizer::CreateResourceSet(const Interactor* interactor)
{
    auto at = Find(interactor);
    if (at != mResourceSets.end() && at->first == interactor)
        return nullptr;
    at = mResourceSets.insert(at, {interactor, InteractorResourceSet()});
    return &at->second;
}

bool InteractorVisualizer::DestroyResourceSet(const Interactor* interactor)
{
    auto at = Find(interactor);
    if (at == mResourceSets.end() || at->first != interactor)
        return false;
    at->second.ClearSet();
    mResourceSets.erase(at);
    return true;
}

InteractorResourceSet* InteractorVisualizer::GetInteractorResourceSet(const Interactor* interactor)
{
    if (!interactor)
        return nullptr;
    auto at = Find(interactor);
    return at != mResourceSets.end() && at->first == interactor ? &at->second : nullptr;
}

bool InteractorVisualizer::CreateResources(Interactor& interactor)
{
    const ToolResources* list = GetToolResources(interactor.GetType());
    return list && CreateResources(interactor, *list);
}

// The set is keyed by the interactor's address, so DestroyResources has to run before the
// interactor goes; a new one at the same address would find the old set and get false here. The
// results of adding models and shaders are not checked, so true does not mean they are loaded.
bool InteractorVisualizer::CreateResources(Interactor& interactor, const ToolResources& list)
{
    if (!list.hasSet)
        return true;
    InteractorResourceSet* set = CreateResourceSet(&interactor);
    if (!set)
        return false;
    for (const char* name : list.models)
        set->AddModel(EResourceManager::CalcId(name));
    for (const char* name : list.shaders)
        set->AddShader(EResourceManager::CalcId(name));
    if (list.hasEntry)
    {
        EOrderTableData entry;
        entry.flags = list.sortFlags;
        entry.sortKey = 0;
        entry.callback = &InteractorOrderTableCallback;
        SetEntryPlayer(entry, interactor.GetPlayerId());
        SetEntryDrawFlag(entry, 1);
        // Only the address is kept, so the position field must stay in place as long as the entry
        // is in use.
        entry.position = list.atToolPosition ? interactor.GetPositionField() : &kPreviewPosition;
        set->AddOrderTableData(entry);
    }
    return true;
}

void InteractorVisualizer::File(EOrderTableData* entry)
{
    if (EHouse* house = GetCurHouse())
        house->InsertHouseObject(entry);
}

// Uses entry 0, the one CreateResources adds, and files nothing when there is none. The player
// number is written anew each time because the callback finds the interactor by it.
void InteractorVisualizer::FileToolEntry(Interactor& interactor, bool refreshPosition)
{
    InteractorResourceSet* set = GetInteractorResourceSet(&interactor);
    EOrderTableData* entry = set ? set->GetOrderTableData(0) : nullptr;
    if (!entry)
        return;
    SetEntryPlayer(*entry, interactor.GetPlayerId());
    if (refreshPosition)
        entry->position = interactor.GetPositionField();
    File(entry);
}

// The entry keeps the pointer, not a copy of the point, so the position must outlive the draw that
// follows; a caller's local variable would be gone by then.
void InteractorVisualizer::FilePlayerEntry(Interactor& interactor, const EVec3* position)
{
    EOrderTableData* entry = GetPlayerOrderTableData(interactor.GetPlayerId());
    if (!entry)
        return;
    SetEntryPlayer(*entry, interactor.GetPlayerId());
    entry->position = position;
    File(entry);
}

EOrderTableData* InteractorVisualizer::GetPlayerOrderTableData(int player)
{
    return player == 0 || player == 1 ? mPlayerOrderTableData[player] : nullptr;
}

void InteractorVisualizer::SetupDrawCallback(EHouse*, int player)
{
    InteractorManager* manager = InteractorManager::Instance();
    if (Interactor* interactor = manager ? manager->GetPlayerInteractor(player, kAnyInteractor) : nullptr)
        interactor->PreDraw(*this);
}

// The entry names a player, not an interactor. Whichever interactor is active for that player at
// draw time does the drawing, even if another one filed the entry. With no interactor or no
// visualizer the entry is skipped.
void InteractorVisualizer::InteractorOrderTableCallback(ELevelDrawData& data, EOrderTableData* entry)
{
    s_pERC = data.GetRC();
    InteractorManager* manager = InteractorManager::Instance();
    Interactor* interactor =
        manager && entry ? manager->GetPlayerInteractor(GetEntryPlayer(*entry), kAnyInteractor) : nullptr;
    InteractorVisualizer* visualizer = InteractorManager::GetVisualizer();
    if (!interactor || !visualizer)
        return;
    interactor->SetDrawFlag(GetEntryDrawFlag(*entry));
    interactor->Draw(*visualizer);
    // Drawing sets shader, matrices and lights directly on the render context, so they are marked
    // dirty to keep the level from relying on its earlier state for later entries.
    data.DirtyModelMatrix();
    data.DirtyShader();
    data.DirtyViewMatrix();
    data.DirtyLights();
}

namespace
{

InteractorVisualizer::DrawRoutine gDrawRoutines[InteractorManager::kSlotCount] = {};

} // namespace

void InteractorVisualizer::SetDrawRoutine(InteractorType slot, DrawRoutine routine)
{
    if (slot >= 0 && slot < InteractorManager::kSlotCount)
        gDrawRoutines[slot] = routine;
}

void InteractorVisualizer::DrawInteractor(Interactor& interactor)
{
    const InteractorType slot = interactor.GetType();
    if (slot >= 0 && slot < InteractorManager::kSlotCount && gDrawRoutines[slot])
        gDrawRoutines[slot](*this, interactor);
}

// False means nothing was selected, so the caller should not go on and draw with whatever shader
// was set before.
bool InteractorVisualizer::SelectShader(Interactor& interactor, unsigned int shaderId)
{
    InteractorResourceSet* set = GetInteractorResourceSet(&interactor);
    ERShader* shader = set ? set->GetShader(shaderId) : nullptr;
    if (!shader || !s_pERC)
        return false;
    shader->Select(s_pERC, 0);
    return true;
}

void InteractorVisualizer::DrawResource(Interactor& interactor, unsigned int modelId, const EVec3& colour,
                                        const EMat4& matrix)
{
    InteractorResourceSet* set = GetInteractorResourceSet(&interactor);
    ERModel* model = set ? set->GetModel(modelId) : nullptr;
    if (!model || !s_pERC)
        return;
    // SetDefaultLights fills the same mLights, so both counts are written each time. The
    // directional light is derived from the camera and turns with the view.
    mLights.numDirLights = 1;
    mLights.numPointLights = 0;
    mLights.dirLights[0].direction = QuarterTurnedViewDirection();
    mLights.dirLights[0].colour = colour;
    mLights.ambient.colour = colour * Glimmet::s_glimmetParms.m_ambientFactor;
    EMat4 m = matrix;
    m.PreScale(model->GetScale());
    s_pERC->Lights(&mLights);
    s_pERC->ModelMatrices(&m, 1);
    model->Draw(s_pERC);
}

void InteractorVisualizer::SetDefaultLights()
{
    mLights.numDirLights = 0;
    mLights.numPointLights = 0;
    mLights.ambient.colour = white;
    if (s_pERC)
        s_pERC->Lights(&mLights);
}

// The player number is stored in the displayList field as an integer: player 1 is the pointer
// value 1. In these entries that field must never be followed as a pointer.
int InteractorVisualizer::GetEntryPlayer(const EOrderTableData& entry)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(entry.displayList));
}

unsigned int InteractorVisualizer::GetEntryDrawFlag(const EOrderTableData& entry)
{
    return static_cast<unsigned int>(entry.animController);
}

void InteractorVisualizer::SetEntryPlayer(EOrderTableData& entry, int player)
{
    entry.displayList = reinterpret_cast<void*>(static_cast<std::intptr_t>(player));
}

void InteractorVisualizer::SetEntryDrawFlag(EOrderTableData& entry, unsigned int flag)
{
    entry.animController = flag;
}

void InstallInteractorVisualizer()
{
    InteractorManager::VisualizerHooks hooks;
    hooks.create = [] {
        auto* visualizer = new InteractorVisualizer();
        visualizer->Initialize();
        return visualizer;
    };
    hooks.destroy = [](InteractorVisualizer* visualizer) {
        visualizer->Shutdown();
        delete visualizer;
    };
    InteractorManager::SetVisualizerHooks(hooks);
}

// Bit 0x20 of data word 43 rules cloning out: 0x21 gives false, 0x1F gives true. A null object
// gives false.
bool is_object_cloneable(cXObject* object)
{
    return object && (object->GetData(43) & 0x20) == 0;
}

// (x1, y0), (x0, y0), (x1, y1), (x0, y1): the strip's order.
void DrawFlatQuad(ERC* rc, float x0, float y0, float x1, float y1, float z, float u, float v, unsigned char grey,
                  unsigned char alpha)
{
    EGEVert quad[4];
    // Each row is x, y, u, v. The texture coordinates run from 0 at x0 to u at x1 and from 0 at y0
    // to v at y1, so a u of 3 spans three repeats.
    const float corner[4][4] = {{x1, y0, u, 0.0f}, {x0, y0, 0.0f, 0.0f}, {x1, y1, u, v}, {x0, y1, 0.0f, v}};
    for (int i = 0; i < 4; ++i)
    {
        EGEVert& vert = quad[i];
        vert = EGEVert();
        vert.position = EVec4(corner[i][0], corner[i][1], z, 1.0f);
        vert.normal[0] = 0;
        vert.normal[1] = 0;
        vert.normal[2] = 127;
        vert.normal[3] = static_cast<signed char>(-1);
        vert.colour[0] = vert.colour[1] = vert.colour[2] = grey;
        vert.colour[3] = alpha;
        vert.uv = EVec4(corner[i][2], corner[i][3], 0.0f, 0.0f);
    }
    rc->TriStrip(quad, 4);
}

} // namespace InteractorModule
