// The UI's start-up and reset as the game's load stages run them: the UI
// store, the interface sounds' table, the objects that answer the movie's
// variables (the router and the targets behind it) and the screen manager
// are made once the system is loaded and go at the game's reset, objects
// first, then the store and the sounds, whose tables the objects still reach
// while they go.
#pragma once

#include <memory>

class UIObjectBase;
class UIRouter;

void UIHostStartUp();
void UIHostShutDown();
// Null outside start-up and reset.
UIRouter* UIHostRouter();

// The screen objects of the libraries above this one that live as long as
// the UI's own: each maker runs once the screen manager is there, in the
// order they were added, and what it made goes first at the reset.
using UIHostObjectMaker = std::unique_ptr<UIObjectBase> (*)();
void AddUIHostObjectMaker(UIHostObjectMaker maker);

// The UI player host the game's start-up makes (game/GameUIHost.h): the
// viewer, started, with no object answering the movie yet and the button
// filters off until live mode wants them.
void InstallUIPlayerHost();
