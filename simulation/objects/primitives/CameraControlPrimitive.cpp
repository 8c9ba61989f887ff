// The camera control primitive: a tree takes the camera for a scripted shot,
// optionally plays a camera animation, and gives the camera back. The shot
// runs over several ticks; the frame's resume word keeps where it is.
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/ENCamera.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/base/tree/TreeTav.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/services/ICameraDirector.h"
#include "simulation/objects/services/ObjectPrimitiveServices.h"
#include "simulation/objects/services/ObjectSceneServices.h"
#include "simulation/objects/services/ObjectWorldServices.h"

#include <optional>

namespace
{

enum Mode : int
{
    kCut = 0,
    kBlend = 1,
    kCutBack = 2,
    kBlendBack = 3,
};

// The resume word.
enum Step : int
{
    kStart = 0,
    kPlaced = 1,
    kAnimating = 2,
    kSettling = 3,
};

// Byte 4.
constexpr int kAllowCancel = 0x01;
constexpr int kGlobalAnimNames = 0x04;
constexpr int kAnimFlag1 = 0x08;
constexpr int kTargetStackObject = 0x10;
constexpr int kNoWaitForAnim = 0x20;
constexpr int kBusyTest = 0x40;
constexpr int kRefuseDirectControl = 0x80;
// Byte 6.
constexpr int kForbidCancel = 0x01;
constexpr int kQuarterSeconds = 0x02;
constexpr int kAllowDirectControl = 0x04;
constexpr int kSecondBlendFromTemp = 0x08;
constexpr int kReportBlend = 0x10;
constexpr int kAnimFlag2 = 0x20;

constexpr float kQuarterTurnEighth = 0.78539816f; // pi / 4
constexpr float kBoundsScale = 3.0f;

// Where the shot is placed: a dummy, and the matrix that carries it.
struct Placement
{
    bool attached = false;
    EMat4 dummy;
    EMat4 matrix;
};

// The dummy for a target of the object itself: a corner of its enlarged
// bounds looking at their centre, or the model's origin. Named dummies need
// the display model's own names, which a headless model does not have.
Placement PlaceOnObject(cXObject* object, int target)
{
    Placement placement;
    if (target >= 1 && target <= 8)
    {
        EBound3 bounds;
        if (!GetObjectPrimitiveServices().GetInstanceBounds(object, &bounds))
            return placement;
        const EVec3 centre = bounds.Center();
        EBound3 enlarged(centre + (bounds.min - centre) * kBoundsScale, centre + (bounds.max - centre) * kBoundsScale);
        EVec3 corners[8];
        enlarged.GetCorners(corners);
        placement.dummy.LookAt(corners[target - 1], centre, EVec3(0.0f, 0.0f, 1.0f));
        placement.attached = true;
    }
    else if (target == 9 && object->GetITavInstance())
        placement.attached = true;
    return placement;
}

Placement PlaceOnStackObject(cXObject* object)
{
    Placement placement;
    placement.attached = true;
    const EVec3 origin = GetObjectSceneServices().GetHouseOrigin();
    const FTilePt at = object->GetLocation();
    EMat4 turned;
    turned.RotateZ(static_cast<float>(object->GetDirection()) * kQuarterTurnEighth);
    turned.PostTranslate(
        EVec3(origin.x + static_cast<float>(at.x >> 4), origin.y + static_cast<float>(at.y >> 4), 0.0f));
    // The object's frame as its model is drawn: the house's tile axes cross
    // the world's, x and y exchanged. That frame is a mirror image, in which
    // a camera would stand on its head; the object's own left and right are
    // exchanged as well, which keeps its place, its front and its up.
    EMat4 mirror;
    mirror.SetRow(0, EVec3(-1.0f, 0.0f, 0.0f), 0.0f);
    EMat4 swap;
    swap.SetRow(0, EVec3(0.0f, 1.0f, 0.0f), 0.0f);
    swap.SetRow(1, EVec3(1.0f, 0.0f, 0.0f), 0.0f);
    placement.matrix = mirror * turned * swap;
    return placement;
}

} // namespace

