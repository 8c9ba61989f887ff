// The key codes the Key object reports: button-action codes 0 to 19 of the
// controller map to the key codes of the same buttons on a keyboard, -1
// where a button has none.
#pragma once

constexpr int kVurButtonActionCodes = 20;
extern const int BUTTONACTIONCODE_TO_KEYCODE[kVurButtonActionCodes];

// The key-code rule of isDown and getCode: a printable code (32 to 126) is
// upper-cased, a button-action code goes through the table, any other code
// (a negative one included) stays as it is.
int VurKeyCodeOf(int code);
