/*
 * Gives the script object types their behaviour and brings the object system up and down. Each
 * type starts from a shared set of operations, replaces what differs and registers the result
 * under its type code, and generic value code then reaches the member table through those entries.
 * Start-up registers the types, creates the built-in objects, then the two global objects, and
 * last the classes built on them. A failure in the later steps runs the full shutdown, which
 * therefore has to accept a half-built state.
 */
#include "uiplayer/object/VurObject.h"

#include "uiplayer/object/VurBuiltIns.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurBuiltinObjects.h"
#include "uiplayer/object/builtin/VurMath.h"
#include "uiplayer/value/VurString.h"

#include <cstring>

// Each of the two global objects is held by a root mark and one counted reference, both given back
// at shutdown.
VurGlobal* gpGlobalGlobalObject = nullptr;
VurGlobalExtensionObject* gpGlobalExtensionObject = nullptr;
VurValue* gpObjRegistrationFunc = nullptr;
VurValue* gpObjectPrototype = nullptr;
VurValue* gpGlobalObjectPrototype = nullptr;
VurValue* gpGlobalMovieclipPrototype = nullptr;

namespace
{

// Deep enough for the nesting of any menu's clips.
constexpr std::uint16_t kClipStackEntries = 128;
// The interface list is an ordinary member under this name, so the member table keeps it alive and
// reports it to the collector.
constexpr const char* kInterfacesKey = "__INTERFACEs__";

bool NameIs(const QZStringC* name, const char* text)
{
    return name && std::strcmp(name->c_str(), text) == 0;
}

} // namespace

VurValueOps VurValueWithHash::BaseOps()
{
    VurValueOps ops;
    ops.garbageCollected = true;
    ops.containsNativeHash = true;
    ops.getNativeHash = [](VurValue* self) -> void* { return &static_cast<VurValueWithHash*>(self)->mHash; };
    ops.registerReferences = [](VurValue* self) {
        static_cast<VurValueWithHash*>(self)->mHash.RegisterReferences(self);
    };
    ops.destroyGCPointers = [](VurValue* self) { static_cast<VurValueWithHash*>(self)->mHash.DestroyGCPointers(); };
    // Every derived type must replace this entry with its own, so that the object is deleted as
    // the type it was created as.
    ops.deleteThis = VurDeleteGC<VurValueWithHash>;
    return ops;
}

VurNativeHash* VurHashOf(VurValue* value)
{
    // Null stands both for a null value and for one without a member table, so callers need a
    // single test.
    return value ? static_cast<VurNativeHash*>(value->GetNativeHashVirtual()) : nullptr;
}

VurValue* VurProtoWalk::Advance()
{
    if (!mAt)
        return nullptr;
    VurNativeHash* table = VurHashOf(mAt);
    // A value without a table ends the chain just as a missing link does.
    mAt = table ? table->Get__Proto__() : nullptr;
    // The slow cursor only stands on values the walk has left through
    // their tables.
    if (++mSteps % 2 == 0)
        mSlow = VurHashOf(mSlow)->Get__Proto__();
    // The slow cursor moves every second step, so in a ring the two must meet and the walk ends.
    // With both on A in a ring of A and B, the walk gives B, then A, then stops at the next B, so
    // values can repeat before the end.
    if (mAt == mSlow)
        mAt = nullptr;
    return mAt;
}

// ---------------------------------------------------------------------------

VurObject::VurObject(int type, std::int32_t tableSize) : VurValueWithHash(type, tableSize), mFlags(0)
{
    // The console left the low bits to the subclasses uninitialised; here
    // they start clear.
}

bool VurObject::DoesImplementObject(const VurValue* v) const
{
    // Advancing before the first test leaves the object itself out: it does not count as
    // implementing itself through the chain.
    VurProtoWalk walk(const_cast<VurObject*>(this));
    for (VurValue* p = walk.Advance(); p; p = walk.Advance())
    {
        if (p == v)
            return true;
    }
    int count = 0;
    VurArray* list = GetImplementedObjects(&count);
    for (int i = 0; list && i < count; ++i)
    {
        if (list->GetAt(i) == v)
            return true;
    }
    return false;
}

void VurObject::SetImplementedObjects(VurArray* list, int count)
{
    // The count has only the top byte of the flags, so 300 is kept as 255 and a negative count as
    // 0.
    count = count < 0 ? 0 : (count > 255 ? 255 : count);
    // A null list changes only the count; a list stored earlier stays in the table.
    if (list)
        Hash().Set(QZStringC(kInterfacesKey), list);
    // The low 24 bits hold other flags and are preserved; a count of 3 puts 0x03 in the top byte.
    mFlags = (mFlags & 0x00ffffffu) | static_cast<std::uint32_t>(count) << 24;
}

