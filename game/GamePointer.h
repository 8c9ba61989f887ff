// The screens above the pointer, as far as the game has them: the in-game
// screen takes input while a house is shown, the control mode each player
// last left is kept with the globals, and until the live-mode action menu
// exists a stand-in builds the menu of what the selected tav may do with the
// pointed objects and answers with its first item, which the pointer then
// queues on the tav. A run's trace gets one line a pick and one a choice.
#pragma once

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

} // namespace GamePointer
