// The displayed lot's manager of the simulated objects' display instances:
// it chooses the display class an object's definition asks for, creates the
// instance, files it in the level with the callbacks the level's lighting
// and hiding use, and keeps the set of every object instance.
#pragma once

#include <set>

class cXObject;
class EHouse;
class ERLevel;
class ITavInstance;
struct ObjDefinition;
template <typename T>
class TNodeList;

class EIObjectMan
{
public:
    // The level of detail the object asks for; passed on to the model.
    enum eLevelOfDetailInstance : int
    {
        kLODHigh = 0,
        kLODLow = 1,
    };

    // The display class a definition asks for.
    enum eInstanceClass : int
    {
        kNoInstance,
        kWallObjectModel,
        kCounterTopObject,
        kShellModel,
        kObjectModel,
        kSwimmingPoolModel,
        kMultiTileObjectModel,
    };

    explicit EIObjectMan(EHouse* owner) : m_pOwner(owner) {}
    // Drops the set; the instances belong to their objects.
    ~EIObjectMan() = default;
    EIObjectMan(const EIObjectMan&) = delete;
    EIObjectMan& operator=(const EIObjectMan&) = delete;

    static eInstanceClass ChooseInstanceClass(const ObjDefinition& definition);
    static const char* GetInstanceClassName(eInstanceClass kind);

    ITavInstance* AllocTavsObjectInstance(cXObject* object, eLevelOfDetailInstance lod);
    // The object models live above this library; they hand over their
    // maker at start-up. Without one every class is a bare instance.
    using ModelFactory = ITavInstance* (*)(cXObject*, eInstanceClass, EHouse*, eLevelOfDetailInstance);
    static void SetModelFactory(ModelFactory factory);
    void AddObject(ITavInstance* instance, ERLevel* level);
    void AttachObject(ITavInstance* instance);
    void RemoveObject(ITavInstance* instance);
    void RemoveObjectsFromHouse(ERLevel* level);
    void GetObjects(TNodeList<ITavInstance*>& out) const;
    void ReOrientHouse(bool);
    void PostLoad() { ReOrientHouse(false); }
    void CountObjects(float& count) const;

    const std::set<ITavInstance*>& GetInstances() const { return m_instances; }
    bool Contains(ITavInstance* instance) const { return m_instances.count(instance) != 0; }

    // The level's callbacks, keyed by the object's id.
    static void ThisSide(unsigned int key, bool recompute, short& room, short& group);
    static void OtherSide(unsigned int key, bool recompute, short& room, short& group);
    static bool Hidden(unsigned int key);

private:
    std::set<ITavInstance*> m_instances;
    EHouse* m_pOwner;
};
