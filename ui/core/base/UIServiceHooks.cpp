#include "ui/core/base/UIServiceHooks.h"

#include "game/ETavsApp.h"
#include "game/GamePointer.h"
#include "game/globals/EGlobal.h"
#include "simulation/town/services/Player.h"
#include "ui/core/audio/UIAMBIENT.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/base/UIButtonImages.h"
#include "ui/core/host/UIHostStartup.h"
#include "ui/core/menus/FlashPiMenu.h"
#include "ui/core/menus/UIStaticTables.h"

namespace
{
UIScreenHooks& ScreenHooks()
{
    static UIScreenHooks hooks;
    return hooks;
}

// The pointer's look of the cursor and its show requests go to the UI's
// cursor.
const GamePointer::CursorLink kCursorLink{
    [](int state) { CURTarget::Instance()->SetCursorState(state); },
    [](int& handle, const char* owner) { CURTarget::Instance()->AddVisibilityRef(handle, owner); },
    [](int& handle, const char* owner) { CURTarget::Instance()->DelVisibilityRef(handle, owner); },
};

} // namespace

void SetUIScreenHooks(UIScreenHooks hooks)
{
    ScreenHooks() = std::move(hooks);
}

void InstallUIServiceHooks()
{
    Player::SetPieMenuMaker([] { return &FlashPiMenu::Instance(); });
    GamePointer::SetCursorLink(&kCursorLink);
    EGlobal::UIServiceHooks hooks;
    // The UI's objects come with the UI player, so that the maker's logo,
    // the flow's first screen, has its screen manager; a game without a
    // player makes them with the system load. Each start happens once.
    static constexpr auto startObjects = [] {
        // Before the host makes the first screen.
        UITables::Startup();
        UIHostStartUp();
        if (ScreenHooks().startUp)
            ScreenHooks().startUp();
    };
    hooks.introLoad = startObjects;
    hooks.systemLoad = [] {
        UIButtonImages::Startup();
        startObjects();
    };
    hooks.reset = [] {
        if (ScreenHooks().shutDown)
            ScreenHooks().shutDown();
        UIHostShutDown();
        CURTarget::Shutdown();
        UIButtonImages::Shutdown();
        UIAUDIO::Shutdown();
        UIAMBIENT::Shutdown();
    };
    _globals.SetUIServiceHooks(std::move(hooks));
    // The action queue shows the interface's icons, the ones its pie menu
    // offered.
    InstallActionQueueIcons();
}

void InstallUISoundFrameHooks(ETavsApp& app)
{
    ETavsApp::FrameHooks hooks;
    hooks.updateUISound = [] {
        if (UIAUDIO* audio = UIAUDIO::Existing())
            audio->Update();
    };
    hooks.updateUIAmbience = [] {
        if (UIAMBIENT* ambience = UIAMBIENT::Existing())
            ambience->Update();
    };
    app.SetFrameHooks(std::move(hooks));
}
