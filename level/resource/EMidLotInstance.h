// The light-weight instance that shows a mid-lot object at one level of
// detail. The level registers, updates and frees them; what they draw and
// how the streaming replaces them belongs with the mid-lot objects, which
// install the factory that makes them.
#pragma once

#include "level/instances/EBaseInstance.h"

class MidLotObject;
class ERC;

class EMidLotInstance : public EBaseInstance
{
public:
    static constexpr unsigned int kInstShadowReceiver = 0x80000;

    void DrawShadow(ELevelDrawData&) override {}
    int VisibilityTest(E3DWindow&) override { return 0; }
    const EBound3& GetBounds() const override { return m_bounds; }
    unsigned int GetInstanceFlags() override { return m_flags; }

    virtual void Update() {}
    virtual void Draw(ERC*) {}
    // The model data's shadow-receiving flag.
    virtual bool ReceivesShadows() const { return false; }
    virtual void SafeDelete() { delete this; }

    void AddFlags(unsigned int flags) { m_flags |= flags; }

protected:
    EBound3 m_bounds;
    unsigned int m_flags = 0;
};

// Makes the instance of an object at a level of detail (0 the low one);
// null when it cannot. Without a factory no instance is made.
using MidLotInstanceAllocFn = EMidLotInstance* (*)(MidLotObject& object, int lod);
void SetMidLotInstanceAllocator(MidLotInstanceAllocFn fn);
MidLotInstanceAllocFn GetMidLotInstanceAllocator();
