// The values the built-in methods hand back: new numbers and strings, and
// the undefined value where the pool has no memory for them.
#pragma once

#include "uiplayer/value/QZStringC.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <cstdint>

// Falls back to undefined rather than null, so a native method can return the result directly. The
// other creators here do the same.
inline VurValue* VurNewInteger(std::int32_t value)
{
    VurInteger* integer = VurInteger::Create(value);
    return integer ? static_cast<VurValue*>(integer) : gpUndefinedValue;
}

inline VurValue* VurNewFloat(float value)
{
    VurFloat* number = VurFloat::Create(value);
    return number ? static_cast<VurValue*>(number) : gpUndefinedValue;
}

inline VurValue* VurNewString(const char* text)
{
    VurString* string = VurString::Create(text);
    return string ? static_cast<VurValue*>(string) : gpUndefinedValue;
}

inline VurValue* VurNewString(const QZStringC& text)
{
    VurString* string = VurString::Create();
    if (!string)
        return gpUndefinedValue;
    // The string is created first and filled afterwards, so the null test has to stand between the
    // two steps.
    string->cpy(&text);
    return string;
}

inline VurValue* VurNewBoolean(bool value)
{
    VurBoolean* boolean = VurBoolean::Create(value ? 1 : 0);
    return boolean ? static_cast<VurValue*>(boolean) : gpUndefinedValue;
}

// A null value gives an empty text, so callers need no test of their own.
inline QZStringC VurTextOf(const VurValue* value)
{
    QZStringC text;
    if (value)
        value->toString(text);
    return text;
}
