// What the object primitives need of the game shell, the UI and the career
// and story subsystems above them: the house-transition request, localised
// UI texts with the money, time and grade formatters built on them, the
// player's selection, and the lookups that fill the tokens of player texts.
// The defaults stand in until those subsystems install theirs: the request
// is kept here, a UI text is its key, and every lookup answers none.
#pragma once

#include "simulation/base/common/BString.h"

class ObjSelector;

// The game-wide request to leave the current house.
struct HouseTransitionRequest
{
    bool pending = false;
    bool mainMenu = false;
    bool changeHouse = false;
    bool reload = false;
    short targetHouse = 0;
    short transitionId = 0;
};

// A job of a career as the text tokens read it.
struct CareerJobTexts
{
    BString2 maleTitle;
    BString2 femaleTitle;
    BString2 description;
    // One byte a day, Monday first; 1 is a work day.
    unsigned char workDays[7] = {};
};

enum MoneyStringType : int
{
    kMoneyNoSymbol = 0,
    kMoneySymbol = 1,
    kMoneyPetPoints = 2,
};

enum eGradeStringType : int
{
    kGradeAlone = 0,
    kGradeWithPrefix = 1,
};

class ObjectShellServices
{
public:
    virtual ~ObjectShellServices();

    virtual HouseTransitionRequest& GetHouseTransition() { return mTransition; }
    // The game-wide globals' transition fields: the kind of entry into the
    // next house load, the lot left, and the record that travels alone.
    virtual int GetTransitionType() { return mTransitionType; }
    virtual void SetTransitionType(int type) { mTransitionType = type; }
    virtual short GetPreviousLot() { return mPreviousLot; }
    virtual void SetPreviousLot(short lot) { mPreviousLot = lot; }
    virtual short GetTransitioningNeighborID() { return mTransitioningNeighbor; }
    virtual void SetTransitioningNeighborID(short id) { mTransitioningNeighbor = id; }
    // The selected person's record id (0 for none), the copy the game data
    // keeps of it, and the record of the player's primary person.
    virtual short GetSelectedNeighborID() { return 0; }
    virtual void SetGameDataSelectedNeighborID(short) {}
    virtual short GetPlayerPrimaryNeighborID() { return 0; }
    // Asks the heads-up display for the main menu; there is none yet.
    virtual void GotoMainMenu() {}
    virtual short GetCurrentHouseNumber() { return 0; }
    // False when no household is selected.
    virtual bool SetSelectedFamilyHouseNumber(short) { return false; }

    // The text of a key: the key itself while no text table exists; empty
    // for a null key.
    virtual BString2 GetNewUIString(const char* key, bool ui);
    // The quick-data language; 0 is the default.
    virtual int GetLanguage() { return 0; }

    // The selector of the player's selected person; null when none.
    virtual ObjSelector* GetPlayerSelectedNeighborSelector() { return nullptr; }
    // The household funds of the person with the record id; false without
    // a household.
    virtual bool GetFamilyFunds(short /*recordId*/, int*) { return false; }
    // The name of the record of a dead person; false when none.
    virtual bool GetDeadNeighborName(short /*personId*/, BString2*) { return false; }
    // A career's name and a job of it; false when the career is unknown.
    virtual bool GetCareerName(short /*career*/, BString2*) { return false; }
    virtual bool GetCareerJob(short /*career*/, short /*job*/, CareerJobTexts*, int* /*jobCount*/) { return false; }
    virtual bool GetBookName(short /*book*/, BString2*) { return false; }
    virtual bool GetSkillName(short /*skill*/, BString2*) { return false; }
    // A long-term relationship state by its name key.
    virtual bool GetRelationshipStateName(short /*state*/, bool /*male*/, BString2*) { return false; }
    virtual bool GetTraitName(unsigned int /*trait*/, BString2*) { return false; }
    virtual bool GetOpportunityInteractionName(short /*opportunity*/, BString2*) { return false; }
    virtual bool GetInventoryTokenName(short /*token*/, BString2*) { return false; }
    // String n (1-based) of a localised set of a namespace.
    virtual bool GetPrivateString(unsigned int /*ns*/, short /*set*/, int /*n*/, BString2*) { return false; }
    // The UI text a wish category's table names for a key of a wish
    // target type; false when there is none.
    virtual bool GetWishesCategoryString(int /*type*/, int /*key*/, BString2*) { return false; }

private:
    HouseTransitionRequest mTransition;
    int mTransitionType = 0;
    short mPreviousLot = 0;
    short mTransitioningNeighbor = 0;
};

ObjectShellServices& GetObjectShellServices();
// Null restores the defaults.
void SetObjectShellServices(ObjectShellServices* services);

// Replaces the first "<token>" of the text by the value; false, with the
// whole text in out, when the text has no such token. The token is one of
// the substitution tokens' words.
bool SubstituteString(const BString2& text, const unsigned short* token, const BString2& value, BString2& out);
bool SubstituteString(const BString2& text, const char* token, const BString2& value, BString2& out);
// The clock time by the language's "time format": 12-hour when the format
// names "am-pm", else 24-hour. The result of the last replacement.
bool GetTimeString(int hour, int minute, const unsigned short* unused, BString2& out);
// The month's name for 1 to 12; empty for any other month.
void GetMonthString(int month, BString2& out);
// The amount by the language's money templates, at most 999,999 either
// way; false, with out as it was, when the language lacks the template.
bool GetMoneyString(int amount, BString2& out, MoneyStringType type);
// Grades 0 to 4 (A to F) in the language's way, appended to out.
void GetGradeString(BString2& out, int grade, eGradeStringType type);

// 8-bit text as 16-bit code units.
BString2 WidenText(const char* text);
