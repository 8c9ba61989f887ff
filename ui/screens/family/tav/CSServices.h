// What the create-a-Tav screen and its panels read of the running game and
// ask of it. The defaults act on the game; a test puts its own in.
#pragma once

#include "foundation/callbacks/CBFunctor.h"

#include <memory>
#include <string>

class K2YTarget;
class MakTavDescription;
class UIObjectBase;

namespace UI
{

// The option record's tutorials the tav maker plays or marks.
enum eCSTutorials : int
{
    kTutorialLifetimeWishMenu = 13,
    kTutorialMAKEntry = 28,
    kTutorialHeldButtons = 29,
    kTutorialTraitsAndWishes = 30,
};

struct CSServices
{
    virtual ~CSServices();

    virtual void LoadScreen(int id);
    virtual void UnloadScreen(int id);
    virtual void SetHandlesInput(int id, bool on);
    virtual void SetScreenFocus(int id, bool focus);
    virtual bool IsScreenUnloaded(int id);

    // The UI player's button-filter setting.
    virtual bool GetUseButtonFilters();
    virtual void SetUseButtonFilters(bool on);
    virtual void AddCursorRef(int& handle, const char* owner);
    virtual void DelCursorRef(int& handle, const char* owner);
    virtual void SetCursorState(int state);

    virtual bool IsDebugOptionOn(const char* name);
    virtual bool IsTutorialPlayed(int tutorial);
    virtual void SetTutorialPlayed(int tutorial);
    // A tutorial window with the text of the key, flag 1, answered by no one.
    virtual void ShowTutorialWindow(const char* key);
    // The window of a tutorial not yet played, which it then marks played.
    virtual void OfferTutorial(int tutorial, const char* key);

    // Player 0's controller: whether it exists, and whether any button of
    // the mask is held.
    virtual bool HasController();
    virtual bool IsButtonHeld(unsigned int mask);

    // The yes/no window for the screen; the answer arrives later.
    virtual void ShowYesNoWindow(int screen, const char* key, const CBFunctor1<int>& answer);
    // Drops the queued windows that are not the system's.
    virtual void ResetWindows();
    // The pause menu of the tav maker; the callback runs when it quits.
    virtual std::unique_ptr<UIObjectBase> MakePauseMenu(const CBFunctor0& onQuit);
    virtual std::unique_ptr<K2YTarget> MakeKeyboard();

    // The neighbour of the id takes a copy of the record; false without one.
    virtual bool CopyToNeighbor(int neighborId, const MakTavDescription& record);
    virtual void SetTransitionType(int type);
    virtual void SetFlowRequest(int request);
    virtual void SetOverrideDialogReturnCode(int code);

    virtual std::u16string GetUIString(const char* key);
};

// Null restores the game's.
void SetCSServices(CSServices* services);
CSServices& GetCSServices();

} // namespace UI
