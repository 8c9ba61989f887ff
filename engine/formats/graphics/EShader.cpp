/*
 * Holds the renderer-independent state of a shader: its definition, the image a timed sequence
 * shows and the scroll offsets of its passes. Create stores the definition and, if it scrolls or
 * has a sequence, links an update record into a static list. UpdateAll walks that list under a
 * mutex and calls Update on each owner, and GetTexture and GetScrollOffset then give the results.
 * The destructor unlinks the record, so the list never keeps a dead owner.
 */
#include "engine/formats/graphics/EShader.h"

#include "engine/core/EGraphics.h"
#include "engine/resource/EResourceTypes.h"
#include "platform/os/OS.h"

#include <cmath>

// Not an owning pointer; the destructor and DirtyShader clear it so that a stale address is not
// taken for the current selection.
EShader* EShader::m_gLastShaderSet = nullptr;
EShaderUpdateList EShader::m_updateList;
EMutex EShader::m_updateListMutex;

namespace
{

// The 2-bit fields of a blend mode: A, B, C and D of (A - B) x C + D.
int Field(std::uint8_t mode, int index)
{
    // Index 0 is the lowest pair of bits. Mode 0x44 splits into A = 0, B = 1, C = 0 and D = 1.
    return (mode >> (2 * index)) & 3;
}

// An offset brought into -1..1 a whole unit at a time; a value that is not
// a number starts again from 0.
float Wrap(float value)
{
    // Without this test a NaN would stay for good, because it fails every comparison below and
    // spoils each later sum.
    if (!std::isfinite(value))
        return 0.0f;
    // Large values lose their whole part in one step, so the loops below run briefly: 5.25 becomes
    // 0.25 and -3.5 becomes -0.5. Exactly 1 or -1 is left as it is.
    if (value > 2.0f || value < -2.0f)
        value = std::fmod(value, 1.0f);
    while (value > 1.0f)
        value -= 1.0f;
    while (value < -1.0f)
        value += 1.0f;
    return value;
}

} // namespace

bool EShaderRenderPassDef::IsAlphaPass() const
{
    // The factor C is not looked at: only a 1 in A, B or D counts, and only while the pass blends.
    // Mode 0x44 qualifies through B and D; 0x0A, with A and B at 2 and the rest 0, does not.
    return (passFlags & kPassBlend) &&
           (Field(blendMode, 0) == 1 || Field(blendMode, 1) == 1 || Field(blendMode, 3) == 1);
}

void* EShaderUpdate::operator new(std::size_t size)
{
    void* memory = _shaderman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a shader update");
    return memory;
}

// AddToUpdateList uses this form, so a shortage of memory costs a shader its animation instead of
// causing a panic.
void* EShaderUpdate::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _shaderman.Alloc(size, 8);
}

void EShaderUpdate::operator delete(void* pointer)
{
    _shaderman.Free(pointer);
}

void* EShader::operator new(std::size_t size)
{
    void* memory = _shaderman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for a shader");
    return memory;
}

void* EShader::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _shaderman.Alloc(size, 8);
}

void EShader::operator delete(void* pointer)
{
    _shaderman.Free(pointer);
}

EShader::EShader()
{
    ++sLiveCount;
}

EShader::~EShader()
{
    RemoveFromUpdateList();
    // A new shader made at this address must not pass for the one selected.
    if (m_gLastShaderSet == this)
        m_gLastShaderSet = nullptr;
    // A volatile store: the compiler may not drop it as a store to an object
    // whose life is ending.
    *static_cast<volatile std::uint32_t*>(&mValidity) = kDestroyedMarker;
    --sLiveCount;
}

void EShader::Select(ERC*, unsigned int) {}

void EShader::SelectForShadowMask(ERC* rc)
{
    Select(rc, 0);
}

bool EShader::Create(EShaderDef& def)
{
    mDef = def;
    if (mDef.flags & (EShaderDef::kFlagScrolls | EShaderDef::kFlagSequence))
        AddToUpdateList();
    return true;
}

// Setting a scroll or sequence flag here does not join the update list; Create does that from the
// definition it is given.
void EShader::SetSurfaceProperty(std::uint32_t bits)
{
    mDef.flags |= bits;
}

void EShader::SetSortOffset(std::int16_t offset)
{
    mDef.sortOffset = offset;
}

void EShader::ClearSurfaceProperty(std::uint32_t bits)
{
    mDef.flags &= ~bits;
}

// Writes the slot of one pass, which GetTexture ignores for a sequence shader; the images of a
// sequence are set through SetMultiTexture. A pass out of range is ignored.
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

void EShader::Validate()
{
    // A texture's validation has nothing to do on this console; the walk
    // stays so that the shader names what it draws with.
    if (mDef.passes.empty())
        return;
    if (mDef.flags & EShaderDef::kFlagSequence)
    {
        const EShaderRenderPassDef& first = mDef.passes[0];
        for (int i = 0; first.sequenceTextures && i < first.sequenceTextureCount; ++i)
            (void)first.sequenceTextures[i];
        return;
    }
    for (std::size_t i = 0; i < mDef.passCount && i < mDef.passes.size(); ++i)
        (void)mDef.passes[i].texture;
}

