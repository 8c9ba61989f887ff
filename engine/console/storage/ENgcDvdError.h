// The disc error messages shown while the drive cannot serve the game, in
// eight languages, and the engine language that chooses among them.
#pragma once

#include <cstdint>

inline constexpr int kNgcDvdErrorMessageCount = 4;
inline constexpr int kNgcDvdErrorMessageUnits = 140;

using ENgcDvdErrorTable = std::uint16_t[kNgcDvdErrorMessageCount][kNgcDvdErrorMessageUnits];

// One 16-bit unit a character, zero-filled after the text. The western
// tables hold the Windows-1252 code in the low byte (0xFF in the high byte
// from 0x80 up; 0x000A breaks a line); the Japanese table holds Shift-JIS
// byte pairs and breaks its lines with 0x0A00. Message 0: the disc cannot be read; 1: the cover is open; 2
// and 3: insert the game's disc.
extern const ENgcDvdErrorTable& kNgcDvdErrorEnglish;
extern const ENgcDvdErrorTable& kNgcDvdErrorFrench;
extern const ENgcDvdErrorTable& kNgcDvdErrorGerman;
extern const ENgcDvdErrorTable& kNgcDvdErrorItalian;
extern const ENgcDvdErrorTable& kNgcDvdErrorSpanish;
extern const ENgcDvdErrorTable& kNgcDvdErrorDutch;
extern const ENgcDvdErrorTable& kNgcDvdErrorPortuguese;
extern const ENgcDvdErrorTable& kNgcDvdErrorJapanese;

// The language the game chose (-1: follow the console's setting).
extern int SelectedLanguage;
void NGCSetLanguage(int language);
// The game's choice, else the console's language mapped to the engine's
// numbering (English 0, French 2, Spanish 5; every other console language
// gives English).
int NGCGetLanguage();

// The message for a drive status in the current language.
const std::uint16_t* ENgcGetDVDErrorString(int status);
