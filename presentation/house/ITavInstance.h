// The display instance of a simulated object: a static model of the level
// that knows its object, with the two portal lights of a window. The object
// models, their variants and the person instance derive from it.
#pragma once

#include "level/instances/EIStaticModel.h"

class cXObject;
class EIPortalPointLight;
class ERLevel;
class ITavInstance;

// The side of an instance the simulation reaches through the object.
class IBaseTavInstance
{
public:
    virtual ~IBaseTavInstance() = default;
    virtual void SetObjOrient() = 0;
    virtual void SetCursFlags(unsigned short flags) = 0;
    virtual unsigned short GetCursFlags() = 0;
    virtual ITavInstance* GetTavInstance() = 0;
};

class ITavInstance : public EIStaticModel, public IBaseTavInstance
{
    ESTORABLE_DECLARE(ITavInstance)

public:
    // The level instance flag that marks a display instance owned by a
    // simulated object.
    static constexpr unsigned int kDisplayOwned = EInstance::kInstDisplayOwned;

    ITavInstance();
    ~ITavInstance() override;

    float GetInstAlpha() const override;
    const EBaseInstance* GetAlphaSource() const override;
    bool HasDelayedUpdate() const override;
    virtual bool CanDestroy() { return true; }
    void SafeDelete() override { delete this; }
    virtual void UpdateContainedObjects();
    void SetObjOrient() override {}
    virtual void CreateShadow() {}
    virtual void InsertSubModelsInHouse(ERLevel*) {}
    virtual void RemoveSubModelsFromHouse(ERLevel*) {}
    virtual void PropigateFlagsToSubModels() {}
    virtual EIStaticModel* GetShadow() { return nullptr; }
    virtual EVec3 GetObCenter();
    // The object must exist.
    void SetCursFlags(unsigned short flags) override;
    unsigned short GetCursFlags() override;
    ITavInstance* GetTavInstance() override { return this; }
    virtual bool IsMultiTilePart() { return false; }
    virtual void DrawGeometry(ERC* rc);
    virtual void SetupLights() {}

    bool HasModel() const { return GetModel() != nullptr; }
    void SetXOb(cXObject* object) { m_pObject = object; }
    cXObject* GetXOb() const { return m_pObject; }
    bool GetIsPerson() const;
    // The instance must have a model with that sub-model.
    void SetSubModelVisible(int index, bool visible);

    EIPortalPointLight* GetPortalLight(int side) const { return m_pPortalLights[side]; }
    void SetPortalLight(int side, EIPortalPointLight* light) { m_pPortalLights[side] = light; }

    // The colour an object whose lights cannot be gathered is lit with.
    static EVec3 _ERRORLight;
    static ELights _ERRORLightCur;

private:
    cXObject* m_pObject = nullptr;
    EIPortalPointLight* m_pPortalLights[2] = {};
};

// Updates the display instance of every object in the object's slots but
// persons, which update themselves.
void UpdateAllObjectSlots(cXObject* object);
