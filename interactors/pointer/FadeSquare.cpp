/*
 * Draws a model at a given position that stays up until it is told to fade, with an optional
 * second fade. StartDraw and StopDraw only set the timer and flags; Update advances them, and Draw
 * takes its scale and alpha from the current state. Both wait on a model that may still be
 * loading.
 */
#include "interactors/pointer/FadeSquare.h"

#include "engine/core/EScene.h"
#include "engine/formats/graphics/ERModel.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/math/EMat4.h"
#include "interactors/visual/InteractorResourceSet.h"
#include "presentation/camera/CameraDirector.h"
#include "presentation/camera/ETavsCam.h"
#include "presentation/overhead/Glimmet.h"
#include "render/context/ERC.h"

#include <cmath>

namespace InteractorModule
{

FadeSquare::FadeSquare() : modelId_(EResourceManager::CalcId(kModelName))
{
    model_ = static_cast<ERModel*>(InteractorResourceSource::Models().AddRefAsync(modelId_));
    StopDraw();
}

FadeSquare::~FadeSquare()
{
    // The one reference taken, whether its load had finished or not.
    InteractorResourceSource::Models().DelRefAsync(modelId_);
}

void FadeSquare::StartDraw(const EVec3& position, bool pulse)
{
    position_ = position;
    time_ = kFadeSeconds;
    fading_ = false;
    pulse_ = pulse;
}

void FadeSquare::StopDraw()
{
    // Time goes to zero here, so a pending pulse restarts the timer on the next Update: a dt of
    // 0.03 leaves kFadeSeconds - 0.03.
    fading_ = true;
    time_ = 0.0f;
}

void FadeSquare::Update(float dt)
{
    // Asks again on each update until the model arrives; until then Draw returns early.
    if (!model_)
        model_ = static_cast<ERModel*>(InteractorResourceSource::Models().GetRef(modelId_));
    if (fading_)
        time_ -= dt;
    if (pulse_ && time_ <= 0.0f)
    {
        // The overshoot shortens the second fade.
        time_ = kFadeSeconds + time_;
        pulse_ = false;
    }
}

void FadeSquare::Draw(ERC* rc, const EVec3& lightVector)
{
    if (!model_ || !rc)
        return;
    ELights lights;
    lights.numDirLights = 1;
    // Despite its name, lightVector supplies the light's colour, not its direction.
    lights.dirLights[0].colour = lightVector * Glimmet::s_glimmetParms.m_lightScale;
    EVec3 direction;
    CameraManager* cameras = CameraManager::GetSingleton();
    if (const ETavsCam* camera = cameras ? cameras->GetCamera() : nullptr)
    {
        // The light runs level, a quarter turn from the camera's view: d of (3, 4) gives (-0.8,
        // 0.6, 0). A vertical view has no length to divide by, so it is skipped.
        const EVec3 d = camera->GetTarget() - camera->GetEye();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > 0.0f)
            direction = EVec3(-d.y / length, d.x / length, 0.0f);
    }
    lights.dirLights[0].direction = direction;
    rc->Lights(&lights);
    EMat4 matrix;
    matrix.Translate(position_);
    matrix.PreScale(GetScale() * model_->GetBoundSphere().radius);
    rc->ModelMatrices(&matrix, 1);
    rc->SetAlpha(GetAlpha());
    model_->Draw(rc);
}

} // namespace InteractorModule
