// Host stand-in for the console's display-list builder: writes list bytes
// (GXList.h) into a block of memory that GXCallDisplayList later runs. One
// builder object is current at a time, process-wide; callers that build from
// several threads serialise themselves.
#pragma once

#include "platform/gx/GX.h"

#include <cstdint>

struct GDLObj
{
    std::uint8_t* start = nullptr;
    std::uint32_t length = 0;
    std::uint32_t offset = 0; // bytes written
    // Set when a write did not fit; the bytes that did not fit are dropped.
    bool overflowed = false;
};

void GDInitGDLObj(GDLObj* object, void* start, std::uint32_t length);
void GDSetCurrent(GDLObj* object);
GDLObj* GDGetCurrent();
// A draw command of `vertices` vertices in vertex format `format`.
void GDBegin(GXPrimitive primitive, GXVtxFmt format, std::uint16_t vertices);
// The vertices' fields: indices and direct values, big-endian.
void GDWriteU8(std::uint8_t value);
void GDWriteU16(std::uint16_t value);
void GDWriteU32(std::uint32_t value);
void GDWriteF32(float value);
// Pads the current list with no-operations to a multiple of 32 bytes.
void GDPadCurr32();
// Makes the written bytes visible to the processor (a data-cache flush of
// the written range).
void GDFlushCurrToMem();
std::uint32_t GDGetCurrOffset();
