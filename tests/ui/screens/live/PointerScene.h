// The demo disc's shell for the live-mode screens' pictures, with the
// pointer: frames until a condition holds, and a press and release of the
// pointer's button at a point.
#pragma once

#include "tests/ui/screens/system/ShellScene.h"
#include "uiplayer/player/VurPlayer.h"

#include <cstdint>
#include <functional>

namespace livescreens
{

class PointerScene : public systemscreens::ShellScene
{
protected:
    void Until(const std::function<bool()>& done, int most = 60)
    {
        for (int frame = 0; frame < most && !done(); ++frame)
            Frame();
        ASSERT_TRUE(done());
    }
    void Press(int x, int y)
    {
        constexpr std::uint8_t kPointerButton = 1;
        VurSetMousePosition(x, y, 0);
        Frame();
        VurAddToInputQueue(0, 0, kPointerButton, 0);
        Frame();
        VurAddToInputQueue(0, 1, kPointerButton, 0);
        Frame();
    }
};

} // namespace livescreens
