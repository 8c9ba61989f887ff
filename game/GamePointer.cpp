#include "game/GamePointer.h"

#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "engine/core/EApp.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/globals/PersonSelection.h"
#include "game/report/ReportText.h"
#include "game/save/OptionsRecon.h"
#include "interactors/build/ObjectManipulator.h"
#include "interactors/build/ShellPreviewManipulator.h"
#include "interactors/core/InteractorHost.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/pointer/RayInteractor.h"
#include "interactors/tools/FloorPainter.h"
#include "interactors/tools/WallManipulator.h"
#include "interactors/tools/WallPainter.h"
#include "interactors/visual/cursors/CursorVisuals.h"
#include "presentation/house/ITavInstance.h"
#include "simulation/objects/interaction/Interaction.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/objects/services/ObjectWorldServices.h"
#include "simulation/person/autonomy/ObjTestTav.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/services/LifeServices.h"

#include <algorithm>

#include <string>
#include <vector>

namespace GamePointer
{

namespace
{

// The most items the stand-in menu asks an object for.
constexpr int kMenuItems = 16;

LineWriter sWriter = nullptr;
const CursorLink* sCursor = nullptr;
const MenuLink* sMenu = nullptr;
const cXObject* sLastPicked = nullptr;
// The interaction chosen last, until its tav is seen doing it.
unsigned int sChosenId = 0;
cXPerson* sChosenTav = nullptr;
// The objects of the menu direct control shows by itself, until closed.
std::vector<cXObject*> sShown;

// The player's A this frame, as an open menu takes it.
bool MenuButtonPressed()
{
    EController* controller = _pCtrlMan ? _pCtrlMan->GetPlayerController(0) : nullptr;
    return controller && (controller->GetBtnPressedMask(kNoFilter) & kBtnA) != 0;
}

void Write(const std::string& line)
{
    if (sWriter)
        sWriter((line + "\n").c_str());
}

std::string PersonName(cXObject* person)
{
    auto* tav = dynamic_cast<cXPerson*>(person);
    return tav ? TraceName(tav) : (person ? person->GetName() : "nobody");
}

// The tav the player directs, as the objects know it.
cXPerson* SelectedTav()
{
    ObjectModule* registry = ObjectModule::Get();
    return registry ? dynamic_cast<cXPerson*>(registry->GetSelectedPerson()) : nullptr;
}

// The pie menu answers direct control only; the other pointing
// interactors keep the stand-in.
bool DirectControlActive()
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager && manager->GetPlayerInteractorType(0) == InteractorModule::kDirectControl;
}

// Until the tav is seen doing it.
void WatchChosen(const Interaction& item)
{
    sChosenId = item.GetUniqueID();
    sChosenTav = dynamic_cast<cXPerson*>(item.GetPerson());
}

class GameInteractorHost : public InteractorModule::InteractorHost
{
public:
    bool InGameScreenTakesInput() override { return _globals.GetCurHouse() != nullptr; }
    // The pointer's pick has just been made.
    void SetCursorHighlight(int) override { Frame(); }
    void SetCursorState(int state) override
    {
        if (sCursor)
            sCursor->setState(state);
    }
    void AddCursorVisibilityRef(int& handle, const char* owner) override
    {
        if (sCursor)
            sCursor->addVisibilityRef(handle, owner);
    }
    void DelCursorVisibilityRef(int& handle, const char* owner) override
    {
        if (sCursor)
            sCursor->delVisibilityRef(handle, owner);
    }
    bool IsDebugOptionOn(const char* name) override
    {
        const std::string option(name);
        if (option == "enable_all_interactors")
            return _globals.enable_all_interactors;
        if (option == "enable_allow_piemenu_for_object_in_other_room")
            return _globals.enable_allow_piemenu_for_object_in_other_room;
        // The build and buy tools' options, read from the table the player
        // can change.
        for (const char* tool : {"enable_free_items", "can_place_without_restriction", "place_with_upgraded_recipe",
                                 "can_place_wall_outside"})
            if (option == tool)
                return ::IsDebugOptionOn(name);
        return false;
    }
    // The options' setting runs from 1 to 10 minutes; a record read from
    // outside is clamped on reading, one made in play is kept in range here.
    float GetDirectControlIdleMinutes() override
    {
        return static_cast<float>(std::clamp<int>(GetOptionsRecon().directControlSetting, 1, 10));
    }
    bool IsAtWork(cXPerson* person) override { return person && person->IsAtWork(); }
    bool IsFlowRequestPending() override { return StateMachineFlow::IsFlowRequestPending(); }
    void SetFastForwardEnable(bool on) override { _globals.SetFastForwardEnable(on); }
    bool GetTutorialPlayed(int tutorial) override
    {
        return GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(tutorial));
    }
    bool WasTutorialDisplayedSince(int tutorial, int seconds) override
    {
        return GetOptionsRecon().WasTutorialDisplayedSince(static_cast<Tutorial>(tutorial), seconds);
    }
    void ShowTutorial(int tutorial, const char* key) override { GetLifeServices().ShowTutorial(tutorial, key, false); }
    bool IsAuthorMode() override { return GetObjectWorldServices().IsAuthorMode(); }
    int GetPointerMode(int player) override { return _globals.GetPointerMode(player); }
    void SetPointerMode(int player, int mode) override { _globals.SetPointerMode(player, mode); }
    bool IsActionMenuAvailable() override
    {
        return SelectedTav() != nullptr && (!sMenu || !DirectControlActive() || sMenu->isAvailable());
    }
    bool IsActionMenuReady() override
    {
        return SelectedTav() != nullptr && (!sMenu || !DirectControlActive() || sMenu->isReady());
    }
    cXObject* GetActionMenuObject() override
    {
        if (cXObject* open = sMenu && DirectControlActive() ? sMenu->openObject() : nullptr)
            return open;
        return sShown.empty() ? nullptr : sShown.front();
    }
    void CloseActionMenu() override
    {
        sShown.clear();
        if (sMenu)
            sMenu->close();
    }
    void ResetActionMenuDirectControlData() override
    {
        if (sMenu)
            sMenu->resetDirectControl();
    }
    // Direct control opens its menu by itself whenever something lies ahead
    // of the tav: that menu is only noted, and the player's A while it is
    // noted opens the pie menu over those objects, from which the player
    // chooses. Without a pie menu, and for the other pointing interactors,
    // the first item of the first object that offers one is chosen at once.
    bool OpenObjectMenu(const std::vector<cXObject*>& objects) override
    {
        InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
        InteractorModule::Interactor* pointer = manager ? manager->GetPlayerInteractor(0, -1) : nullptr;
        const bool direct = pointer && pointer->GetType() == InteractorModule::kDirectControl;
        if (direct && !MenuButtonPressed())
        {
            if (sWriter && objects != sShown && !objects.empty())
                Write("menu of " + PersonName(objects.front()) + " shown to " + PersonName(SelectedTav()));
            sShown = objects;
            return !objects.empty();
        }
        if (direct && sMenu)
        {
            const bool opened = !objects.empty() && sMenu->open(objects);
            if (opened)
                Write("menu of " + PersonName(objects.front()) + " opened for " + PersonName(SelectedTav()));
            sShown.clear();
            return opened;
        }
        for (cXObject* object : objects)
        {
            InteractionList items;
            CollectInteractionsForObject(object, items, SelectedTav(), kMenuItems, false);
            for (Interaction& item : items)
            {
                if (!item.GetAvailable() || item.GetHidden() || item.GetDisabled())
                    continue;
                const std::string chosen = GameReport::Narrow(item.GetName(false).c_str());
                const bool queued = pointer && pointer->ChooseAction(&item);
                if (queued)
                    WatchChosen(item);
                Write("pointed at " + std::string(object->GetName()) + ", chose '" + chosen + "', " +
                      (queued ? "queued on " : "refused by ") + PersonName(item.GetPerson()));
                sShown.clear();
                return true;
            }
        }
        return false;
    }
};

