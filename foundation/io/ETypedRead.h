// The typed readers shared by the engine's files and streams: numbers most
// significant byte first and the math types made of them. Each reads through
// its source's ReadExact, so a short read gives zeros and leaves the source's
// sticky error for the parser to check once per record.
#pragma once

#include "foundation/io/ByteOrder.h"
#include "foundation/math/EBound.h"
#include "foundation/math/EMat4.h"
#include "foundation/math/EVector.h"

template <typename Source>
concept EExactSource = requires(Source& source, unsigned char* bytes)
{
    source.ReadExact(bytes, 4);
};

template <EExactSource Source>
Source& operator>>(Source& source, unsigned char& value)
{
    source.ReadExact(&value, 1);
    return source;
}

// Any non-zero byte reads as true.
template <EExactSource Source>
Source& operator>>(Source& source, bool& value)
{
    unsigned char byte;
    source.ReadExact(&byte, 1);
    value = byte != 0;
    return source;
}

template <EExactSource Source>
Source& operator>>(Source& source, unsigned short& value)
{
    unsigned char bytes[2];
    source.ReadExact(bytes, 2);
    value = ReadU16BE(bytes);
    return source;
}

template <EExactSource Source>
Source& operator>>(Source& source, unsigned int& value)
{
    unsigned char bytes[4];
    source.ReadExact(bytes, 4);
    value = ReadU32BE(bytes);
    return source;
}

template <EExactSource Source>
Source& operator>>(Source& source, int& value)
{
    unsigned char bytes[4];
    source.ReadExact(bytes, 4);
    value = ReadS32BE(bytes);
    return source;
}

template <EExactSource Source>
Source& operator>>(Source& source, float& value)
{
    unsigned char bytes[4];
    source.ReadExact(bytes, 4);
    value = ReadF32BE(bytes);
    return source;
}

template <EExactSource Source>
Source& operator>>(Source& source, EVec3& value)
{
    return source >> value.x >> value.y >> value.z;
}

template <EExactSource Source>
Source& operator>>(Source& source, EBound3& value)
{
    return source >> value.min >> value.max;
}

template <EExactSource Source>
Source& operator>>(Source& source, EBoundSphere& value)
{
    return source >> value.centre >> value.radius;
}

// Row by row.
template <EExactSource Source>
Source& operator>>(Source& source, EMat4& value)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            source >> value.m[r][c];
    }
    return source;
}