void EShader::SetAlphaTestThreshold(float threshold, int pass)
{
    if (pass >= 0 && pass < static_cast<int>(mDef.passes.size()))
        mDef.passes[static_cast<std::size_t>(pass)].alphaThreshold = threshold;
}

void EShader::SetMaterial(const EMaterial& material)
{
    mDef.material = material;
    // The material is stored and the change counted before the hook runs, so MaterialChanged sees
    // the new values.
    ++mMaterialChanges;
    MaterialChanged();
}

void EShader::ClearZTest()
{
    for (std::size_t i = 0; i < mDef.passCount && i < mDef.passes.size(); ++i)
        mDef.passes[i].option &= static_cast<std::uint8_t>(~EShaderRenderPassDef::kOptionDepthCompare);
}

EShader* EShader::Clone()
{
    // The new shader gets its own update record through Create, not this one's. The sequence
    // position is copied below so that the copy continues at the same image, but scroll offsets
    // are not carried over.
    EShader* copy = _pGfx ? _pGfx->CreateShader(mDef) : nullptr;
    if (!copy)
        return nullptr;
    copy->mValidity = mValidity;
    copy->mCurrentFrame = mCurrentFrame;
    copy->mSequencePosition = mSequencePosition;
    copy->mStepCounter = mStepCounter;
    return copy;
}

ETexture* EShader::GetTexture(int pass) const
{
    if (mDef.flags & EShaderDef::kFlagSequence)
    {
        if (mDef.passes.empty())
            return nullptr;
        const EShaderRenderPassDef& first = mDef.passes[0];
        // The frame number comes out of the sequence table, so it is checked against the texture
        // count before it is used as an index.
        if (first.sequenceTextureCount == 0 || !first.sequenceTextures || mCurrentFrame >= first.sequenceTextureCount)
            return nullptr;
        return first.sequenceTextures[mCurrentFrame];
    }
    if (pass < 0 || pass >= static_cast<int>(mDef.passes.size()))
        return nullptr;
    return mDef.passes[static_cast<std::size_t>(pass)].texture;
}

const float* EShader::GetScrollOffset(int pass) const
{
    if (!mpUpdate || pass < 0 || pass >= EShaderUpdate::kScrollPasses)
        return nullptr;
    // Points at the live pair of offsets that Update changes; it is valid only until the record is
    // removed from the list.
    return mpUpdate->offsets[pass];
}

void EShader::AddToUpdateList()
{
    if (mpUpdate)
        return;
    auto* update = new (std::nothrow) EShaderUpdate;
    if (!update)
        return;
    // The owner must be set before the record is linked, since UpdateAll follows it without a null
    // test.
    update->owner = this;
    mpUpdate = update;
    m_updateListMutex.Acquire(kWaitForever);
    m_updateList.AddTail(update);
    m_updateListMutex.Release();
}

void EShader::RemoveFromUpdateList()
{
    if (!mpUpdate)
        return;
    m_updateListMutex.Acquire(kWaitForever);
    m_updateList.Remove(mpUpdate);
    m_updateListMutex.Release();
    delete mpUpdate;
    mpUpdate = nullptr;
}

void EShader::UpdateAll(float dt)
{
    m_updateListMutex.Acquire(kWaitForever);
    // Update must not destroy its own shader: the loop reads the next link from this record after
    // the call returns.
    for (EShaderUpdate* update = m_updateList.GetHead(); update; update = EShaderUpdateList::Next(update))
        update->owner->Update(dt);
    m_updateListMutex.Release();
}

int EShader::GetUpdateListSize()
{
    m_updateListMutex.Acquire(kWaitForever);
    int size = m_updateList.GetSize();
    m_updateListMutex.Release();
    return size;
}

void EShader::DirtyShader()
{
    m_gLastShaderSet = nullptr;
}

void EShader::Update(float dt)
{
    if (mDef.passes.empty())
        return;
    if ((mDef.flags & EShaderDef::kFlagSequence) && !(mDef.flags & EShaderDef::kFlagStopSequence))
    {
        const EShaderRenderPassDef& first = mDef.passes[0];
        if (first.framesPerImage != 0 && first.sequenceLength != 0)
        {
            // Time is counted in updates, not seconds, and a dt of 0 holds the sequence still.
            // With 3 frames per image and the sequence 0, 1, 2, 1, every third running update
            // moves on one place, and position 3 is followed by 0.
            if (dt > 0.0f)
                ++mStepCounter;
            if (mStepCounter >= first.framesPerImage)
            {
                mStepCounter = 0;
                mSequencePosition = static_cast<std::uint8_t>((mSequencePosition + 1) % first.sequenceLength);
            }
            if (first.sequence)
                mCurrentFrame = first.sequence[mSequencePosition];
        }
    }
    if ((mDef.flags & EShaderDef::kFlagScrolls) && mpUpdate)
    {
        // The update record holds the offsets of three passes: passes past
        // them do not scroll.
        for (std::size_t i = 0; i < mDef.passCount && i < mDef.passes.size() && i < EShaderUpdate::kScrollPasses; ++i)
        {
            const EShaderRenderPassDef& pass = mDef.passes[i];
            if (!(pass.option & EShaderRenderPassDef::kOptionScrolls))
                continue;
            for (int k = 0; k < 2; ++k)
                mpUpdate->offsets[i][k] = Wrap(mpUpdate->offsets[i][k] + dt * pass.scroll[k]);
        }
    }
}
