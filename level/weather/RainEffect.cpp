/*
 * Draws one animated rain model ahead of the camera and swaps its animation as the rain changes.
 * The constructor requests model, skeleton and animation; Draw polls for them through
 * UpdateAssetLoad, which creates the instance once the three are held. A later change of animation
 * waits in mPendingId and mPending while the current one keeps its reference. The wind tilt is
 * stored apart and joined with the camera position at each draw.
 */
#include "level/weather/RainEffect.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "level/resource/EMidLotInstance.h"
#include "level/weather/WeatherHost.h"
#include "level/weather/WeatherManager.h"
#include "render/window/E3DWindow.h"
#include "render/window/EWindow.h"

#include <cmath>

namespace
{

constexpr eTrackFlags kRainTrack = 1;
constexpr int kBlendMode = 2;
constexpr float kStartBlend = 2.0f;

EVec3 Normalised(const EVec3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? EVec3(v.x / length, v.y / length, v.z / length) : v;
}

} // namespace

RainEffect::RainEffect(unsigned int modelId, unsigned int skeletonId, unsigned int animationId)
{
    mRecord.SetScale(EVec3(1.0f, 1.0f, 1.0f));
    mRecord.SetCharId(skeletonId);
    mRecord.SetLowResModelId(modelId, 0);
    mRecord.SetAnimId(animationId);
    // A null result means the resource is still on its way; the id stays in mRecord, and
    // UpdateAssetLoad asks for it again with GetRef.
    mSkeleton = skeletonId ? _characterman.AddRefAsync(skeletonId) : nullptr;
    mModel = modelId ? static_cast<ERModel*>(_modelman.AddRefAsync(modelId)) : nullptr;
    mAnimation = animationId ? _animman.AddRefAsync(animationId) : nullptr;
    if (mSkeleton && mModel && mAnimation)
        CreateRainInstance();
}

RainEffect::~RainEffect()
{
    if (mAnimation)
        _animman.DelRef(mAnimation, kDelRefDefault);
    if (mModel)
        _modelman.DelRef(mModel, kDelRefDefault);
    if (mSkeleton)
        _characterman.DelRef(mSkeleton, kDelRefDefault);
    if (mInstance)
        mInstance->SafeDelete();
    mInstance = nullptr;
    // Each id was asked for once; one that never arrived gives up its
    // request instead.
    const unsigned int ids[3] = {mRecord.m_characterId, mRecord.GetLowResModelId(), mRecord.GetAnimId()};
    EResourceManager* managers[3] = {&_characterman, &_modelman, &_animman};
    // The pointers were released above but not set to null, so they still tell which requests had
    // turned into held references.
    const bool held[3] = {mSkeleton != nullptr, mModel != nullptr, mAnimation != nullptr};
    for (int i = 0; i < 3; ++i)
        if (!held[i] && ids[i] != 0)
            managers[i]->DelRefAsync(ids[i], kDelRefDefault);
    if (mPending)
        _animman.DelRef(mPending, kDelRefDefault);
    else if (mPendingId != 0)
        _animman.DelRefAsync(mPendingId, kDelRefDefault);
}

bool RainEffect::CreateRainInstance()
{
    // On failure mInstance stays null and the resources stay held, so the next UpdateAssetLoad
    // tries again.
    mInstance = MidLotInstanceFactory::CreateMidLotInstance(mRecord, 0);
    if (!mInstance)
        return false;
    EBoundSphere sphere;
    mModel->CalcOrientedBoundSphere(EMat4(), sphere);
    // Replaces the default distance with the model's scaled radius: radius 10 at scale 1.5 puts
    // the rain's origin 15 units ahead of the look position in Draw.
    mPlacement = sphere.radius * mModel->GetScale();
    mInstance->GetAnimController()->SetTrackAnim(kRainTrack, mRecord.GetAnimId(), kBlendMode, kStartBlend, nullptr);
    SetRainShaderState();
    return true;
}

