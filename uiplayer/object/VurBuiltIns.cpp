#include "uiplayer/object/VurBuiltIns.h"

#include "uiplayer/memory/VurAllocator.h"
#include "uiplayer/object/VurGC.h"
#include "uiplayer/object/VurNativeArguments.h"
#include "uiplayer/object/VurNativeHash.h"
#include "uiplayer/object/VurObject.h"
#include "uiplayer/value/VurSimpleValues.h"
#include "uiplayer/value/VurValueSystem.h"

#include <new>

VurValue* gpExternValue = nullptr;
VurNativeHash* gpObjRegistrationHash = nullptr;
VurNativeFunction* gpCBsetInterval = nullptr;
VurNativeFunction* gpCBclearInterval = nullptr;
VurNativeFunction* gpCBisNaN = nullptr;
VurNativeFunction* gpCBunescape = nullptr;
VurNativeFunction* gpCBescape = nullptr;
VurNativeFunction* gpCBboolean = nullptr;
VurNativeFunction* gpASSetPropFlags = nullptr;

const char* const kVurBuiltInClassNames[9] = {"object",    "array", "color", "date",  "textformat",
                                              "movieclip", "XML",   "error", "string"};

namespace
{

// Construction itself is the interpreter's: called as a function, a
// constructor gives undefined.
VurValue* ConstructorCalled(VurValue*, int)
{
    return gpUndefinedValue;
}

class VurExtern : public VurValueNoGC
{
public:
    VurExtern() : VurValueNoGC(kVurExtern) { setRefCount(kMaxRefCount); }
};

bool MakeExtern()
{
    VurValueOps ops;
    ops.counted = false;
    ops.deleteThis = [](VurValue* self) {
        static_cast<VurExtern*>(self)->~VurExtern();
        VurNonGCFree(self, sizeof(VurExtern));
    };
    VurRegisterValueOps(kVurExtern, ops);
    if (!gpExternValue)
    {
        void* block = VurNonGCAlloc(sizeof(VurExtern));
        if (!block)
            return false;
        gpExternValue = new (block) VurExtern();
    }
    return true;
}

void ReportRegistrations()
{
    if (gpObjRegistrationHash)
        gpObjRegistrationHash->RegisterReferences(nullptr);
}

void Root(VurValue* value)
{
    value->incGCRoot();
    value->AddRef();
}

} // namespace

VurNativeFunction* VurMakeSharedNative(VurNativeFunction*& cell, VurValue* (*function)(VurValue*, int))
{
    if (!cell)
    {
        cell = VurNativeFunction::Create(function);
        if (cell)
            Root(cell);
    }
    return cell;
}

void VurDropSharedNative(VurNativeFunction*& cell)
{
    VurNativeFunction* value = cell;
    cell = nullptr;
    if (!value)
        return;
    value->DestroyGCPointers();
    value->decGCRoot();
    value->Release();
}

bool _constructBuiltInObjects()
{
    VurReleaseQueuedValues();
    if (!gpGlobalGlobalObject || !MakeExtern())
        return false;
    for (const char* name : kVurBuiltInClassNames)
    {
        VurNativeFunction* constructor = VurNativeFunction::Create(ConstructorCalled);
        VurPrototype* prototype = VurPrototype::Create();
        if (!constructor || !prototype)
            return false;
        Root(constructor);
        prototype->incGCRoot();
        constructor->Hash().SetPrototype(prototype);
        gpGlobalGlobalObject->Set(QZStringC(name), constructor);
        // The start-up's own reference: the global object holds one more.
        constructor->Release();
        if (name == kVurBuiltInClassNames[0])
        {
            gpObjectPrototype = prototype;
            gpGlobalObjectPrototype = prototype;
            continue;
        }
        constructor->Hash().Set__Proto__(gpObjectPrototype);
        if (QZStringC(name).Equal("movieclip"))
            gpGlobalMovieclipPrototype = prototype;
    }
    VurNativeFunction* registration = nullptr;
    if (!VurMakeSharedNative(registration, _gObjRegistrationFunc))
        return false;
    gpObjRegistrationFunc = registration;
    VurAddGlobalReferenceReporter(ReportRegistrations);
    VurReleaseQueuedValues();
    return true;
}

void VurBuiltInsShutdown()
{
    VurRemoveGlobalReferenceReporter(ReportRegistrations);
    if (gpObjRegistrationHash)
    {
        gpObjRegistrationHash->ClearData();
        gpObjRegistrationHash->~VurNativeHash();
        VurNonGCFree(gpObjRegistrationHash, sizeof(VurNativeHash));
        gpObjRegistrationHash = nullptr;
    }
    auto* registration = static_cast<VurNativeFunction*>(gpObjRegistrationFunc);
    gpObjRegistrationFunc = nullptr;
    VurDropSharedNative(registration);
    gpObjectPrototype = nullptr;
    gpGlobalObjectPrototype = nullptr;
    gpGlobalMovieclipPrototype = nullptr;
    if (gpExternValue)
    {
        VurReleaseQueuedValues();
        gpExternValue->DeleteThis();
        gpExternValue = nullptr;
    }
}

VurValue* _gObjRegistrationFunc(VurValue*, int argc)
{
    VurValue* name = VurStackAt(0);
    if (argc != 2 || name->isNone() || name->getVtblIndex() != kVurString)
        return VurBoolean::Create(0);
    if (!gpObjRegistrationHash)
    {
        void* block = VurNonGCAlloc(sizeof(VurNativeHash));
        if (!block)
            return VurBoolean::Create(0);
        gpObjRegistrationHash = new (block) VurNativeHash(8);
    }
    QZStringC text;
    name->toString(text);
    VurValue* registered = VurStackAt(1);
    if (registered->isNone())
        gpObjRegistrationHash->Unset(text);
    else
        gpObjRegistrationHash->Set(text, registered);
    return VurBoolean::Create(1);
}

VurValue* VurRegisteredClass(const QZStringC& name)
{
    return gpObjRegistrationHash ? gpObjRegistrationHash->Lookup(name) : nullptr;
}
