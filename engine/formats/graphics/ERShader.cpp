/*
 * Loads shader resources and picks what the renderer draws with. A plain shader is parsed into a
 * definition, its textures are referenced, and the renderer builds a shader from the result. A
 * multi-shader holds a sorted table of state values and ids of other shaders, and forwards queries
 * to the one now selected. Multi-shaders join a global update list; UpdateAll walks a referenced
 * snapshot of it, requests the shader for the present weather or quarter hour, and swaps or
 * cross-fades once it arrives. A reference to another shader moves from pending id to incoming to
 * current, and DelRefSubResources gives it back. Deallocate has to run before a load resets the
 * state flags, because they decide which kind of content is released.
 */
#include "engine/formats/graphics/ERShader.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"

#include "engine/core/EGraphics.h"
#include "engine/formats/graphics/ERTexture.h"
#include "engine/formats/graphics/EShader.h"
#include "engine/formats/graphics/ETexture.h"
#include "foundation/containers/TLinkedList.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EDataHeader.h"
#include "foundation/io/EFile.h"
#include "foundation/memory/QZHeap.h"
#include "foundation/text/Printf.h"
#include "foundation/thread/ESyncObject.h"
#include "platform/os/OS.h"

#include <cstring>
#include <new>
#include <vector>

// An index into a multi-shader's sorted state table, not a state value. Where it lies beyond the
// table, the users of it fall back to entry 0.
std::uint8_t ERShader::m_defaultShaderState = 0;

namespace
{

using UpdateList = TLinkedList<ERShaderUpdate, &ERShaderUpdate::prev, &ERShaderUpdate::next>;

// The list is a local static, built on first call, so it does not depend on the order in which
// other globals are constructed. Callers hold s_updateListMutex while they touch it.
UpdateList& s_updateList()
{
    static UpdateList list;
    return list;
}

EMutex& s_updateListMutex()
{
    static EMutex mutex;
    return mutex;
}

// Numbers the texture resources made around renderer textures.
unsigned int gWrappedTextureCounter = 1;

// Multi-shaders load the shaders of their states while they load. A state
// naming a multi-shader that is itself still loading on this thread (the
// shader itself, or a ring of them) would load it again without end, so the
// ids under way are kept and such a state is left unloaded.
constexpr int kMaxMultiShaderNesting = 8;
// Kept per thread, so a multi-shader loading on one thread is not mistaken for an enclosing load
// on another. The first gMultiShaderNesting entries are in use, as a stack that
// SetCurrentShaderForState pushes and pops.
thread_local unsigned int gLoadingMultiShaders[kMaxMultiShaderNesting];
thread_local int gMultiShaderNesting = 0;

bool IsLoadingMultiShader(unsigned int id)
{
    for (int i = 0; i < gMultiShaderNesting; ++i)
    {
        if (gLoadingMultiShaders[i] == id)
            return true;
    }
    return false;
}

// The cast is unchecked: it relies on the resource having come from the texture manager.
ERTexture* AsTexture(EResource* resource)
{
    return static_cast<ERTexture*>(resource);
}

ETexture* RendererTexture(const ERTexture* texture)
{
    return texture ? texture->GetTexture() : nullptr;
}

void ReleaseTexture(ERTexture* texture)
{
    if (texture)
        texture->DelRef();
}

} // namespace

// Gives null when the manager's heap is exhausted, which lets Clone fail quietly; the plain form
// below panics instead. Both draw on the shader manager's memory, so operator delete must return
// it there.
void* ERShader::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return _shaderman.Alloc(size, 8);
}

void* ERShader::operator new(std::size_t size)
{
    void* memory = _shaderman.Alloc(size, 8);
    if (!memory)
        OSPanic(__FILE__, __LINE__, "no memory for an ERShader");
    return memory;
}

void ERShader::operator delete(void* pointer)
{
    _shaderman.Free(pointer);
}

// --- MultiShaderInfo ---------------------------------------------------------

bool MultiShaderInfo::AllocShaderIdLists(int count)
{
    // Any earlier lists go first, so a reload does not leak them. A count of zero is a success
    // with both pointers null, and a failure of either allocation leaves neither list behind. The
    // caller sets stateCount itself, after this has succeeded.
    DeAlloc();
    if (count <= 0)
        return true;
    stateValues = static_cast<std::uint8_t*>(_shaderman.Alloc(static_cast<unsigned long>(count), 8));
    stateShaderIds = static_cast<std::uint32_t*>(_shaderman.Alloc(4ul * static_cast<unsigned long>(count), 8));
    if (!stateValues || !stateShaderIds)
    {
        DeAlloc();
        return false;
    }
    return true;
}

void MultiShaderInfo::DeAlloc()
{
    _shaderman.Free(stateValues);
    _shaderman.Free(stateShaderIds);
    stateValues = nullptr;
    stateShaderIds = nullptr;
}

// --- Arrays ------------------------------------------------------------------

void* ERShader::AllocArray(unsigned long size)
{
    // A request for zero bytes is raised to one, so a null result means lack of memory and not an
    // empty array. The zero fill matters too: a zero id and a null texture pointer are what the
    // other methods take for an empty slot.
    void* memory = _shaderman.Alloc(size ? size : 1, 8);
    if (memory)
        std::memset(memory, 0, size ? size : 1);
    return memory;
}

void ERShader::FreeArray(void* pointer)
{
    _shaderman.Free(pointer);
}

bool ERShader::AllocPassSlots(int count)
{
    FreePassSlots();
    if (count <= 0)
        return true;
    mpTextures = static_cast<ERTexture**>(AllocArray(sizeof(ERTexture*) * static_cast<unsigned long>(count)));
    mpTextureIds = static_cast<std::uint32_t*>(AllocArray(4ul * static_cast<unsigned long>(count)));
    if (!mpTextures || !mpTextureIds)
    {
        FreePassSlots();
        return false;
    }
    // The count is set last, once both arrays exist. Loops over the slots are bounded by it, so
    // after a failure they see zero slots and do not touch null arrays.
    mPassSlots = count;
    return true;
}

void ERShader::FreePassSlots()
{
    FreeArray(mpTextures);
    FreeArray(mpTextureIds);
    mpTextures = nullptr;
    mpTextureIds = nullptr;
    mPassSlots = 0;
}

ERTexture* ERShader::GetTexture(int pass) const
{
    // A multi-shader has no pass textures of its own and answers for the shader currently
    // selected, or with null when none is. For a plain shader a pass outside the slots gives null,
    // so callers may probe without knowing the count.
    if (IsMultiShader())
        return mpCurrent ? mpCurrent->GetTexture(pass) : nullptr;
    return pass >= 0 && pass < mPassSlots ? mpTextures[pass] : nullptr;
}

unsigned int ERShader::GetTextureId(int pass) const
{
    if (IsMultiShader())
        return mpCurrent ? mpCurrent->GetTextureId(pass) : 0;
    return pass >= 0 && pass < mPassSlots ? mpTextureIds[pass] : 0;
}