VurArray* VurObject::GetImplementedObjects(int* count) const
{
    const int n = InterfaceCount();
    if (count)
        *count = n;
    // The count decides: with 0 no list is returned even if one is still stored. The caller gets
    // the count even when the list turns out to be missing or no array.
    if (n == 0)
        return nullptr;
    VurValue* list = const_cast<VurObject*>(this)->Hash().Lookup(QZStringC(kInterfacesKey));
    return list && list->isArray() ? static_cast<VurArray*>(list) : nullptr;
}

VurValueOps VurObject::ObjectOps()
{
    VurValueOps ops = BaseOps();
    ops.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) -> VurValue* {
        // Only the exact name is answered here; null leaves other names unanswered by this
        // operation.
        return receiver && NameIs(name, "registerClass") ? gpObjRegistrationFunc : nullptr;
    };
    ops.getHasClass = [](const VurValue* self) { return static_cast<const VurObject*>(self)->GetHasClassFlag(); };
    ops.setHasClass = [](VurValue* self, int hasClass) { static_cast<VurObject*>(self)->SetHasClassFlag(hasClass); };
    ops.deleteThis = VurDeleteGC<VurObject>;
    return ops;
}

void VurObject::RegisterOps()
{
    VurRegisterValueOps(kVurObject, ObjectOps());
    // The host's extension object answers as a plain object.
    VurValueOps extension = ObjectOps();
    extension.deleteThis = VurDeleteGC<VurGlobalExtensionObject>;
    VurRegisterValueOps(kVurGlobalExtensionObject, extension);
}

// ---------------------------------------------------------------------------

VurPrototype::VurPrototype() : VurValueWithHash(kVurPrototype, 8)
{
    SetAllowDelayedDeletion(false);
}

void VurPrototype::SetSuperConstructor(VurValue* value)
{
    // The new constructor is counted before the old one is released, so setting the same one again
    // is harmless. Null clears the field.
    if (value)
        value->AddRef();
    VurValue* old = mSuperConstructor;
    mSuperConstructor = value;
    if (old)
        old->Release();
}

void VurPrototype::RegisterOps()
{
    VurValueOps ops = BaseOps();
    ops.objectMemberLookup = [](VurValue* self, VurValue* receiver, const QZStringC* name) -> VurValue* {
        if (!receiver || !NameIs(name, "__constructor__"))
            return nullptr;
        return static_cast<VurPrototype*>(self)->mSuperConstructor;
    };
    ops.objectMemberSet = [](VurValue* self, VurValue* receiver, const QZStringC* name, VurValue* value) {
        // False reports that the name was not taken here; only the exact "__constructor__" goes to
        // the field instead of the table.
        if (!receiver || !NameIs(name, "__constructor__"))
            return false;
        static_cast<VurPrototype*>(self)->SetSuperConstructor(value);
        return true;
    };
    ops.registerReferences = [](VurValue* self) {
        auto* prototype = static_cast<VurPrototype*>(self);
        prototype->Hash().RegisterReferences(self);
        // The constructor lives in a field outside the table, so the table's own report would
        // leave it out.
        if (prototype->mSuperConstructor && VurValue::sReferenceRegistrationCb)
            VurValue::sReferenceRegistrationCb(self, prototype->mSuperConstructor, "SuperConstructor", 0);
    };
    ops.destroyGCPointers = [](VurValue* self) {
        auto* prototype = static_cast<VurPrototype*>(self);
        // The field is released here for the same reason, and emptied first so that nothing
        // reached during the release sees the old pointer.
        VurValue* old = prototype->mSuperConstructor;
        prototype->mSuperConstructor = nullptr;
        if (old)
            old->Release();
        prototype->Hash().DestroyGCPointers();
    };
    ops.deleteThis = VurDeleteGC<VurPrototype>;
    VurRegisterValueOps(kVurPrototype, ops);
}

// ---------------------------------------------------------------------------

VurNativeFunction::VurNativeFunction(VurNativeFunctionPtr function)
    : VurObject(kVurNativeFunction, 8), mFunction(function)
{
    SetAllowDelayedDeletion(false);
}

void VurNativeFunction::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.toText = [](const VurValue* self, QZStringC& out) {
        const auto function = static_cast<const VurNativeFunction*>(self)->mFunction;
        // The address in hexadecimal after the "0x" the text gives itself.
        out.Format("[native function 0x%llx]",
                   static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(function)));
    };
    ops.deleteThis = VurDeleteGC<VurNativeFunction>;
    VurRegisterValueOps(kVurNativeFunction, ops);
}

