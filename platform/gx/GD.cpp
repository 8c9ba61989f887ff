/*
 * Builds big-endian display-list bytes in a caller's block of memory through one current GDLObj.
 * GDInitGDLObj prepares the object and GDSetCurrent must select it before any write, since the
 * writers all end in Put, which does nothing without a current object.
 */
#include "platform/gx/GD.h"

#include "platform/gx/GXList.h"
#include "platform/os/OSCache.h"

#include <cstring>

namespace
{
GDLObj* gCurrent = nullptr;

void Put(std::uint8_t byte)
{
    if (gCurrent == nullptr)
        return;
    // A full block keeps its offset: a U32 with two bytes left writes its upper half and drops the
    // rest.
    if (gCurrent->offset >= gCurrent->length)
    {
        gCurrent->overflowed = true;
        return;
    }
    gCurrent->start[gCurrent->offset++] = byte;
}
} // namespace

void GDInitGDLObj(GDLObj* object, void* start, std::uint32_t length)
{
    object->start = static_cast<std::uint8_t*>(start);
    // A null block gets length 0, so the first write overflows instead of touching it.
    object->length = start != nullptr ? length : 0;
    object->offset = 0;
    object->overflowed = false;
}

void GDSetCurrent(GDLObj* object)
{
    gCurrent = object;
}

GDLObj* GDGetCurrent()
{
    return gCurrent;
}

void GDBegin(GXPrimitive primitive, GXVtxFmt format, std::uint16_t vertices)
{
    Put(static_cast<std::uint8_t>(primitive | (format & kGXListFormatMask)));
    GDWriteU16(vertices);
}

void GDWriteU8(std::uint8_t value)
{
    Put(value);
}

void GDWriteU16(std::uint16_t value)
{
    Put(static_cast<std::uint8_t>(value >> 8));
    Put(static_cast<std::uint8_t>(value));
}

void GDWriteU32(std::uint32_t value)
{
    GDWriteU16(static_cast<std::uint16_t>(value >> 16));
    GDWriteU16(static_cast<std::uint16_t>(value));
}

void GDWriteF32(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    GDWriteU32(bits);
}

void GDPadCurr32()
{
    if (gCurrent == nullptr)
        return;
    // Offset 37 gets 27 padding bytes; a block that ends sooner stops it without setting
    // overflowed.
    while (gCurrent->offset % 32 != 0 && gCurrent->offset < gCurrent->length)
        Put(kGXListNop);
}

void GDFlushCurrToMem()
{
    if (gCurrent != nullptr && gCurrent->start != nullptr)
        DCFlushRange(gCurrent->start, gCurrent->offset);
}

std::uint32_t GDGetCurrOffset()
{
    return gCurrent != nullptr ? gCurrent->offset : 0;
}