ERTexture* ERShader::GetMultiTexture(int index) const
{
    return index >= 0 && static_cast<unsigned int>(index) < mMultiTextureCount && mpMultiTextures
               ? mpMultiTextures[index]
               : nullptr;
}

// Follows the chain of current shaders when this one has no renderer shader, so a multi-shader
// whose state is another multi-shader still resolves. Null means nothing is loaded or selected,
// and callers have to check for it.
EShader* ERShader::GetShader() const
{
    if (mpShader)
        return mpShader;
    return mpCurrent ? mpCurrent->GetShader() : nullptr;
}

void ERShader::Select(ERC* rc, unsigned int pass)
{
    if (EShader* shader = GetShader())
        shader->Select(rc, pass);
}

void ERShader::SelectForShadowMask(ERC* rc)
{
    if (EShader* shader = GetShader())
        shader->SelectForShadowMask(rc);
}

bool ERShader::IsVertexBlendEnabled() const
{
    const EShader* shader = GetShader();
    return shader && (shader->GetDef().word2 & 0x10000000u) != 0;
}

bool ERShader::ShouldNotIntersectWithRayCast() const
{
    const EShader* shader = GetShader();
    return shader && (shader->GetDef().word2 & 0x20000000u) != 0;
}

// Looks at this resource's own definition and does not follow the current shader: a multi-shader
// answers false even when the selected state plays a texture sequence.
bool ERShader::IsMultiTextureShader() const
{
    return !IsMultiShader() && mpShader && (mpShader->GetDef().flags & EShaderDef::kFlagSequence);
}

// True when both shaders have the same number of passes and the same texture id in each. Update
// uses it to decide on a cross-fade, which changes material and alpha values but cannot mix two
// textures. The sequence test is made on b alone, the shader that is coming in.
bool ERShader::HasCommonTexture(const ERShader* a, const ERShader* b)
{
    if (!a || !b || b->IsMultiTextureShader())
        return false;
    EShader* sa = a->GetShader();
    EShader* sb = b->GetShader();
    if (!sa || !sb || sa->GetDef().passCount != sb->GetDef().passCount)
        return false;
    for (int pass = 0; pass < sa->GetDef().passCount; ++pass)
    {
        if (a->GetTextureId(pass) != b->GetTextureId(pass))
            return false;
    }
    return true;
}

// --- Loading -----------------------------------------------------------------

ERShader::~ERShader()
{
    // Deallocate leaves the state lists in place, so they are freed separately here.
    Deallocate();
    mInfo.DeAlloc();
}

void ERShader::Load(EFile& file)
{
    unsigned int position = file.Tell();
    // With the position at or past the end the size is passed as 0; a plain unsigned subtraction
    // would wrap to a huge value.
    LoadSized(file, file.GetLength() > position ? file.GetLength() - position : 0);
}

void ERShader::Refresh(EFile* file)
{
    if (file)
        Load(*file);
}

bool ERShader::LoadSized(EFile& file, unsigned int size)
{
    // Must come before DoLoad, which clears the flags and the state lists: releasing the old
    // content still needs to know whether it was a multi-shader. It also leaves mpShader null,
    // which the texture step of ParsePlain depends on.
    Deallocate();
    EShaderDef def;
    if (!DoLoad(file, size, def))
    {
        Deallocate();
        return false;
    }
    // A multi-shader draws through the shader of its current state, so the renderer is not asked
    // to make one for it.
    if (IsMultiShader())
        return true;
    // A second pass with texture coordinate mode 3 is not handed to the renderer. A shader with
    // passes 0, 1 and 2 then becomes one with two passes, the old pass 2 taking place 1 in both
    // the definition and the slots.
    if (def.passCount >= 2 && def.passes[1].texCoordMode == 3)
        DropPass(def, 1);
    mpShader = _pGfx->CreateShader(def);
    if (!mpShader)
    {
        // The definition's arrays belong to the shader from here on.
        if (!def.passes.empty())
        {
            FreeArray(def.passes[0].sequenceTextures);
            FreeArray(def.passes[0].sequence);
        }
        Printf("ERShader: the renderer refused shader %08x\n", GetResId());
        Deallocate();
        return false;
    }
    return true;
}

void ERShader::DropPass(EShaderDef& def, int pass)
{
    // The resource's slots follow the passes, so the pass's texture goes too.
    if (pass < mPassSlots)
    {
        ReleaseTexture(mpTextures[pass]);
        // Later entries move down one place so that slot i keeps matching pass i. The last entry
        // stays behind as a stale copy, but the lowered count puts it out of reach, so its texture
        // is not released twice.
        for (int i = pass; i + 1 < mPassSlots; ++i)
        {
            mpTextures[i] = mpTextures[i + 1];
            mpTextureIds[i] = mpTextureIds[i + 1];
        }
        --mPassSlots;
    }
    def.passes.erase(def.passes.begin() + pass);
    --def.passCount;
}

bool ERShader::DoLoad(EFile& file, unsigned int size, EShaderDef& def)
{
    // Starts from a blank state, so nothing of an earlier load decides how this one is read. Mode
    // -1 matches none of the modes Update drives.
    mStateFlags = 0;
    mInfo.DeAlloc();
    mInfo.stateCount = 0;
    mInfo.mode = -1;
    EDataHeader header;
    // A file of another kind or version reads as a cleared header (version
    // 0, no payload): it becomes the default one-pass shader. A shader whose
    // data the file does not hold is damaged and refused.
    if (!ReadResourceHeader(file, size, EShaderFormat::kFormat, header, "shader"))
    {
        if (!ClearIfAnotherKind(file, header))
            return false;
        header.Clear();
    }
    unsigned int payloadSize = header.GetPayloadSize();
    const unsigned int payloadAt = file.Tell();
    SetResSize(payloadSize);
    unsigned char* payload = nullptr;
    // A cleared header has no payload, so no buffer is made and ParsePlain gets a null pointer
    // with version 0. It then skips the parts that read the payload and works on the definition's
    // defaults.
    if (payloadSize != 0)
    {
        payload = static_cast<unsigned char*>(MainHeap()->MallocWrapper(payloadSize, 0));
        if (!payload || file.Read(payload, payloadSize) != payloadSize)
        {
            file.GetReason().Set(payload ? EReadCode::kTruncated : EReadCode::kNoMemory, payloadAt,
                                 "shader: %u payload bytes could not be read", payloadSize);
            if (payload)
                MainHeap()->Free(payload);
            return false;
        }
    }
    // The parsers copy what they need out of the payload, so the buffer can be freed right after,
    // whether or not they succeeded.
    bool ok = header.GetThirdWord() == kMultiShaderKind
                  ? DoLoadMultiShader(payload, payloadSize, file.GetReason(), payloadAt)
                  : ParsePlain(payload, payloadSize, header.GetVersion(), def, file.GetReason(), payloadAt);
    if (payload)
        MainHeap()->Free(payload);
    return ok;
}

