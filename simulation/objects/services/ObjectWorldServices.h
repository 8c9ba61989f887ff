// What the object registry and the object life cycle need of the subsystems
// above them: the application's game state, the world's size, the house's
// bookkeeping, the lots and rooms, the object streaming of the presentation
// layer, persons' relationships and spawning, the selected person and the
// pie menu. Those subsystems install their implementation when a game is set
// up; the defaults answer "none" and do nothing, except that an object handed
// over for deletion without a display instance is destroyed at once, which is
// all the object streaming does for it.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/base/tree/IsoHelpers.h"

#include <vector>

class cXObject;
struct PassiveInfluenceRequest;
class CTilePt;
class cXMTObject;
class ObjSelector;
class ITavInstance;
class BString2;
class StackElem;
class Neighbor;
class EResource;

class ObjectWorldServices
{
public:
    virtual ~ObjectWorldServices();

    // The application's overall game state.
    virtual int GetGameState();
    // The world grid's size in tiles; the registry's tile table takes it.
    virtual int GetWorldColumns() { return 0; }
    virtual int GetWorldRows() { return 0; }

    // The current house, which may be absent.
    virtual bool HasHouse() { return false; }
    virtual void HouseAddObject(cXObject*) {}
    virtual void HouseRemoveObject(cXObject*) {}
    virtual void ReCalcHouse() {}
    // The lot under an object in the world: its object map, its room styles,
    // its portals and its rooms' scores.
    virtual void RemoveObjectFromLotMap(cXObject*) {}
    virtual void UpdateRoomStyles(cXObject*) {}
    virtual void ReinitLotPortals(int /*logicalLot*/) {}
    virtual void RoomScoreChanged(int /*logicalLot*/, int /*room*/) {}

    // The object streaming takes over an object the registry has removed and
    // destroys it once its display is gone; the default destroys one that
    // has no display instance at once.
    virtual void RemoveDeletedObject(cXObject* object);
    // An object in its destructor.
    virtual void ObjectBailingOut(cXObject*) {}
    virtual void CancelAllLoadingRequests() {}

    // The render instance of an object from the house's object manager.
    virtual ITavInstance* AllocInstance(cXObject*, int /*levelOfDetail*/) { return nullptr; }
    virtual void RegisterInstance(ITavInstance*) {}
    virtual void UnRegisterInstance(ITavInstance*) {}
    virtual void AttachInstance(ITavInstance*, cXObject*) {}
    virtual void DestroyInstance(ITavInstance*) {}
    // 1 when the instance lets its object go.
    virtual bool InstanceCanDestroy(ITavInstance*) { return true; }
    // The instance learns the object's cursor flags.
    virtual void SetInstanceFlags(ITavInstance*, unsigned short) {}
    // The display instance takes the object's facing again.
    virtual void SetObjOrient(ITavInstance*, cXObject*) {}
    // The house recomputes and stores its lot data.
    virtual void ComputeAndStoreLotData() {}
    // One reference on the named dataset (a model and texture package),
    // null when there is none; and its release.
    virtual EResource* AddRefDataset(const char*) { return nullptr; }
    virtual void DelRefDataset(EResource*) {}

    // Persons and their relations.
    virtual cXObject* GetSelectedPerson() { return nullptr; }
    virtual void SetSelectedPerson(cXObject*) {}
    // The selection a loaded game names comes back without the fresh
    // selection's cancel of what the person was doing.
    virtual void RestoreSelectedPerson(cXObject* person) { SetSelectedPerson(person); }
    virtual void AdvanceSelectedPerson() {}
    virtual void RemoveRelationshipRow(cXObject* /*holder*/, short /*id*/) {}
    virtual void DespawnTav(short /*id*/, bool) {}
    virtual void TeleportPerson(cXObject*, const EVec3&) {}

