// The credits the end-game slides carry: a UI object that registers no
// movie name and reacts to nothing.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class EndGameCreditsManager : public UIObjectBase
{
public:
    EndGameCreditsManager();
    ~EndGameCreditsManager() override;

    // "CRD_Completed" is known and changes nothing.
    void SetVariable(const char* name, const char* value) override;
};