// Fills the definition in a fixed order: header and pass records, old flag numbers, slots, texture
// ids, scroll and generated coordinates, textures, and alpha scaling last. A false return may
// leave slots or arrays in this object; LoadSized clears them with Deallocate.
bool ERShader::ParsePlain(const unsigned char* payload, unsigned int size, unsigned int version, EShaderDef& def,
                          EReadReason& reason, unsigned int at)
{
    mStateFlags &= ~kStateMulti;
    std::uint32_t multiIdsAt = 0;
    if (version >= 23)
    {
        if (size < kPlainHeaderSize)
        {
            reason.Set(EReadCode::kTruncated, at, "shader: %u header bytes wanted, %u present", kPlainHeaderSize, size);
            return false;
        }
        unsigned int passes = payload[0];
        // Checked before the records are read, since the pass count comes from the file. The reads
        // of the pass texture ids further down rely on this same check.
        if (static_cast<unsigned long long>(kPlainHeaderSize) + kPassSize * passes > size)
        {
            reason.Set(EReadCode::kBadCount, at, "shader: %u passes announced, %u present", passes,
                       (size - kPlainHeaderSize) / kPassSize);
            return false;
        }
        def.passCount = static_cast<std::uint8_t>(passes);
        EShaderFormat::ReadPlainHeader(payload, def);
        def.passes.assign(passes, EShaderRenderPassDef{});
        for (unsigned int i = 0; i < passes; ++i)
        {
            EShaderPassRecord record;
            EShaderFormat::ReadPassRecord(payload + kPlainHeaderSize + kPassSize * i, record);
            EShaderRenderPassDef& pass = def.passes[i];
            static_cast<EShaderPassFields&>(pass) = record.fields;
            pass.sequenceTextureCount = record.sequenceTextureCount;
            pass.framesPerImage = record.framesPerImage;
            pass.sequenceLength = record.sequenceLength;
            pass.texture = nullptr;
            pass.sequenceTextures = nullptr;
            pass.sequence = nullptr;
        }
        // In a sequence shader the texture ids follow the last pass record, and the step bytes
        // follow the ids.
        multiIdsAt = kPlainHeaderSize + kPassSize * passes;
    }

    // Older files number the one-of group differently; one step each.
    if (version < 26)
    {
        // The chain of else-ifs moves a flag once. With 0x200 set the result is 0x400, and it
        // stops there; separate ifs would carry it on through 0x800 and 0x1000 to 0x4000. A file
        // with none of the group set gets 0x2000.
        std::uint32_t& flags = def.flags;
        if (!(flags & 0x3E00))
            flags |= 0x2000;
        else if (flags & 0x200)
            flags = (flags & ~0x200u) | 0x400;
        else if (flags & 0x400)
            flags = (flags & ~0x400u) | 0x800;
        else if (flags & 0x800)
            flags = (flags & ~0x800u) | 0x1000;
        else if (flags & 0x1000)
            flags = (flags & ~0x1000u) | 0x4000;
        else if (flags & 0x2000)
            flags = (flags & ~0x2000u) | 0x200;
    }
    // Applies to files of all versions: later code can count on at least one bit of the group
    // being set.
    if (!(def.flags & 0x7E00))
        def.flags |= 0x2000;

    if (!AllocPassSlots(def.passCount))
        return false;
    for (EShaderRenderPassDef& pass : def.passes)
    {
        // A pass without the blend flag gets mode 42 whatever the file stored. The cap at 127 for
        // mode 104 is in the file's scale: after the doubling at the end it gives 254, where 128
        // would have become 255.
        if (!(pass.passFlags & EShaderRenderPassDef::kPassBlend))
            pass.blendMode = 42;
        else if (pass.blendMode == 104 && pass.alphaLevel > 127)
            pass.alphaLevel = 127;
    }

    if ((def.flags & EShaderDef::kFlagSequence) && !def.passes.empty())
    {
        EShaderRenderPassDef& first = def.passes[0];
        unsigned int count = first.sequenceTextureCount;
        unsigned int steps = first.sequenceLength;
        // The sum is made in 64 bits so that large counts from the file cannot wrap past the
        // check. With 3 textures and 10 steps, 12 bytes of ids and 10 bytes of steps must remain
        // after the pass records.
        if (static_cast<unsigned long long>(multiIdsAt) + 4ull * count + steps > size)
        {
            reason.Set(EReadCode::kBadCount, at + multiIdsAt,
                       "shader: a sequence of %u textures and %u steps announced, %u bytes present", count, steps,
                       multiIdsAt <= size ? size - multiIdsAt : 0u);
            return false;
        }
        if (count > 0)
        {
            first.sequenceTextures = static_cast<ETexture**>(AllocArray(sizeof(ETexture*) * count));
            mpMultiTextureIds = static_cast<std::uint32_t*>(AllocArray(4ul * count));
            mpMultiTextures = static_cast<ERTexture**>(AllocArray(sizeof(ERTexture*) * count));
            if (!first.sequenceTextures || !mpMultiTextureIds || !mpMultiTextures)
            {
                // The sequence arrays are known to the local definition alone until a renderer
                // shader exists, so they must be freed here. The id and texture arrays are members
                // and are left to Deallocate.
                FreeArray(first.sequenceTextures);
                first.sequenceTextures = nullptr;
                return false;
            }
            mMultiTextureCount = count;
            for (unsigned int k = 0; k < count; ++k)
                mpMultiTextureIds[k] = ReadU32BE(payload + multiIdsAt + 4 * k);
            if (steps > 0)
            {
                first.sequence = static_cast<std::uint8_t*>(AllocArray(steps));
                if (!first.sequence)
                {
                    FreeArray(first.sequenceTextures);
                    first.sequenceTextures = nullptr;
                    return false;
                }
                std::memcpy(first.sequence, payload + multiIdsAt + 4 * count, steps);
            }
        }
    }
    else if (version >= 23)
    {
        // The texture id is the first big-endian word of a pass record. It is kept in the
        // resource's slots, as the definition holds a texture pointer and not an id.
        for (int i = 0; i < mPassSlots; ++i)
            mpTextureIds[i] = ReadU32BE(payload + kPlainHeaderSize + kPassSize * static_cast<unsigned int>(i));
    }

    bool texGen = false;
    for (EShaderRenderPassDef& pass : def.passes)
    {
        // A scroll on either axis marks both the shader and the pass. Coordinate modes 0 and 1
        // become 5 and 6; other modes keep their number and get the flags alone.
        if (pass.scroll[0] != 0.0f || pass.scroll[1] != 0.0f)
        {
            def.flags |= EShaderDef::kFlagScrolls;
            pass.option |= EShaderRenderPassDef::kOptionScrolls;
            if (pass.texCoordMode == 0)
                pass.texCoordMode = 5;
            else if (pass.texCoordMode == 1)
                pass.texCoordMode = 6;
        }
    }
    // Runs after the scroll step because that step can move a pass into the range tested here: a
    // mode 0 pass that scrolls is now mode 5 and so counts as generating coordinates.
    for (const EShaderRenderPassDef& pass : def.passes)
        texGen |= pass.texCoordMode >= 4 && pass.texCoordMode <= 6;
    if (texGen)
        def.flags |= EShaderDef::kFlagTexGen;

    // The textures: references taken now, renderer textures into the passes.
    ReferenceTextures(false);
    // No renderer shader exists yet, so ReferenceTextures could not pass the textures on. They go
    // into the definition instead, before LoadSized creates the shader from it. A texture that
    // failed to load leaves null here.
    for (int i = 0; i < mPassSlots; ++i)
        def.passes[static_cast<std::size_t>(i)].texture = RendererTexture(mpTextures[i]);
    if (mMultiTextureCount && !def.passes.empty())
    {
        for (unsigned int k = 0; k < mMultiTextureCount; ++k)
            def.passes[0].sequenceTextures[k] = RendererTexture(mpMultiTextures[k]);
    }
    // Widens the file's alpha scale to a full byte: 64 becomes 128, 127 becomes 254, and anything
    // above 127 becomes 255. It has to stay after the cap on mode 104, which compares unscaled
    // values.
    for (EShaderRenderPassDef& pass : def.passes)
        pass.alphaLevel = static_cast<std::uint8_t>(pass.alphaLevel > 127 ? 255 : pass.alphaLevel * 2);
    return true;
}

