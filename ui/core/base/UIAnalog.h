// The two analog sticks of player 0's controller as movie variables.
#pragma once

#include "ui/core/base/UIObjectBase.h"

#include <cstdint>

class UIAnalog : public UIObjectBase
{
public:
    static constexpr const char* kName = "UIAnalog";
    static constexpr unsigned int kAnswerSize = 32;
    // The names the object answers.
    static constexpr const char* kNames[5] = {"UIAnalog_exists", "LeftAnalog_X", "LeftAnalog_Y", "RightAnalog_X",
                                              "RightAnalog_Y"};

    // The UI player's current button filter, through which the sticks are
    // read; without one the sticks are read unfiltered.
    using ButtonFilter = std::uint32_t (*)();
    static void SetButtonFilter(ButtonFilter filter) { spButtonFilter = filter; }

    // Registers every name with the router's tables while it lives.
    UIAnalog();
    ~UIAnalog() override;

    // A new string from the UI player's heap, which the caller frees.
    char* GetVariable(const char* name) override;

private:
    static ButtonFilter spButtonFilter;
};
