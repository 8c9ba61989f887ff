/*
 * Reads a script value as text, a number or a truth value, choosing by the value's type index.
 * Strings and string objects share one path: c_string finds the string value, StringText its
 * characters, and the Vur_ato functions parse them. For text, a type's registered toText operation
 * comes before the built-in rows, and a fixed label or the type number comes last. The script
 * version set here decides how undefined values print and which strings are true.
 */
#include "uiplayer/value/VurConversions.h"

#include "uiplayer/value/StringPool.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

int sSwfVersion = 0;

// Matters where long has 64 bits: strtol then returns 3000000000 for that text and this clamps it
// to 2147483647. With a 32-bit long, strtol has already stopped at the ends.
std::int32_t Saturate(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// The bare prefix, a capital X or a leading sign does not count: toInteger reads "-0x10" in
// decimal, stops at the x and gives 0.
bool IsHexText(const char* text)
{
    return std::strlen(text) > 2 && text[0] == '0' && text[1] == 'x';
}

// A null result makes toString print the type number instead.
const char* FixedText(int type)
{
    switch (type)
    {
    case kVurRegister:
        return "[Register]";
    case kVurLookup:
        return "[Lookup]";
    case kVurFrameStack:
        return "[FrameStack]";
    case kVurExtern:
        return "[Extern]";
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 23:
    case 28:
    case 31:
        return "[object Object]";
    case kVurPrototype:
        return "[object (prototype)]";
    case kVurMovieClip:
        return "[MovieClip]";
    case kVurXmlNode:
    case kVurXml:
    case kVurXmlAttributes:
        return "[object]";
    case kVurExtensionObject:
        return "[Extension]";
    case kVurGlobalExtensionObject:
        return "[GlobalExtension]";
    case kVurScriptFunction1:
    case kVurScriptFunction2:
    case kVurScriptFunctionByteCodeBlock:
        return "[function]";
    default:
        return nullptr;
    }
}

} // namespace

int VurGetSwfVersion()
{
    return sSwfVersion;
}

void VurSetSwfVersion(int version)
{
    sSwfVersion = version;
}

std::int32_t Vur_atoi(const char* text)
{
    return Saturate(std::strtol(text, nullptr, 10));
}

// strtol skips the 0x itself in base 16, so callers pass the whole text: "0x1F" gives 31, and
// "0xFFFFFFFF" saturates to 2147483647 instead of wrapping to -1.
std::int32_t Vur_atoh(const char* text)
{
    return Saturate(std::strtol(text, nullptr, 16));
}

float Vur_atoff(const char* text)
{
    const double value = std::strtod(text, nullptr);
    // Narrowing a double past the float range is undefined; the console's
    // conversion gave the infinity of the sign.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

std::int32_t VurFloatToInteger(float value)
{
    // NaN has to go first: it would fail both range tests and reach the cast, which is undefined
    // for it.
    if (std::isnan(value))
        return INT32_MIN;
    // 2^31 itself does not fit: it saturates with everything above it.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Yields the string value, not its characters. StringText casts the result to VurString, so a
// registered wrappedString operation must return one or null.
const VurValue* VurValue::c_string() const
{
    const int type = getVtblIndex();
    if (type == kVurString)
        return this;
    if (type == kVurStringObject)
    {
        if (auto wrapped = VurGetValueOps(type).wrappedString)
            return wrapped(this);
    }
    return nullptr;
}

namespace
{

// The text behind a string or string object; empty when a string object
// wraps nothing.
const char* StringText(const VurValue* value)
{
    const VurValue* string = value->c_string();
    return string ? static_cast<const VurString*>(string)->Text().c_str() : "";
}

} // namespace

void VurValue::toString(QZStringC& out) const
{
    if (isUndefined())
    {
        if (VurGetSwfVersion() == 7)
            out = StringPool::GetString(kStrUndefined);
        else
            out.Clear();
        return;
    }
    const int type = getVtblIndex();
    if (auto toText = VurGetValueOps(type).toText)
    {
        toText(this, out);
        return;
    }
    switch (type)
    {
    case kVurString:
        out = static_cast<const VurString*>(this)->Text();
        return;
    case kVurStringObject:
        out = StringText(this);
        return;
    case kVurBoolean:
        out = StringPool::GetString(static_cast<const VurBoolean*>(this)->Value() ? kStrTrue : kStrFalse);
        return;
    case kVurFloat:
    {
        // Whole numbers print without decimals: 3.0 as "3", but 2.5 as "2.500000". A whole value
        // past the integer range prints saturated, 1e10 as "2147483647". For an infinity fmod
        // gives NaN, so it takes the %f form.
        const float value = static_cast<const VurFloat*>(this)->Value();
        if (std::fmod(value, 1.0f) == 0.0f)
            out.Format("%d", VurFloatToInteger(value));
        else
            out.Format("%f", static_cast<double>(value));
        return;
    }
    case kVurInteger:
        out.Format("%d", static_cast<const VurInteger*>(this)->Value());
        return;
    default:
        break;
    }
    if (const char* text = FixedText(type))
        out = text;
    else
        out.Format("[Type=0x%X]", static_cast<unsigned>(type));
}

void VurValue::toString(char* buffer) const
{
    QZStringC text;
    toString(text);
    std::memcpy(buffer, text.c_str(), text.Size() + 1);
}

// Text is read up to the first character that does not fit, so "12.9" gives 12 and "abc" gives 0.
// Types without a row count as 1.
std::int32_t VurValue::toInteger() const
{
    if (isUndefined())
        return 0;
    switch (getVtblIndex())
    {
    case kVurString:
    case kVurStringObject:
    {
        const char* text = StringText(this);
        return IsHexText(text) ? Vur_atoh(text) : Vur_atoi(text);
    }
    case kVurBoolean:
        return static_cast<const VurBoolean*>(this)->Value() ? 1 : 0;
    case kVurInteger:
        return static_cast<const VurInteger*>(this)->Value();
    case kVurFloat:
        return VurFloatToInteger(static_cast<const VurFloat*>(this)->Value());
    default:
        return 1;
    }
}

// Needs no hex test: strtod reads the prefix itself, so "0x10" gives 16.
float VurValue::toFloat() const
{
    if (isUndefined())
        return 0.0f;
    switch (getVtblIndex())
    {
    case kVurString:
    case kVurStringObject:
        return Vur_atoff(StringText(this));
    case kVurBoolean:
        return static_cast<const VurBoolean*>(this)->Value() ? 1.0f : 0.0f;
    case kVurInteger:
        return static_cast<float>(static_cast<const VurInteger*>(this)->Value());
    case kVurFloat:
        return static_cast<const VurFloat*>(this)->Value();
    default:
        return 1.0f;
    }
}

bool VurValue::toBool() const
{
    switch (getVtblIndex())
    {
    case kVurString:
    case kVurStringObject:
    {
        const char* text = StringText(this);
        // Under version 7 the text "0" is true; under the others it must read as a non-zero
        // number, so "0" and "abc" are both false.
        if (VurGetSwfVersion() == 7)
            return *text != 0;
        if (IsHexText(text))
            return Vur_atoh(text) != 0;
        const float value = Vur_atoff(text);
        return value != 0.0f;
    }
    case kVurBoolean:
        return static_cast<const VurBoolean*>(this)->Value();
    case kVurInteger:
        return static_cast<const VurInteger*>(this)->Value() != 0;
    case kVurFloat:
        return static_cast<const VurFloat*>(this)->Value() != 0.0f;
    default:
        // The shared undefined value has no earlier test in this method; it falls through to here
        // and is told by its address.
        return this != gpUndefinedValue;
    }
}
