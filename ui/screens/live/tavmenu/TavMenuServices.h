// What the Tav menu's panels read of the running game: the selected tav
// and its record, the UI texts and the language. The defaults read the
// game; tests put their own in.
#pragma once

#include "foundation/callbacks/CBFunctor.h"
#include "interactors/core/Interactor.h"
#include "simulation/base/tree/GameTime.h"

#include <string>

class Neighbor;
class cXPerson;

namespace UI
{

class TavMenuServices
{
public:
    virtual ~TavMenuServices();
    // The menu is open only while a tav is selected; null otherwise.
    virtual Neighbor* GetSelectedRecord();
    virtual bool IsSelectedBaby();
    virtual std::u16string GetUIString(const char* key);
    // A text by its numbered key (career names, job descriptions).
    virtual std::u16string GetUIString(unsigned int key);
    // A text of the data files by its name ("ui:..." keys).
    virtual std::u16string GetDataString(const char* key);
    virtual std::u16string GetFullName(const Neighbor* record);
    virtual Neighbor* FindNeighborByGUID(int guid);
    // The quick-data manager's language (3 is German).
    virtual int GetCurrentLanguage();
    // While the menu is open the world streams a small radius and keeps it
    // small; closed, the radius grows back.
    virtual void HoldStreamingRadius(bool open);

    // The picture of a career's object in the buy catalogue; 0 when it has
    // none.
    virtual unsigned int GetCareerObjectIcon(int objectGuid);
    // The catalogue picture of an object kind; 0 when it has none.
    virtual unsigned int GetObjectIcon(int objectGuid);
    // A skill's name, description and icon; false when the game has none
    // to show for it.
    virtual bool GetSkillTexts(int skill, std::u16string& name, std::u16string& description, unsigned int& icon);

    // The game's clock.
    virtual GameTime Now();
    // A time of day as the player's language writes it.
    virtual std::u16string GetTimeString(int hour, int minute);
    // A yes/no question over the menu; the answer is 0 for yes.
    virtual void ShowYesNoWindow(const char* key, const CBFunctor1<int>& answer);

    virtual bool IsSelectedGhost();
    virtual bool IsFeatureUnlocked(const char* name);
    // Whether the karma cursor is already out.
    virtual bool IsKarmaCursorActive();
    // Hands the karma cursor to the player, starting where the current
    // cursor stands; false when the change is refused.
    virtual bool StartKarmaCursor(int karmaType, void (*onDone)(const InteractorModule::Interactor::CallbackData*));
    // Puts the inventory item at that position into the tav's hand; false
    // when the hand cannot take it.
    virtual bool SpawnInventoryItemInHand(Neighbor& record, int index);
    // Closes the Tav menu through the in-game root screen.
    virtual void CloseMenu();
    // The heads-up display draws its wish lists again from the records.
    virtual void RefreshLiveModeDisplay();
    // A message to the player, by its UI text key.
    virtual void TellPlayer(const char* key);

protected:
    static cXPerson* SelectedPerson();
};

// The text with its UI tags replaced (numbers the UI database holds,
// colours), cut to 4095 units.
std::u16string SubstituteUITags(const std::u16string& text);

void SetTavMenuServices(TavMenuServices* services);
TavMenuServices& GetTavMenuServices();

} // namespace UI
