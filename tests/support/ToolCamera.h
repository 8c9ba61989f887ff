// The game camera as the build tools find it: ten tiles south of a point of
// the lot and eight up, looking at it, with the frame time of a 60 Hz frame.
// Both are put back when it ends.
#pragma once

#include "engine/core/EEngine.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/camera/TavsCameraParameters.h"

namespace testsupport
{

class ToolCamera
{
public:
    explicit ToolCamera(const EVec3& target) : savedDt_(_dt), savedParams_(*camera.GetParamsRecord())
    {
        _dt = 1.0f / 60.0f;
        camera.SetPos(target + EVec3(0.0f, -10.0f, 8.0f), target, EVec3(0.0f, 0.0f, 1.0f));
        camera.SetTarget(target);
        camera.UpdateWin();
        CameraManager::GetSingleton()->SetCamera(&camera);
    }
    ~ToolCamera()
    {
        CameraManager::GetSingleton()->SetCamera(nullptr);
        *camera.GetParamsRecord() = savedParams_;
        _dt = savedDt_;
    }
    ToolCamera(const ToolCamera&) = delete;
    ToolCamera& operator=(const ToolCamera&) = delete;

    ETavsCam camera;

private:
    float savedDt_;
    TavsCameraParameters savedParams_;
};

} // namespace testsupport
