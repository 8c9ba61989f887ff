// The two build/buy tools that carry nothing: the shell preview, which
// frames the whole lot while the player browses shells, and the idle tool
// that lets the cursor roam the lot while no other tool is chosen. Both
// take only the camera stick.
#pragma once

#include "interactors/build/RayManipulator.h"

namespace InteractorModule
{

class ShellPreviewManipulator : public RayManipulator
{
public:
    struct ShellPreviewManipulatorParams : InteractorParams
    {
        ShellPreviewManipulatorParams() { type = kShellPreviewManipulator; }
        InteractorParams* Clone() const override { return new ShellPreviewManipulatorParams(*this); }
    };
    // The camera's nearest zoom while the shell preview frames the lot.
    static constexpr float kPreviewZoomLimit = 13.0f;
    static constexpr float kLotZoomShare = 0.9f;
    static constexpr float kLotZoomLow = 25.0f;
    static constexpr float kLotZoomHigh = 80.0f;

    ShellPreviewManipulator();

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override { RayManipulator::Update(dt); }
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    EVec3 GetObjectPos() const override { return GetRayIntersectPos(); }

    void ZoomToLotSize();
    float GetSavedZoomLimit() const { return savedZoomLimit_; }

private:
    float savedZoomLimit_ = 2.5f;
    ShellPreviewManipulatorParams params_;
};

class BuildBuyDefaultManipulator : public RayManipulator
{
public:
    struct BuildBuyDefaultManipulatorParams : InteractorParams
    {
        BuildBuyDefaultManipulatorParams() { type = kBuildBuyDefaultManipulator; }
        InteractorParams* Clone() const override { return new BuildBuyDefaultManipulatorParams(*this); }
        bool showGrid = false;
        int story = 0;
    };

    BuildBuyDefaultManipulator();

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart(const InteractorParams* params) override;
    void OnStop() override;
    void Update(float dt) override;
    void OnCommandUpdate(InteractorCommand command, float value) override;
    void OnCommandReleased(InteractorCommand command) override;
    void PreDraw(InteractorVisualizer& visualizer) override;
    void Draw(InteractorVisualizer& visualizer) override;
    EVec3 GetObjectPos() const override { return GetRayIntersectPos(); }
};

// Makes the build and buy tools (grab, buy, hut, shell preview, idle) for every
// player's set.
void InstallBuildBuyTools();

} // namespace InteractorModule
