/*
 * Sets an effect's starting state from its creator's parameters and filters each later parent
 * matrix by the effect's flags.
 */
#include "render/effects/Effect.h"

namespace Effects
{

Effect::ClientParams& Effect::ClientParams::operator=(const ClientParams& other)
{
    if (this == &other)
        return *this;
    transform = other.transform;
    orderValue = other.orderValue;
    sortPos = other.sortPos;
    foreground = other.foreground;
    sortByOwnPosition = other.sortByOwnPosition;
    return *this;
}

Effect::Effect()
{
    DefaultInit();
}

Effect::Effect(const ClientParams& params) : mClientParams(params)
{
    DefaultInit();
}

void Effect::DefaultInit()
{
    mFlags = kDefaultFlags;
    // The client parameters must be in place before this runs. The transform is taken whole,
    // rotation included, without the flag test that SetParentTransform makes.
    mParent = mClientParams.transform;
}

void Effect::SetParentTransform(const EMat4& m)
{
    mParent = m;
    if (GetEffectFlag(kFollowParentOrientation))
        return;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            mParent.m[r][c] = r == c ? 1.0f : 0.0f;
    }
}

} // namespace Effects
