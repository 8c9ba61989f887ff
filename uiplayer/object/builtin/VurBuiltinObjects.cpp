#include "uiplayer/object/builtin/VurBuiltinObjects.h"

#include "uiplayer/object/builtin/VurArray.h"
#include "uiplayer/object/builtin/VurScriptColour.h"
#include "uiplayer/object/builtin/VurTextFormat.h"
#include "uiplayer/object/builtin/VurXml.h"
#include "uiplayer/value/VurString.h"
#include "uiplayer/value/VurValueSystem.h"

#include <cstring>

VurMathObj* gpGlobalMathObject = nullptr;
VurKey* gpGlobalKeyObject = nullptr;
VurMouse* gpGlobalMouseObject = nullptr;
VurStage* gpGlobalStageObject = nullptr;
VurString* gpGlobalStringObject = nullptr;

namespace
{

template <class T>
bool Make(T*& global)
{
    if (!global)
    {
        global = VurCreateGC<T>();
        if (!global)
            return false;
        global->setGCRoot(1);
        global->AddRef();
    }
    return true;
}

template <class T>
void Drop(T*& global)
{
    T* value = global;
    global = nullptr;
    if (!value)
        return;
    value->DestroyGCPointers();
    value->decGCRoot();
    value->Release();
}

} // namespace

bool VurBuiltinObjectsInitialize()
{
    VurMathObj::RegisterOps();
    VurKey::RegisterOps();
    VurMouse::RegisterOps();
    VurStage::RegisterOps();
    VurError::RegisterOps();
    VurDate::RegisterOps();
    VurMovieClip::RegisterOps();
    VurStringObject::RegisterOps();
    VurArray::RegisterOps();
    VurScriptColour::RegisterOps();
    VurTextFormat::RegisterOps();
    VurXmlNode::RegisterOps();
    bool ok =
        Make(gpGlobalMathObject) && Make(gpGlobalKeyObject) && Make(gpGlobalMouseObject) && Make(gpGlobalStageObject);
    if (ok && !gpGlobalStringObject)
    {
        gpGlobalStringObject = VurString::Create("");
        ok = gpGlobalStringObject != nullptr;
        if (ok)
            gpGlobalStringObject->AddRef();
    }
    if (!ok)
    {
        VurBuiltinObjectsShutdown();
        return false;
    }
    VurReleaseQueuedValues();
    return true;
}

void VurBuiltinObjectsShutdown()
{
    Drop(gpGlobalMathObject);
    Drop(gpGlobalKeyObject);
    Drop(gpGlobalMouseObject);
    Drop(gpGlobalStageObject);
    if (VurString* string = gpGlobalStringObject)
    {
        gpGlobalStringObject = nullptr;
        string->Release();
    }
    VurMathObj::CleanNativeFunctions();
    VurKey::CleanNativeFunctions();
    VurMouse::CleanNativeFunctions();
    VurStage::CleanNativeFunctions();
    VurError::CleanNativeFunctions();
    VurArray::CleanNativeFunctions();
    VurScriptColour::CleanNativeFunctions();
    VurXml::CleanNativeFunctions();
    VurXmlNode::CleanNativeFunctions();
}

VurValue* VurBuiltinObjectNamed(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "Math") == 0)
        return gpGlobalMathObject;
    if (std::strcmp(name, "Key") == 0)
        return gpGlobalKeyObject;
    if (std::strcmp(name, "Mouse") == 0)
        return gpGlobalMouseObject;
    if (std::strcmp(name, "Stage") == 0)
        return gpGlobalStageObject;
    if (std::strcmp(name, "String") == 0)
        return gpGlobalStringObject;
    return nullptr;
}
