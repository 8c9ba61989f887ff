// What floats above a tav belongs to its display instance: the selection
// marker passes between owners, and the tav instance keeps the overhead
// state (marker shown, skill meter arriving, icon instead of the marker)
// and the sprite that draws its skill meter. The tav instance implements
// this; the sprites and the marker only call it.
#pragma once

#include "foundation/math/EVector.h"

class ESpriteRender;
class Glimmet;

// An owner of the selection marker is known by its address alone.
class GlimmetOwner
{
public:
    virtual ~GlimmetOwner() = default;
    // The marker when this owner holds it (it is made when none exists).
    Glimmet* GetGlimmet();
    // Takes the marker over from whoever holds it.
    void GrabGlimmet();
};

class OverheadTav : public GlimmetOwner
{
public:
    // Overhead states: 0 the marker, 1/5/8 the skill meter shown, leaving
    // or arriving, 10 an icon in the marker's place.
    virtual void SetGlimmetState(int state) = 0;
    virtual int GetGlimmetState() const = 0;
    // The sprite whose skill meter the tav draws in its overhead phase;
    // null detaches it.
    virtual void SetSkillMeterRenderer(ESpriteRender* sprite) = 0;
    virtual ESpriteRender* GetSkillMeterRenderer() const = 0;
};

// The skill meter's look and the bob and spin the selected tav's meter
// shares with every other.
struct SkillMeterParams
{
    static EVec3 vSkillMeterColor;
    static EVec3 vRepairMeterColor;
    static float OuterColorScaler;
    static float fBobDur;
    static float bobrange[2];
    static float fTranslateZ;
    static float fpbobtime;
    static float fBobHeight;
    static float fRotateZ;
    static int pbobS0;
    static int pbobS1;

    // Once a frame, by the selected tav.
    static void UpdateBobAndRotation(float frameTime);
    // The start values of the running ones.
    static void Reset();
};
