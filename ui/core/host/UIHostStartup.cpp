/*
 * Builds the UI's long-lived objects as one set and tears them down in reverse. The set hangs off
 * a single pointer, which also tells whether the UI is started, so a repeated start-up or reset
 * does nothing. Start-up makes the sounds' table and the store first, then the targets, hands the
 * router to the player's callbacks and last runs the registered makers.
 */
#include "ui/core/host/UIHostStartup.h"

#include "game/GameUIHost.h"
#include "ui/core/audio/UIAUDIO.h"
#include "ui/core/audio/UIAUDIOTarget.h"
#include "ui/core/base/UIAnalog.h"
#include "ui/core/base/UIObjectLinks.h"
#include "ui/core/base/UIRouter.h"
#include "ui/core/host/VurAuxPCEorGL.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/text/UIDB.h"
#include "ui/core/text/UIDBTarget.h"
#include "ui/core/text/UIQDTarget.h"

#include <memory>
#include <vector>

namespace
{

struct UITargets
{
    std::unique_ptr<UIRouter> router;
    std::unique_ptr<UIQDTarget> quickdata;
    std::unique_ptr<UIDBTarget> store;
    std::unique_ptr<UIAUDIOTarget> audio;
    std::unique_ptr<UIAnalog> analog;
    std::unique_ptr<UIScreenManager> screens;
    // Filled in the makers' order and emptied from the back by hand, since a vector promises no
    // order for destroying its elements.
    std::vector<std::unique_ptr<UIObjectBase>> made;
};

std::vector<UIHostObjectMaker>& Makers()
{
    // Built on the first call, so a maker can be added however early in the program's start. The
    // list outlives a reset, and the next start-up runs the same makers again.
    static std::vector<UIHostObjectMaker> makers;
    return makers;
}

UITargets* gpTargets = nullptr;
UIScreenManagerLinks gScreenLinks;

class UIPlayerHost : public GameUIHost
{
public:
    GameVurViewer* CreateViewer() override
    {
        VurViewer* viewer = CreateVurViewer();
        if (!viewer)
            return nullptr;
        viewer->Init(nullptr);
        viewer->SetUseButtonFilters(false);
        return viewer;
    }
};

UIPlayerHost gPlayerHost;

} // namespace

void UIHostStartUp()
{
    if (gpTargets)
        return;
    // Every UI object takes the sounds' table when it starts.
    SetUIObjectAudio(UIAUDIO::Instance());
    UIDB::UIDBInit();
    gpTargets = new UITargets;
    gpTargets->router = std::make_unique<UIRouter>();
    gpTargets->quickdata = std::make_unique<UIQDTarget>();
    gpTargets->store = std::make_unique<UIDBTarget>();
    gpTargets->audio = std::make_unique<UIAUDIOTarget>();
    gpTargets->analog = std::make_unique<UIAnalog>();
    gpTargets->screens = std::make_unique<UIScreenManager>();
    // Links someone installed already (a test's) stay.
    if (!GetUIScreenLinks())
        SetUIScreenLinks(&gScreenLinks);
    VurAuxPCEorGL_SetUiObject(gpTargets->router.get());
    for (UIHostObjectMaker maker : Makers())
        if (std::unique_ptr<UIObjectBase> object = maker())
            gpTargets->made.push_back(std::move(object));
}

void AddUIHostObjectMaker(UIHostObjectMaker maker)
{
    // A maker added twice is kept once, so its object is not made twice. Adding only records it:
    // one added after start-up waits for the next.
    for (UIHostObjectMaker added : Makers())
        if (added == maker)
            return;
    Makers().push_back(maker);
}

void UIHostShutDown()
{
    if (!gpTargets)
        return;
    // Last made, first gone: a later screen may lean on an earlier one.
    while (!gpTargets->made.empty())
        gpTargets->made.pop_back();
    VurAuxPCEorGL_RemoveUiObject(gpTargets->router.get());
    // Only the links installed here are taken back; someone else's stay in place.
    if (GetUIScreenLinks() == &gScreenLinks)
        SetUIScreenLinks(nullptr);
    gpTargets->screens.reset();
    gpTargets->analog.reset();
    gpTargets->audio.reset();
    gpTargets->store.reset();
    gpTargets->quickdata.reset();
    gpTargets->router.reset();
    delete gpTargets;
    gpTargets = nullptr;
    // The store goes after the targets, which may still reach it while they are destroyed.
    UIDB::UIDBShutdown();
}

UIRouter* UIHostRouter()
{
    return gpTargets ? gpTargets->router.get() : nullptr;
}

void InstallUIPlayerHost()
{
    SetGameUIHost(&gPlayerHost);
}
