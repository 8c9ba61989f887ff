// The base of every interactor: one player's hands in the world. The manager
// owns them, starts and stops them and calls them once a frame; the input
// manager calls their command operations.
#pragma once

#include "foundation/math/EBound.h"
#include "foundation/math/EVector.h"
#include "presentation/camera/Interactor.h"
#include "simulation/person/services/InteractorType.h"

class ETavsCam;
class EIObjectMan;
class cXObject;
class cXPerson;
class Interaction;

namespace InteractorModule
{

class InteractorVisualizer;
class BluePrintGrid;

using InteractorCommand = int;

enum ClientNotificationState : int
{
    kNotifyFailure = -1,
    kNotifySuccess = 0,
    kNotifyGrabCancelled = 1,
    kNotifyObjectRemoved = 2,
    kNotifyObjectGrabbed = 3,
    kNotifyToolStarted = 4,
    kNotifySessionCancelled = 5,
    kNotifySwapRequested = 6,
    kNotifyItemCountChanged = 7,
};

// How a cursor snaps to the lot grid.
enum IMSnapType : int
{
    kSnapNone = 0,
    kSnapTileCentre = 1,
    kSnapGridCorner = 2,
    kSnapEdgeSecondAxis = 3,
    kSnapEdgeFirstAxis = 4,
};

class Interactor : public CameraInteractor
{
public:
    struct CallbackData
    {
        virtual ~CallbackData() = default;
        ClientNotificationState state = kNotifySuccess;
        unsigned int clientData = 0;
    };
    using Callback = void (*)(const CallbackData*);

    struct InteractorParams
    {
        virtual ~InteractorParams() = default;
        // The manager keeps its own copy of a pending request.
        virtual InteractorParams* Clone() const { return new InteractorParams(*this); }

        InteractorType type = kAnyInteractor;
        int player = -1;
        unsigned int clientData = 0;
        Callback callback = nullptr;
    };

    struct OverlapData
    {
        cXObject* object = nullptr;
        EBound3 bounds;
    };

    explicit Interactor(InteractorType slot) : mSlot(slot) {}
    ~Interactor() override = default;

    virtual void OnCreate() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnStart(const InteractorParams* params) = 0;
    virtual void OnStop() = 0;
    virtual void Update(float dt);
    virtual void SetCamera(ETavsCam* camera) { camera_ = camera; }
    virtual ETavsCam* GetCamera() const { return camera_; }
    virtual void GetInteractorInfo(InteractorInfo& info) const;
    virtual void SetExtents(const EVec2& extents) { extents_ = extents; }
    virtual void UpdateObjectHighlights(EIObjectMan* objects);
    virtual bool SameNotify(Callback* callback) const
    {
        (void)callback;
        return true;
    }
    virtual void OnCommandPressed(InteractorCommand, float) {}
    virtual void OnCommandReleased(InteractorCommand command);
    virtual void OnCommandUpdate(InteractorCommand command, float value);
    virtual void OnCommandRepeated(InteractorCommand, float) {}
    void ResetInputState() override;
    virtual void ResetIdleTime() { idleTime_ = 0.0f; }
    virtual float GetSelectionRadius() const;
    virtual void UpdateOverlapIntersection(OverlapData*) {}
    virtual void ExecuteObjectActionMenu(cXObject*, bool) {}
    virtual void StopObjectActionMenu() {}
    virtual bool ChooseAction(Interaction*) { return false; }
    virtual void PreDraw(InteractorVisualizer& visualizer) = 0;
    virtual void Draw(InteractorVisualizer& visualizer) = 0;
    void SnapToPos(const EVec3& position) override
    {
        snapPosition_ = position;
        snapPending_ = true;
    }
    int GetActualStory() const override { return actualStory_; }
    virtual void OnChangeStory(int story);

    // The camera's view.
    int GetType() const override { return mSlot; }
    EVec3 GetPosition() const override { return position_; }
    bool EitherStickCentered() const override { return moveStickCentred_ || cameraStickCentred_; }

