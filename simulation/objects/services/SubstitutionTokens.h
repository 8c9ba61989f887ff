// The words that localised texts carry between "<" and ">" for the values
// the formatters put in: the clock's parts, amounts, names, the brackets
// themselves and the controller's buttons. They hold their texts from the
// start, so the formatters work in programs without the game shell; the
// shell's defaults assign them once more.
#pragma once

inline constexpr int kSubstitutionTokenCount = 54;

extern const unsigned short* _sHoursLookup;
extern const unsigned short* _sHours24Lookup;
extern const unsigned short* _sMinLookup;
extern const unsigned short* _sAM_PMLookup;
extern const unsigned short* _sNum;
extern const unsigned short* _sAmount;
extern const unsigned short* _sName;
extern const unsigned short* _sLiquidate;
extern const unsigned short* _sDlrSgn;
extern const unsigned short* _s1000s;
extern const unsigned short* _s100s;
extern const unsigned short* _sColon;
extern const unsigned short* _sComma;
extern const unsigned short* _sLbrack;
extern const unsigned short* _sRbrack;
extern const unsigned short* _sButtonSymbol;
extern const unsigned short* _sNewLine;
extern const unsigned short* _sAButtNGC;
extern const unsigned short* _sBButtNGC;
extern const unsigned short* _sXButtNGC;
extern const unsigned short* _sYButtNGC;
extern const unsigned short* _sLButtNGC;
extern const unsigned short* _sRButtNGC;
extern const unsigned short* _sZButtNGC;
extern const unsigned short* _sLanalogButtNGC;
extern const unsigned short* _sRanalogButtNGC;
extern const unsigned short* _sSelectButtNGC;
extern const unsigned short* _sStartButtNGC;
extern const unsigned short* _sWallButtonButtNGC;
extern const unsigned short* _sCenterCursorButtonButtNGC;
extern const unsigned short* _sDpadButtNGC;
extern const unsigned short* _sHungerButtNGC;
extern const unsigned short* _sComfortButtNGC;
extern const unsigned short* _sHygieneButtNGC;
extern const unsigned short* _sBladderButtNGC;
extern const unsigned short* _sEnergyButtNGC;
extern const unsigned short* _sFunButtNGC;
extern const unsigned short* _sSocialButtNGC;
extern const unsigned short* _sRoomButtNGC;
extern const unsigned short* _sGButtNGC;
extern const unsigned short* _sDButtNGC;
extern const unsigned short* _sIButtNGC;
extern const unsigned short* _ssxButtNGC;
extern const unsigned short* _sdxButtNGC;
extern const unsigned short* _sDpadUpButtNGC;
extern const unsigned short* _sDpadDownButtNGC;
extern const unsigned short* _sDpadLeftButtNGC;
extern const unsigned short* _sDpadRightButtNGC;
extern const unsigned short* _sThe1TextNGC;
extern const unsigned short* _sThe2TextNGC;
extern const unsigned short* _sThe3TextNGC;
extern const unsigned short* _sButton1NGC;
extern const unsigned short* _sButton2NGC;
extern const unsigned short* _sButton3NGC;

// Assigns every token its text.
void SetupSubstitutionStrings();
