/*
 * Provides the token words as zero-terminated 16-bit strings reached through global pointers. Each
 * word is built at compile time into a constant array with internal linkage, and a pointer of
 * matching name gives other code its address. SetupSubstitutionStrings points all of them at those
 * arrays again. The pointers already hold these addresses when the program starts, so the call
 * makes a difference only after one of them has been changed.
 */
#include "simulation/objects/services/SubstitutionTokens.h"

#include <cstddef>

namespace
{

// A token's text as 16-bit code units, made at compile time from its 8-bit
// spelling.
template <std::size_t N>
struct Word
{
    // N counts the literal's closing zero, so the copy is terminated too: "hour" gives N = 5 and
    // the units h, o, u, r, 0.
    unsigned short text[N];
    // Taking the literal by array reference lets the compiler deduce N, which is why the constants
    // below name no length.
    constexpr Word(const char (&spelling)[N]) : text{}
    {
        // The cast to unsigned char prevents sign extension: where char is signed, byte 0xE9
        // becomes 0x00E9 and not 0xFFE9.
        for (std::size_t i = 0; i < N; ++i)
            text[i] = static_cast<unsigned char>(spelling[i]);
    }
};

// This word is a prefix of the next one, "hours24", so a comparison has to reach the closing zero
// to tell the two apart.
constexpr Word k_sHoursLookup("hour");
constexpr Word k_sHours24Lookup("hours24");
constexpr Word k_sMinLookup("min");
constexpr Word k_sAM_PMLookup("am-pm");
constexpr Word k_sNum("num");
constexpr Word k_sAmount("amount");
constexpr Word k_sName("name");
constexpr Word k_sLiquidate("liquidate");
constexpr Word k_sDlrSgn("$");
constexpr Word k_s1000s("1000s");
constexpr Word k_s100s("100s");
constexpr Word k_sColon(":");
constexpr Word k_sComma(",");
constexpr Word k_sLbrack("<");
constexpr Word k_sRbrack(">");
constexpr Word k_sButtonSymbol("b");
// The escaped backslash makes this two characters, a backslash and the letter n, not a line feed.
// The stored units are 0x5C, 0x6E and 0.
constexpr Word k_sNewLine("\\n");
// Names and spellings do not line up for the buttons: A holds "X", B holds "Tri", X holds "O" and
// Y holds "Sqr". Go by the spelling when looking for the word that a text uses.
constexpr Word k_sAButtNGC("X");
constexpr Word k_sBButtNGC("Tri");
constexpr Word k_sXButtNGC("O");
constexpr Word k_sYButtNGC("Sqr");
constexpr Word k_sLButtNGC("L1");
constexpr Word k_sRButtNGC("R1");
// Z holds "R2", while L and R above hold "L1" and "R1".
constexpr Word k_sZButtNGC("R2");
constexpr Word k_sLanalogButtNGC("Lanalog");
constexpr Word k_sRanalogButtNGC("Ranalog");
constexpr Word k_sSelectButtNGC("Select");
constexpr Word k_sStartButtNGC("Start");
constexpr Word k_sWallButtonButtNGC("WallButton");
constexpr Word k_sCenterCursorButtonButtNGC("CenterCursorButton");
constexpr Word k_sDpadButtNGC("Dpad");
// Capitals are part of the stored text, so an exact comparison of "Hunger" with "hunger" fails.
constexpr Word k_sHungerButtNGC("Hunger");
constexpr Word k_sComfortButtNGC("Comfort");
constexpr Word k_sHygieneButtNGC("Hygiene");
constexpr Word k_sBladderButtNGC("Bladder");
constexpr Word k_sEnergyButtNGC("Energy");
constexpr Word k_sFunButtNGC("Fun");
constexpr Word k_sSocialButtNGC("Social");
constexpr Word k_sRoomButtNGC("Room");
constexpr Word k_sGButtNGC("G");
constexpr Word k_sDButtNGC("D");
constexpr Word k_sIButtNGC("I");
constexpr Word k_ssxButtNGC("sx");
constexpr Word k_sdxButtNGC("dx");
// The four directions are complete words that all begin with "Dpad", itself a word above, so a
// match on the prefix alone would confuse them.
constexpr Word k_sDpadUpButtNGC("Dpad_UP");
constexpr Word k_sDpadDownButtNGC("Dpad_DOWN");
constexpr Word k_sDpadLeftButtNGC("Dpad_LEFT");
constexpr Word k_sDpadRightButtNGC("Dpad_RIGHT");
constexpr Word k_sThe1TextNGC("The1");
constexpr Word k_sThe2TextNGC("The2");
constexpr Word k_sThe3TextNGC("The3");
constexpr Word k_sButton1NGC("Button1");
constexpr Word k_sButton2NGC("Button2");
constexpr Word k_sButton3NGC("Button3");

} // namespace

