// The one object the UI player host asks for every movie variable it does
// not answer itself. A prefixed family ("qd:", "uidb:", "audio:") reaches the
// one object registered for the prefix, which reads the rest of the name;
// every other name is looked up whole. The answering object always gets the
// whole name.
#pragma once

#include "ui/core/base/UIObjectBase.h"

class UIRouter : public UIObjectBase
{
public:
    // Names are looked up by their first 63 characters.
    static constexpr int kKeySize = 64;

    UIRouter();
    ~UIRouter() override;

    void SetVariable(const char* name, const char* value) override;
    char* GetVariable(const char* name) override;

private:
    GetVariableCommandTable* mRouterGetTable;
    SetVariableCommandTable* mRouterSetTable;
};
