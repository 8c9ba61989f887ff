/*
 * Answers the questions that the floors and the shell model ask, by looking up the current house,
 * town layout, objects and camera at each call. Only the floor set is cached, from its first
 * request until a reset. Install registers two file-level objects as the services; most lookups
 * answer null, false or a default value when the thing they need does not exist yet.
 */
#include "game/display/GameFloorServices.h"

#include "engine/formats/data/ERQuickdata.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/EReadReason.h"
#include "foundation/text/Printf.h"
#include "level/lights/WorldLighting.h"
#include "presentation/camera/CameraServices.h"
#include "presentation/camera/Interactor.h"
#include "presentation/floors/FloorServices.h"
#include "presentation/floors/FloorSet.h"
#include "presentation/house/EHouse.h"
#include "presentation/objects/IShellModel.h"
#include "presentation/objects/ShellServices.h"
#include "presentation/walls/CameraWallFade.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/LotsLayout.h"
#include "simulation/world/services/WorldServices.h"

namespace
{

// Apart from the floor set this holds no state, so a change of house or active lot shows at the
// next call.
class GameFloorServices : public FloorServices
{
public:
    LogicalLot* GetActiveLot() override
    {
        LotsLayout* layout = GetTownLayout();
        return layout ? layout->GetActiveLogicalLot() : nullptr;
    }
    ELightGrid* GetLightGrid() override
    {
        EHouse* house = GetCurHouse();
        WorldLighting* lighting = house ? house->GetWorldLighting() : nullptr;
        return lighting ? &lighting->GetLightGrid() : nullptr;
    }
    std::vector<FloorTile>* GetFloorSet() override
    {
        if (!mRead)
        {
            // Marked before the attempt, so a missing table is looked up and reported once, not at
            // every request.
            mRead = true;
            auto* tiles = static_cast<ERQuickdata*>(_quickdataman.AddRef(FloorSetRow::kDatabase));
            EReadReason reason;
            mHave = tiles && tiles->IsLoaded() && ReadFloorSet(&tiles->GetTables(), mSet, &reason);
            if (!mHave)
                FaultPrintf("floors: no floor set (%s); no floor is drawn\n",
                            tiles ? reason.GetText() : "no \"TAVSTILES\" tables");
            if (tiles)
                _quickdataman.DelRef(tiles, kDelRefDefault);
        }
        // The pointer leads to the member itself, so its contents vanish for every holder when
        // Reset clears the set.
        return mHave ? &mSet : nullptr;
    }
    // Appends to out without clearing it; the caller decides whether results of several tiles add
    // up.
    void GetObjectsOnTile(const CTilePt& worldTile, std::vector<FloorTileObject>& out) override
    {
        if (!ObjectModule::Get())
            return;
        ObjectIterator it;
        it.init(worldTile, 0);
        for (; *it; ++it)
        {
            cXObject* object = *it;
            FloorTileObject seen;
            seen.level = object->GetLevel();
            cXObject* lead = object->GetLeadObject();
            // An object without a lead counts as its own lead, so leadLevel always holds a usable
            // level.
            seen.leadLevel = lead ? lead->GetLevel() : seen.level;
            seen.kind = object->GetType();
            seen.definitionFlags = static_cast<unsigned short>(object->GetDefField(ObjDefinition::kFlagsOffset));
            seen.objectFlags = object->GetFlags();
            out.push_back(seen);
        }
    }
    bool IsHouseDisplayed() override { return GetCurHouse() != nullptr; }
    void Reset()
    {
        mRead = false;
        mHave = false;
        mSet.clear();
    }

private:
    bool mRead = false;
    bool mHave = false;
    std::vector<FloorTile> mSet;
};

// The shell object's place; the interactors, the debug options and the
// lot's objects come with live mode, so a shell is finalised as placed.
class GameShellServices : public ShellServices
{
public:
    // A shell without an object gets the default placement. Elevation is cut to whole sixteenths:
    // 1.5 tiles give 24, and 0.99 gives 15 from 15.84. An elevation at or below kNoElevation
    // becomes 0.
    ShellPlacement GetPlacement(const IShellModel& shell) override
    {
        ShellPlacement out;
        const cXObject* object = shell.GetXOb();
        if (!object)
            return out;
        out.tile = object->GetCTilePt();
        // The object keeps its elevation in tiles; the shell's is counted
        // in sixteenths.
        out.elevation =
            object->GetElevation() > cXObject::kNoElevation ? static_cast<int>(object->GetElevation() * 16.0f) : 0;
        out.direction = object->GetData(1);
        // The second model of the display record is the low-detail one: a
        // shell showing it stays whole.
        std::vector<ObjAnimDef> defs;
        const ObjDefinitionExtension display = object->GetDef().GetExtension();
        // A record with a single model has no low-detail form, so both flags keep their defaults;
        // the size check also guards the access to defs[1].
        if (display.IsValid() && display.GetAnimDefs(defs, nullptr) && defs.size() > 1)
        {
            out.hasLowDetail = true;
            out.showsLowDetail = shell.GetModelId() == defs[1].GetModelID();
        }
        return out;
    }
    // Finds the lot under the object's tile, which need not be the active one.
    LogicalLot* GetLot(const IShellModel& shell) override
    {
        const cXObject* object = shell.GetXOb();
        LotsLayout* layout = GetTownLayout();
        if (!object || !layout)
            return nullptr;
        const CTilePt at = object->GetCTilePt();
        return layout->GetLogicalLotPtrFromPosition(EVec2(at.GetXf(), at.GetYf()));
    }
    bool IsOnActiveLot(const IShellModel& shell) override
    {
        LotsLayout* layout = GetTownLayout();
        // The middle test matters: with no lot under the shell and no active lot, both sides would
        // be null and compare equal.
        return layout && GetLot(shell) && GetLot(shell) == layout->GetActiveLogicalLot();
    }
    ERoom* GetActiveWallManager() override
    {
        EHouse* house = GetCurHouse();
        return house ? house->GetActiveWallManager() : nullptr;
    }
    bool IsAuthorMode() override { return GetWorldServices().IsAuthorMode(); }
    // The player's interactor decides how much of the house shows: with
    // the tav in a room, the stories above it and the outer walls are cut
    // away so that the camera sees in.
    ShellInteractor GetInteractor() override
    {
        ShellInteractor out;
        CameraServices& camera = GetCameraServices();
        InteractorModule::CameraInteractor* interactor =
            camera.GetPlayerInteractor(0, InteractorModule::kAnyInteractor);
        // With no interactor for player 0, active keeps its default and the other fields are not
        // filled in.
        if (!interactor)
            return out;
        out.active = true;
        out.type = interactor->GetType();
        out.room = camera.GetRoomID(*interactor);
        // The eye's room comes from the wall fade, whereas the room above comes from the
        // interactor; the two can differ.
        out.eyeRoom = g_wallFade.GetEyeRoomID();
        out.actualStory = interactor->GetActualStory();
        return out;
    }
    ELightGrid* GetLightGrid() override
    {
        WorldLighting* lighting = Lighting();
        return lighting ? &lighting->GetLightGrid() : nullptr;
    }
    // Without a house or its lighting the set is left as it was passed in.
    void AddLightsAtLocation(const EVec3& at, float radius, int room, ELights& set) override
    {
        if (WorldLighting* lighting = Lighting())
            lighting->GetLightsAtLocation(at, radius, room, set);
    }

private:
    static WorldLighting* Lighting()
    {
        EHouse* house = GetCurHouse();
        return house ? house->GetWorldLighting() : nullptr;
    }
};

// Both live as long as the program, so the raw pointers registered by Install stay valid.
GameFloorServices gFloors;
GameShellServices gShells;

} // namespace

namespace GameFloors
{

void Install()
{
    // Forgetting the old set first makes the first request after an install read the table afresh.
    gFloors.Reset();
    SetFloorServices(&gFloors);
    SetShellServices(&gShells);
}

void Reset()
{
    // Drops the cached floor set only; the registered services stay in place.
    gFloors.Reset();
}

} // namespace GameFloors
