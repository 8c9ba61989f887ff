/*
 * Lets scripts read and change the colour transform of a clip. The constructor keeps a counted
 * reference to a handle that takes a colour; each method first gets that target back through
 * TargetOf, then asks gVurClipAccess for the transform to read or write. A missing target, hook or
 * transform makes the call return undefined and change nothing. The collector hooks report the
 * target and give the reference back.
 */
#include "uiplayer/object/builtin/VurScriptColour.h"

#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/builtin/VurCXForm.h"
#include "uiplayer/object/builtin/VurClipAccess.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

namespace
{

VurNativeFunction* psSetRGB = nullptr;
VurNativeFunction* psGetRGB = nullptr;
VurNativeFunction* psGetTransform = nullptr;
VurNativeFunction* psSetTransform = nullptr;

// Checks the type before the cast, as this may be null or another kind of value, and gives null
// for a target that is not defined.
VurValue* TargetOf(VurValue* thisValue)
{
    if (!thisValue || thisValue->getVtblIndex() != kVurScriptColour)
        return nullptr;
    VurValue* target = static_cast<VurScriptColour*>(thisValue)->Target();
    return target && target->getIsDefined() ? target : nullptr;
}

VurCXForm* Writable(VurValue* target)
{
    return gVurClipAccess.colourWritable ? gVurClipAccess.colourWritable(target) : nullptr;
}

const VurCXForm* Readable(VurValue* target)
{
    return gVurClipAccess.colourConst ? gVurClipAccess.colourConst(target) : nullptr;
}

VurValue* SetRGB(VurValue* thisValue, int count)
{
    VurValue* target = TargetOf(thisValue);
    // Without an argument there is no colour to set.
    if (!target || count < 1)
        return gpUndefinedValue;
    VurCXForm* form = Writable(target);
    if (!form)
        return gpUndefinedValue;
    // The number is read as 0xRRGGBB: 0xFF8040 gives 255, 128 and 64. Higher bits are masked off,
    // and alpha is left alone.
    const std::int32_t n = VurStackAt(0)->toInteger();
    form->translate.SetValue(kVurRed, (n >> 16) & 0xff);
    form->translate.SetValue(kVurGreen, (n >> 8) & 0xff);
    form->translate.SetValue(kVurBlue, n & 0xff);
    // A scale of 0 removes the clip's own colour, so the parts set above are all that shows.
    form->scale.SetValue(kVurRed, 0);
    form->scale.SetValue(kVurGreen, 0);
    form->scale.SetValue(kVurBlue, 0);
    if (gVurClipAccess.setASChanged)
        gVurClipAccess.setASChanged(target);
    return gpUndefinedValue;
}

VurValue* GetRGB(VurValue* thisValue, int)
{
    VurValue* target = TargetOf(thisValue);
    const VurCXForm* form = target ? Readable(target) : nullptr;
    if (!form)
        return gpUndefinedValue;
    const auto& t = form->translate;
    // Packs the added parts and leaves the scales out: 255, 128 and 64 give 16744512, which is
    // 0xFF8040 again.
    return VurNewInteger(
        static_cast<std::int32_t>((t.GetValue(kVurRed) << 16) + (t.GetValue(kVurGreen) << 8) + t.GetValue(kVurBlue)));
}

struct Component
{
    const char* name;
    bool scale;
    int channel;
};

// The first letter of a name picks the channel; a second letter a means the scale and b the added
// part. getTransform and setTransform both walk this table, so a new row reaches both.
constexpr Component kComponents[] = {
    {"ra", true, kVurRed},  {"rb", false, kVurRed},  {"ga", true, kVurGreen}, {"gb", false, kVurGreen},
    {"ba", true, kVurBlue}, {"bb", false, kVurBlue}, {"aa", true, kVurAlpha}, {"ab", false, kVurAlpha},
};

VurValue* GetTransform(VurValue* thisValue, int count)
{
    VurValue* target = TargetOf(thisValue);
    const VurCXForm* form = target && count == 0 ? Readable(target) : nullptr;
    if (!form)
        return gpUndefinedValue;
    VurObject* result = VurObject::Create();
    if (!result)
        return gpUndefinedValue;
    for (const Component& c : kComponents)
    {
        const std::uint32_t byte = c.scale ? form->scale.GetValue(c.channel) : form->translate.GetValue(c.channel);
        result->Hash().Set(QZStringC(c.name), VurNewInteger(static_cast<std::int32_t>(byte)));
    }
    return result;
}

VurValue* SetTransform(VurValue* thisValue, int count)
{
    VurValue* target = TargetOf(thisValue);
    if (!target || count < 1)
        return gpUndefinedValue;
    VurValue* source = VurStackAt(0);
    // The type test runs first, so no writable transform is asked for when the argument is not an
    // object, and the cast below holds.
    VurCXForm* form = source->isObject() ? Writable(target) : nullptr;
    if (!form)
        return gpUndefinedValue;
    const VurNativeHash& table = static_cast<VurObject*>(source)->Hash();
    for (const Component& c : kComponents)
    {
        VurValue* member = table.Lookup(QZStringC(c.name));
        // A name the object lacks leaves its part as it was: an object with just rb changes only
        // red's added part.
        if (!member)
            continue;
        const std::int32_t v = member->toInteger();
        if (c.scale)
            form->scale.SetValue(c.channel, v);
        else
            form->translate.SetValue(c.channel, v);
    }
    return gpUndefinedValue;
}

} // namespace

VurScriptColour::VurScriptColour(VurValue* target) : VurObject(kType, 8)
{
    // A target that fails a test is not kept, and while takesColour is empty none passes. The
    // object is still made, but its methods give undefined.
    if (target && target->isCIH(false) && gVurClipAccess.takesColour && gVurClipAccess.takesColour(target))
    {
        target->AddRef();
        mTarget = target;
    }
}

void VurScriptColour::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue*, const QZStringC* name) -> VurValue* {
        if (!name)
            return nullptr;
        if (name->EqualNoCase("setRGB"))
            return VurCachedMethod(psSetRGB, SetRGB);
        if (name->EqualNoCase("getRGB"))
            return VurCachedMethod(psGetRGB, GetRGB);
        if (name->EqualNoCase("getTransform"))
            return VurCachedMethod(psGetTransform, GetTransform);
        if (name->EqualNoCase("setTransform"))
            return VurCachedMethod(psSetTransform, SetTransform);
        return nullptr;
    };
    ops.registerReferences = [](VurValue* self) {
        auto* colour = static_cast<VurScriptColour*>(self);
        colour->Hash().RegisterReferences(self);
        if (colour->mTarget && VurValue::sReferenceRegistrationCb)
            VurValue::sReferenceRegistrationCb(self, colour->mTarget, "CIH", 1);
    };
    ops.destroyGCPointers = [](VurValue* self) {
        auto* colour = static_cast<VurScriptColour*>(self);
        VurValue* target = colour->mTarget;
        // Cleared before the release, so nothing that runs during Release finds the old pointer
        // here, and a second call releases nothing.
        colour->mTarget = nullptr;
        if (target)
            target->Release();
        colour->Hash().DestroyGCPointers();
    };
    ops.deleteThis = VurDeleteGC<VurScriptColour>;
    VurRegisterValueOps(kType, ops);
}

void VurScriptColour::CleanNativeFunctions()
{
    VurCleanMethod(psSetRGB);
    VurCleanMethod(psGetRGB);
    VurCleanMethod(psGetTransform);
    VurCleanMethod(psSetTransform);
}
