// Error, String, Date and MovieClip objects: the ones that scripts make with
// the constructors of "error", "string", "date" and "movieclip".
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurNativeResults.h"

namespace
{

VurNativeFunction* psErrorToString = nullptr;

// The member table as name=value pairs; the message and the name are not
// members.
VurValue* ErrorToString(VurValue* thisValue, int)
{
    if (!thisValue)
        return gpUndefinedValue;
    return VurNewString(thisValue->urlEncode());
}

// Checks the type index before the cast, so null or a value of another type gives null and the
// member hooks below can stop without reading fields.
VurError* AsError(VurValue* value)
{
    return value && value->getVtblIndex() == kVurError ? static_cast<VurError*>(value) : nullptr;
}

} // namespace

VurError::VurError() : VurObject(kType, 8), mMessage("Error"), mName("Error") {}

// A null message becomes an empty text, not the "Error" of the default constructor; the name
// starts as "Error" either way.
VurError::VurError(const char* message) : VurObject(kType, 8), mMessage(message ? message : ""), mName("Error") {}

// Starts from a copy of the plain object's operations and replaces the ones below; what is not set
// here behaves as on a plain object.
void VurError::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue* self, VurValue*, const QZStringC* name) -> VurValue* {
        VurError* error = AsError(self);
        if (!error || !name)
            return nullptr;
        if (name->Equal("message"))
            return VurNewString(error->mMessage);
        if (name->Equal("name"))
            return VurNewString(error->mName);
        if (name->Equal("toString"))
            return VurCachedMethod(psErrorToString, ErrorToString);
        return nullptr;
    };
    ops.objectMemberSet = [](VurValue* self, VurValue*, const QZStringC* name, VurValue* value) {
        VurError* error = AsError(self);
        if (!error || !name)
            return false;
        // These two names alone can be written; toString and the rest give false and change
        // nothing.
        QZStringC* field = name->Equal("message") ? &error->mMessage : name->Equal("name") ? &error->mName : nullptr;
        if (!field)
            return false;
        // A copy of its own, hash and all, that no other string shares.
        QZStringC text = VurTextOf(value);
        field->Duplicate(text);
        // The hash has to be computed after the text is in place, since it belongs to the new
        // text.
        field->CalculateHashValue();
        return true;
    };
    // As text an error is its message alone, so a script that changes name does not change this.
    ops.toText = [](const VurValue* self, QZStringC& out) { out = static_cast<const VurError*>(self)->mMessage; };
    ops.deleteThis = VurDeleteGC<VurError>;
    VurRegisterValueOps(kType, ops);
}

void VurError::CleanNativeFunctions()
{
    VurCleanMethod(psErrorToString);
}

// ---------------------------------------------------------------------------

VurStringObject* VurStringObject::Create(VurString* string)
{
    VurStringObject* object = VurCreateGC<VurStringObject>();
    if (object)
        object->setString(string);
    return object;
}

// Adds the new reference before dropping the old one: setting the string already held could
// otherwise release its last reference and keep a dead pointer. Null is accepted and leaves the
// object empty.
void VurStringObject::setString(VurString* string)
{
    if (string)
        string->AddRef();
    VurString* old = mString;
    mString = string;
    if (old)
        old->Release();
}

void VurStringObject::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    // The wrapped string answers first, so its members win over ones of the same name on the
    // object; without a string only the object is asked.
    ops.objectMemberLookup = [](VurValue* self, VurValue* receiver, const QZStringC* name) -> VurValue* {
        auto* object = static_cast<VurStringObject*>(self);
        if (object->mString)
        {
            if (VurValue* found = VurString::objectMemberLookup(object->mString, name))
                return found;
        }
        return VurGetValueOps(kVurObject).objectMemberLookup(self, receiver, name);
    };
    ops.wrappedString = [](const VurValue* self) -> VurValue* {
        return static_cast<const VurStringObject*>(self)->mString;
    };
    // The wrapped string lives outside the collector: the object gives it
    // back when it goes.
    ops.deleteThis = [](VurValue* self) {
        // This has to come first: after the delete the object's memory, and mString with it, is
        // gone.
        static_cast<VurStringObject*>(self)->setString(nullptr);
        VurDeleteGC<VurStringObject>(self);
    };
    VurRegisterValueOps(kType, ops);
}

// ---------------------------------------------------------------------------

VurDate::VurDate(const std::int32_t (&fields)[kFields]) : VurObject(kType, 8)
{
    for (int i = 0; i < kFields; ++i)
        mFields[i] = fields[i];
}

// Replaces just the delete hook, which has to name the real type.
void VurDate::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.deleteThis = VurDeleteGC<VurDate>;
    VurRegisterValueOps(kType, ops);
}

void VurMovieClip::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.deleteThis = VurDeleteGC<VurMovieClip>;
    VurRegisterValueOps(kType, ops);
}
