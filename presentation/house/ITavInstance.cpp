/*
 * Ties a level model to its simulated object and takes from that object what the display needs:
 * whose alpha to use, whether it is a person, and which contained objects to update. Most methods
 * accept a missing object and then do nothing or return a neutral value. Updates pass from a
 * container to the instances in its slots through UpdateContainedObjects. The two portal lights
 * belong to the instance.
 */
#include "presentation/house/ITavInstance.h"
#include "presentation/walls/DisplayTypeInfo.h"

#include "engine/formats/graphics/ERModel.h"
#include "engine/formats/graphics/ESubModel.h"
#include "level/lights/EILight.h"
#include "level/lights/WorldLighting.h"
#include "level/resource/ERLevel.h"
#include "simulation/base/common/KnownCast.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/placement/cXMTObject.h"

EVec3 ITavInstance::_ERRORLight;
ELights ITavInstance::_ERRORLightCur;

DISPLAY_TYPE_DEFINE_ZEROED(ITavInstance, EIStaticModel)

ITavInstance::ITavInstance()
{
    // A bright red stands out where an object's lights went missing.
    _ERRORLight = EVec3(2.0f, 0.0f, 0.0f);
    // These statics are shared and written again by each constructor, so a changed value lasts
    // only until the next instance is made.
    _ERRORLightCur.numDirLights = 0;
    _ERRORLightCur.numPointLights = 0;
    _ERRORLightCur.ambient.colour = _ERRORLight;
    AddFlags(kDisplayOwned);
}

ITavInstance::~ITavInstance()
{
    m_pObject = nullptr;
    for (EIPortalPointLight*& light : m_pPortalLights)
    {
        if (!light)
            continue;
        ERLevel* level = light->GetLevel();
        // The light must leave the world lighting before it is deleted, or the lighting would keep
        // a pointer to freed memory.
        if (WorldLighting* lighting = level ? level->GetWorldLighting() : nullptr)
            lighting->RemoveLight(light);
        delete light;
        light = nullptr;
    }
}

float ITavInstance::GetInstAlpha() const
{
    return GetAlphaSource()->GetOwnAlpha();
}

const EBaseInstance* ITavInstance::GetAlphaSource() const
{
    // What a person holds fades with the person.
    cXObject* holder = m_pObject ? m_pObject->GetContainer() : nullptr;
    ITavInstance* held = holder && holder->IsPerson() ? holder->GetITavInstance() : nullptr;
    // Asking the holder's instance in turn follows the chain upwards. A cup in a person's hand
    // uses the person's alpha, while a cup on a table keeps its own, because the table is not a
    // person.
    if (held && held != this)
        return held->GetAlphaSource();
    return this;
}

// True for a non-person inside a container, the same kind of object that UpdateAllObjectSlots
// updates from its container.
bool ITavInstance::HasDelayedUpdate() const
{
    return m_pObject && !m_pObject->IsPerson() && m_pObject->GetContainer() != nullptr;
}

void ITavInstance::UpdateContainedObjects()
{
    if (!m_pObject)
        return;
    auto* parts = m_pObject->IsReallyMultiTile() ? KnownCast<cXMTObject>(m_pObject) : nullptr;
    if (!parts)
    {
        UpdateAllObjectSlots(m_pObject);
        return;
    }
    // Every tile part has slots of its own, so going through the lead object alone would miss
    // things standing on the other parts.
    for (cXMTObject* part = parts->GetFirstMultiTileObject(); part; part = part->GetNextMultiTileObject())
        UpdateAllObjectSlots(part);
}

EVec3 ITavInstance::GetObCenter()
{
    EBoundSphere sphere;
    GetBoundSphere(sphere);
    return sphere.centre;
}

void ITavInstance::SetCursFlags(unsigned short flags)
{
    if (m_pObject)
        m_pObject->SetCurFlags(flags);
}

unsigned short ITavInstance::GetCursFlags()
{
    // Zero can mean either no flags or no object.
    return m_pObject ? m_pObject->GetCurFlags() : 0;
}

void ITavInstance::DrawGeometry(ERC* rc)
{
    if (ERModel* model = GetModel())
        model->DrawGeometry(rc);
}

bool ITavInstance::GetIsPerson() const
{
    return m_pObject && m_pObject->GetSelector() && m_pObject->GetSelector()->GetIsPerson();
}

void ITavInstance::SetSubModelVisible(int index, bool visible)
{
    ERModel* model = GetModel();
    if (model && index >= 0 && index < model->GetSubModelCount())
        model->GetSubModel(index).m_visible = visible;
}

void UpdateAllObjectSlots(cXObject* object)
{
    // A null object ends the loop at once; empty slots and contained objects without a display
    // instance are passed over.
    for (int i = 0; object && i < object->CountObjectSlots(); ++i)
    {
        cXObject* contained = object->GetContainedObject(i);
        ITavInstance* instance = contained ? contained->GetITavInstance() : nullptr;
        if (instance && !contained->IsPerson())
            instance->Update();
    }
}
