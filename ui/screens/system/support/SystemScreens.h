// The system screens as the game runs them: with the UI's objects the
// message window comes up and takes the simulation's dialogs, the screen
// manager's clean-ups and the widget tutorials, and the console-requirement
// monitor shows its messages through it; all of it goes at the game's reset.
// The headless simulation installs none of it and keeps the defaults.
#pragma once

void InstallSystemScreens();
// The start-up and reset the game's load stages run (tests call them).
void SystemScreensStartUp();
void SystemScreensShutDown();
