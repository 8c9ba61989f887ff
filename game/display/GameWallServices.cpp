/*
 * Gives the wall display its view of the game: the displayed level and active lot, the objects on
 * a tile, the scene that decides which walls fade, and the wall pieces of the lot's shell model.
 * These are looked up afresh at each call; the one thing kept is the wallpaper list of the wall
 * set, read on first use. A single instance serves the walls: Install clears and registers it,
 * Reset only clears it so that the list is read again.
 */
#include "game/display/GameWallServices.h"

#include "game/GameHouse.h"
#include "game/GamePlayer.h"
#include "game/globals/EGlobal.h"
#include "interactors/core/InteractorManager.h"
#include "level/instances/EInstance.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/house/EHouse.h"
#include "presentation/house/ITavInstance.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/types/DisplayTypes.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/world/grid/LotsLayout.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "presentation/walls/WallSet.h"
#include "simulation/world/services/WorldServices.h"

namespace
{

// Turns the interface pointer into its EInstance base; a null pointer stays null through that
// conversion.
EInstance* InstanceOf(cXObject* object)
{
    ITavInstance* instance = object ? object->GetITavInstance() : nullptr;
    return instance;
}

// World order swaps the tile axes.
EVec3 ToWorld(const EVec3& tileOrder)
{
    // Tile (3, 7) at height 1 becomes (7, 3) at height 1. The swap undoes itself, so the same
    // function also leads from world order to tile order.
    return EVec3(tileOrder.y, tileOrder.x, tileOrder.z);
}

// Goes from the lot to its shell object, to that object's instance and through a run-time type
// test to the model. The shell wall methods below take null as a lot without a shell model.
IShellModel* ShellOf(LogicalLot* lot)
{
    cXObject* shell = lot ? lot->GetShell() : nullptr;
    ITavInstance* instance = shell ? shell->GetITavInstance() : nullptr;
    return static_cast<IShellModel*>(EStorable::DynamicCast(instance, gpTypeInfo_IShellModel));
}

class GameWallServices : public WallServices
{
public:
    ERLevel* GetDisplayedLevel() override { return GameHouse::GetLevel(); }
    LogicalLot* GetActiveLot() override
    {
        LotsLayout* layout = GetTownLayout();
        return layout ? layout->GetActiveLogicalLot() : nullptr;
    }
    bool HasDisplayedLot() override { return GameHouse::GetLevel() != nullptr; }
    int GetDisplayedWallMode() override
    {
        const EHouse* house = GetCurHouse();
        return house ? house->GetWallMode() : 1;
    }
    // The output is written only when there is a camera to read.
    bool GetCameraEye(EVec3& eye) override
    {
        const ETavsCam* camera = _globals.GetCam();
        if (!camera)
            return false;
        eye = camera->GetEye();
        return true;
    }
    // Adds to the list without clearing it, one entry for each object on the tile.
    void GetObjectsOnTile(const CTilePt& worldTile, std::vector<WallTileObject>& out) override
    {
        // The iterator is set up only once a registry is known to exist.
        if (!ObjectModule::Get())
            return;
        ObjectIterator it;
        it.init(worldTile, 0);
        for (; *it; ++it)
        {
            cXObject* object = *it;
            WallTileObject seen;
            seen.portal = object->IsPortal();
            // Both portal fields get the same answer here.
            seen.kindPortal = seen.portal;
            // An object without a selector has no master either, so null covers both cases.
            seen.master = object->GetSelector() ? object->GetSelector()->GetMasterSelector() : nullptr;
            seen.id = object->GetID();
            seen.guid = object->GetGUID();
            seen.direction = object->GetData(1);
            seen.placement = object->GetData(13);
            out.push_back(seen);
        }
    }
    // The cast keeps 16 bits, so the id should be one an object reported itself, as
    // GetObjectsOnTile passes on.
    void KillObject(int id) override
    {
        if (ObjectModule* registry = ObjectModule::Get())
            registry->KillObject(static_cast<short>(id));
    }
    // Walls show on the story the interactor stands at, whatever its tool.
    bool GetInteractorStory(int& story) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        const InteractorModule::Interactor* interactor =
            manager ? manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor) : nullptr;
        if (!interactor)
            return false;
        story = InteractorModule::GetStoryFromHeight(*interactor);
        return true;
    }
    bool GetInterestFadeScene(InterestFadeScene& scene) override
    {
        // Starts from defaults so that a reused scene carries nothing over from the last call. The
        // method returns true whatever is missing; hasCamera, hasInteractor and hasSelected tell
        // which groups of fields were filled.
        scene = InterestFadeScene{};
        // The lot intro and the debug option table come with live mode's
        // states and the options; until then the intro never runs and the
        // option keeps its default, on. The headless director keeps no
        // offset matrix.
        ICameraDirector& director = GetCameraDirector();
        scene.hasDirector = true;
        scene.directorInControl = director.IsInControl();
        scene.letterBox = director.GetLetterBox();
        ETavsCam* camera = _globals.GetCam();
        if (camera)
        {
            scene.hasCamera = true;
            scene.eye = camera->GetEye();
            // A pointer into the camera, not a copy, so the scene must not be used after the
            // camera is gone.
            scene.window = &camera->GetWin();
            scene.lookDir = camera->GetWin().GetLookDir();
            const EMat4& lookAt = camera->GetWin().GetLookAtPos();
            // The up direction is the first three values of the matrix's row 1.
            scene.up = EVec3(lookAt.m[1][0], lookAt.m[1][1], lookAt.m[1][2]);
        }
        CameraServices& services = GetCameraServices();
        const InteractorModule::InteractorInfo info = services.GetPlayerInteractorInfo(0);
        // Filled whether or not an interactor is found below, so hasInteractor says nothing about
        // these two fields.
        scene.infoPosition = info.position;
        scene.infoExtents = info.extents;
        if (InteractorModule::CameraInteractor* interactor =
                services.GetPlayerInteractor(0, InteractorModule::kAnyInteractor))
        {
            scene.hasInteractor = true;
            scene.interactorType = interactor->GetType();
            scene.interactorPosition = interactor->GetPosition();
            scene.actualStory = interactor->GetActualStory();
            if (const LotsLayout* layout = GetTownLayout())
            {
                // The layout counts in tile order while the interactor stands in world order:
                // world (12, 5) is asked about as tile (5, 12). Without the swap the story would
                // be read from another tile.
                const EVec3 tileOrder = ToWorld(scene.interactorPosition);
                scene.insideStory = layout->GetInsideStoryFromHeight(tileOrder);
                // Uses the story found just above, so the two steps cannot change places.
                scene.insideStoryHeight =
                    layout->GetInsideElevatedHeightOfStory(CTilePt(tileOrder.x, tileOrder.y, scene.insideStory));
            }
        }
        ObjectModule* registry = ObjectModule::Get();
        cXObject* selected = registry ? registry->GetSelectedPerson() : nullptr;
        if (selected)
        {
            scene.hasSelected = true;
            scene.selectedPosition = selected->GetObjectPosition();
            const Interaction* action = selected->GetCurrentAction();
            // The object shown as the action's icon goes before the one the action runs on.
            // Without an action this is null and the acted-on fields keep their defaults.
            cXObject* acted =
                action ? (action->GetIconObject() ? action->GetIconObject() : action->GetObject()) : nullptr;
            // An instance can only come from an object, so acted is known to be non-null inside
            // this block and its container can be asked for. An object in no container leaves
            // actedOnContainer null.
            if (EInstance* instance = InstanceOf(acted))
            {
                scene.actedOn = instance;
                scene.actedOnBounds = instance->GetBounds();
                scene.actedOnContainer = InstanceOf(acted->GetContainer());
            }
        }
        return true;
    }
    bool IsAuthorMode() override { return GetWorldServices().IsAuthorMode(); }
    // The lot's house shell draws the walls its model has pieces for.
    bool HasShellModel(LogicalLot* lot) override { return ShellOf(lot) != nullptr; }
    // A lot can have a shell model and still lack a piece at this position; both must be there for
    // true.
    bool IsShellWall(LogicalLot* lot, const WallPosition& at) override
    {
        const IShellModel* shell = ShellOf(lot);
        return shell && shell->GetWallDLData(at) != nullptr;
    }
    void SetShellWallVisible(LogicalLot* lot, const WallPosition& at, bool visible) override
    {
        if (IShellModel* shell = ShellOf(lot))
            shell->SetWallVisible(CTilePt(at.x, at.y, at.level), at.segment, visible);
    }
    unsigned long long GetShellWallsStamp(LogicalLot* lot) override
    {
        const IShellModel* shell = ShellOf(lot);
        // 0 stands for a lot without a shell model.
        return shell ? shell->GetWallsStamp() : 0;
    }
    unsigned char* FindShellWallFlag(LogicalLot* lot, const WallPosition& at) override
    {
        // The key as SetShellWallVisible makes it.
        const CTilePt tile(at.x, at.y, at.level);
        const IShellModel* shell = ShellOf(lot);
        DLData* piece = shell ? shell->GetWallDLData({tile.GetX(), tile.GetY(), tile.GetLevel(), at.segment}) : nullptr;
        // Points straight at the flag in the piece's first entry, so the caller sees later changes
        // and can write through it. It is valid only as long as the model keeps that piece.
        return piece ? &piece->entries[0].visible : nullptr;
    }
    const std::vector<unsigned int>* GetWallSetWallpapers() override
    {
        if (!mRead)
        {
            // Set before the read, so a failure is remembered too: the tables are tried once and
            // the message printed once until Reset.
            mRead = true;
            auto* tiles = static_cast<ERQuickdata*>(_quickdataman.AddRef(WallSetRow::kDatabase));
            EReadReason reason;
            // The tests run left to right: the tables are touched only when the resource exists
            // and is loaded. The wallpapers land in a member vector of plain numbers, which is why
            // the reference can be given back below.
            mHave = tiles && tiles->IsLoaded() && ReadWallSetWallpapers(&tiles->GetTables(), mWallpapers, &reason);
            if (!mHave)
                FaultPrintf("walls: no wall set (%s); walls keep their own paper\n",
                            tiles ? reason.GetText() : "no \"TAVSTILES\" tables");
            if (tiles)
                _quickdataman.DelRef(tiles, kDelRefDefault);
        }
        // Points at the member list, so a caller who keeps it finds it emptied after Reset.
        return mHave ? &mWallpapers : nullptr;
    }
    void Reset()
    {
        mRead = false;
        mHave = false;
        mWallpapers.clear();
    }

private:
    bool mRead = false;
    bool mHave = false;
    std::vector<unsigned int> mWallpapers;
};

// Lives as long as the program, as the registered pointer requires.
GameWallServices gWalls;

} // namespace

namespace GameWalls
{

void Install()
{
    // Cleared before it is registered, so the walls do not meet a list from an earlier
    // installation.
    gWalls.Reset();
    SetWallServices(&gWalls);
}

// The registration stays in place; only the wallpaper list is forgotten.
void Reset()
{
    gWalls.Reset();
}

} // namespace GameWalls
