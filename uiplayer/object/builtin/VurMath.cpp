/*
 * Builds and composes 2D transforms in 4x4 matrices and keeps one fixed-size stack of matrix and
 * colour entries in static members. ClipStackInit has to succeed before entries can be had; until
 * then asking for the top or pushing gives null. A caller pushes an entry, fills it and pops it
 * again, and should pop only for a push that returned an entry.
 */
#include "uiplayer/object/builtin/VurMath.h"

#include "uiplayer/host/VurFuncs.h"
#include "uiplayer/memory/VurAllocator.h"

#include <cstring>
#include <new>
#include <string>

VurMath::StackEntry* VurMath::m_pStackBase = nullptr;
void* VurMath::m_pAllocatedBase = nullptr;
std::uint16_t VurMath::m_nStackCapacity = 0;
// Index of the top entry, not the number of entries: 0 means that only entry 0 is in use.
std::uint16_t VurMath::m_nStackCount = 0;
bool VurMath::m_bToldFull = false;

namespace
{

constexpr std::uint32_t kAlignment = 16;

// The extra 16 bytes leave room to move the start up to a 16-byte boundary. Allocation and release
// both use this, so the sizes match.
std::uint32_t BlockBytes(std::uint16_t capacity)
{
    return static_cast<std::uint32_t>(capacity) * static_cast<std::uint32_t>(sizeof(VurMath::StackEntry)) + kAlignment;
}

} // namespace

void VurMath::MatIdentity(Mat44_t* out)
{
    std::memset(out, 0, sizeof(*out));
    for (int k = 0; k < 4; ++k)
        out->m[k][k] = 1.0f;
}

void VurMath::MatConvert(Mat44_t* out, const VurMatrix* m)
{
    MatIdentity(out);
    out->m[0][0] = m->a;
    out->m[0][1] = m->b;
    out->m[1][0] = m->c;
    out->m[1][1] = m->d;
    out->m[3][0] = m->tx;
    out->m[3][1] = m->ty;
}

void VurMath::MatMul2d(Mat44_t* out, const Mat44_t* a, const Mat44_t* b)
{
    // The copies let out be a or b. With a scaling by 2 and moving by 5 in x, and b moving by 3,
    // the x offset is 3 * 2 + 5 = 11.
    const Mat44_t x = *a;
    const Mat44_t y = *b;
    out->m[0][0] = y.m[0][0] * x.m[0][0] + y.m[0][1] * x.m[1][0];
    out->m[0][1] = y.m[0][0] * x.m[0][1] + y.m[0][1] * x.m[1][1];
    out->m[1][0] = y.m[1][0] * x.m[0][0] + y.m[1][1] * x.m[1][0];
    out->m[1][1] = y.m[1][0] * x.m[0][1] + y.m[1][1] * x.m[1][1];
    out->m[3][0] = y.m[3][0] * x.m[0][0] + y.m[3][1] * x.m[1][0] + x.m[3][0];
    out->m[3][1] = y.m[3][0] * x.m[0][1] + y.m[3][1] * x.m[1][1] + x.m[3][1];
}

bool VurMath::ClipStackInit(std::uint16_t capacity)
{
    ClipStackShutdown();
    if (capacity == 0)
        capacity = 1;
    void* block = VurNonGCAlloc(BlockBytes(capacity));
    if (!block)
        return false;
    auto at = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up: 0x1008 becomes 0x1010. The unrounded address is kept for the release.
    at = (at + kAlignment - 1) & ~static_cast<std::uintptr_t>(kAlignment - 1);
    m_pAllocatedBase = block;
    m_pStackBase = reinterpret_cast<StackEntry*>(at);
    for (std::uint16_t k = 0; k < capacity; ++k)
        new (&m_pStackBase[k]) StackEntry();
    m_nStackCapacity = capacity;
    m_nStackCount = 0;
    m_bToldFull = false;
    ClipStackMakeUnit();
    return true;
}

void VurMath::ClipStackShutdown()
{
    if (!m_pAllocatedBase)
        return;
    for (std::uint16_t k = 0; k < m_nStackCapacity; ++k)
        m_pStackBase[k].~StackEntry();
    VurNonGCFree(m_pAllocatedBase, BlockBytes(m_nStackCapacity));
    m_pAllocatedBase = nullptr;
    m_pStackBase = nullptr;
    m_nStackCapacity = 0;
    m_nStackCount = 0;
}

VurMath::StackEntry* VurMath::ClipStackGetTop()
{
    return m_pStackBase ? &m_pStackBase[m_nStackCount] : nullptr;
}

VurMath::StackEntry* VurMath::ClipStackPush()
{
    if (!m_pStackBase)
        return nullptr;
    // Entry 0 counts against the capacity: with 4 entries three pushes succeed and the fourth is
    // refused.
    if (m_nStackCount + 1 >= m_nStackCapacity)
    {
        if (!m_bToldFull && gVurFuncs.trace)
        {
            const std::string text = "transform stack full at " + std::to_string(m_nStackCapacity) +
                                     " entries: deeper clips are not drawn\n";
            gVurFuncs.trace("%s", text.c_str());
        }
        m_bToldFull = true;
        return nullptr;
    }
    ++m_nStackCount;
    return &m_pStackBase[m_nStackCount];
}

VurMath::StackEntry* VurMath::ClipStackPushUnit()
{
    StackEntry* entry = ClipStackPush();
    // After a refused push the top is still the parent's entry, which must not be reset.
    if (entry)
        ClipStackMakeUnit();
    return entry;
}

void VurMath::ClipStackMakeUnit()
{
    StackEntry* top = ClipStackGetTop();
    if (!top)
        return;
    MatIdentity(&top->matrix);
    top->colour.VurCXFormCopy(&gIdentityCXForm);
}

VurMath::StackEntry* VurMath::ClipStackPop()
{
    if (m_nStackCount > 0)
        --m_nStackCount;
    return ClipStackGetTop();
}
