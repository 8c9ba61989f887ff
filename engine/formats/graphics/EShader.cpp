#include "engine/formats/graphics/EShader.h"

#include <cmath>
#include <new>

void EShader::SetTexture(ETexture* texture, int pass)
{
    if (pass >= 0 && pass < static_cast<int>(mDef.passes.size()))
        mDef.passes[static_cast<std::size_t>(pass)].texture = texture;
}

void EShader::SetMultiTexture(ETexture* texture, int index)
{
    if (mDef.passes.empty())
        return;
    EShaderRenderPassDef& first = mDef.passes[0];
    if (first.sequenceTextures && index >= 0 && index < first.sequenceTextureCount)
        first.sequenceTextures[index] = texture;
}

void EShader::SetAlphaTestThreshold(float threshold, int pass)
{
    if (pass >= 0 && pass < static_cast<int>(mDef.passes.size()))
        mDef.passes[static_cast<std::size_t>(pass)].alphaThreshold = threshold;
}

void EShader::SetMaterial(const EMaterial& material)
{
    mDef.material = material;
    ++mMaterialChanges;
}

EShader* EShader::Clone() const
{
    return new (std::nothrow) EShader(mDef);
}

ETexture* EShader::GetCurrentTexture(int pass) const
{
    if (pass < 0 || pass >= static_cast<int>(mDef.passes.size()))
        return nullptr;
    const EShaderRenderPassDef& p = mDef.passes[static_cast<std::size_t>(pass)];
    if (pass == 0 && (mDef.flags & EShaderDef::kFlagSequence) && p.sequenceTextures && p.sequence &&
        p.sequenceLength > 0)
    {
        unsigned int index = p.sequence[mSequenceStep % p.sequenceLength];
        return index < p.sequenceTextureCount ? p.sequenceTextures[index] : nullptr;
    }
    return p.texture;
}

const float* EShader::GetScrollOffset(int pass) const
{
    if (pass < 0 || pass >= static_cast<int>(mScrollOffsets.size() / 2))
        return nullptr;
    return &mScrollOffsets[static_cast<std::size_t>(pass) * 2];
}

void EShader::Update(float dt)
{
    if (!mDef.passes.empty() && (mDef.flags & EShaderDef::kFlagSequence) &&
        !(mDef.flags & EShaderDef::kFlagStopSequence))
    {
        const EShaderRenderPassDef& first = mDef.passes[0];
        if (++mFrameCount >= first.framesPerImage)
        {
            mFrameCount = 0;
            if (first.sequenceLength > 0)
                mSequenceStep = (mSequenceStep + 1) % first.sequenceLength;
        }
    }
    if (mDef.flags & EShaderDef::kFlagScrolls)
    {
        mScrollOffsets.resize(mDef.passes.size() * 2, 0.0f);
        for (std::size_t i = 0; i < mDef.passes.size(); ++i)
        {
            const EShaderRenderPassDef& pass = mDef.passes[i];
            if (!(pass.option & EShaderRenderPassDef::kOptionScrolls))
                continue;
            for (int k = 0; k < 2; ++k)
            {
                float& offset = mScrollOffsets[i * 2 + static_cast<std::size_t>(k)];
                offset = std::fmod(offset + pass.scroll[k] * dt, 1.0f);
            }
        }
    }
}
