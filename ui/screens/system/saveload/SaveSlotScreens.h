// The save-slot menu as the game's flows open it: the flows ask for the
// kind "M2MTarget" and hold what they get until they move on; the menu's
// named values are the UI database's. The UI's section of the save comes
// with it.
#pragma once

void InstallSaveSlotMenu();
