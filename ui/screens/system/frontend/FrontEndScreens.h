// The maker's logo and the main menu as the game's front end opens them: the
// front end asks for the kinds "QZLTarget" and "MainMenuTarget" and holds
// what it gets while the flow keeps the screen; the game data knows the
// screen while it lives.
#pragma once

void InstallFrontEndScreens();
