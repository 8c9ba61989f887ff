// The script Color object: made for a clip, it reads and changes the
// colour transform of the clip's render item.
#pragma once

#include "uiplayer/object/VurObject.h"

class VurScriptColour : public VurObject
{
public:
    static constexpr int kType = kVurScriptColour;

    // Keeps the target (one reference) only when it is a clip handle whose
    // instance takes a colour (a sprite or a dynamic text).
    explicit VurScriptColour(VurValue* target);
    static VurScriptColour* Create(VurValue* target) { return VurCreateGC<VurScriptColour>(target); }

    VurValue* Target() const { return mTarget; }

    static void RegisterOps();
    static void CleanNativeFunctions();

private:
    VurValue* mTarget = nullptr;
};
