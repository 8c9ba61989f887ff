// What every report of the headless run shares: where its lines go and how
// it names what it reports (tavs, moodlets, foods, trees, the game's time).
#pragma once

#include "simulation/base/common/CommodityKind.h"

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

class cXPerson;
class ERoom;
class EQTableSet;
class ERQRow;
class InventoryItem;
class Neighbor;
class StackElem;

namespace GameReport
{

// Where a kind of line goes (each ends in a newline); null drops them.
using Output = void (*)(const char* line);

// The developer's trace, the player's page and the lines that say why the
// run failed each have an output of their own, so that the page can be
// printed without the trace.
void SetOutputs(Output trace, Output page, Output errors);
// One line of the developer's trace.
void Emit(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line of the player's page.
void EmitPage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line that says why the run failed.
void EmitError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The person data word of the outfit worn.
constexpr int kOutfitData = 2;

constexpr Simulation::CommodityKind kReportedMotives[] = {
    Simulation::CommodityKind::kMotiveHunger,  Simulation::CommodityKind::kMotiveEnergy,
    Simulation::CommodityKind::kMotiveBladder, Simulation::CommodityKind::kMotiveHygiene,
    Simulation::CommodityKind::kMotiveFun,     Simulation::CommodityKind::kMotiveSocial};
inline const char* const kMotiveNames[] = {"hunger", "energy", "bladder", "hygiene", "fun", "social"};

inline const char* const kStageNames[] = {"baby", "child", "teen", "young-adult", "adult", "elder"};

inline const char* const kSkillNames[] = {"Athletic", "Charisma",    "Cooking", "Fishing",  "Gardening",
                                          "Guitar",   "Handiness",   "Logic",   "Painting", "Crafting",
                                          "Chess",    "KiteSurfing", "Skating", "Writing"};

// A text of the language tables as UTF-8.
std::string Utf8(const unsigned short* text);
// A text of the tables in ASCII, '?' for anything else.
std::string Narrow(const unsigned short* text);
// A window's text in printable ASCII, '?' for anything else.
std::string Narrow(const std::u16string& text);

// A moodlet by its title in the game's language, with its number:
// "Has to Pee(87)".
std::string MoodletLabel(unsigned int name);
// Moodlets parted by commas (titles may hold spaces); "none" for none.
std::string MoodletList(const std::set<unsigned int>& names);
std::set<unsigned int> HeldMoodlets(const Neighbor* record);

// The persons in the house: the other households' persons wait out of the
// world.
void GatherPersonsInTheHouse(std::vector<cXPerson*>& persons);
std::vector<cXPerson*> PersonsInTheHouse();

// A tav by one word of the report: its first name, or its GUID where it has
// none or shares it; "none" for no record.
const char* NameOf(const Neighbor* record);
std::string PersonName(cXPerson* person);

// While one is held, NameOf answers each tav with the word it found the
// first time it was asked in the hold, instead of asking every neighbour of
// the town on every call. Held over notes that name each person several
// times and rename nobody.
class TownNamesHeld
{
public:
    TownNamesHeld();
    ~TownNamesHeld();
    TownNamesHeld(const TownNamesHeld&) = delete;
    TownNamesHeld& operator=(const TownNamesHeld&) = delete;

    // The word kept for `record`, null when none is kept yet.
    const char* Find(const Neighbor* record) const;
    const char* Keep(const Neighbor* record, const char* name);

private:
    // A house holds a few tavs: a list beats a hash of their records. A
    // deque keeps each kept text where it is while it grows, so that every
    // word handed out stays readable for the whole hold.
    std::deque<std::pair<const Neighbor*, std::string>> mNames;
    TownNamesHeld* mOuter = nullptr;
};

const EQTableSet* ObjectTables();
// The name the object database's tables give a row; empty when none.
std::string RowName(const ERQRow& row);
// What the tables call a food or recipe id; "food N" when they do not.
std::string FoodName(short id);
// What the tables call an inventory item; "item N" when nothing names it.
std::string ItemName(const InventoryItem& item);
// A grade as the quality keys name it; empty for the plain grade.
std::string GradeName(int quality);

// The interpreter's and the primitives' error codes by the names the code
// gives them; null for a code without one.
const char* TreeErrorName(short code);
// The tree a frame runs, by the name its tree set gives it, with its id.
std::string TreeName(const StackElem* frame);

// "MM-DD hh:mm" of the game's clock, and "MM-DD" of its date.
std::string GameClock();
std::string GameDate();

// The played household of the house, and its funds; 0 without one.
int FundsOfHouse(int house);
// The skills a person has points in: "Charisma 3 (270), Logic 1 (60)".
std::string SkillList(const Neighbor& record);

// The displayed lot's wall manager; null without one.
ERoom* ActiveWalls();

} // namespace GameReport
