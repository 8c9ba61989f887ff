// The screens above the pointer, as far as the game has them: the in-game
// screen takes input while a house is shown, the control mode each player
// last left is kept with the globals. Direct control's menu is the in-game
// pie menu where the UI links one in; otherwise, and for the other pointing
// interactors, a stand-in builds the menu of what the selected tav may do
// with the objects and answers with its first item, which the pointer then
// queues on the tav. A run's trace gets one line a pick, one a menu opened
// and one a choice.
#pragma once

#include <vector>

class Interaction;
class cXObject;
class cXPerson;

namespace GamePointer
{

// Installs the game's host of the interactors.
void Install();
// Where the trace lines go; null for nowhere.
using LineWriter = void (*)(const char* line);
void SetLineWriter(LineWriter writer);
// A person as the trace names it: a tav by its record's name.
const char* TraceName(cXPerson* person);
// After each pick of the pointer: a new pick is traced.
void Frame();
// The on-screen cursor belongs to the UI, above the game: the program links
// its look and its show requests in. Null (the default) for none.
struct CursorLink
{
    void (*setState)(int state);
    void (*addVisibilityRef)(int& handle, const char* owner);
    void (*delVisibilityRef)(int& handle, const char* owner);
};
void SetCursorLink(const CursorLink* link);
// The in-game pie menu, also the UI's: whether it may open, whether it is
// there to open, opening it over objects (false when it does not), the
// object of the open menu (null for none), closing it and forgetting the
// menu direct control built last. Null (the default) for none.
struct MenuLink
{
    bool (*isAvailable)();
    bool (*isReady)();
    bool (*open)(const std::vector<cXObject*>& objects);
    cXObject* (*openObject)();
    void (*close)();
    void (*resetDirectControl)();
};
void SetMenuLink(const MenuLink* link);
// The menu's choice has been handed to the player's interactor: traced, and
// the tav watched until she does it.
void NoteMenuChoice(Interaction& interaction, bool queued);

} // namespace GamePointer
