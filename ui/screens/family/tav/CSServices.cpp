// The create-a-Tav screen's questions and requests as the running game
// answers them.
#include "ui/screens/family/tav/CSServices.h"

#include "appearance/record/MakTavDescription.h"
#include "engine/console/input/EController.h"
#include "engine/console/input/EControllerManager.h"
#include "game/flow/StateMachineFlow.h"
#include "game/globals/ECheats.h"
#include "game/globals/EGlobal.h"
#include "game/save/OptionsRecon.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/town/neighborhood/Neighborhood.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/base/CURTarget.h"
#include "ui/core/host/VurViewer.h"
#include "ui/core/screens/UIScreenManager.h"
#include "ui/core/screens/WidgetScreenFormat.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/frontend/PauseMenuTarget.h"
#include "ui/screens/system/keyboard/K2YTarget.h"

#include <vector>

namespace UI
{

namespace
{

// The default instance, so GetCSServices has something to return before SetCSServices is ever
// called.
CSServices sGame;
CSServices* sServices = &sGame;

// Copies the text as 16-bit units and adds a closing zero, since the window calls get a bare
// pointer with no length: two letters become three units, an empty text a single 0.
std::vector<unsigned short> Wide(const std::u16string& text)
{
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    return wide;
}

// Null when there is no controller manager, so callers test the result before use.
EController* PlayerController()
{
    if (!_pCtrlMan)
        return nullptr;
    return _pCtrlMan->GetController(_pCtrlMan->GetPlayerControllerIndex(0));
}

} // namespace

// Null puts the game's own services back. The pointer is kept but not owned, so a replacement must
// stay alive until another call swaps it out.
void SetCSServices(CSServices* services)
{
    sServices = services ? services : &sGame;
}

CSServices& GetCSServices()
{
    return *sServices;
}

CSServices::~CSServices() = default;

// Does nothing while there is no screen manager, and the same goes for the unload, input and focus
// requests below.
void CSServices::LoadScreen(int id)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->LoadUIScreen(id);
}

void CSServices::UnloadScreen(int id)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->UnloadUIScreen(id);
}

void CSServices::SetHandlesInput(int id, bool on)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetHandlesInput(id, on);
}

void CSServices::SetScreenFocus(int id, bool focus)
{
    if (UIScreenManager* screens = UIScreenManager::Existing())
        screens->SetScreenFocus(id, focus, true);
}

// Without a screen manager a screen counts as unloaded, so a caller waiting for that isn't held
// up.
bool CSServices::IsScreenUnloaded(int id)
{
    UIScreenManager* screens = UIScreenManager::Existing();
    return !screens || screens->IsUIScreenUnloaded(id);
}

// The getter is reached through VurViewer itself, so a viewer of another type fails the cast and
// is reported as using filters.
bool CSServices::GetUseButtonFilters()
{
    const auto* viewer = dynamic_cast<const VurViewer*>(&_globals.GetVurViewer());
    return viewer ? viewer->IsUseButtonFilters() : true;
}

void CSServices::SetUseButtonFilters(bool on)
{
    _globals.GetVurViewer().SetUseButtonFilters(on);
}

// The handle is passed by reference and stays untouched when there is no cursor.
void CSServices::AddCursorRef(int& handle, const char* owner)
{
    if (CURTarget* cursor = CURTarget::Instance())
        cursor->AddVisibilityRef(handle, owner);
}

void CSServices::DelCursorRef(int& handle, const char* owner)
{
    if (CURTarget* cursor = CURTarget::Instance())
        cursor->DelVisibilityRef(handle, owner);
}

void CSServices::SetCursorState(int state)
{
    if (CURTarget* cursor = CURTarget::Instance())
        cursor->SetCursorState(state);
}

bool CSServices::IsDebugOptionOn(const char* name)
{
    // The leading :: picks the free function; without it the name would find this method, which
    // would call itself without end.
    return ::IsDebugOptionOn(name);
}

bool CSServices::IsTutorialPlayed(int tutorial)
{
    return GetOptionsRecon().GetTutorialPlayed(static_cast<Tutorial>(tutorial));
}

void CSServices::SetTutorialPlayed(int tutorial)
{
    GetOptionsRecon().SetTutorialPlayed(static_cast<Tutorial>(tutorial), 1);
}

void CSServices::ShowTutorialWindow(const char* key)
{
    const std::vector<unsigned short> text = Wide(GetUIString(key));
    NewTrcTarget::GetSingleton().ShowTutorialWindow(text.data(), 1, CBFunctor1<int>());
}

void CSServices::OfferTutorial(int tutorial, const char* key)
{
    ShowTutorial(tutorial, key, false);
}

bool CSServices::HasController()
{
    return PlayerController() != nullptr;
}

// One held button out of the mask is enough: with mask 6 and 2 held, 6 & 2 = 2 gives true. A mask
// of 0 or a missing controller gives false.
bool CSServices::IsButtonHeld(unsigned int mask)
{
    EController* controller = PlayerController();
    return controller && (controller->GetBtnDownMask(kNoFilter) & mask) != 0;
}

void CSServices::ShowYesNoWindow(int screen, const char* key, const CBFunctor1<int>& answer)
{
    const std::vector<unsigned short> text = Wide(GetUIString(key));
    NewTrcTarget::GetSingleton().ShowYesNoWindow(text.data(), answer, static_cast<UIScreenID>(screen));
}

void CSServices::ResetWindows()
{
    if (NewTrcTarget* windows = NewTrcTarget::Existing())
        windows->ResetWindow();
}

std::unique_ptr<UIObjectBase> CSServices::MakePauseMenu(const CBFunctor0& onQuit)
{
    return std::make_unique<PauseMenuTarget>(kPauseMenuFromCreateATav, onQuit);
}

std::unique_ptr<K2YTarget> CSServices::MakeKeyboard()
{
    return std::make_unique<K2YTarget>();
}

// Walks from the town to the neighbour, its selector and its description, and returns false when a
// link is null. The record is copied into the existing description, so pointers to that object
// stay valid.
bool CSServices::CopyToNeighbor(int neighborId, const MakTavDescription& record)
{
    Neighborhood* town = GetNeighborhood();
    Neighbor* neighbor = town ? town->FindNeighborByID(neighborId) : nullptr;
    ObjSelector* selector = neighbor ? neighbor->GetSelector() : nullptr;
    auto* own = selector ? static_cast<MakTavDescription*>(selector->mpTavDescription) : nullptr;
    if (!own)
        return false;
    own->CopyFrom(record);
    return true;
}

void CSServices::SetTransitionType(int type)
{
    _globals.SetTransitionType(type);
}

void CSServices::SetFlowRequest(int request)
{
    StateMachineFlow::SetFlowRequest(static_cast<StateMachineFlow::eGameState>(request));
}

void CSServices::SetOverrideDialogReturnCode(int code)
{
    cXObject::SetOverrideDialogReturnCode(code);
}

// Copies the units up to the first zero into a string of its own, so the result doesn't depend on
// the local ELocString. A null pointer gives an empty string.
std::u16string CSServices::GetUIString(const char* key)
{
    const ELocString text = _globals.GetNewUIString(key, true);
    std::u16string out;
    for (const unsigned short* c = text.c_str(); c && *c; ++c)
        out.push_back(*c);
    return out;
}

} // namespace UI
