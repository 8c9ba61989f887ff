/*
 * Adds the save-slot menu to the level's dialog screens by chaining a maker in front of the
 * installed one: MakeScreen builds its own kind and passes others on, or returns null without a
 * predecessor.
 */
#include "ui/screens/system/saveload/SaveSlotScreens.h"

#include "game/states/level/LevelScreens.h"
#include "ui/core/text/UIDB.h"
#include "ui/screens/system/saveload/M2MTarget.h"
#include "ui/screens/system/saveload/SerializeUIGameData.h"

#include <memory>

namespace
{

LevelDialogScreenMaker sPreviousMaker = nullptr;

// The menu lives as long as the flow keeps the screen.
class SaveSlotScreen : public LevelDialogScreen
{
public:
    SaveSlotScreen() : LevelDialogScreen(M2MTarget::kName), mMenu(std::make_unique<M2MTarget>()) {}

private:
    std::unique_ptr<M2MTarget> mMenu;
};

std::unique_ptr<LevelDialogScreen> MakeScreen(const std::string& kind)
{
    if (kind == M2MTarget::kName)
        return std::make_unique<SaveSlotScreen>();
    return sPreviousMaker ? sPreviousMaker(kind) : nullptr;
}

void SetValue(const char* name, int value)
{
    UIDB::UIDBSetInt(name, value);
}

const LevelUIValues kUIValues{&SetValue, &UIDB::UIDBGetInt};

} // namespace

void InstallSaveSlotMenu()
{
    // A second install must not store MakeScreen as its own predecessor, or an unknown kind would
    // recurse without end.
    if (GetLevelDialogScreenMaker() != &MakeScreen)
    {
        sPreviousMaker = GetLevelDialogScreenMaker();
        SetLevelDialogScreenMaker(&MakeScreen);
    }
    SetLevelUIValues(&kUIValues);
    InstallUIGameDataSection();
}
