// What the primitives that animate objects, light rooms, change the weather
// and take the camera need of the subsystems above the objects: the display
// model of an object and whether the player can see it, the animation
// resources of camera shots, the rooms of the object's lot, the weather, and
// the person's passive influences. Those subsystems install their
// implementation when a game is set up. The defaults have no display models,
// no rooms and no weather, and every camera animation is at hand.
#pragma once

#include "foundation/math/EVector.h"

class ETavsCam;
class cXObject;
class StackElem;
class WeatherControl;
struct XPrimParam;

// The display model of an object, as the animate-object primitive drives
// it. The answers of the animation calls are primitive results.
class IObjectAnimationModel
{
public:
    virtual ~IObjectAnimationModel();
    virtual int TryAnimateObject(unsigned int anim, short* events, short tagTarget) = 0;
    virtual int TryAnimateObjectOverlay(const XPrimParam& param) = 0;
    virtual int PreloadAnimationById(unsigned int anim) = 0;
    // 0 for an index the model's animation table does not know.
    virtual unsigned int GetAnimRefByIndex(int index, bool) = 0;
    // The animation of the object-animation definition for a graphic state.
    virtual unsigned int GetAnimDefAnimationID(int index) = 0;
};

class ObjectSceneServices
{
public:
    virtual ~ObjectSceneServices();

    // The object display model of an object's instance; null when the
    // instance is no object model (or not made yet). By default the hook
    // the presentation installs answers (SetObjectModelFinder).
    virtual IObjectAnimationModel* GetObjectModel(cXObject*);
    virtual bool IsObjectInViewingRange(cXObject*) { return false; }
    // Whether the object's kind has an animation table; by default, whether
    // its file holds any.
    virtual bool HasAnimationTable(cXObject* object);
    // The animation an object's animate node names for passive influences:
    // -1 when it is not found, else 1 with the animation.
    virtual int ResolvePassiveInfluenceAnim(cXObject*, StackElem*, const XPrimParam&, unsigned int* anim)
    {
        *anim = 0;
        return -1;
    }
    virtual void SetSkillNameID(cXObject* /*target*/, unsigned int /*anim*/) {}

    // The rooms of the object's lot and their lighting.
    virtual bool HasRoom(cXObject*, int /*room*/) { return false; }
    virtual void SetRoomIntensityScale(cXObject*, int /*room*/, bool /*allOthers*/, float) {}
    virtual void SetRoomIntensityColorScale(cXObject*, int /*room*/, bool /*allOthers*/, int /*channel*/, float) {}
    virtual WeatherControl* GetWeatherManager() { return nullptr; }

    // Camera shots: the game may block them; an animation is string `index`
    // of the camera-animation string set of the namespace `ns` (the running
    // tree's own or the global one) resolved to a resource, 0 when none.
    virtual bool IsCameraControlBlocked() { return false; }
    virtual unsigned int LookupCameraAnim(unsigned int /*ns*/, int /*index*/) { return 0; }
    virtual bool IsCameraAnimLoaded(unsigned int) { return true; }
    virtual void RequestCameraAnim(unsigned int) {}
    virtual void ReleaseCameraAnim(unsigned int) {}
    virtual void SetCameraNoiseSetting(int) {}
    // The player's camera the director takes over; null without one.
    virtual ETavsCam* GetPlayerCamera() { return nullptr; }
    // Where the house's tile (0, 0) lies in the world.
    virtual EVec3 GetHouseOrigin() { return {}; }
};

ObjectSceneServices& GetObjectSceneServices();
// The presentation's finder of an object's display model, behind the
// default GetObjectModel; null forgets it.
void SetObjectModelFinder(IObjectAnimationModel* (*finder)(cXObject*));
// Null restores the defaults.
void SetObjectSceneServices(ObjectSceneServices* services);
