// The rain: one animated model hanging around the camera, a little ahead
// of its look position and tilted against the wind. The weather makes it
// when a step with rain begins, changes its animation when the rain level
// changes and deletes it once the rain has faded out. Its model, skeleton
// and animations load asynchronously; until they are in, and while a new
// animation loads, nothing is drawn.
#pragma once

#include "foundation/math/EMat4.h"
#include "level/resource/MidLotObject.h"

class ERC;
class EResource;
class ERModel;
class EMidLotInstance;

class RainEffect
{
public:
    RainEffect(unsigned int modelId, unsigned int skeletonId, unsigned int animationId);
    ~RainEffect();
    RainEffect(const RainEffect&) = delete;
    RainEffect& operator=(const RainEffect&) = delete;

    // True once the instance exists and no change of animation waits.
    bool UpdateAssetLoad();
    bool CreateRainInstance();
    // Switches to another animation over `blendTime` seconds once it is
    // loaded; the same animation, or none, changes nothing.
    void SetRainRate(unsigned int animationId, float blendTime);
    // The rain shader follows the weather's rain level.
    void SetRainShaderState();
    // From the weather's wind.
    void SetWindAcceleration();
    // A wind blowing towards `direction` at `speed` (0 to 100).
    void SetWindAcceleration(const EVec3& direction, float speed);
    void Update();
    void Draw(ERC* rc);

    unsigned int GetModelId() const { return mRecord.GetLowResModelId(); }
    unsigned int GetSkeletonId() const { return mRecord.m_characterId; }
    unsigned int GetAnimationId() const { return mRecord.GetAnimId(); }
    unsigned int GetPendingAnimationId() const { return mPendingId; }
    float GetBlendTime() const { return mBlendTime; }
    const EMat4& GetWindTilt() const { return mWindTilt; }
    float GetPlacementDistance() const { return mPlacement; }
    EMidLotInstance* GetInstance() const { return mInstance; }

private:
    EMat4 mWindTilt;
    ERModel* mModel = nullptr;
    float mPlacement = 15.0f;
    EResource* mSkeleton = nullptr;
    EResource* mAnimation = nullptr;
    MidLotObject mRecord;
    EMidLotInstance* mInstance = nullptr;
    unsigned int mPendingId = 0;
    EResource* mPending = nullptr;
    float mBlendTime = 0.0f;
};
