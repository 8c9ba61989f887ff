// Direct control of the selected person: the stick, turned by the camera,
// becomes the person's desired facing and walk or run on its animator. The
// objects ahead of the person light up and the object action menu follows
// them; a controller left alone for the options' idle time hands a person
// with nothing queued back to its own autonomy.
#pragma once

#include "interactors/core/Interactor.h"
#include "simulation/person/services/AutonomyServices.h"

#include <unordered_map>
#include <vector>

class Glimmet;
class SAnimator2;

namespace InteractorModule
{

class DirectInteractor : public Interactor, public PersonControl
{
public:
    enum ControlStatus : int
    {
        kPersonBusy = 0,
        kFreeMove = 1,
        kSnapping = 2,
        kCameraDirectorInControl = 3,
    };
    // The animator's states this interactor asks for.
    static constexpr int kStateStand = 9;
    static constexpr int kStateAutonomous = 10;
    static constexpr int kStateWalk = 13;
    static constexpr int kStateRun = 14;
    static constexpr int kStateTurnLeft = 16;
    static constexpr int kStateTurnRight = 19;
    // A deflection up to this walks.
    static constexpr float kWalkLimit = 0.99f;
    // Fifteen degrees: a sharper turn on the board carves.
    static constexpr float kCarveTurn = 0.2618f;
    static constexpr float kNoFacing = -10000.0f;
    static constexpr float kStickDeadZone = 0.1f;
    // Long enough that nothing but a switch of tav ends it.
    static constexpr float kCancelTimerLimit = 100000.0f;
    static constexpr float kSelectionConeAngle = 20.0f * 3.14159265f / 180.0f;
    static constexpr float kHighlightRange = 2.0f;
    static constexpr float kPortalHighlightRange = 3.5f;
    static constexpr float kPersonHighlightRange = 1.5f;
    static constexpr unsigned short kHighlightBit = 0x8;
    static const EVec3 s_invalidPos;

    DirectInteractor();
    ~DirectInteractor() override;

    void OnCreate() override {}
    void OnDestroy() override {}
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void GetInteractorInfo(InteractorInfo& info) const override;
    void UpdateObjectHighlights(EIObjectMan* objects) override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand, float) override {}
    void ResetInputState() override;
    void ResetIdleTime() override;
    float GetSelectionRadius() const override { return 1.0f; }
    void ExecuteObjectActionMenu(cXObject* object, bool remember) override;
    void StopObjectActionMenu() override;
    bool ChooseAction(Interaction* interaction) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    EVec3 GetPosition() const override;
    int GetActualStory() const override;

    // The state a stick asks for, on foot and on a board (`turn` the
    // animator's turn to the stick's direction).
    static int AnimStateForStick(bool centred, float deflection, bool nearWall);
    static int KiteSurfAnimStateForStick(float deflection, float turn, bool nearWall);
    int GetDesiredAnimState(bool centred, const EVec2& stick);
    int GetDesiredKiteSurfAnimState(bool centred, const EVec2& stick);

    void ParseControls();
    bool InitPlayerPos();
    void UpdateGlimmet();
    void UpdateControlStatus();
    void SendNeutralFreeMoveInput();
    void InterpretFreeMoveInput();
    // The animator learns the camera's zoom.
    void SetVelocityModifiers();
    void UpdateInteractorPos();
    bool IsSimulatorPaused() const;
    bool ShouldHighlightObject(cXObject* object, float range);
    bool IsNearWall();
    void GetInteractionMenuObjectList(std::vector<cXObject*>& list);
    void ExecuteActionMenu();
    void StartCancelTimer();
    void ClearCancelTimer();
    bool CheckCancelTimer(float dt);
    void CancelQueuedActions();
    void SetupCamera();
    // Called when the person's idle rules give it back to its autonomy.
    void SetAutonomous(bool on = true) override;
    // The selected person's open object action menu, and each person's by
    // the person's id.
    cXObject* GetObjectActionMenu() const;
    cXObject* GetObjectActionMenu(short person) const;
    void SetObjectActionMenu(short person, cXObject* object) { objectActionMenus_[person] = object; }
    bool IsUsingObjectActionMenu() const { return GetObjectActionMenu() != nullptr; }
    void ClearObjectActionMenu();
    // A new selected person, from the game's tav switch.
    void SwitchTav(cXPerson* person);
    // The pie menu's switch to its expanded form asks for the object's menu
    // again on the next update; null is ignored.
    void SetExpandedMenuITav(cXObject* object)
    {
        if (object)
            expandedMenuObject_ = object;
    }
    cXObject* GetExpandedMenuITav() const { return expandedMenuObject_; }

    int GetControlStatus() const { return controlStatus_; }
    bool IsActionRequested() const { return actionRequested_; }
    bool IsCancelTimerRunning() const { return cancelTimerRunning_; }
    int GetHighlightCount() const { return highlightCount_; }
    cXPerson* GetPerson() const { return person_; }
    float GetConeAngle() const { return coneAngle_; }
    // A game without a player at the controller (the unattended runs)
    // starts each direct control with its person in its own life: nothing
    // of the person, its animator or the marker is touched until the first
    // input takes the person.
    static void SetStartsUnattended(bool on) { s_startsUnattended = on; }
    bool IsUnattended() const { return unattended_; }
    // Where a scripted run's trace goes: who takes the stick, each change of
    // walk, run or stand, and the hand-back to the autonomy. Null for nowhere.
    using LineWriter = void (*)(const char* line);
    static void SetLineWriter(LineWriter writer) { s_lineWriter = writer; }
    // How the trace names a person; null for the object's own name.
    using PersonNamer = const char* (*)(cXPerson* person);
    static void SetPersonNamer(PersonNamer namer) { s_personNamer = namer; }
    // The running direct control of player 0, null when none.
    static DirectInteractor* GetSingleton() { return s_singleton; }

private:
    // The idle time starts again without taking the person from a game
    // nobody plays.
    void RestartIdleTime();
    ETavsCam* Camera() const;
    SAnimator2* Animator() const;
    float IdleLimitSeconds() const;
    void Trace();
    // Once the first tutorials are a while past, the one about the objects
    // lit around the tav.
    void ShowObjectsTutorial();

    int controlStatus_ = kPersonBusy;
    bool positionReady_ = false;
    bool movementFrozen_ = false;
    cXPerson* person_ = nullptr;
    cXPerson* previousPerson_ = nullptr;
    float coneAngle_ = kSelectionConeAngle;
    Glimmet* marker_ = nullptr;
    bool markerPlaced_ = false;
    bool cancelTimerRunning_ = false;
    float cancelTimer_ = 0.0f;
    float nearWallDistance_ = 0.5f;
    bool steeringInput_ = false;
    bool movedWhileSteering_ = false;
    int highlightCount_ = 0;
    std::vector<cXObject*> menuObjects_;
    cXObject* expandedMenuObject_ = nullptr;
    bool closeMenuFirst_ = false;
    std::unordered_map<short, cXObject*> objectActionMenus_;

    bool unattended_ = false;
    int tracedState_ = -1;
    bool tracedAutonomous_ = false;

    static DirectInteractor* s_singleton;
    static bool s_startsUnattended;
    static LineWriter s_lineWriter;
    static PersonNamer s_personNamer;
};

// Puts the direct-control interactor into slot 0 of every player's set.
void InstallDirectInteractor();

} // namespace InteractorModule
