// The two analog sticks of player 0's controller as movie variables.
#pragma once

#include <cstdint>

class UIAnalog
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

    virtual ~UIAnalog() = default;

    // A new string from the UI player's heap, which the caller frees.
    virtual char* GetVariable(const char* name);

private:
    static ButtonFilter spButtonFilter;
};