bool RainEffect::UpdateAssetLoad()
{
    if (mInstance)
    {
        if (mPendingId == 0)
            return true;
        if (!mPending)
            mPending = _animman.GetRef(mPendingId);
        if (!mPending)
            return false;
        // The track moves to the new animation before the old one's reference is given up, so the
        // controller is not left on a released resource.
        mInstance->GetAnimController()->SetTrackAnim(kRainTrack, mPendingId, kBlendMode, mBlendTime, nullptr);
        if (mAnimation)
            _animman.DelRef(mAnimation, kDelRefDefault);
        // The reference passes from mPending to mAnimation without a new count; clearing mPending
        // keeps the destructor from releasing it twice.
        mAnimation = mPending;
        mPending = nullptr;
        // SetRainRate compares against this id, so it changes only when the new animation is
        // really on the track.
        mRecord.SetAnimId(mPendingId);
        mPendingId = 0;
        SetRainShaderState();
        return true;
    }
    if (!mSkeleton && mRecord.m_characterId)
        mSkeleton = _characterman.GetRef(mRecord.m_characterId);
    if (!mModel && mRecord.GetLowResModelId())
        mModel = static_cast<ERModel*>(_modelman.GetRef(mRecord.GetLowResModelId()));
    if (!mAnimation && mRecord.GetAnimId())
        mAnimation = _animman.GetRef(mRecord.GetAnimId());
    if (!mSkeleton || !mModel || !mAnimation)
        return false;
    return CreateRainInstance();
}

void RainEffect::SetRainRate(unsigned int animationId, float blendTime)
{
    if (animationId == 0 || animationId == mRecord.GetAnimId())
        return;
    // A change asked for while another loads replaces it.
    if (mPending)
        _animman.DelRef(mPending, kDelRefDefault);
    else if (mPendingId != 0)
        _animman.DelRefAsync(mPendingId, kDelRefDefault);
    mPendingId = animationId;
    // A negative blend time becomes 0. The value is kept until the animation arrives, as the blend
    // starts then and not at the request.
    mBlendTime = blendTime > 0.0f ? blendTime : 0.0f;
    // A non-null result is swapped in by the next UpdateAssetLoad; otherwise that call polls by
    // mPendingId.
    mPending = _animman.AddRefAsync(animationId);
}

void RainEffect::SetRainShaderState()
{
    if (!mInstance)
        return;
    InstanceData* data = mInstance->GetInstanceData();
    WeatherManager* weather = WeatherManager::Get();
    // Only the first digest's shader is set, and missing data or weather leaves it as it is.
    if (data && data->digestCount > 0 && data->digests[0].shader && weather)
        data->digests[0].shader->SetShaderASyncForState(weather->GetRainLevel());
}

void RainEffect::SetWindAcceleration()
{
    if (WeatherManager* weather = WeatherManager::Get())
        SetWindAcceleration(weather->GetWindDirection(), weather->GetWindSpeed());
}

void RainEffect::SetWindAcceleration(const EVec3& direction, float speed)
{
    // The fall direction leans further from vertical as speed grows. With direction (1, 0, 0),
    // speed 0 gives (0, 0, -1), straight down; speed 50 gives (-50, 0, -50), a 45 degree slant;
    // speed 100 gives (-1, 0, 0), level.
    const EVec3 v = Normalised(EVec3(-direction.x * speed, -direction.y * speed, speed - 100.0f));
    EMat4 tilt;
    tilt.LookAtDirect(EVec3(0.0f, 0.0f, 1.0f), v, 1.0f);
    // Rows of unit length keep the tilt from scaling the model. Row 3 is left at the origin
    // because Draw writes the position there.
    for (int r = 0; r < 3; ++r)
        tilt.SetRow(r, Normalised(tilt.GetRow(r)), 0.0f);
    tilt.SetRow(3, EVec3(0.0f, 0.0f, 0.0f), 1.0f);
    mWindTilt = tilt;
}

void RainEffect::Update()
{
    if (mInstance)
        mInstance->Update();
}

void RainEffect::Draw(ERC* rc)
{
    // Loading advances here, before the window and indoor tests, so it goes on while the rain is
    // hidden. Past this line mInstance is not null.
    if (!UpdateAssetLoad())
        return;
    E3DWindow* window = EWindow::GetCurrent3DWindow();
    if (!window)
        return;
    // No rain while the selected tav is indoors.
    if (GetWeatherHost().IsSelectedPersonIndoors())
        return;
    const EVec3& look = window->GetLookPos();
    // Flattening the look direction keeps the distance ahead the same when the camera pitches.
    // Looking straight down leaves a zero vector, which Normalised returns unchanged, and the rain
    // centres on the look position.
    const EVec3 d = Normalised(EVec3(window->GetLookDir().x, window->GetLookDir().y, 0.0f));
    const EVec3 c(look.x + d.x * mPlacement, look.y + d.y * mPlacement, 0.0f);
    // A copy takes the position, so mWindTilt stays a pure rotation for the next draw. A look
    // position of (10, 20, 5) facing +y at distance 15 gives (10, 35, 5).
    EMat4 at = mWindTilt;
    at.SetRow(3, EVec3(c.x, c.y, look.z), 1.0f);
    mInstance->SetDrawMatrix(at);
    mInstance->Draw(rc);
}
