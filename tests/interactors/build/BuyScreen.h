// A stand-in for the build and buy screens: it starts the tools through the
// interactor manager with its own callback, as the screens do, keeps every
// notification, asks nobody before a sale and pays the household for it.
#pragma once

#include "interactors/build/GrabManipulator.h"
#include "interactors/build/PlaceManipulator.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "interactors/core/InteractorManager.h"
#include "simulation/town/household/Family.h"

#include <vector>

namespace buyscreen
{

using namespace InteractorModule;

struct Heard
{
    int state = 0;
    cXObject* object = nullptr;
    bool clone = false;
    unsigned int guid = 0;
    bool canAfford = true;
    bool canAffordAnother = true;
    bool fireCodeOk = true;
};

class BuyScreen
{
public:
    BuyScreen()
    {
        s_screen = this;
        InstallBuildBuyTools();
        InteractorManager::InteractorParams players{1, 1};
        InteractorManager::GetSingleton()->Initialize(players);
    }
    ~BuyScreen()
    {
        ShutdownInteractorModule();
        InteractorManager::DestroySingleton();
        for (InteractorType slot : {kGrabManipulator, kPlaceManipulator, kHutPlaceManipulator, kShellPreviewManipulator,
                                    kBuildBuyDefaultManipulator})
            InteractorManager::SetCreator(slot, nullptr);
        s_screen = nullptr;
    }
    BuyScreen(const BuyScreen&) = delete;
    BuyScreen& operator=(const BuyScreen&) = delete;

    // The catalogue's purchase of one kind; the tool starts on the
    // manager's next update, which this applies.
    PlaceManipulator* Buy(unsigned int guid, InteractorModule::FireCodeCheck* marshall = nullptr)
    {
        PlaceManipulator::PlaceManipulatorParams params;
        params.player = 0;
        params.guid = guid;
        params.callback = &Hear;
        params.fireMarshall = marshall;
        return Start<PlaceManipulator>(params);
    }
    GrabManipulator* Grab()
    {
        GrabManipulator::GrabManipulatorParams params;
        params.player = 0;
        params.callback = &Hear;
        return Start<GrabManipulator>(params);
    }
    template <class Tool, class Params>
    Tool* Start(const Params& params)
    {
        InteractorManager* manager = InteractorManager::Instance();
        if (!manager->ChangeActiveInteractor(&params))
            return nullptr;
        manager->Update(0.0f);
        return dynamic_cast<Tool*>(manager->GetPlayerInteractor(0, params.type));
    }
    std::vector<int> States() const
    {
        std::vector<int> out;
        for (const Heard& each : heard)
            out.push_back(each.state);
        return out;
    }

    std::vector<Heard> heard;
    // The household a sale pays; none pays nothing.
    Family* household = nullptr;

private:
    static void Hear(const Interactor::CallbackData* data)
    {
        Heard h;
        h.state = data->state;
        if (const auto* grab = dynamic_cast<const GrabManipulator::CallbackData*>(data))
        {
            h.object = grab->object;
            h.clone = grab->clone;
        }
        if (const auto* buy = dynamic_cast<const PlaceManipulator::CallbackData*>(data))
        {
            h.object = buy->object;
            h.guid = buy->guid;
            h.canAfford = buy->canAfford;
            h.canAffordAnother = buy->canAffordAnother;
            h.fireCodeOk = buy->fireCodeOk;
        }
        s_screen->heard.push_back(h);
        // A sale asks the player first; here the player always agrees.
        if (h.state == kNotifyObjectRemoved)
            if (auto* grab = dynamic_cast<GrabManipulator*>(
                    InteractorManager::Instance()->GetPlayerInteractor(0, kGrabManipulator)))
            {
                const int value = GetBuildBuyServices().GetObjectValue(h.object);
                grab->DestroyObjectInHand(GrabManipulator::kDestroySold);
                if (s_screen->household)
                    s_screen->household->SetFunds(s_screen->household->GetFunds() + value, nullptr);
            }
    }

    static inline BuyScreen* s_screen = nullptr;
};

} // namespace buyscreen
