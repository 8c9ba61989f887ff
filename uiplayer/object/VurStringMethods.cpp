#include "uiplayer/object/VurStringMethods.h"

#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurString.h"

#include <cstring>

namespace
{

VurStackReader sStackReader = nullptr;

// Positions past any text, for ends that are not given.
constexpr int kNoEnd = 9999999;

QZStringC TextOf(const VurValue* value)
{
    QZStringC text;
    if (value)
        value->toString(text);
    return text;
}

// The string value behind `this`, for the methods that read it directly.
QZStringC StringOf(const VurValue* value)
{
    const VurValue* string = value ? value->c_string() : nullptr;
    return string ? static_cast<const VurString*>(string)->Text() : QZStringC();
}

VurValue* NewString(const QZStringC& text)
{
    VurString* string = VurString::Create();
    if (!string)
        return gpUndefinedValue;
    string->cpy(&text);
    return string;
}

VurValue* NewInteger(std::int32_t value)
{
    VurInteger* integer = VurInteger::Create(value);
    return integer ? static_cast<VurValue*>(integer) : gpUndefinedValue;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

VurValue* CharAt(VurValue* thisValue, int)
{
    const QZStringC text = StringOf(thisValue);
    const int i = VurStackAt(0)->toInteger();
    const int length = text.UTF8_Size();
    if (i < 0 || i > length)
        return gpUndefinedValue;
    return NewString(text.UTF8_Mid(i, 1));
}

VurValue* CharCodeAt(VurValue* thisValue, int)
{
    const QZStringC text = StringOf(thisValue);
    const int i = VurStackAt(0)->toInteger();
    const int length = text.UTF8_Size();
    if (i < 0 || i > length)
        return gpUndefinedValue;
    const int code = i == length ? 0 : QZStringC::UTF8_GetCharacter(text.UTF8_GetBuffer(i));
    QZStringC printed;
    printed.Format("%d", code);
    return NewString(printed);
}

VurValue* Concat(VurValue* thisValue, int count)
{
    QZStringC text = TextOf(thisValue);
    for (int k = 0; k < count; ++k)
        text += TextOf(VurStackAt(k));
    return NewString(text);
}

VurValue* FromCharCode(VurValue*, int count)
{
    QZStringC text;
    for (int k = 0; k < count; ++k)
    {
        char buffer[5] = {};
        QZStringC::UTF8_SetCharacter(buffer, VurStackAt(k)->toInteger());
        text += buffer;
    }
    return NewString(text);
}

VurValue* IndexOf(VurValue* thisValue, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    const QZStringC text = TextOf(thisValue);
    const QZStringC needle = TextOf(VurStackAt(0));
    int from = count == 2 ? VurStackAt(1)->toInteger() : 0;
    if (from < 0)
        from = 0;
    return NewInteger(text.UTF8_Find(needle.c_str(), from));
}

VurValue* LastIndexOf(VurValue*, int)
{
    return gpUndefinedValue;
}

VurValue* Slice(VurValue* thisValue, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    const QZStringC text = TextOf(thisValue);
    const int length = text.UTF8_Size();
    int start = VurStackAt(0)->toInteger();
    int end = count >= 2 ? VurStackAt(1)->toInteger() : kNoEnd;
    if (start < 0)
        start += length;
    if (end < 0)
        end += length;
    start = Clamp(start, 0, length);
    end = Clamp(end, 0, length);
    return NewString(end <= start ? QZStringC() : text.UTF8_Mid(start, end - start));
}

VurValue* Split(VurValue* thisValue, int count)
{
    VurArray* array = VurArray::Create();
    if (!array)
        return gpUndefinedValue;
    if (count < 1)
    {
        if (thisValue)
            array->set(0, thisValue);
        return array;
    }
    const QZStringC separator = TextOf(VurStackAt(0));
    const int limit = count >= 2 ? VurStackAt(1)->toInteger() : kVurSplitNoLimit;
    VurSplitText(
        StringOf(thisValue), separator, limit,
        [](void* context, const QZStringC& piece) {
            auto* pieces = static_cast<VurArray*>(context);
            pieces->set(pieces->Length(), NewString(piece));
        },
        array);
    return array;
}

VurValue* Substr(VurValue* thisValue, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    const QZStringC text = TextOf(thisValue);
    int start = VurStackAt(0)->toInteger();
    const int length = count >= 2 ? VurStackAt(1)->toInteger() : kNoEnd;
    if (start < 0)
        start += text.UTF8_Size();
    return NewString(text.UTF8_Mid(start, length));
}

VurValue* Substring(VurValue* thisValue, int count)
{
    if (count < 1)
        return gpUndefinedValue;
    const QZStringC text = TextOf(thisValue);
    int a = VurStackAt(0)->toInteger();
    int b = count >= 2 ? VurStackAt(1)->toInteger() : kNoEnd;
    auto order = [&] {
        if (a > b)
        {
            const int t = a;
            a = b;
            b = t;
        }
    };
    order();
    if (a < 0)
        a = 0;
    if (b < 0)
        b = 0;
    order();
    return NewString(text.UTF8_Mid(a, b - a));
}

VurValue* ToLowerCase(VurValue* thisValue, int)
{
    QZStringC text = TextOf(thisValue);
    text.UTF8_MakeLower();
    return NewString(text);
}

VurValue* ToUpperCase(VurValue* thisValue, int)
{
    QZStringC text = TextOf(thisValue);
    text.UTF8_MakeUpper();
    return NewString(text);
}

VurNativeFunction* psMethod_charAt = nullptr;
VurNativeFunction* psMethod_charCodeAt = nullptr;
VurNativeFunction* psMethod_concat = nullptr;
VurNativeFunction* psMethod_fromCharCode = nullptr;
VurNativeFunction* psMethod_indexOf = nullptr;
VurNativeFunction* psMethod_lastIndexOf = nullptr;
VurNativeFunction* psMethod_slice = nullptr;
VurNativeFunction* psMethod_split = nullptr;
VurNativeFunction* psMethod_substr = nullptr;
VurNativeFunction* psMethod_substring = nullptr;
VurNativeFunction* psMethod_toLowerCase = nullptr;
VurNativeFunction* psMethod_toUpperCase = nullptr;

struct Method
{
    const char* name;
    VurNativeFunction** cell;
    VurNativeFunctionPtr function;
};

const Method kMethods[] = {
    {"charAt", &psMethod_charAt, CharAt},
    {"charCodeAt", &psMethod_charCodeAt, CharCodeAt},
    {"concat", &psMethod_concat, Concat},
    {"fromCharCode", &psMethod_fromCharCode, FromCharCode},
    {"indexOf", &psMethod_indexOf, IndexOf},
    {"lastIndexOf", &psMethod_lastIndexOf, LastIndexOf},
    {"slice", &psMethod_slice, Slice},
    {"split", &psMethod_split, Split},
    {"substr", &psMethod_substr, Substr},
    {"substring", &psMethod_substring, Substring},
    {"toLowerCase", &psMethod_toLowerCase, ToLowerCase},
    {"toUpperCase", &psMethod_toUpperCase, ToUpperCase},
};

} // namespace

void VurSetStackReader(VurStackReader reader)
{
    sStackReader = reader;
}

VurValue* VurStackAt(int i)
{
    VurValue* value = sStackReader ? sStackReader(i) : nullptr;
    return value ? value : gpUndefinedValue;
}

VurValue* VurString::objectMemberLookup(VurValue* thisValue, const QZStringC* name)
{
    if (!thisValue || !name)
        return nullptr;
    if (std::strcmp(name->c_str(), "length") == 0)
        return NewInteger(TextOf(thisValue).UTF8_Size());
    for (const Method& method : kMethods)
    {
        if (std::strcmp(name->c_str(), method.name) == 0)
            return VurCachedMethod(*method.cell, method.function);
    }
    return nullptr;
}

void VurString::CleanNativeFunctions()
{
    for (const Method& method : kMethods)
        VurCleanMethod(*method.cell);
}

void VurSplitText(const QZStringC& text, const QZStringC& separator, int limit,
                  void (*add)(void* context, const QZStringC& piece), void* context)
{
    int added = 0;
    if (separator.Size() == 0)
    {
        const int length = text.UTF8_Size();
        for (int k = 0; k < length && added < limit; ++k, ++added)
            add(context, text.UTF8_Mid(k, 1));
        return;
    }
    int from = 0;
    while (added < limit)
    {
        const int at = text.Find(separator.c_str(), from);
        if (at < 0)
        {
            add(context, text.Mid(from));
            return;
        }
        add(context, text.Mid(from, at - from));
        ++added;
        from = at + static_cast<int>(separator.Size());
    }
}