bool ERShader::DoLoadMultiShader(const unsigned char* payload, unsigned int size, EReadReason& reason, unsigned int at)
{
    using namespace EShaderFormat;
    if (size < kMultiHeaderSize)
    {
        reason.Set(EReadCode::kTruncated, at, "multi-shader: %u header bytes wanted, %u present", kMultiHeaderSize,
                   size);
        return false;
    }
    unsigned int mode = 0;
    float blendTime = 0.0f;
    unsigned int count = ReadMultiHeader(payload, mode, blendTime);
    // The count is checked against the payload before the state table is allocated or read, so an
    // announced state that is not there refuses the shader.
    if (MultiPayloadSize(count) > size)
    {
        reason.Set(EReadCode::kBadCount, at + kMultiCountAt, "multi-shader: %u states announced, %u present", count,
                   (size - kMultiHeaderSize) / kMultiStateSize);
        return false;
    }
    mStateFlags |= kStateMulti;
    mInfo.mode = static_cast<int>(mode);
    // Update drives modes 0 and 1 from the weather and the clock. A shader in another mode changes
    // state when a caller asks for it.
    if (mode == 0)
        mStateFlags |= kStateWeather;
    else if (mode == 1)
        mStateFlags |= kStateTimeOfDay;
    else if (mode == 2)
        mStateFlags |= kStateExplicit;
    mInfo.blendTime = blendTime;
    // A negative or non-finite blend time would never finish a cross-fade.
    if (!(mInfo.blendTime >= 0.0f && mInfo.blendTime < 1e30f))
        mInfo.blendTime = 0.0f;
    if (!mInfo.AllocShaderIdLists(static_cast<int>(count)))
    {
        reason.Set(EReadCode::kNoMemory, at, "multi-shader: no memory for %u states", count);
        return false;
    }
    // Set only once both lists exist, since loops over the states trust this count and do not test
    // the pointers.
    mInfo.stateCount = static_cast<std::uint8_t>(count);
    for (unsigned int i = 0; i < count; ++i)
        ReadMultiState(payload, count, i, mInfo.stateValues[i], mInfo.stateShaderIds[i]);
    // Sorts by ascending state value and moves the ids along with the values.
    // SetDayNightShaderToClosestTime needs this order, because it stops at the first state later
    // than the given time. States 72, 24 with ids A, B become 24, 72 with ids B, A.
    for (unsigned int i = 0; i < count; ++i)
    {
        for (unsigned int j = i + 1; j < count; ++j)
        {
            if (mInfo.stateValues[j] < mInfo.stateValues[i])
            {
                std::swap(mInfo.stateValues[i], mInfo.stateValues[j]);
                std::swap(mInfo.stateShaderIds[i], mInfo.stateShaderIds[j]);
            }
        }
    }
    if (count > 0)
    {
        // Chosen after the sort, so the index counts in ascending order of state value. The load
        // that follows is a direct one, which gives the multi-shader something to draw with before
        // its first update.
        unsigned int index = m_defaultShaderState < count ? m_defaultShaderState : 0;
        SetCurrentShaderForState(mInfo.stateValues[index]);
    }
    JoinUpdateList();
    return true;
}

void ERShader::Deallocate()
{
    // Comes first because it needs the slot counts, the id arrays and the renderer shader, all of
    // which are torn down below. It also takes the shader off the update list.
    DelRefSubResources();
    if (mpShader)
    {
        EShaderDef& def = mpShader->GetMutableDef();
        if (!def.passes.empty())
        {
            // The two sequence arrays came from AllocArray, so they are returned here and their
            // pointers cleared before the renderer destroys the shader that refers to them.
            FreeArray(def.passes[0].sequenceTextures);
            FreeArray(def.passes[0].sequence);
            def.passes[0].sequenceTextures = nullptr;
            def.passes[0].sequence = nullptr;
        }
        _pGfx->Destroy(mpShader);
        mpShader = nullptr;
    }
    FreeArray(mpMultiTextures);
    FreeArray(mpMultiTextureIds);
    mpMultiTextures = nullptr;
    mpMultiTextureIds = nullptr;
    mMultiTextureCount = 0;
    FreePassSlots();
    FreeParams();
    mInfo.blendTime = 0.0f;
}

// --- Sub-resources -----------------------------------------------------------

bool ERShader::ReferenceTextures(bool onlyLoaded)
{
    // One texture still to be fetched: where its pointer is stored, its id, and where it goes in
    // the renderer shader. A multiIndex of -1 marks a pass texture; otherwise it is the place in
    // the sequence. The pointers lead into the slot arrays, so those must not be reallocated while
    // the list is in use.
    struct Slot
    {
        ERTexture** texture;
        std::uint32_t id;
        int pass;
        int multiIndex;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < mPassSlots; ++i)
    {
        // Slots that already hold a texture are passed over, so calling this twice does not take a
        // second reference. An id of 0 means the slot has no texture.
        if (mpTextureIds[i] != 0 && !mpTextures[i])
            slots.push_back(Slot{&mpTextures[i], mpTextureIds[i], i, -1});
    }
    for (unsigned int k = 0; k < mMultiTextureCount; ++k)
    {
        if (mpMultiTextureIds[k] != 0 && !mpMultiTextures[k])
            slots.push_back(Slot{&mpMultiTextures[k], mpMultiTextureIds[k], 0, static_cast<int>(k)});
    }
    for (std::size_t n = 0; n < slots.size(); ++n)
    {
        Slot& slot = slots[n];
        EResource* resource = nullptr;
        if (onlyLoaded)
        {
            // In this mode the references are taken all together or not at all. If the third
            // texture is not loaded, n is 2 and the loop below releases entries 1 and 0, then
            // clears them so that a later attempt fetches them again.
            if (!_textureman.TryIncrementResource(slot.id, &resource) || !resource)
            {
                for (std::size_t back = n; back-- > 0;)
                {
                    ReleaseTexture(*slots[back].texture);
                    *slots[back].texture = nullptr;
                }
                return false;
            }
        }
        else
        {
            resource = _textureman.AddRef(slot.id);
            if (!resource)
            {
                // A missing texture does not fail the load: the slot stays null, its id is kept,
                // and the remaining textures are still fetched.
                Printf("Could not AddRef texture with id %d for pass %d!\n", static_cast<int>(slot.id), slot.pass);
                continue;
            }
        }
        *slot.texture = AsTexture(resource);
    }
    // Needed when references are taken again for a shader that already exists, since
    // DelRefSubResources cleared its textures. During a first load there is none, and ParsePlain
    // fills the definition.
    if (mpShader)
    {
        for (const Slot& slot : slots)
        {
            if (slot.multiIndex < 0)
                mpShader->SetTexture(RendererTexture(*slot.texture), slot.pass);
            else
                mpShader->SetMultiTexture(RendererTexture(*slot.texture), slot.multiIndex);
        }
    }
    return true;
}

