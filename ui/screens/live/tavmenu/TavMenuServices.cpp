#include "ui/screens/live/tavmenu/TavMenuServices.h"

#include "engine/formats/data/ERQuickdata.h"
#include "game/ETavsApp.h"
#include "game/globals/EGlobal.h"
#include "interactors/core/InteractorManager.h"
#include "interactors/tools/KarmaPowerManipulator.h"
#include "simulation/objects/catalog/ObjSelector.h"
#include "simulation/objects/services/ObjectShellServices.h"
#include "simulation/person/motives/SkillManager.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/town/neighborhood/Globs.h"
#include "simulation/town/neighborhood/UnlockManager.h"
#include "simulation/town/record/Neighbor.h"
#include "ui/core/text/Localization.h"
#include "ui/core/text/UIQDTarget.h"
#include "ui/screens/live/ingame/InGameArbiter.h"
#include "ui/screens/system/dialogs/NewTrcTarget.h"
#include "ui/screens/system/support/UISimulatorSupport.h"

#include <algorithm>
#include <vector>

namespace UI
{

namespace
{

TavMenuServices sTavMenuGameServices;
TavMenuServices* sTavMenuServices = &sTavMenuGameServices;

} // namespace

TavMenuServices::~TavMenuServices() = default;

cXPerson* TavMenuServices::SelectedPerson()
{
    return _globals.GetSelectedPerson();
}

Neighbor* TavMenuServices::GetSelectedRecord()
{
    cXPerson* person = SelectedPerson();
    return person ? person->GetNeighbor() : nullptr;
}

bool TavMenuServices::IsSelectedBaby()
{
    cXPerson* person = SelectedPerson();
    return person && person->IsBaby();
}

namespace
{

std::u16string Widened(const ELocString& text)
{
    std::u16string out;
    for (const unsigned short* c = text.c_str(); c && *c; ++c)
        out.push_back(*c);
    return out;
}

} // namespace

std::u16string TavMenuServices::GetUIString(const char* key)
{
    return Widened(_globals.GetNewUIString(key, true));
}

std::u16string TavMenuServices::GetUIString(unsigned int key)
{
    return Widened(_globals.GetNewUIString(static_cast<int>(key)));
}

unsigned int TavMenuServices::GetCareerObjectIcon(int objectGuid)
{
    return UISimulatorSupport::GetObjectIconFromGUID(objectGuid);
}

// Object definitions carry no catalogue picture of their own yet.
unsigned int TavMenuServices::GetObjectIcon(int)
{
    return 0;
}

std::u16string TavMenuServices::GetDataString(const char* key)
{
    const unsigned short* text = localization::GetLocalizedString(key);
    std::u16string out;
    for (const unsigned short* c = text; c && *c; ++c)
        out.push_back(*c);
    return out;
}

std::u16string TavMenuServices::GetFullName(const Neighbor* record)
{
    return record && record->GetSelector() ? record->GetSelector()->GetUserFullName() : std::u16string();
}

Neighbor* TavMenuServices::FindNeighborByGUID(int guid)
{
    return guid != 0 ? GUIDToNeighbor(guid) : nullptr;
}

bool TavMenuServices::GetSkillTexts(int skill, std::u16string& name, std::u16string& description, unsigned int& icon)
{
    const Simulation::Skills::SkillData* row = Simulation::Skills::SkillManager::GetSkillQData(skill);
    if (!row)
        return false;
    name = GetUIString(row->nameKey);
    description = GetUIString(row->descriptionKey);
    icon = row->icon;
    return true;
}

GameTime TavMenuServices::Now()
{
    return GameTime::Now();
}

std::u16string TavMenuServices::GetTimeString(int hour, int minute)
{
    BString2 text;
    ::GetTimeString(hour, minute, nullptr, text);
    std::u16string out;
    for (const unsigned short* unit = text.c_str(); unit && *unit; ++unit)
        out.push_back(static_cast<char16_t>(*unit));
    return out;
}

void TavMenuServices::ShowYesNoWindow(const char* key, const CBFunctor1<int>& answer)
{
    constexpr UIScreenID kTavMenuScreen = static_cast<UIScreenID>(25);
    const std::u16string text = GetUIString(key);
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    NewTrcTarget::GetSingleton().ShowYesNoWindow(wide.data(), answer, kTavMenuScreen);
}

bool TavMenuServices::IsSelectedGhost()
{
    cXPerson* person = SelectedPerson();
    return person && person->IsGhost();
}

bool TavMenuServices::IsFeatureUnlocked(const char* name)
{
    const UnlockManager* unlocks = GetUnlockManager();
    return unlocks && unlocks->IsFeatureUnlocked(name);
}

bool TavMenuServices::IsKarmaCursorActive()
{
    const InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    return manager && manager->GetPlayerInteractor(0, InteractorModule::kKarmaPowerManipulator) != nullptr;
}

bool TavMenuServices::StartKarmaCursor(int karmaType, void (*onDone)(const InteractorModule::Interactor::CallbackData*))
{
    InteractorModule::InteractorManager* manager = InteractorModule::InteractorManager::Instance();
    if (!manager)
        return false;
    InteractorModule::KarmaPowerManipulator::KarmaPowerManipulatorParams params;
    params.player = 0;
    params.karmaType = static_cast<InteractorModule::KarmaType>(karmaType);
    params.callback = onDone;
    if (const InteractorModule::Interactor* current = manager->GetPlayerInteractor(0, InteractorModule::kAnyInteractor))
    {
        params.startPos = current->GetPosition();
        params.startPosGiven = true;
    }
    return manager->ChangeActiveInteractor(&params);
}

bool TavMenuServices::SpawnInventoryItemInHand(Neighbor& record, int index)
{
    return record.SpawnInventoryItemInHand(index);
}

void TavMenuServices::CloseMenu()
{
    if (InGameArbiter* arbiter = InGameArbiter::Existing())
        arbiter->DestoryTarget(0);
}

void TavMenuServices::RefreshLiveModeDisplay()
{
    if (InGameArbiter* arbiter = InGameArbiter::Existing())
        if (const std::shared_ptr<LiveModeDisplay> display = arbiter->GetLiveModeDisplay())
            display->ResetAndRefresh();
}

void TavMenuServices::TellPlayer(const char* key)
{
    const std::u16string text = GetUIString(key);
    std::vector<unsigned short> wide(text.begin(), text.end());
    wide.push_back(0);
    NewTrcTarget::GetSingleton().ShowDefaultImportantTextWindow(wide.data(), static_cast<UIScreenID>(25));
}

std::u16string SubstituteUITags(const std::u16string& text)
{
    std::vector<unsigned short> scratch(UIQDTarget::kScratchUnits, 0);
    const std::size_t units = std::min<std::size_t>(text.size(), scratch.size() - 1);
    for (std::size_t i = 0; i < units; ++i)
        scratch[i] = text[i];
    UIQDTarget::UIQDSubstitutionStrings(scratch.data(), UIQDTarget::kScratchUnits, nullptr, nullptr);
    std::u16string out;
    for (const unsigned short* c = scratch.data(); *c; ++c)
        out.push_back(*c);
    return out;
}

int TavMenuServices::GetCurrentLanguage()
{
    return _quickdataman.GetCurrentLanguage();
}

void TavMenuServices::HoldStreamingRadius(bool open)
{
    ETavsApp* app = ETavsApp::Get();
    if (!app)
        return;
    ViewableRegionMgr& region = app->GetViewableRegionMgr();
    if (open)
        region.ShrinkStreamingRadius();
    region.SetGrowthHeld(open);
}

void SetTavMenuServices(TavMenuServices* services)
{
    sTavMenuServices = services ? services : &sTavMenuGameServices;
}

TavMenuServices& GetTavMenuServices()
{
    return *sTavMenuServices;
}

} // namespace UI