    // The object the open pie menu is about, if any.
    virtual cXObject* GetPieMenuSelectedObject() { return nullptr; }
    // While a pie menu is being built, trees name its items.
    virtual bool IsMenuInProgress() { return false; }
    virtual void MakeNewMenuItem(const BString2& /*text*/, const short* /*stackValues*/, StackElem*, short /*flags*/,
                                 unsigned int, bool)
    {
    }
    virtual void ClearPieMenuSelection() {}

    // Persons' influence map, the sprite renderer and the sound front end
    // forget an object; the camera lets go of a pending animation.
    // By default the simulator's passive influences, when it has them.
    virtual void RemoveFromPassiveInfluences(cXObject* object);
    virtual bool AddToPassiveInfluences(cXObject* object, const PassiveInfluenceRequest& request);
    virtual void FlushPassiveInfluences();
    // A loaded object in the world enters persons' influence map.
    virtual void MoveIntoPassiveInfluences(cXObject* object);
    virtual void FreeSpriteRenderer(cXObject*) {}
    virtual void RemoveMarkedSprites() {}
    virtual void SilenceSounds(short /*objectId*/) {}
    virtual void ReleaseCameraAnim() {}

    // Author mode runs no after-init trees.
    virtual bool IsAuthorMode() { return false; }
    virtual bool IsNeighborhoodLoaded() { return false; }

    // The world grid's room at a place (low byte), and the objects whose
    // display the viewable regions hold.
    virtual int ResolveRoomID(const FTilePt&, int /*level*/) { return 0; }
    // What trees may ask of a room of the object's lot: its ambient light,
    // its tile count and its environment score; false when the lot has no
    // such room.
    struct RoomInfo
    {
        float ambientLight = 0.0f;
        int tiles = 0;
        float environmentScore = 0.0f;
    };
    virtual bool GetRoomInfo(cXObject*, int /*room*/, RoomInfo&) { return false; }
    virtual void GetLoadedObjects(std::vector<cXObject*>&) {}
    // Persons' routes and awareness.
    // By default the person's own: every route it follows is searched again.
    virtual void InvalidateRoutes(cXObject* person);
    virtual void DirtyAllPortalRoutes() {}
    // Not sleeping, in the world and selectable by the player.
    virtual bool IsAwakeAndSelectable(cXObject* /*person*/) { return false; }
    // The live person of a person record.
    virtual bool IsPersonOf(cXObject* /*person*/, const Neighbor* /*record*/) { return false; }
    // A person whose set-up is done forgets an object that is going away.
    virtual void ForgetObject(cXObject* /*person*/, cXObject* /*object*/) {}
    // The GUID of the person record the game data keeps as the player's
    // selection; 0 when none or when the record is missing.
    virtual unsigned int GetPlayerSelectionGUID() { return 0; }
    // The world grid's flags of a tile, and whether leaving the lot deletes
    // objects of the kind.
    virtual unsigned int GetTileFlags(const CTilePt&) { return 0; }
    virtual bool IsDeletedByEvict(cXObject*) { return false; }
};

ObjectWorldServices& GetObjectWorldServices();
// Null restores the defaults.
void SetObjectWorldServices(ObjectWorldServices* services);

// The classes of objects that the subsystems above build. Until a class
// arrives, the registry builds a stand-in that answers the class's kind test.
enum class ObjectClass
{
    kPerson,
    kPortal,
    kVehicle,
    kShell,
    kSwimmingPool,
};

using ObjectConstructor = cXObject* (*)(ObjSelector* selector, cXMTObject* lead);
// Null restores the stand-in.
void SetObjectConstructor(ObjectClass kind, ObjectConstructor constructor);
ObjectConstructor GetObjectConstructor(ObjectClass kind);

// The catalogue keeps a kind's data loaded while objects of it live.
void CatalogCreatingInstance(ObjSelector* selector);
void CatalogDeletingInstance(ObjSelector* selector);
// The catalogue's stand-in for kinds a save names but the catalogue lacks.
bool IsPlaceholderKind(const ObjSelector* selector);