void ERShader::AddRefSubResources()
{
    if (IsMultiShader())
    {
        if (mInfo.stateCount > 0)
        {
            unsigned int index = m_defaultShaderState < mInfo.stateCount ? m_defaultShaderState : 0;
            // Returns to the default state, loading its shader if necessary, because
            // DelRefSubResources dropped the current one and did not note which state it was.
            SetCurrentShaderForState(mInfo.stateValues[index]);
        }
        JoinUpdateList();
        return;
    }
    ReferenceTextures(false);
}

bool ERShader::TryIncrementSubResources()
{
    if (IsMultiShader())
    {
        if (mInfo.stateCount == 0)
        {
            JoinUpdateList();
            return true;
        }
        unsigned int index = m_defaultShaderState < mInfo.stateCount ? m_defaultShaderState : 0;
        EResource* resource = nullptr;
        // Accepts the default state's shader only if the manager can add a reference to it at
        // once; nothing is loaded here. The test comes before any change, so a refusal leaves the
        // current shader and a pending request as they were.
        if (!_shaderman.TryIncrementResource(mInfo.stateShaderIds[index], &resource) || !resource)
            return false;
        DeallocateIncomingShader();
        mCurrentIndex = static_cast<std::uint8_t>(index);
        mCurrentStateValue = mInfo.stateValues[index];
        ChangeCurrentShader(static_cast<ERShader*>(resource));
        JoinUpdateList();
        return true;
    }
    return ReferenceTextures(true);
}

void ERShader::DelRefSubResources()
{
    // Leaving the list first keeps later snapshots from picking up this shader while its
    // references are being given back.
    LeaveUpdateList();
    DeallocateIncomingShader();
    if (IsMultiShader())
    {
        if (mpCurrent)
            _shaderman.DelRef(mpCurrent, kDelRefDefault);
        mpCurrent = nullptr;
        mCurrentIndex = 0;
        mCurrentStateValue = 0;
        return;
    }
    for (int i = 0; i < mPassSlots; ++i)
    {
        if (mpTextures[i] && mpTextures[i]->GetNumRefs() > 0 && (mpTextureIds[i] != 0 || !GetManager()))
        {
            // The id is noted before the reference goes, because it is what ReferenceTextures uses
            // to fetch the texture again. Clearing the pointer is what marks the slot as needing
            // that.
            mpTextureIds[i] = mpTextures[i]->GetResId();
            ReleaseTexture(mpTextures[i]);
            mpTextures[i] = nullptr;
            // The renderer shader must not keep a texture that may be freed.
            if (mpShader)
                mpShader->SetTexture(nullptr, i);
        }
    }
    for (unsigned int k = 0; k < mMultiTextureCount; ++k)
    {
        if (mpMultiTextures[k] && mpMultiTextures[k]->GetNumRefs() > 0)
        {
            mpMultiTextureIds[k] = mpMultiTextures[k]->GetResId();
            ReleaseTexture(mpMultiTextures[k]);
            mpMultiTextures[k] = nullptr;
            if (mpShader)
                mpShader->SetMultiTexture(nullptr, static_cast<int>(k));
        }
    }
}

// --- The update list ---------------------------------------------------------

void ERShader::JoinUpdateList()
{
    EAutoMutex guard(s_updateListMutex());
    // A shader has at most one node, so the load and the later AddRefSubResources may both call
    // this. Without memory for a node the shader stays off the list and keeps the state it has.
    if (mpUpdateNode)
        return;
    auto* node = static_cast<ERShaderUpdate*>(AllocArray(sizeof(ERShaderUpdate)));
    if (!node)
        return;
    new (node) ERShaderUpdate;
    node->shader = this;
    s_updateList().AddTail(node);
    mpUpdateNode = node;
}

void ERShader::LeaveUpdateList()
{
    EAutoMutex guard(s_updateListMutex());
    if (!mpUpdateNode)
        return;
    s_updateList().Remove(mpUpdateNode);
    FreeArray(mpUpdateNode);
    mpUpdateNode = nullptr;
}

int ERShader::GetUpdateListSize()
{
    EAutoMutex guard(s_updateListMutex());
    return s_updateList().GetSize();
}

namespace
{

// The listed shaders with a reference taken on each, so that none is freed
// while they are updated outside the locks.
std::vector<ERShader*> SnapshotUpdateList()
{
    std::vector<ERShader*> shaders;
    // The manager's lock is taken before the list's mutex and released after it. Code that needs
    // both must use the same order, or two threads could each wait for the other.
    _shaderman.GetLock().Acquire(kWaitForever);
    s_updateListMutex().Acquire(kWaitForever);
    for (ERShaderUpdate* node = s_updateList().GetHead(); node; node = UpdateList::Next(node))
    {
        // A shader whose count is already zero is skipped and not brought back to life. Those that
        // go into the vector must be released by the caller with DelRef.
        if (node->shader->GetNumRefs() > 0 && node->shader->IncRefs())
            shaders.push_back(node->shader);
    }
    s_updateListMutex().Release();
    _shaderman.GetLock().Release();
    return shaders;
}

} // namespace

void ERShader::UpdateAll(float dt, int weather, int hour, int minute)
{
    std::vector<ERShader*> shaders = SnapshotUpdateList();
    for (ERShader* shader : shaders)
        shader->Update(dt, weather, hour, minute);
    // References are given back in a second pass, with both locks long released. Dropping the last
    // one may destroy a shader, and its destructor takes the list mutex in LeaveUpdateList.
    for (ERShader* shader : shaders)
        shader->DelRef();
}

void ERShader::InitDayNightShaders(int hour, int minute)
{
    std::vector<ERShader*> shaders = SnapshotUpdateList();
    for (ERShader* shader : shaders)
    {
        // Picks the state for the given time with a direct load, with neither an asynchronous
        // request nor a fade.
        if (shader->IsDayNightShader())
            shader->SetDayNightShaderToClosestTime(hour, minute);
    }
    for (ERShader* shader : shaders)
        shader->DelRef();
}

// --- State switching ---------------------------------------------------------

