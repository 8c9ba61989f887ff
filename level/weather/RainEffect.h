// The rain that hangs around the camera: the weather makes it when a step
// with rain begins, changes its animation when the rain level changes and
// deletes it once the rain has faded out. Here it holds the rain's asset
// ids and the pending change of animation; loading the assets, the
// instance, its tilt against the wind and its drawing are not built yet,
// so it draws nothing.
#pragma once

class ERC;

class RainEffect
{
public:
    RainEffect(unsigned int modelId, unsigned int skeletonId, unsigned int animationId)
        : mModelId(modelId), mSkeletonId(skeletonId), mAnimationId(animationId)
    {
    }

    // Switches to another animation over `blendTime` seconds; the same
    // animation, or none, changes nothing.
    void SetRainRate(unsigned int animationId, float blendTime)
    {
        if (animationId == 0 || animationId == mAnimationId)
            return;
        mPendingId = animationId;
        mBlendTime = blendTime > 0.0f ? blendTime : 0.0f;
    }

    unsigned int GetModelId() const { return mModelId; }
    unsigned int GetSkeletonId() const { return mSkeletonId; }
    unsigned int GetAnimationId() const { return mAnimationId; }
    unsigned int GetPendingAnimationId() const { return mPendingId; }
    float GetBlendTime() const { return mBlendTime; }

private:
    unsigned int mModelId;
    unsigned int mSkeletonId;
    unsigned int mAnimationId;
    unsigned int mPendingId = 0;
    float mBlendTime = 0.0f;
};
