// A small text language for neighbourhoods, so that the demo town is written
// as text and built by the game's own classes. One statement a line; '#'
// starts a comment; names with spaces go in double quotes.
//
//   town "NAME"                       the neighbourhood's name (optional)
//   house N "NAME" LOTFILE            a house and its lot in the lot text
//                                     language (tools/lot/LotText.h), the
//                                     file beside the town file
//   family N [playable] [house H | outoftown] "NAME"
//                                     a household; persons follow it; one
//                                     living out of town has the level's
//                                     first out-of-town lot for its house
//   person KIND [X Y] [age DAYS]      a member of the last household, of an
//                                     object database kind; with a lot-local
//                                     tile it stands there when the house is
//                                     its household's; with an age, that many
//                                     days old, in the life stage of the age
//   partners KIND KIND                two persons of the town are partners
//   career KIND CAREER LEVEL [parttime]
//                                     a person of the town joins a career
//                                     (school is career 4) at a level, as
//                                     its main career or its part-time job
//   reward KIND NAME                  a person of the town owns a lifetime
//                                     reward, named as the game names it
//                                     ("LR_OFFICE_HERO")
//   community N "NAME" LOTFILE        the level's community lot N, where the
//                                     workplaces stand, and its lot text;
//                                     it is in the world of every house, so
//                                     its objects are saved with the house
//   object KIND X Y [FACING] [data FIELD=VALUE...] [data@PIECE FIELD=VALUE...]
//                                     an object of the last house (or
//                                     community lot) on a
//                                     lot-local tile, facing 0 to 7, with
//                                     object data fields set on each of its
//                                     pieces, or on one piece (0 the lead),
//                                     as the buy tool would set them (a
//                                     door's wall edges and kind)
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace towntext
{

struct Person
{
    std::string kind;
    bool placed = false;
    int x = 0;
    int y = 0;
    int age = -1; // the kind's own age
};

// The house number of a household living out of town: the first of the
// level's two out-of-town lots.
inline constexpr int kOutOfTownHouse = 54;

struct Family
{
    int number = 0;
    bool playable = false;
    int house = 0;
    std::string name;
    std::vector<Person> persons;
};

struct Object
{
    std::string kind;
    int x = 0;
    int y = 0;
    int facing = 0;
    std::vector<std::pair<int, int>> data;
    // Fields of one piece: (piece, field, value).
    struct PieceData
    {
        int piece;
        int field;
        int value;
        bool operator==(const PieceData&) const = default;
    };
    std::vector<PieceData> pieceData;
};

struct House
{
    int number = 0;
    std::string name;
    std::string lotFile;
    std::vector<Object> objects;
};

struct Career
{
    std::string kind;
    int career = 0;
    int level = 0;
    bool partTime = false;
};

struct LifetimeRewardGrant
{
    std::string kind;
    std::string reward;
};

struct Town
{
    std::string name;
    std::vector<House> houses;
    std::vector<House> communityLots;
    std::vector<Family> families;
    std::vector<std::pair<std::string, std::string>> partners;
    std::vector<Career> careers;
    std::vector<LifetimeRewardGrant> rewards;
};

// The town the text describes, or false with a message naming the line.
bool Parse(const std::string& text, Town& town, std::string& error);

} // namespace towntext