int ERShader::FindStateIndex(unsigned char state) const
{
    for (int i = 0; i < mInfo.stateCount; ++i)
    {
        if (mInfo.stateValues[i] == state)
            return i;
    }
    return -1;
}

unsigned int ERShader::GetMultiShaderStateID(int state) const
{
    // The range is tested before the cast to a byte; otherwise 256 would be looked up as state 0.
    // An unknown state gives id 0.
    if (state < 0 || state > 255)
        return 0;
    int index = FindStateIndex(static_cast<unsigned char>(state));
    return index < 0 ? 0 : mInfo.stateShaderIds[index];
}

unsigned char ERShader::GetTimeState() const
{
    // The day is counted in quarter hours: 13:50 gives 13 * 4 + 3 = 55, and 23:59 gives 95, so the
    // result fits a byte.
    return static_cast<unsigned char>(mHour * 4 + mMinute / 15);
}

void ERShader::SetCurrentShaderForState(unsigned char state)
{
    if (!IsMultiShader())
        return;
    int index = FindStateIndex(state);
    if (index < 0)
        return;
    // A direct switch overrides whatever was under way: a pending request is withdrawn and a fade
    // is dropped.
    DeallocateIncomingShader();
    unsigned int id = mInfo.stateShaderIds[index];
    // Besides stopping a ring of multi-shaders, the depth test keeps the push below inside the
    // array. A refused state leaves the current shader selected.
    if (gMultiShaderNesting >= kMaxMultiShaderNesting || IsLoadingMultiShader(id) || id == GetResId())
    {
        Printf("ERShader: multi-shader %08x: the shader %08x of state %u is a multi-shader still loading, or "
               "nests too deeply; not loaded\n",
               GetResId(), id, state);
        return;
    }
    // This shader's own id is pushed, not the one being loaded. If that load reaches a state that
    // names this shader again, the nested call finds the id on the stack and stops. The entry is
    // popped as soon as AddRef returns.
    gLoadingMultiShaders[gMultiShaderNesting++] = GetResId();
    EResource* resource = _shaderman.AddRef(id);
    --gMultiShaderNesting;
    mCurrentIndex = static_cast<std::uint8_t>(index);
    mCurrentStateValue = state;
    // When the load fails, the shader of the earlier state stays in use, although the index and
    // value above already name the new state.
    if (resource)
        ChangeCurrentShader(static_cast<ERShader*>(resource));
}

void ERShader::SetShaderASyncForState(int state)
{
    if (!IsMultiShader() || state < 0 || state > 255)
        return;
    // One request runs at a time. Update asks again on later calls in the weather and time modes,
    // so a change ignored here while another is pending is picked up afterwards.
    if (state == mCurrentStateValue || IsStateChangePending())
        return;
    int index = FindStateIndex(static_cast<unsigned char>(state));
    if (index < 0)
        return;
    DeallocateIncomingShader();
    mPreviousIndex = mCurrentIndex;
    // The index moves at once, but mCurrentStateValue stays until the shader has arrived: Update
    // then reads the value through this index. The old shader goes on drawing in the meantime.
    mCurrentIndex = static_cast<std::uint8_t>(index);
    mStateFlags |= kStatePending;
    mPendingId = mInfo.stateShaderIds[index];
    _shaderman.AddRefAsync(mPendingId);
}

void ERShader::UpdateWeatherShader(int weather)
{
    SetShaderASyncForState(weather);
}

void ERShader::UpdateTimeOfDayShader()
{
    SetShaderASyncForState(GetTimeState());
}

void ERShader::SetDayNightShaderToClosestTime(int hour, int minute)
{
    if (!IsMultiShader() || mInfo.stateCount == 0)
        return;
    auto t = static_cast<unsigned char>(hour * 4 + minute / 15);
    for (int i = 0; i < mInfo.stateCount; ++i)
    {
        // Takes the last state that is not later than the time. With states 24 and 72 at 13:50, t
        // is 55, the loop stops at 72 and selects 24. At 2:30, t is 10, already before the first
        // state, so entry 0 is used.
        if (mInfo.stateValues[i] > t)
        {
            SetCurrentShaderForState(mInfo.stateValues[i > 0 ? i - 1 : 0]);
            return;
        }
    }
}

// Takes over the reference the caller holds on the new shader and releases the one on the old. The
// caller must not release it again. A null argument leaves the current shader in place.
void ERShader::ChangeCurrentShader(ERShader* shader)
{
    if (!shader)
        return;
    if (mpCurrent && mpCurrent != shader)
        _shaderman.DelRef(mpCurrent, kDelRefDefault);
    else if (mpCurrent == shader)
        shader->DelRef(); // already held: keep one reference, not two
    mpCurrent = shader;
}

void ERShader::DeallocateIncomingShader()
{
    if (mpIncoming)
    {
        _shaderman.DelRef(mpIncoming, kDelRefDefault);
        mpIncoming = nullptr;
    }
    // A request that has not been collected is given back by id, since there is no pointer to
    // release yet. The flag has to be tested before it is cleared below, or the reference from
    // AddRefAsync would be lost.
    if (IsStateChangePending())
        _shaderman.DelRefAsync(mPendingId, kDelRefDefault);
    mStateFlags &= ~(kStatePending | kStateBlending);
    mPendingId = 0;
    FreeParams();
    // The elapsed time starts again; the file's blend time stays, or no
    // switch after the first (nor the one made while loading) could fade.
    mBlendElapsed = 0.0f;
}

void ERShader::FreeParams()
{
    if (!mpParams)
        return;
    // Also called on a half-made block when one of the arrays could not be allocated. The
    // destructor is called by hand because the object was placed in memory taken directly from the
    // manager.
    FreeArray(mpParams->alphaThresholds);
    FreeArray(mpParams->secondFloats);
    FreeArray(mpParams->alphaLevels);
    mpParams->~ShaderInterpolationParams();
    _shaderman.Free(mpParams);
    mpParams = nullptr;
}

