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
//   tav NAME male|female STAGE "FIRST" "LAST" [X Y] [age DAYS]
//                                     a user-made member of the last
//                                     household, as a new game makes one: its
//                                     appearance record says gender, life
//                                     stage (child, teen, youngadult, adult,
//                                     elder) and names; NAME is how the town
//                                     text calls it. Without a `look` it has
//                                     a non-player look.
//   child NAME FATHER MOTHER male|female STAGE "FIRST" "LAST" [X Y] [age DAYS]
//                                     a user-made member whose look is made
//                                     from two tavs' records
//   look NAME SKIN TONE HAIR EYES [REGION=VALUE...]
//                                     a tav's given look: skin colour and
//                                     tone, hair and eye colour, and the
//                                     morph values of regions 0 to 6
//   hair NAME STYLE                   a tav's hair style, by the style's
//                                     name ("short"); the colour stays the
//                                     look's (a child's, its parents')
//   clothes NAME SET TORSO LOWERBODY SHOES
//                                     what a tav wears in dress set 0 to 4,
//                                     by the clothes' texture names
//                                     ("af_torso_tee_r")
//   partners KIND KIND                two persons of the town are partners
//                                     (a KIND may also name a tav)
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

// A user-made tav's given look.
struct Look
{
    int skinColor = 0;
    int skinTone = 0;
    int hairColor = 0;
    int eyeColor = 0;
    std::vector<std::pair<int, float>> morphs;
};

// What a tav wears in one dress set, by texture name.
struct Clothes
{
    int dressSet = 0;
    std::string torso;
    std::string lowerBody;
    std::string shoes;
};

// Life stages a tav of the town text may be in, as their words name them.
enum class Stage
{
    kChild,
    kTeen,
    kYoungAdult,
    kAdult,
    kElder,
};

struct Person
{
    // An object database kind, or the town text's name of a user-made tav.
    std::string kind;
    bool placed = false;
    int x = 0;
    int y = 0;
    int age = -1; // the kind's own age
    // A user-made tav: its appearance record's identity and look.
    bool userMade = false;
    bool female = false;
    Stage stage = Stage::kAdult;
    std::string firstName;
    std::string lastName;
    // A child's parents, by their town text names; empty for a given look.
    std::string father;
    std::string mother;
    bool hasLook = false;
    Look look;
    // Empty: the species' first style.
    std::string hairStyle;
    std::vector<Clothes> clothes;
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
