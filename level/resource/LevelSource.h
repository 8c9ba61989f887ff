// The level's readers take both the file form (EFile) and the stream form
// (EStream); these give the two the same words for what the readers check.
#pragma once

#include "foundation/io/EFile.h"
#include "foundation/io/EStream.h"

#include <cstdarg>

namespace LevelSource
{

inline long long BytesLeft(EStream& stream)
{
    return stream.GetRemaining();
}
inline long long BytesLeft(EFile& file)
{
    return static_cast<long long>(file.GetLength()) - static_cast<long long>(file.Tell());
}
inline unsigned long long Offset(EStream& stream)
{
    return static_cast<unsigned long long>(stream.GetPosition());
}
inline unsigned long long Offset(EFile& file)
{
    return file.Tell();
}
inline bool Failed(EStream& stream)
{
    return stream.HasError();
}
inline bool Failed(EFile& file)
{
    return file.HasReadError();
}

// Refuses the input with a reason; the first reason stays.
template <typename Source>
void Refuse(Source& source, EReadCode code, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    source.GetReason().SetV(code, Offset(source), format, arguments);
    va_end(arguments);
    if constexpr (requires { source.SetReadError(); })
        source.SetReadError();
    else
        source.SetError();
}

// Whether count items of itemSize bytes can still be there (a source that
// cannot tell is taken at its word up to a sane limit).
template <typename Source>
bool CountFits(Source& source, unsigned long long count, unsigned long long itemSize)
{
    const long long left = BytesLeft(source);
    if (left < 0)
        return count <= (1u << 20);
    return count * itemSize <= static_cast<unsigned long long>(left);
}

} // namespace LevelSource
