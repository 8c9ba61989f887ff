/*
 * Runs short town descriptions through towntext::Parse and checks either the Town it fills in or
 * the message it gives. Three tests parse texts that are accepted and read the result back field
 * by field; the last walks a table of refused texts and compares whole messages. Many statements
 * add to what an earlier line opened: objects go to the last lot, persons to the last family,
 * looks and clothes to a tav already described. The order of lines in each text is therefore part
 * of the test.
 */
#include "tools/town/TownText.h"

#include <gtest/gtest.h>

namespace
{

TEST(TownText, ReadsHousesHouseholdsPersonsAndObjects)
{
    towntext::Town town;
    std::string error;
    // The parser's own message is streamed into the failure, so a refused line is named at once.
    // ASSERT stops the test here, since the checks below would index vectors that a failed parse
    // may have left empty.
    ASSERT_TRUE(towntext::Parse("# a small town\n"
                                "town \"Harbour Point\"\n"
                                "house 1 \"Marlowe House\" demo.lot\n"
                                "object objects/bed 4 4\n"
                                "object objects/fridge 15 3 4   # facing south\n"
                                "object objects/door 12 8 6 data 13=1 59=11 data@1 13=4 data 60=2\n"
                                "community 100 \"Works\" works.lot\n"
                                "object objects/school 16 4\n"
                                "family 1 playable house 1 \"The Marlowes\"\n"
                                "person tav_ada 6 8\n"
                                "person tav_ben\n"
                                "person tav_ivy 7 8 age 8\n"
                                "partners tav_ada tav_ben\n"
                                "reward tav_ada LR_OFFICE_HERO\n"
                                "family 2 Okafor\n",
                                town, error))
        << error;
    EXPECT_EQ(town.name, "Harbour Point");
    // Sizes are checked with ASSERT and single values with EXPECT: a wrong size ends the test
    // before [0] reads past the end, while a wrong value lets the other checks go on.
    ASSERT_EQ(town.rewards.size(), 1u);
    EXPECT_EQ(town.rewards[0].kind, "tav_ada");
    EXPECT_EQ(town.rewards[0].reward, "LR_OFFICE_HERO");
    ASSERT_EQ(town.houses.size(), 1u);
    EXPECT_EQ(town.houses[0].number, 1);
    EXPECT_EQ(town.houses[0].name, "Marlowe House");
    EXPECT_EQ(town.houses[0].lotFile, "demo.lot");
    ASSERT_EQ(town.houses[0].objects.size(), 3u);
    // The door's line reads data 13=1 59=11, then data@1 13=4, then data 60=2. A plain data word
    // turns back from the piece to the object itself, so 60=2 joins the first two pairs, and the
    // list keeps the order in which they were written.
    EXPECT_EQ(town.houses[0].objects[2].data, (std::vector<std::pair<int, int>>{{13, 1}, {59, 11}, {60, 2}}));
    // The numbers are piece, field and value. Field 13 is set to 1 on the object and to 4 on piece
    // 1, and neither may overwrite the other.
    EXPECT_EQ(town.houses[0].objects[2].pieceData, (std::vector<towntext::Object::PieceData>{{1, 13, 4}}));
    EXPECT_TRUE(town.houses[0].objects[1].data.empty());
    EXPECT_EQ(town.houses[0].objects[1].kind, "objects/fridge");
    EXPECT_EQ(town.houses[0].objects[1].x, 15);
    // The line is 'objects/fridge 15 3 4' and then a # remark: 15 and 3 are the tile, 4 is the
    // facing, and the remark must not be read as further words.
    EXPECT_EQ(town.houses[0].objects[1].facing, 4);
    EXPECT_EQ(town.houses[0].objects[0].facing, 0);
    // Objects after a community lot stand on it.
    ASSERT_EQ(town.communityLots.size(), 1u);
    EXPECT_EQ(town.communityLots[0].number, 100);
    EXPECT_EQ(town.communityLots[0].name, "Works");
    EXPECT_EQ(town.communityLots[0].lotFile, "works.lot");
    ASSERT_EQ(town.communityLots[0].objects.size(), 1u);
    EXPECT_EQ(town.communityLots[0].objects[0].kind, "objects/school");
    ASSERT_EQ(town.families.size(), 2u);
    EXPECT_TRUE(town.families[0].playable);
    EXPECT_EQ(town.families[0].house, 1);
    EXPECT_EQ(town.families[0].name, "The Marlowes");
    ASSERT_EQ(town.families[0].persons.size(), 3u);
    EXPECT_TRUE(town.families[0].persons[0].placed);
    EXPECT_EQ(town.families[0].persons[0].y, 8);
    // -1 stands for an age that was not given. It cannot be mixed up with a written one, because a
    // person line refuses ages below 0.
    EXPECT_EQ(town.families[0].persons[0].age, -1);
    // A person line with nothing but a kind has no tile, and placed is what tells it from a person
    // put on tile 0, 0.
    EXPECT_FALSE(town.families[0].persons[1].placed);
    EXPECT_TRUE(town.families[0].persons[2].placed);
    EXPECT_EQ(town.families[0].persons[2].age, 8);
    EXPECT_EQ(town.partners, (std::vector<std::pair<std::string, std::string>>{{"tav_ada", "tav_ben"}}));
    EXPECT_FALSE(town.families[1].playable);
    // House 0 means that no house was named; a house line takes numbers from 1, so 0 cannot be a
    // real one.
    EXPECT_EQ(town.families[1].house, 0);
    EXPECT_EQ(town.families[1].name, "Okafor");
}

TEST(TownText, AHouseholdMayLiveOutOfTown)
{
    towntext::Town town;
    std::string error;
    ASSERT_TRUE(towntext::Parse("family 2 outoftown \"Okafor\"\nfamily 3 playable outoftown Reyes\n", town, error))
        << error;
    ASSERT_EQ(town.families.size(), 2u);
    EXPECT_EQ(town.families[0].house, towntext::kOutOfTownHouse);
    EXPECT_EQ(town.families[0].name, "Okafor");
    EXPECT_TRUE(town.families[1].playable);
    // The first family is compared with kOutOfTownHouse and this one with the plain number, so
    // changing the constant's value fails here even though the check above still holds.
    EXPECT_EQ(town.families[1].house, 54);
}

// Where a person line names a kind, tav and child lines describe someone in full: short name, sex,
// life stage, first and last name. The look, hair and clothes lines find their tav by that short
// name, and so must come after it.
TEST(TownText, ReadsUserMadeTavsTheirLooksClothesAndAChildOfTwo)
{
    towntext::Town town;
    std::string error;
    ASSERT_TRUE(towntext::Parse("family 1 playable house 1 Marlowe\n"
                                "tav ada female adult \"Ada Jane\" Marlowe 7 4\n"
                                "look ada 1 2 3 0 0=1.5 4=0.75\n"
                                "hair ada curly\n"
                                "clothes ada 0 af_torso_tee_r af_lowerbody_jeans_b af_shoes_sneakers_w\n"
                                "clothes ada 2 af_torso_pajamas_b af_lowerbody_pj_pants_b af_shoes_barefoot_skin\n"
                                "tav ben male elder Ben Marlowe age 300\n"
                                "child ivy ben ada female child Ivy Marlowe 9 4 age 8\n"
                                "partners ada ben\n",
                                town, error))
        << error;
    ASSERT_EQ(town.families[0].persons.size(), 3u);
    const towntext::Person& ada = town.families[0].persons[0];
    EXPECT_TRUE(ada.userMade);
    EXPECT_EQ(ada.kind, "ada");
    EXPECT_TRUE(ada.female);
    EXPECT_EQ(ada.stage, towntext::Stage::kAdult);
    // The quotes make 'Ada Jane' one word; without them Jane would be taken as the last name and
    // the words after it would shift.
    EXPECT_EQ(ada.firstName, "Ada Jane");
    EXPECT_EQ(ada.lastName, "Marlowe");
    EXPECT_TRUE(ada.placed);
    EXPECT_EQ(ada.x, 7);
    EXPECT_EQ(ada.age, -1);
    ASSERT_TRUE(ada.hasLook);
    EXPECT_EQ(ada.look.skinColor, 1);
    EXPECT_EQ(ada.look.skinTone, 2);
    EXPECT_EQ(ada.look.hairColor, 3);
    EXPECT_EQ(ada.look.eyeColor, 0);
    // The floats can be compared exactly because 1.5 and 0.75 have no rounding in binary; a value
    // such as 0.1 would match only if the parser rounded it as the compiler does.
    EXPECT_EQ(ada.look.morphs, (std::vector<std::pair<int, float>>{{0, 1.5f}, {4, 0.75f}}));
    EXPECT_EQ(ada.hairStyle, "curly");
    EXPECT_EQ(town.families[0].persons[1].hairStyle, "");
    ASSERT_EQ(ada.clothes.size(), 2u);
    // Entries follow the order of the clothes lines, so index 1 holds dress set 2: the index is
    // not the set's number.
    EXPECT_EQ(ada.clothes[1].dressSet, 2);
    EXPECT_EQ(ada.clothes[1].torso, "af_torso_pajamas_b");
    EXPECT_EQ(ada.clothes[1].lowerBody, "af_lowerbody_pj_pants_b");
    EXPECT_EQ(ada.clothes[1].shoes, "af_shoes_barefoot_skin");
    const towntext::Person& ben = town.families[0].persons[1];
    EXPECT_FALSE(ben.female);
    EXPECT_EQ(ben.stage, towntext::Stage::kElder);
    EXPECT_FALSE(ben.placed);
    EXPECT_EQ(ben.age, 300);
    EXPECT_FALSE(ben.hasLook);
    const towntext::Person& ivy = town.families[0].persons[2];
    EXPECT_EQ(ivy.father, "ben");
    EXPECT_EQ(ivy.mother, "ada");
    EXPECT_EQ(ivy.stage, towntext::Stage::kChild);
    EXPECT_EQ(ivy.y, 4);
    EXPECT_EQ(ivy.age, 8);
    EXPECT_EQ(town.partners, (std::vector<std::pair<std::string, std::string>>{{"ada", "ben"}}));
}

// In each row the fault is on the last line, and lines are counted from 1, so the number in the
// message equals the number of lines in the text. The lines before it are valid and only set the
// scene.
TEST(TownText, RefusesWithTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Many rows sit just past a limit: facing 8 where 7 is the last, region 7 where 6 is, dress
    // set 5 where 4 is. Some messages are less direct: a family's house 99 is out of range, yet
    // the word 'house' is what gets reported as unknown. A person with a single tile number gets
    // the message on the form of the line, while two numbers with one out of range get the message
    // on the tile.
    for (const Case c :
         {Case{"person tav_ada\n", "line 1: a person comes after its family"},
          Case{"object objects/bed 1 1\n", "line 1: an object comes after its house or community lot"},
          Case{"community 100 \"A\"\n", "line 1: 'community' needs a lot number, a name and a lot file"},
          Case{"community 100 \"A\" a.lot\ncommunity 100 \"B\" b.lot\n",
               "line 2: community lot 100 is described twice"},
          Case{"house 0 \"A\" a.lot\n", "line 1: 'house' needs a number from 1 to 75, a name and a lot file"},
          Case{"house 1 \"A\" a.lot\nhouse 1 \"B\" b.lot\n", "line 2: house 1 is described twice"},
          Case{"family 1 \"A\"\nfamily 1 \"B\"\n", "line 2: family 1 is described twice"},
          Case{"family 1 rich \"A\"\n", "line 1: unknown word 'rich' in 'family'"},
          Case{"family 1 house 99 \"A\"\n", "line 1: unknown word 'house' in 'family'"},
          Case{"family 1 \"A\"\nperson tav_ada 300 1\n", "line 2: a person's tile is two numbers from 0 to 255"},
          Case{"family 1 \"A\"\nperson tav_ada 3\n",
               "line 2: 'person' needs a kind and may have a tile X Y and an age"},
          Case{"family 1 \"A\"\nperson tav_ada age -1\n", "line 2: a person's age is a number of days from 0 to 32767"},
          Case{"family 1 \"A\"\nperson tav_ada 1 age 2\n",
               "line 2: 'person' needs a kind and may have a tile X Y and an age"},
          Case{"partners tav_ada\n", "line 1: 'partners' needs two person kinds"},
          Case{"reward tav_ada\n", "line 1: 'reward' needs a person kind and a lifetime reward's name"},
          Case{"partners tav_ada tav_ada\n", "line 1: 'partners' needs two person kinds"},
          Case{"house 1 \"A\" a.lot\nobject objects/bed 1 1 8\n",
               "line 2: 'object' needs a kind, a tile X Y and may have a facing from 0 to 7"},
          Case{"house 1 \"A\" a.lot\nobject objects/door 1 1 data 13\n",
               "line 2: a data field is FIELD=VALUE, a field from 0 to 255 and a 16-bit value, not '13'"},
          Case{"house 1 \"A\" a.lot\nobject objects/door 1 1 data 13=70000\n",
               "line 2: a data field is FIELD=VALUE, a field from 0 to 255 and a 16-bit value, not '13=70000'"},
          Case{"house 1 \"A\" a.lot\nobject objects/door 1 1 data@x 13=1\n",
               "line 2: a piece is data@N with N from 0 to 255, not 'data@x'"},
          Case{"tav ada female adult A B\n", "line 1: a tav comes after its family"},
          Case{"family 1 A\ntav ada woman adult A B\n",
               "line 2: 'tav' needs a name, male or female, a life stage, a first and a last name, and may have a "
               "tile X Y and an age"},
          Case{"family 1 A\ntav ada female baby A B\n",
               "line 2: 'tav' needs a name, male or female, a life stage, a first and a last name, and may have a "
               "tile X Y and an age"},
          Case{"family 1 A\ntav ada female adult A\n",
               "line 2: 'tav' needs a name, male or female, a life stage, a first and a last name, and may have a "
               "tile X Y and an age"},
          Case{"family 1 A\ntav ada female adult A B 1 300\n", "line 2: a person's tile is two numbers from 0 to 255"},
          Case{"family 1 A\ntav ada female adult A B\ntav ada male adult C D\n", "line 3: tav ada is described twice"},
          Case{"family 1 A\ntav ada female adult A B\nchild ivy ben ada female child C D\n",
               "line 3: a child's parent ben is not a tav described before it"},
          Case{"family 1 A\ntav ada female adult A B\nchild ivy ada ada female child C D\n",
               "line 3: a child's parents are two tavs"},
          Case{"family 1 A\nchild ivy ben ada female C D\n",
               "line 2: 'child' needs a name, a father and a mother, male or female, a life stage, a first and a last "
               "name, and may have a tile X Y and an age"},
          Case{"look ada 1 2 3 4\n", "line 1: 'look' needs a tav described before it"},
          Case{"family 1 A\ntav ada female adult A B\nlook ada 1 2 3\n",
               "line 3: 'look' needs a tav, a skin colour and tone, a hair and an eye colour from 0 to 255"},
          Case{"family 1 A\ntav ada female adult A B\nlook ada 1 2 3 4 7=1\n",
               "line 3: a morph is REGION=VALUE, a region from 0 to 6 and a value from -100 to 100, not '7=1'"},
          Case{"family 1 A\ntav ada female adult A B\nlook ada 1 2 3 4 0=x\n",
               "line 3: a morph is REGION=VALUE, a region from 0 to 6 and a value from -100 to 100, not '0=x'"},
          Case{"family 1 A\ntav a female adult A B\ntav b male adult C D\nchild c a b male child E F\n"
               "look c 1 1 1 1\n",
               "line 5: a child's look comes from its parents"},
          Case{"hair ada short\n", "line 1: 'hair' needs a tav described before it"},
          Case{"family 1 A\ntav ada female adult A B\nhair ada\n", "line 3: 'hair' needs a tav and a hair style"},
          Case{"family 1 A\ntav ada female adult A B\nclothes ada 5 t l s\n",
               "line 3: 'clothes' needs a tav, a dress set from 0 to 4, and a torso, a lower body and shoes"},
          Case{"family 1 A\ntav ada female adult A B\nclothes ada 0 t l\n",
               "line 3: 'clothes' needs a tav, a dress set from 0 to 4, and a torso, a lower body and shoes"},
          Case{"family 1 A\nperson tav_ada\nclothes tav_ada 0 t l s\n",
               "line 3: 'clothes' needs a tav described before it"},
          Case{"town \"Harbour\n", "line 1: a quoted name is not closed"},
          Case{"street 1\n", "line 1: unknown statement 'street'"}})
    {
        // A new Town for each row keeps the houses, families and tavs of one text from making the
        // next one fail as described twice.
        towntext::Town town;
        std::string error;
        EXPECT_FALSE(towntext::Parse(c.text, town, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