// Only the text is const, not the pointers, so other code can point them elsewhere but cannot
// write through them. Their initial values are constant addresses, set before any dynamic
// initialiser runs, including those in other source files.
const unsigned short* _sHoursLookup = k_sHoursLookup.text;
const unsigned short* _sHours24Lookup = k_sHours24Lookup.text;
const unsigned short* _sMinLookup = k_sMinLookup.text;
const unsigned short* _sAM_PMLookup = k_sAM_PMLookup.text;
const unsigned short* _sNum = k_sNum.text;
const unsigned short* _sAmount = k_sAmount.text;
const unsigned short* _sName = k_sName.text;
const unsigned short* _sLiquidate = k_sLiquidate.text;
const unsigned short* _sDlrSgn = k_sDlrSgn.text;
const unsigned short* _s1000s = k_s1000s.text;
const unsigned short* _s100s = k_s100s.text;
const unsigned short* _sColon = k_sColon.text;
const unsigned short* _sComma = k_sComma.text;
const unsigned short* _sLbrack = k_sLbrack.text;
const unsigned short* _sRbrack = k_sRbrack.text;
const unsigned short* _sButtonSymbol = k_sButtonSymbol.text;
const unsigned short* _sNewLine = k_sNewLine.text;
const unsigned short* _sAButtNGC = k_sAButtNGC.text;
const unsigned short* _sBButtNGC = k_sBButtNGC.text;
const unsigned short* _sXButtNGC = k_sXButtNGC.text;
const unsigned short* _sYButtNGC = k_sYButtNGC.text;
const unsigned short* _sLButtNGC = k_sLButtNGC.text;
const unsigned short* _sRButtNGC = k_sRButtNGC.text;
const unsigned short* _sZButtNGC = k_sZButtNGC.text;
const unsigned short* _sLanalogButtNGC = k_sLanalogButtNGC.text;
const unsigned short* _sRanalogButtNGC = k_sRanalogButtNGC.text;
const unsigned short* _sSelectButtNGC = k_sSelectButtNGC.text;
const unsigned short* _sStartButtNGC = k_sStartButtNGC.text;
const unsigned short* _sWallButtonButtNGC = k_sWallButtonButtNGC.text;
const unsigned short* _sCenterCursorButtonButtNGC = k_sCenterCursorButtonButtNGC.text;
const unsigned short* _sDpadButtNGC = k_sDpadButtNGC.text;
const unsigned short* _sHungerButtNGC = k_sHungerButtNGC.text;
const unsigned short* _sComfortButtNGC = k_sComfortButtNGC.text;
const unsigned short* _sHygieneButtNGC = k_sHygieneButtNGC.text;
const unsigned short* _sBladderButtNGC = k_sBladderButtNGC.text;
const unsigned short* _sEnergyButtNGC = k_sEnergyButtNGC.text;
const unsigned short* _sFunButtNGC = k_sFunButtNGC.text;
const unsigned short* _sSocialButtNGC = k_sSocialButtNGC.text;
const unsigned short* _sRoomButtNGC = k_sRoomButtNGC.text;
const unsigned short* _sGButtNGC = k_sGButtNGC.text;
const unsigned short* _sDButtNGC = k_sDButtNGC.text;
const unsigned short* _sIButtNGC = k_sIButtNGC.text;
const unsigned short* _ssxButtNGC = k_ssxButtNGC.text;
const unsigned short* _sdxButtNGC = k_sdxButtNGC.text;
const unsigned short* _sDpadUpButtNGC = k_sDpadUpButtNGC.text;
const unsigned short* _sDpadDownButtNGC = k_sDpadDownButtNGC.text;
const unsigned short* _sDpadLeftButtNGC = k_sDpadLeftButtNGC.text;
const unsigned short* _sDpadRightButtNGC = k_sDpadRightButtNGC.text;
const unsigned short* _sThe1TextNGC = k_sThe1TextNGC.text;
const unsigned short* _sThe2TextNGC = k_sThe2TextNGC.text;
const unsigned short* _sThe3TextNGC = k_sThe3TextNGC.text;
const unsigned short* _sButton1NGC = k_sButton1NGC.text;
const unsigned short* _sButton2NGC = k_sButton2NGC.text;
const unsigned short* _sButton3NGC = k_sButton3NGC.text;

