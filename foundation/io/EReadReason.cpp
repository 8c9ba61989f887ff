/*
 * Keeps the first failure a reader meets as a code, an offset and text; Set and SetFrom both end
 * in SetV, which drops later reasons until Clear.
 */
#include "foundation/io/EReadReason.h"

#include "foundation/text/Printf.h"

#include <cstdarg>

const char* EReadCodeName(EReadCode code)
{
    switch (code)
    {
    case EReadCode::kNone:
        return "none";
    case EReadCode::kTruncated:
        return "truncated";
    case EReadCode::kBadMagic:
        return "bad magic";
    case EReadCode::kBadVersion:
        return "bad version";
    case EReadCode::kBadCount:
        return "bad count";
    case EReadCode::kBadOffset:
        return "bad offset";
    case EReadCode::kBadValue:
        return "bad value";
    case EReadCode::kNoMemory:
        return "no memory";
    }
    return "unknown";
}

void EReadReason::Set(EReadCode code, unsigned long long offset, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SetV(code, offset, format, arguments);
    va_end(arguments);
}

void EReadReason::SetV(EReadCode code, unsigned long long offset, const char* format, va_list arguments)
{
    if (IsSet() || code == EReadCode::kNone)
        return;
    mCode = code;
    mOffset = offset;
    Vsnprintf(mMessage, kTextSize, format, arguments);
    // The 32 bytes mText has beyond mMessage hold the suffix at its longest: 13 characters of
    // text, 16 hex digits and the terminator, 30 in all.
    Snprintf(mText, sizeof(mText), "%s at offset 0x%llX", mMessage, offset);
}

void EReadReason::SetFrom(const EReadReason& inner, unsigned long long base, const char* prefix)
{
    if (!inner.IsSet())
        return;
    // Passes on the bare message, so the inner offset is not printed beside the moved one: base
    // 0x100 and inner 0x24 give 0x124.
    Set(inner.GetCode(), base + inner.GetOffset(), "%s: %s", prefix, inner.GetMessage());
}

void EReadReason::Clear()
{
    mCode = EReadCode::kNone;
    mOffset = 0;
    mMessage[0] = 0;
    mText[0] = 0;
}