void ERShader::Update(float dt, int weather, int hour, int minute)
{
    if (!IsMultiShader())
        return;
    mHour = static_cast<std::uint8_t>(hour);
    mMinute = static_cast<std::uint8_t>(minute);
    // Null while the requested shader is not available yet; the call then falls through and the
    // old shader stays current.
    EResource* loaded = IsStateChangePending() ? _shaderman.GetRef(mPendingId) : nullptr;
    if (loaded)
    {
        auto* incoming = static_cast<ERShader*>(loaded);
        mpIncoming = incoming;
        // The reference now belongs to mpIncoming. If the flag and id were kept,
        // DeallocateIncomingShader would return it twice, once by pointer and once by id.
        mStateFlags &= ~kStatePending;
        mPendingId = 0;
        mCurrentStateValue = mInfo.stateValues[mCurrentIndex];
        EShader* current = mpCurrent ? mpCurrent->GetShader() : nullptr;
        // A fade needs the same textures in each pass, a blend time other than zero and a renderer
        // shader to alter. Otherwise the new shader replaces the old one at once.
        if (!incoming->IsMultiTextureShader() && HasCommonTexture(mpCurrent, incoming) && mInfo.blendTime != 0.0f &&
            current)
        {
            mBlendElapsed = 0.0f;
            FreeParams();
            const EShaderDef& def = current->GetDef();
            int passes = static_cast<int>(def.passes.size());
            void* memory = _shaderman.Alloc(sizeof(ShaderInterpolationParams), 16);
            if (memory)
            {
                mpParams = new (memory) ShaderInterpolationParams;
                mpParams->passCount = passes;
                mpParams->alphaThresholds = static_cast<float*>(AllocArray(4ul * static_cast<unsigned long>(passes)));
                mpParams->secondFloats = static_cast<float*>(AllocArray(4ul * static_cast<unsigned long>(passes)));
                mpParams->alphaLevels = static_cast<std::uint8_t*>(AllocArray(static_cast<unsigned long>(passes)));
                mpParams->material = def.material;
                if (mpParams->alphaThresholds && mpParams->secondFloats && mpParams->alphaLevels)
                {
                    // The starting values are copied because the fade writes into the current
                    // shader's own definition. Reading them from there at each step would blend
                    // from an already blended value.
                    for (int i = 0; i < passes; ++i)
                    {
                        mpParams->alphaThresholds[i] = def.passes[static_cast<std::size_t>(i)].alphaThreshold;
                        mpParams->secondFloats[i] = def.passes[static_cast<std::size_t>(i)].secondFloat;
                        mpParams->alphaLevels[i] = def.passes[static_cast<std::size_t>(i)].alphaLevel;
                    }
                    mStateFlags |= kStateBlending;
                    InterpolateShaders(0.0f);
                    return;
                }
                // Reached when the block was allocated but one of its arrays was not. The fade is
                // given up and the switch happens immediately, as for shaders that cannot be
                // blended.
                FreeParams();
            }
        }
        ChangeCurrentShader(incoming);
        mpIncoming = nullptr;
        return;
    }
    // While a fade runs, no new state is requested, so a change in weather or time waits until it
    // has finished.
    if (IsBlending())
    {
        InterpolateShaders(dt);
        return;
    }
    if (mInfo.mode == 1)
        UpdateTimeOfDayShader();
    else if (mInfo.mode == 0)
        UpdateWeatherShader(weather);
}

void ERShader::InterpolateShaders(float dt)
{
    // A zero step writes nothing, so the call made when a fade begins leaves the current shader at
    // its starting values.
    if (dt == 0.0f || !mpParams)
        return;
    mBlendElapsed += dt;
    // With a blend time of 2 seconds and 0.5 elapsed the factor is 0.25. Once the elapsed time
    // reaches 2 the fade ends below and a factor of 1 is not used.
    if (mBlendElapsed < mInfo.blendTime)
    {
        BlendCurrentShader(mBlendElapsed / mInfo.blendTime);
        return;
    }
    // A factor of 0 writes the starting values back into the outgoing shader. It is a shared
    // resource that others may hold or that may be selected again, and it would otherwise keep the
    // look of the last blended step.
    BlendCurrentShader(0.0f);
    ERShader* incoming = mpIncoming;
    mpIncoming = nullptr;
    ChangeCurrentShader(incoming);
    mStateFlags &= ~kStateBlending;
    FreeParams();
}

// Writes the mix of the saved starting values and the incoming shader's values into the current
// shader: 0 gives the start and 1 the target. The incoming shader itself is only read.
void ERShader::BlendCurrentShader(float f)
{
    EShader* shader = mpCurrent ? mpCurrent->GetShader() : nullptr;
    EShader* targetShader = mpIncoming ? mpIncoming->GetShader() : nullptr;
    if (!shader || !targetShader || !mpParams)
        return;
    const EShaderDef& target = targetShader->GetDef();
    EMaterial material;
    for (int k = 0; k < 4; ++k)
    {
        material.colour0[k] =
            mpParams->material.colour0[k] + (target.material.colour0[k] - mpParams->material.colour0[k]) * f;
        material.colour1[k] =
            mpParams->material.colour1[k] + (target.material.colour1[k] - mpParams->material.colour1[k]) * f;
    }
    shader->SetMaterial(material);
    int passes = mpParams->passCount;
    // Limited to the passes present in the saved values, the target and, in the loop below, the
    // current definition, so none of the arrays is read past its end.
    if (static_cast<int>(target.passes.size()) < passes)
        passes = static_cast<int>(target.passes.size());
    EShaderDef& def = shader->GetMutableDef();
    for (int i = 0; i < passes && i < static_cast<int>(def.passes.size()); ++i)
    {
        const EShaderRenderPassDef& to = target.passes[static_cast<std::size_t>(i)];
        shader->SetAlphaTestThreshold(
            mpParams->alphaThresholds[i] + f * (to.alphaThreshold - mpParams->alphaThresholds[i]), i);
        def.passes[static_cast<std::size_t>(i)].secondFloat =
            mpParams->secondFloats[i] + f * (to.secondFloat - mpParams->secondFloats[i]);
        // The difference is taken as a signed int so that alpha can fall as well as rise: from 200
        // to 100 at 0.25 gives 200 - 25 = 175.
        int start = mpParams->alphaLevels[i];
        def.passes[static_cast<std::size_t>(i)].alphaLevel =
            static_cast<std::uint8_t>(start + static_cast<int>(f * static_cast<float>(to.alphaLevel - start)));
    }
}

// --- Copies and textures made elsewhere --------------------------------------