VurNativeFunction* VurCachedMethod(VurNativeFunction*& cell, VurNativeFunctionPtr function)
{
    if (!cell)
    {
        cell = VurNativeFunction::Create(function);
        // The cell stays null on failure, so the next request tries again.
        if (!cell)
            return nullptr;
        // The cell holds a root mark and a reference, so the function outlives the scripts that
        // use it. Callers get a borrowed pointer.
        cell->setGCRoot(1);
        cell->AddRef();
    }
    return cell;
}

void VurCleanMethod(VurNativeFunction*& cell)
{
    if (!cell)
        return;
    VurNativeFunction* value = cell;
    // Emptying the cell before the release lets a later request create a new function.
    cell = nullptr;
    value->Release();
}

// ---------------------------------------------------------------------------

void VurGlobal::RegisterOps()
{
    VurValueOps ops = ObjectOps();
    ops.objectMemberLookup = [](VurValue*, VurValue*, const QZStringC* name) -> VurValue* {
        if (!name)
            return nullptr;
        if (gpGlobalExtensionObject)
        {
            VurValue* hosted = gpGlobalExtensionObject->Lookup(*name);
            // A host member that exists but is undefined does not hide the script's global of the
            // same name.
            if (hosted && hosted->getIsDefined())
                return hosted;
        }
        return gpGlobalGlobalObject ? gpGlobalGlobalObject->Lookup(*name) : nullptr;
    };
    ops.objectMemberSet = [](VurValue* self, VurValue*, const QZStringC* name, VurValue* value) {
        // True reports the write as dealt with, also where it is dropped for a missing name or a
        // name of the host.
        if (!name)
            return true;
        // A name the host provides cannot be reassigned from script.
        if (gpGlobalExtensionObject && gpGlobalExtensionObject->Lookup(*name))
            return true;
        static_cast<VurGlobal*>(self)->Set(*name, value);
        return true;
    };
    ops.deleteThis = VurDeleteGC<VurGlobal>;
    VurRegisterValueOps(kVurGlobal, ops);
}

// ---------------------------------------------------------------------------

bool VurObjectsInitialize()
{
    // The link hashes must be ready before any object gets members, or "prototype" and "__proto__"
    // would miss their fields.
    VurNativeHash::InitHashConstants();
    VurObject::RegisterOps();
    VurPrototype::RegisterOps();
    VurNativeFunction::RegisterOps();
    VurGlobal::RegisterOps();
    // The operations already registered for strings are copied and only the member lookup is
    // replaced, so the others stay in force.
    VurValueOps stringOps = VurGetValueOps(kVurString);
    stringOps.objectMemberLookup = [](VurValue*, VurValue* receiver, const QZStringC* name) {
        return VurString::objectMemberLookup(receiver, name);
    };
    VurRegisterValueOps(kVurString, stringOps);
    // Math, Key, Mouse, Stage and the global string come before the global
    // objects, the transform stack that clips draw through with them.
    if (!VurBuiltinObjectsInitialize() || !VurMath::ClipStackInit(kClipStackEntries))
    {
        VurObjectsShutdown();
        return false;
    }
    // An object left from an earlier call is kept, without taking a second root mark or reference.
    if (!gpGlobalGlobalObject)
    {
        gpGlobalGlobalObject = VurGlobal::Create();
        if (gpGlobalGlobalObject)
        {
            gpGlobalGlobalObject->setGCRoot(1);
            gpGlobalGlobalObject->AddRef();
        }
    }
    if (!gpGlobalExtensionObject)
    {
        gpGlobalExtensionObject = VurGlobalExtensionObject::Create();
        if (gpGlobalExtensionObject)
        {
            gpGlobalExtensionObject->setGCRoot(1);
            gpGlobalExtensionObject->AddRef();
        }
    }
    // The built-in classes are constructed only once both global objects exist, as the tests run
    // left to right.
    if (!gpGlobalGlobalObject || !gpGlobalExtensionObject || !_constructBuiltInObjects())
    {
        VurObjectsShutdown();
        return false;
    }
    return true;
}

void VurObjectsShutdown()
{
    // Cached functions and classes go first, while the global objects still exist.
    VurBuiltInsShutdown();
    VurString::CleanNativeFunctions();
    for (VurValue* global :
         {static_cast<VurValue*>(gpGlobalGlobalObject), static_cast<VurValue*>(gpGlobalExtensionObject)})
    {
        // Either pointer may be null when start-up failed part way.
        if (global)
        {
            // Undoes the root mark and the reference taken at creation; leaving out either would
            // keep the object held.
            global->decGCRoot();
            global->Release();
        }
    }
    gpGlobalGlobalObject = nullptr;
    gpGlobalExtensionObject = nullptr;
    VurBuiltinObjectsShutdown();
    VurMath::ClipStackShutdown();
    // The collector's clean-up comes last, after the references held here have been given back.
    VurGC::CleanAll();
}
