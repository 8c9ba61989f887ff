// The scripted controller input of a headless run: a text file of per-frame
// controller states that feeds the classic pads and the remotes.
//
//   # comment
//   FRAME CONTROLLER ITEM...
//
// FRAME counts the controller's reads from 0 (one a game frame); a line's
// state holds from that frame until the controller's next line, and frames
// rise line by line for each controller. CONTROLLER is remote0 to remote3
// or pad0 to pad3. A line lists everything held; a line without buttons
// lets go of them all.
//   remote items: A B 1 2 PLUS MINUS HOME UP DOWN LEFT RIGHT C Z
//                 nunchuk X Y   (the nunchuk attached, its stick at X, Y in -1..1)
//                 pointer X Y   (the pointer on the screen at X, Y in -1..1)
//                 off           (the remote switched off)
//   pad items:    A B X Y Z L R START UP DOWN LEFT RIGHT
//                 stick X Y, cstick X Y  (-128..127)
//                 triggers L R           (0..255)
//                 off
#pragma once

#include <string>

// Parses the script and hands it to the pads and remotes. False, with the
// line and the reason in `error`, for a malformed script (nothing is fed).
bool InputHostLoadScript(const char* path, std::string& error);
bool InputHostParseScript(const std::string& text, std::string& error);