    void AddIdleTime(float dt) { idleTime_ += dt; }
    float GetIdleTime() const { return idleTime_; }
    int GetPlayerId() const { return playerId_; }
    void SetPlayerId(int player) { playerId_ = player; }
    void SetPosition(const EVec3& position) { position_ = position; }
    const EVec3& GetPreviousPosition() const { return previousPosition_; }
    const EVec2& GetMoveStick() const { return moveStick_; }
    const EVec2& GetCameraStick() const { return cameraStick_; }
    float GetPointerX() const { return pointerX_; }
    float GetPointerY() const { return pointerY_; }
    void SetActualStory(int story) { actualStory_ = story; }
    const EVec3& GetSnapPosition() const { return snapPosition_; }
    // The field itself: an order-table entry points at it across frames.
    const EVec3* GetPositionField() const { return &position_; }
    unsigned int GetDrawFlag() const { return drawFlag_; }
    void SetDrawFlag(unsigned int flag) { drawFlag_ = flag; }
    void SetBaseCursorState(int state) { baseCursorState_ = state; }
    int GetBaseCursorState() const { return baseCursorState_; }
    void SetBaseCursorStateAndHighlight(int state, int highlight);
    void ClampActualStoryToLot();

    // True while the in-game screen does not take input: the live
    // interactors then skip their input.
    static bool BlockInteractorUpdate();
    static void NotifyClient(ClientNotificationState state, CallbackData& data, const InteractorParams& params);
    static BluePrintGrid* GetBluePrintGrid() { return s_pBPG; }

protected:
    // The tools' reading of the axis commands: 7 and 8 the move stick's x
    // and y, 17 and 18 the camera stick's, 29 and 30 the pointer. False for
    // any other command, which changes nothing.
    bool SetToolAxis(InteractorCommand command, float value);
    // The pointers' object action menu for what carries `highlightBit`, the
    // selected person's held object first, with the interface's sounds; the
    // error sound alone while the heads-up display cannot open one.
    void ExecutePointedActionMenu(unsigned short highlightBit);
    // The chosen interaction goes into its person's queue.
    static bool QueueOnItsPerson(Interaction* interaction);

    int actualStory_ = 1;
    int playerId_ = 0;
    ETavsCam* camera_ = nullptr;
    EVec3 position_;
    float facing_ = 0.0f;
    EVec3 previousPosition_;
    EVec3 snapPosition_;
    bool snapPending_ = false;
    bool actionRequested_ = false;
    EVec2 moveStick_;
    EVec2 cameraStick_;
    float pointerX_ = 0.0f;
    float pointerY_ = 0.0f;
    bool moveStickCentred_ = false;
    bool cameraStickCentred_ = false;
    unsigned int drawFlag_ = 0;
    EVec2 extents_;
    float idleTime_ = 0.0f;
    unsigned int interestFade_ = 0;
    int baseCursorState_ = 0;
    int cursorRef_ = 0;

    static BluePrintGrid* s_pBPG;

private:
    InteractorType mSlot;
};

// An interactor's position and story against the town layout; 0 without one.
float GetHeightFromGroundOfStory(const Interactor& interactor);
float GetElevatedHeightOfStory(const Interactor& interactor);
float GetInsideElevatedHeightOfStory(const Interactor& interactor);
float GetLotElevation(const Interactor& interactor);
int GetStoryFromHeight(const Interactor& interactor);
int GetInsideStoryFromHeight(const Interactor& interactor);
int GetRoomID(const Interactor& interactor);

void SnapPositionToTile(const EVec3& in, EVec3& out, IMSnapType type);
void MoveCursorAlongCameraTargetVector(EVec3& cursor, EVec2& stick, ETavsCam* camera, float speed);
void MoveCursorOneTileAlongCameraTargetVector(EVec3& cursor, EVec2& stick, ETavsCam* camera, IMSnapType type);
float GetCameraRelativeStickAngle(EVec2& stick, ETavsCam* camera, float* stickAngle);
// Outside the usable world grid (its one-tile border included); true
// without a world.
bool IsPosOutsideWorld(const EVec3& position);
void GetPersonPosition(EVec3* out, const cXPerson* person, bool flatten, bool useHigherBone);

} // namespace InteractorModule
