/*
 * Resolves names for script values: findChild answers the reserved ones first, then searches the
 * prototype chain, the host's extension object and the global object. Names tied to the
 * interpreter or display tree go through one installed resolver and read as null until it is set.
 * The rest walks the same member tables, either to write members as name=value text or to look for
 * the movie clip prototype among a value's ancestors.
 */
#include "uiplayer/object/VurNameLookup.h"

#include "uiplayer/object/VurObject.h"

#include <cstdlib>
#include <cstring>

namespace
{

VurReservedNameResolver sResolver = nullptr;

constexpr const char* kReservedNames[] = {
    "this", "_root", "_parent", "_global", "_target", "super",          "extern",
    "Key",  "Math",  "Mouse",   "String",  "Stage",   "AlternateInput",
};

bool IsLevelName(const char* name)
{
    if (std::strncmp(name, "_level", 6) != 0)
        return false;
    const char* digits = name + 6;
    if (digits[0] < '0' || digits[0] > '9')
        return false;
    if (digits[1] == 0)
        return true;
    // Two digits are the longest form and may not start with 0: "_level7" and "_level24" pass,
    // while "_level07", "_level25" and "_level100" are ordinary names.
    if (digits[0] == '0' || digits[1] < '0' || digits[1] > '9' || digits[2] != 0)
        return false;
    return std::atoi(digits) <= 24;
}

bool IsLinkName(const QZStringC& name)
{
    return name.EqualNoCase("__proto__") || name.EqualNoCase("prototype");
}

void AppendPair(QZStringC& out, const QZStringC& name, const VurValue* value)
{
    QZStringC text;
    if (value)
        value->toString(text);
    out += name;
    out += "=";
    out += text;
    out += "&";
}

QZStringC Encode(VurValue* self, bool customRender)
{
    QZStringC out;
    VurNativeHash* table = self->isUndefined() ? nullptr : VurHashOf(self);
    if (!table)
        return out;
    for (VurHashItem* item = table->GetFirstItem(); item; item = table->GetNextItem(item))
    {
        if (IsLinkName(item->key))
            continue;
        if (customRender)
        {
            // Only names starting with an underscore survive, less "_type": members _x=1, y=2 and
            // _type=3 give "_x=1".
            if (item->key.c_str()[0] != '_' || std::strcmp(item->key.c_str(), "_type") == 0)
                continue;
            if (item->value && item->value->isNativeFunction())
                continue;
        }
        AppendPair(out, item->key, item->value);
    }
    // Each pair ends in "&", so the last one is cut: "a=1&b=2&" becomes "a=1&b=2".
    if (out.Size() > 0)
        out.Delete(static_cast<int>(out.Size()) - 1, 1);
    return out;
}

// The `prototype` link of a constructor registered in "_global".
VurValue* ConstructorPrototype(const char* name)
{
    if (!gpGlobalGlobalObject)
        return nullptr;
    VurNativeHash* table = VurHashOf(gpGlobalGlobalObject->Lookup(name));
    return table ? table->GetPrototype() : nullptr;
}

} // namespace

void VurSetReservedNameResolver(VurReservedNameResolver resolver)
{
    sResolver = resolver;
}

bool VurIsReservedName(const char* name)
{
    for (const char* reserved : kReservedNames)
    {
        if (std::strcmp(reserved, name) == 0)
            return true;
    }
    return IsLevelName(name);
}

QZStringC VurValue::urlEncode()
{
    return Encode(this, false);
}

QZStringC VurValue::urlEncodeCustomRender()
{
    return Encode(this, true);
}

VurValue* VurValue::findChild(const QZStringC& name, VurValue* holder)
{
    VurValue* h = holder ? holder : this;
    const char* text = name.c_str();
    if (VurIsReservedName(text))
    {
        if (std::strcmp(text, "_global") == 0)
            return gpGlobalGlobalObject;
        // These two read as null even when a member of that name exists, since reserved names
        // never reach the tables.
        if (std::strcmp(text, "_target") == 0 || std::strcmp(text, "AlternateInput") == 0)
            return nullptr;
        return sResolver ? sResolver(this, holder, text) : nullptr;
    }
    if (h->isUndefined())
        return nullptr;
    // The walk begins with the holder's own table, so its members hide those of its prototypes.
    for (VurProtoWalk walk(h); walk.Current(); walk.Advance())
    {
        VurNativeHash* table = VurHashOf(walk.Current());
        if (!table)
            break;
        if (VurValue* found = table->Lookup(name))
            return found;
    }
    if (gpGlobalExtensionObject)
    {
        if (VurValue* hosted = gpGlobalExtensionObject->Lookup(name))
            return hosted;
    }
    // The global object is skipped only when the caller passes this value as its own holder; a
    // null holder still falls back to it.
    if (holder != this && gpGlobalGlobalObject)
        return gpGlobalGlobalObject->Lookup(name);
    return nullptr;
}

bool VurValue::isMCInParentChain()
{
    VurValue* movieClip = ConstructorPrototype("movieclip");
    VurValue* object = ConstructorPrototype("object");
    if (this == movieClip)
        return movieClip != nullptr;
    VurProtoWalk walk(this);
    // Reaching the plain object prototype ends the search, as does the end of the chain.
    for (VurValue* p = walk.Advance(); p && p != object; p = walk.Advance())
    {
        if (p == movieClip)
            return true;
    }
    return false;
}
