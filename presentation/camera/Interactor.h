// The player's interactor as the camera sees it. The interactors proper come
// with their own subsystem; until then player 0 has one stand-in interactor
// of direct-control type on the selected tav (CameraServices.cpp), whose
// sticks are centred and which snaps and forgets its input by doing
// nothing.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/person/services/InteractorType.h"

namespace InteractorModule
{

class Interactor
{
public:
    virtual ~Interactor() = default;

    virtual int GetType() const = 0;
    // The cursor, world order with z up.
    virtual EVec3 GetPosition() const = 0;
    virtual int GetActualStory() const = 0;
    // The ray interactor's view point and a manipulator's camera rotation
    // point; the cursor for the others.
    virtual EVec3 GetViewPoint() const { return GetPosition(); }
    virtual void SnapToPos(const EVec3&) {}
    virtual void ResetInputState() {}
    virtual bool EitherStickCentered() const { return true; }
};

// Whether player input reaches the interactors.
class InteractorInputManager
{
public:
    void SetEnable(bool on)
    {
        m_enabled = on;
        ++m_setCount;
    }
    bool IsEnabled() const { return m_enabled; }
    int GetSetCount() const { return m_setCount; }

private:
    bool m_enabled = true;
    int m_setCount = 0;
};

// A player's interactor record.
struct InteractorInfo
{
    EVec2 position;
    EVec2 extents;
};

} // namespace InteractorModule