GameInteractorHost sHost;

} // namespace

void Install()
{
    InteractorModule::SetInteractorHost(&sHost);
    // "-pointer" starts live mode with the pointer, as if it had been left
    // with it.
    if (_pApp && _pApp->GetArg("-pointer"))
        _globals.SetPointerMode(0, 1);
    InteractorModule::InstallRayInteractor();
    InteractorModule::InstallObjectToolHooks();
    InteractorModule::InstallBuildBuyTools();
    // The build catalogue's wall, wallpaper and floor entries start these.
    InteractorModule::InstallWallManipulator();
    InteractorModule::InstallWallPainter();
    InteractorModule::InstallFloorPainter();
    InteractorModule::InstallObjectToolVisuals();
    InteractorModule::InstallPointerVisuals();
}

void SetLineWriter(LineWriter writer)
{
    sWriter = writer;
}

const char* TraceName(cXPerson* person)
{
    const Neighbor* record = person ? person->GetNeighbor() : nullptr;
    return record ? GameReport::NameOf(record) : (person ? person->GetName() : "nobody");
}

void SetCursorLink(const CursorLink* link)
{
    sCursor = link;
}

void SetMenuLink(const MenuLink* link)
{
    sMenu = link;
}

void NoteMenuChoice(Interaction& interaction, bool queued)
{
    if (queued)
        WatchChosen(interaction);
    Write("chose '" + GameReport::Narrow(interaction.GetName(false).c_str()) + "' from the menu, " +
          (queued ? "queued on " : "refused by ") + PersonName(interaction.GetPerson()));
}

void Frame()
{
    if (sChosenTav && sChosenId != 0 && sChosenTav == SelectedTav() && !sChosenTav->IsIdle() &&
        sChosenTav->GetCurrentAction() && sChosenTav->GetCurrentAction()->GetUniqueID() == sChosenId)
    {
        Write(PersonName(sChosenTav) + " does '" +
              GameReport::Narrow(sChosenTav->GetCurrentAction()->GetName(false).c_str()) + "'");
        sChosenId = 0;
        sChosenTav = nullptr;
    }
    InteractorModule::RayInteractor* pointer = InteractorModule::RayInteractor::GetSingleton();
    const std::vector<ITavInstance*>* picked = pointer ? &pointer->GetPicked() : nullptr;
    const cXObject* object = picked && !picked->empty() ? picked->front()->GetXOb() : nullptr;
    if (object == sLastPicked)
        return;
    sLastPicked = object;
    if (object)
        Write(std::string("pointed at ") + object->GetName());
}

} // namespace GamePointer