int cXObject::TryCameraControl(StackElem* frame, XPrimParam* params)
{
    static const XPrimParam kZeros{};
    const XPrimParam& block = params ? *params : kZeros;
    const int mode = block.GetSByte(0);
    const int target = block.GetSByte(2);
    const int animNumber = block.bytes[3];
    const int flags = block.bytes[4];
    const int blend = block.GetSByte(5);
    const int more = block.bytes[6];
    const int noise = block.bytes[7];
    int unused = kStart;
    int& resume = frame ? frame->primitiveState : unused;
    ObjectSceneServices& scene = GetObjectSceneServices();
    ICameraDirector& director = GetCameraDirector();

    if (scene.IsCameraControlBlocked())
    {
        resume = kStart;
        return kPrimFalse;
    }
    if (sCameraAnimPending != 0)
    {
        // Nobody sees this object's shot, so it does not wait for the
        // animation; the request is given back with it. Kept, it would make
        // every later camera node of an unseen object end at once, the one
        // that gives the camera back too, and the shot would hold the camera
        // for good.
        if (!GetITavInstance())
        {
            scene.ReleaseCameraAnim(sCameraAnimPending);
            sCameraAnimPending = 0;
            resume = kStart;
            return kPrimTrue;
        }
        if (!scene.IsCameraAnimLoaded(sCameraAnimPending))
            return kPrimWait;
        scene.ReleaseCameraAnim(sCameraAnimPending);
        sCameraAnimPending = 0;
    }
    if ((flags & kBusyTest) != 0)
    {
        if (!director.IsInControl() || director.IsHoldState())
        {
            resume = kStart;
            return kPrimTrue;
        }
        return kPrimFalse;
    }

    if ((flags & kAllowCancel) != 0)
        director.CancelEnable();
    const float secondBlend =
        (more & kSecondBlendFromTemp) != 0 && GetTemp(0) > 0 ? static_cast<float>(GetTemp(0)) / 16.0f : -1.0f;
    if ((more & kReportBlend) != 0)
        SetTemp(1, 0);
    if ((more & kForbidCancel) != 0 || mode == kCutBack || mode == kBlendBack)
        director.CancelDisable();
    if (director.IsCancelTriggered())
        return kPrimFalse;
    if (IsPersonObject() && this == GetObjectWorldServices().GetSelectedPerson() &&
        (flags & kRefuseDirectControl) != 0 && (more & kAllowDirectControl) == 0 &&
        GetObjectPrimitiveServices().HasDirectInteractor())
        return kPrimFalse;
    if (noise != 0)
        scene.SetCameraNoiseSetting(noise - 2);
    // The names are the running tree's file's, or the global file's.
    Behavior* local = frame && frame->behavior ? frame->behavior : GetBehavior();
    const unsigned int names = (flags & kGlobalAnimNames) != 0 ? Behavior::GetGlobNamespaceID()
                               : local                         ? local->GetNamespaceID()
                                                               : kNoObjectFile;
    const unsigned int anim = animNumber != 0 ? scene.LookupCameraAnim(names, animNumber - 1) : 0;
    const bool quarters = (more & kQuarterSeconds) != 0;
    const float blendTime = quarters ? static_cast<float>(blend) * 0.25f : static_cast<float>(blend);
    const int blendType = quarters ? 1 : 0;

    switch (resume)
    {
    case kStart:
    {
        if ((mode == kCut || mode == kBlend) && anim != 0 && !scene.IsCameraAnimLoaded(anim))
        {
            // Nobody sees this object's shot: the animation is not asked
            // for, and the node ends as a pending one of it would, without
            // the frame's wait for a load that would only be given back.
            if (!GetITavInstance())
                return kPrimTrue;
            scene.RequestCameraAnim(anim);
            sCameraAnimPending = anim;
            return kPrimWait;
        }
        cXObject* targetObject = this;
        if ((flags & kTargetStackObject) != 0 && !(targetObject = GetStackObject()))
            return RaiseTreeError(kErrNoStackObjectData);
        Placement placement;
        if (target != 0)
            placement =
                (flags & kTargetStackObject) != 0 ? PlaceOnStackObject(targetObject) : PlaceOnObject(this, target);
        switch (mode)
        {
        case kCut:
        case kBlend:
        {
            director.RegisterCurrentCamera(scene.GetPlayerCamera(), false);
            // The shot's placement outlives this run: the director keeps
            // pointers to it while the shot lasts.
            static std::optional<ENDummy> s_dummy;
            static EMat4 s_matrix;
            if (placement.attached)
            {
                ENDummyPoint point;
                point.transform = placement.dummy;
                s_dummy.emplace();
                s_dummy->AddPoint(point);
                s_matrix = placement.matrix;
                director.AttachDummy(&*s_dummy, &s_matrix);
            }
            else
                director.AttachDummy(nullptr, nullptr);
            if (mode == kCut)
            {
                if (anim != 0)
                    director.SetCameraCutAnim(static_cast<int>(anim));
                else
                    director.SetCameraCut(nullptr);
            }
            else
            {
                bool reported = false;
                const bool report = (more & kReportBlend) != 0;
                if (anim != 0)
                    reported = director.SetCameraInterpAnim(static_cast<int>(anim), blendTime, blendType, secondBlend,
                                                            &report);
                else
                    director.SetCameraInterp(nullptr, 0.0f, 0);
                if ((more & kReportBlend) != 0)
                    SetTemp(1, reported ? 2 : 1);
            }
            resume = placement.attached ? kSettling : kPlaced;
            return kPrimWait;
        }
        case kCutBack:
            director.ReleaseToGameCamera();
            resume = kSettling;
            return kPrimWait;
        case kBlendBack:
            director.InterpToGameCamera(blendTime, blendType);
            resume = kSettling;
            return kPrimWait;
        default:
            resume = kStart;
            return kPrimFalse;
        }
    }
    case kSettling:
        if (director.IsLockedState() || director.IsHoldState())
        {
            resume = kPlaced;
            return kPrimWait;
        }
        if (!director.IsInControl())
        {
            resume = kStart;
            return kPrimTrue;
        }
        return kPrimWait;
    case kPlaced:
        if (anim == 0)
        {
            resume = kStart;
            return kPrimTrue;
        }
        if ((flags & kRefuseDirectControl) == 0)
            director.LetterBox(true);
        director.StartAnim(static_cast<int>(anim), (flags & kAnimFlag1) != 0, (more & kAnimFlag2) != 0);
        resume = kAnimating;
        return (flags & kNoWaitForAnim) != 0 ? kPrimTrue : kPrimWait;
    case kAnimating:
        if (director.IsLockedState())
        {
            resume = kStart;
            return kPrimTrue;
        }
        return kPrimWait;
    default:
        resume = kStart;
        return kPrimFalse;
    }
}
