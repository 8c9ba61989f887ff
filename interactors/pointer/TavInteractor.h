// Live mode's third control: a cursor on the ground around the selected tav
// that the stick pushes relative to the camera, a beam growing from it and a
// trail of fading tile squares behind it. What has interactions under the
// cursor's square lights, and the action button opens the object action
// menu for it as the pointer does.
#pragma once

#include "interactors/core/Interactor.h"
#include "interactors/pointer/FadeSquare.h"

#include <array>

class Glimmet;

namespace InteractorModule
{

class TavInteractor : public Interactor
{
public:
    static constexpr int kSquareCount = 10;
    static constexpr float kSquareHeight = 0.05f;
    static constexpr float kStickDeadZone = 0.1f;
    // The share of the height difference the cursor closes each frame: the
    // camera tuning keeps no factor of its own yet.
    static constexpr float kHeightFollow = 0.1f;
    static constexpr float kTimeActiveLimit = 1000.0f;
    static constexpr unsigned short kOtherPlayerHighlightBit = 0x8;
    static const EVec3 s_invalidPos;

    enum MenuState : int
    {
        kMenuIdle = 0,
        kMenuTracking = 1,
        kMenuOpen = 2,
    };

    TavInteractor();

    // The beam's resources, held while the interactor lives.
    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void UpdateObjectHighlights(EIObjectMan* objects) override;
    void OnCommandPressed(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandRepeated(InteractorCommand, float) override {}
    void ResetInputState() override;
    float GetSelectionRadius() const override;
    void UpdateOverlapIntersection(OverlapData* overlap) override;
    bool ChooseAction(Interaction* interaction) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    virtual float GetBeamScale() const;
    virtual void ResetSnapTimer();

    void ParseControls();
    void SetupCamera();
    void ImmediatelyCutCursorAndCameraToPos(const EVec3& p);
    void ReturnGlimmetToTav(Glimmet* marker, EVec3& p);

    int GetMenuState() const { return menuState_; }
    int GetCurrentSquare() const { return currentSquare_; }
    const FadeSquare& GetSquare(int i) const { return fadeSquares_[static_cast<std::size_t>(i)]; }
    FadeSquare& GetFadeSquare(int i) { return fadeSquares_[static_cast<std::size_t>(i)]; }
    const EVec3& GetBeamTarget() const { return beamTarget_; }
    bool IsActionRequested() const { return actionRequested_; }

private:
    // Starts a square at the centre of the tile holding `at`.
    void StartSquareAt(const EVec3& at, bool pulse);
    void ExecuteActionMenu();

    std::array<FadeSquare, kSquareCount> fadeSquares_;
    int currentSquare_ = 0;
    float timeActive_ = 0.0f;
    float snapTimer_ = 0.0f;
    bool followSelected_ = false;
    bool cutDone_ = false;
    bool markerPlaced_ = false;
    Glimmet* marker_ = nullptr;
    EVec3 beamTarget_;
    float bestDistanceSq_ = 0.0f;
    EBound3 bestBox_;
    EVec3 previousBeamTarget_;
    int menuState_ = kMenuIdle;
    int overlapValue_ = 0;
    bool switchingPerson_ = false;
    int switchCountdown_ = 0;
};

// Puts the person-centred pointer into slot 2 of every player's set.
void InstallTavInteractor();

} // namespace InteractorModule
