// The UI core's services as the game's load stages and frame reach them:
// the button pictures and the UI's objects come with the system load, and
// the objects, the cursor, the pictures and the interface sounds go at the
// game's reset; the sound players are polled each frame. The action queue
// takes its entries' icons from the UI.
#pragma once

#include <functional>

class ETavsApp;

// The screens' libraries above the core start once the core's objects are
// made and go before them.
struct UIScreenHooks
{
    std::function<void()> startUp;
    std::function<void()> shutDown;
};
void SetUIScreenHooks(UIScreenHooks hooks);

void InstallUIServiceHooks();
void InstallUISoundFrameHooks(ETavsApp& app);