ERShader* ERShader::Clone(unsigned int id)
{
    // Refused while a state change is pending or a fade is running, since an incoming reference
    // belongs to one shader and is not copied. The new id must be non-zero and not in use. On
    // success the caller gets the copy; otherwise null.
    if (GetNumRefs() == 0 || mpIncoming || IsStateChangePending() || id == 0 || id == GetResId() ||
        _shaderman.IsLoaded(id))
        return nullptr;
    auto* clone = new (std::nothrow) ERShader;
    if (!clone)
        return nullptr;
    clone->SetResId(id);
    clone->SetResSize(GetResSize());
    clone->mInfo.mode = mInfo.mode;
    clone->mInfo.stateCount = 0;
    clone->mCurrentStateValue = mCurrentStateValue;
    clone->mStateFlags = mStateFlags & ~(kStatePending | kStateBlending);
    clone->mCurrentIndex = mCurrentIndex;
    clone->mPreviousIndex = mPreviousIndex;
    clone->mHour = mHour;
    clone->mMinute = mMinute;
    clone->mPendingId = 0;
    clone->mInfo.blendTime = 0.0f;

    if (IsMultiShader())
    {
        if (!clone->mInfo.AllocShaderIdLists(mInfo.stateCount))
        {
            clone->SafeDelete();
            return nullptr;
        }
        clone->mInfo.stateCount = mInfo.stateCount;
        if (mInfo.stateCount)
        {
            std::memcpy(clone->mInfo.stateValues, mInfo.stateValues, mInfo.stateCount);
            std::memcpy(clone->mInfo.stateShaderIds, mInfo.stateShaderIds, 4ul * mInfo.stateCount);
        }
        if (mpCurrent)
        {
            // The copy holds its own reference to the same current shader. The two switch states
            // separately, but until then they draw through one renderer shader.
            _shaderman.AddRef(mpCurrent);
            clone->mpCurrent = mpCurrent;
        }
        clone->JoinUpdateList();
        return clone;
    }

    if (!mpShader)
        return clone;
    clone->mpShader = mpShader->Clone();
    if (!clone->mpShader)
    {
        clone->SafeDelete();
        return nullptr;
    }
    EShaderDef& def = clone->mpShader->GetMutableDef();
    if (IsMultiTextureShader() && !def.passes.empty())
    {
        EShaderRenderPassDef& first = def.passes[0];
        // The copy shares the source's arrays until it has its own.
        first.sequenceTextures = nullptr;
        // Both pointers are cleared before any step that can fail. The clone's Deallocate frees
        // whatever they point to, which would otherwise be the source's arrays.
        first.sequence = nullptr;
        unsigned int count = mMultiTextureCount;
        if (count)
        {
            clone->mpMultiTextures = static_cast<ERTexture**>(clone->AllocArray(sizeof(ERTexture*) * count));
            clone->mpMultiTextureIds = static_cast<std::uint32_t*>(clone->AllocArray(4ul * count));
            first.sequenceTextures = static_cast<ETexture**>(clone->AllocArray(sizeof(ETexture*) * count));
            if (!clone->mpMultiTextures || !clone->mpMultiTextureIds || !first.sequenceTextures)
            {
                clone->SafeDelete();
                return nullptr;
            }
            clone->mMultiTextureCount = count;
            for (unsigned int k = 0; k < count; ++k)
            {
                clone->mpMultiTextureIds[k] = mpMultiTextureIds[k];
                clone->mpMultiTextures[k] = mpMultiTextures[k];
                // The copy releases its textures itself, so it needs a reference of its own for
                // each one it lists.
                if (mpMultiTextures[k])
                    mpMultiTextures[k]->AddRef();
                first.sequenceTextures[k] = RendererTexture(mpMultiTextures[k]);
            }
        }
        if (first.sequenceLength > 0 && mpShader->GetDef().passes[0].sequence)
        {
            first.sequence = static_cast<std::uint8_t*>(clone->AllocArray(first.sequenceLength));
            if (!first.sequence)
            {
                clone->SafeDelete();
                return nullptr;
            }
            std::memcpy(first.sequence, mpShader->GetDef().passes[0].sequence, first.sequenceLength);
        }
        // A sequence shader keeps its textures in the multi-texture arrays, so the pass slots made
        // below are not needed.
        return clone;
    }
    int passes = static_cast<int>(def.passes.size());
    if (!clone->AllocPassSlots(passes))
    {
        clone->SafeDelete();
        return nullptr;
    }
    for (int i = 0; i < passes && i < mPassSlots; ++i)
    {
        clone->mpTextureIds[i] = mpTextureIds[i];
        clone->mpTextures[i] = mpTextures[i];
        if (mpTextures[i])
            mpTextures[i]->AddRef();
        // Points the cloned renderer shader at the texture that the copy now holds a reference to,
        // keeping slot and renderer pass in agreement.
        clone->mpShader->SetTexture(RendererTexture(mpTextures[i]), i);
    }
    return clone;
}

void ERShader::CreateEShaderForTexture(ETexture* texture)
{
    if (mPassSlots > 0 && mpTextures[0])
    {
        ReleaseTexture(mpTextures[0]);
        mpTextures[0] = nullptr;
    }
    // The shader is about to hold content that did not come from its file, so it is taken out of
    // the manager first.
    if (GetManager())
        Detach();
    EShaderDef def;
    def.flags = 3;
    def.word2 = 0;
    def.passes[0].texture = texture;
    def.passes[0].blendMode = 68;
    def.passes[0].option = 0;
    def.passes[0].passFlags |= EShaderRenderPassDef::kPassBlend;
    if (mpShader)
        _pGfx->Destroy(mpShader);
    mpShader = _pGfx->CreateShader(def);
    if (mPassSlots < 1 && !AllocPassSlots(1))
        return;
    auto* wrapper = new (std::nothrow) ERTexture;
    if (!wrapper)
        return;
    // The number comes from a private counter, not from the texture manager. It serves to fill the
    // slot with a non-zero id, which the release code tests.
    wrapper->SetResId(gWrappedTextureCounter++);
    if (texture)
    {
        const ETextureDef& t = texture->GetDef();
        // Pixels plus palette, in bytes. A 64 by 64 texture of 8 bits with 256 palette entries of
        // 32 bits counts 4096 + 1024 = 5120.
        wrapper->SetResSize(t.width * (t.bitsPerPixel / 8u) * t.height + t.paletteSize * (t.bitsPerPaletteEntry / 8u));
    }
    wrapper->Attach(texture);
    mpTextures[0] = wrapper;
    mpTextureIds[0] = wrapper->GetResId();
}

// Adds a reference of its own, so the caller keeps the one it has. On a multi-shader the call goes
// to the current shader, and the change is seen by others that use that shader. Sequence shaders
// and passes out of range are ignored.
void ERShader::ReplaceTexture(ERTexture* texture, int pass)
{
    if (IsMultiShader())
    {
        if (mpCurrent)
            mpCurrent->ReplaceTexture(texture, pass);
        return;
    }
    if (IsMultiTextureShader() || pass < 0 || pass >= mPassSlots)
        return;
    if (mpTextures[pass] && mpTextureIds[pass])
        ReleaseTexture(mpTextures[pass]);
    mpTextures[pass] = texture;
    mpTextureIds[pass] = texture ? texture->GetResId() : 0;
    if (texture)
        texture->AddRef();
    if (mpShader)
        mpShader->SetTexture(RendererTexture(texture), pass);
}

// Unlike ReplaceTexture, this takes no new reference: the slot takes over the caller's, and
// releases it when the texture is next exchanged or the shader lets go of its textures.
void ERShader::SwapTexture(ERTexture* texture, int pass)
{
    if (IsMultiShader())
    {
        if (mpCurrent)
            mpCurrent->SwapTexture(texture, pass);
        return;
    }
    if (IsMultiTextureShader() || pass < 0 || pass >= mPassSlots)
        return;
    if (mpTextures[pass])
        ReleaseTexture(mpTextures[pass]);
    mpTextures[pass] = texture;
    mpTextureIds[pass] = texture ? texture->GetResId() : 0;
    if (mpShader)
        mpShader->SetTexture(RendererTexture(texture), pass);
}

// --- The manager -------------------------------------------------------------

QZHeap* EShaderManager::GetHeap()
{
    return ShaderHeap();
}

EResource* EShaderManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    // Goes through LoadSized and not Load, so reading is bounded by the resource's own size within
    // the file and a failed load is reported back.
    return NewCheckedResource<ERShader>(file, id, [&](ERShader& r) { return r.LoadSized(*file, size); });
}
