// The global functions the interpreter provides to scripts: isNaN, escape,
// unescape, Boolean and the flag setter that does nothing. They read their
// arguments from the operand stack, the first on top.
#include "uiplayer/interp/VurOpSupport.h"
#include "uiplayer/object/VurBuiltIns.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurConversions.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsPlainString(VurValue* value)
{
    return value->getVtblIndex() == kVurString && value->getIsDefined();
}

VurValue* IsNaNNative(VurValue*, int argc)
{
    return VurBoolean::Create(argc < 1 || vurops::IsNaN(VurStackAt(0)) ? 1 : 0);
}

VurValue* Escape(VurValue*, int argc)
{
    if (argc < 1 || !IsPlainString(VurStackAt(0)))
        return VurString::Create("");
    const std::string text = vurops::TextOf(VurStackAt(0));
    std::string out;
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))
            out.push_back(c);
        else
        {
            constexpr char kHex[] = "0123456789ABCDEF";
            out.push_back('%');
            if (byte >= 16)
                out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return VurString::Create(out.c_str());
}

VurValue* Unescape(VurValue*, int argc)
{
    if (argc < 1 || !IsPlainString(VurStackAt(0)))
        return VurString::Create("");
    return VurString::Create(vurops::Unescape(vurops::TextOf(VurStackAt(0))).c_str());
}

VurValue* BooleanNative(VurValue*, int argc)
{
    if (argc < 1)
        return gpUndefinedValue;
    VurValue* value = VurStackAt(0);
    bool result = false;
    if (value->isCIH(false) || VurHashOf(value))
        result = true;
    else if (value->isNone())
        result = false;
    else if (value->isInteger())
        result = value->toInteger() != 0;
    else if (value->isFloat())
        result = value->toFloat() != 0.0f;
    else if (value->isBoolean())
        result = value->toBool();
    else if (value->isString() && !vurops::IsNaN(value))
        result = value->toFloat() != 0.0f;
    else if (value->isString())
        result = VurGetSwfVersion() == 7 && !vurops::TextOf(value).empty();
    return VurBoolean::Create(result ? 1 : 0);
}

VurValue* SetPropFlags(VurValue*, int)
{
    return gpUndefinedValue;
}

} // namespace

void VurMakeInterpreterNatives()
{
    if (!gpGlobalGlobalObject)
        return;
    VurMakeSharedNative(gpCBisNaN, IsNaNNative);
    VurMakeSharedNative(gpCBescape, Escape);
    VurMakeSharedNative(gpCBunescape, Unescape);
    VurMakeSharedNative(gpCBboolean, BooleanNative);
    VurMakeSharedNative(gpASSetPropFlags, SetPropFlags);
}

std::string vurops::Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
            out.push_back(' ');
        else if (c == '%' && i + 2 < text.size())
        {
            const char pair[3] = {text[i + 1], text[i + 2], 0};
            char byte = pair[1];
            if (IsHexDigit(pair[0]))
                byte = static_cast<char>(std::strtoul(pair, nullptr, 16));
            if (byte != 0)
                out.push_back(byte);
            i += 2;
        }
        else
            // A '%' with fewer than two characters after it stays as it is.
            out.push_back(c);
    }
    return out;
}

void VurDropInterpreterNatives()
{
    for (VurNativeFunction** cell : {&gpCBisNaN, &gpCBescape, &gpCBunescape, &gpCBboolean, &gpASSetPropFlags})
        VurDropSharedNative(*cell);
}