// Assigns the same addresses as the initialisers above, so repeated calls are harmless. Nothing is
// freed: a text that a pointer was changed to meanwhile still belongs to whoever supplied it. A
// new word needs a constant, a pointer and an assignment here; without the last, its pointer would
// not be reset with the others.
void SetupSubstitutionStrings()
{
    // Each line must pair entries of the same name. The arrays differ in length but all decay to
    // the same pointer type, so a crossed pair would compile without an error.
    _sHoursLookup = k_sHoursLookup.text;
    _sHours24Lookup = k_sHours24Lookup.text;
    _sMinLookup = k_sMinLookup.text;
    _sAM_PMLookup = k_sAM_PMLookup.text;
    _sNum = k_sNum.text;
    _sAmount = k_sAmount.text;
    _sName = k_sName.text;
    _sLiquidate = k_sLiquidate.text;
    _sDlrSgn = k_sDlrSgn.text;
    _s1000s = k_s1000s.text;
    _s100s = k_s100s.text;
    _sColon = k_sColon.text;
    _sComma = k_sComma.text;
    _sLbrack = k_sLbrack.text;
    _sRbrack = k_sRbrack.text;
    _sButtonSymbol = k_sButtonSymbol.text;
    _sNewLine = k_sNewLine.text;
    _sAButtNGC = k_sAButtNGC.text;
    _sBButtNGC = k_sBButtNGC.text;
    _sXButtNGC = k_sXButtNGC.text;
    _sYButtNGC = k_sYButtNGC.text;
    _sLButtNGC = k_sLButtNGC.text;
    _sRButtNGC = k_sRButtNGC.text;
    _sZButtNGC = k_sZButtNGC.text;
    _sLanalogButtNGC = k_sLanalogButtNGC.text;
    _sRanalogButtNGC = k_sRanalogButtNGC.text;
    _sSelectButtNGC = k_sSelectButtNGC.text;
    _sStartButtNGC = k_sStartButtNGC.text;
    _sWallButtonButtNGC = k_sWallButtonButtNGC.text;
    _sCenterCursorButtonButtNGC = k_sCenterCursorButtonButtNGC.text;
    _sDpadButtNGC = k_sDpadButtNGC.text;
    _sHungerButtNGC = k_sHungerButtNGC.text;
    _sComfortButtNGC = k_sComfortButtNGC.text;
    _sHygieneButtNGC = k_sHygieneButtNGC.text;
    _sBladderButtNGC = k_sBladderButtNGC.text;
    _sEnergyButtNGC = k_sEnergyButtNGC.text;
    _sFunButtNGC = k_sFunButtNGC.text;
    _sSocialButtNGC = k_sSocialButtNGC.text;
    _sRoomButtNGC = k_sRoomButtNGC.text;
    _sGButtNGC = k_sGButtNGC.text;
    _sDButtNGC = k_sDButtNGC.text;
    _sIButtNGC = k_sIButtNGC.text;
    _ssxButtNGC = k_ssxButtNGC.text;
    _sdxButtNGC = k_sdxButtNGC.text;
    _sDpadUpButtNGC = k_sDpadUpButtNGC.text;
    _sDpadDownButtNGC = k_sDpadDownButtNGC.text;
    _sDpadLeftButtNGC = k_sDpadLeftButtNGC.text;
    _sDpadRightButtNGC = k_sDpadRightButtNGC.text;
    _sThe1TextNGC = k_sThe1TextNGC.text;
    _sThe2TextNGC = k_sThe2TextNGC.text;
    _sThe3TextNGC = k_sThe3TextNGC.text;
    _sButton1NGC = k_sButton1NGC.text;
    _sButton2NGC = k_sButton2NGC.text;
    // This is the 54th assignment, matching the 54 constants and 54 pointers above, which stand in
    // the same order. Unequal counts mean that an entry was left out of one list.
    _sButton3NGC = k_sButton3NGC.text;
}
