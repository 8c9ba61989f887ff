// The player's interactor as the camera sees it: a narrow view that the
// interactors implement, so that the camera never reaches above itself.
#pragma once

#include "foundation/math/EVector.h"
#include "simulation/person/services/InteractorType.h"

namespace InteractorModule
{

class CameraInteractor
{
public:
    virtual ~CameraInteractor() = default;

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
class InputGate
{
public:
    virtual ~InputGate() = default;
    virtual void SetEnable(bool on) = 0;
    virtual bool IsEnabled() const = 0;
};

// The gate of a game without interactors: it only remembers.
class HeldInputGate : public InputGate
{
public:
    void SetEnable(bool on) override
    {
        m_enabled = on;
        ++m_setCount;
    }
    bool IsEnabled() const override { return m_enabled; }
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
