// The lists every species draws from: what they share, what they never hold,
// and that every name in them is a texture of the species' own sets in the
// demo database (a name the setters cannot find would leave a part bare).
#include "appearance/npc/NpcTextureRandomizer.h"
#include "appearance/record/MakUtils.h"
#include "tests/appearance/record/MakRecordFixture.h"

#include <cstring>
#include <string>

using namespace recordtest;
using namespace NpcTextureRandomizerNS;

namespace
{

// Checks the texture lists of each species in three ways: against the lists of other species,
// against pinned counts and first names, and against the sets in the database. Tables fetches a
// species' tables from the shared randomizer, and Names turns a list into strings, so lists in
// different arrays can be compared by content. The plain tests need only those tables. The tests
// built on Record also resolve names through MakUtils and MakTavDescription, with ExpectFound
// doing the search for one list at a time.
const NPCTextureTables& Tables(int species)
{
    const NPCTextureTables* tables = NpcTextureRandomizer::GetInstance()->GetImpl().GetTextureTables(species);
    EXPECT_NE(tables, nullptr) << species;
    return *tables;
}

// A null list gives an empty vector, the same result as a list with a count of zero. Two missing
// lists therefore compare equal, and a caller that needs a list to exist has to check for
// emptiness itself.
std::vector<std::string> Names(const TextureTableInfo* info)
{
    std::vector<std::string> names;
    if (info)
        for (unsigned int i = 0; i < info->count; ++i)
            names.emplace_back(info->textureNames[i]);
    return names;
}

// Holds the addresses of the keys, so the strings are first read inside a running test and not
// while globals are still being initialised.
const std::string* const kClothingKeys[] = {&CASUAL_KEY, &FORMAL_KEY, &SPORT_KEY, &SWIM_KEY, &SLEEP_KEY};

TEST(NpcTables, ElderssShareTheAdultListsAndTeensTheirFaces)
{
    struct Case
    {
        int species;
        int adult;
        // True for teens, whose clothing lists must differ from the adult ones; false for elders,
        // whose lists must match them name for name.
        bool ownClothes;
    };
    for (const Case& c : {Case{Character::kElderMale, Character::kAdultMale, false},
                          Case{Character::kElderFemale, Character::kAdultFemale, false},
                          Case{Character::kTeenMale, Character::kAdultMale, true},
                          Case{Character::kTeenFemale, Character::kAdultFemale, true}})
    {
        const NPCTextureTables& own = Tables(c.species);
        const NPCTextureTables& adult = Tables(c.adult);
        EXPECT_EQ(Names(&own.GetSkinTextureInfo()), Names(&adult.GetSkinTextureInfo()));
        // Position 0 of the body key holds the body skins and position 1 the tattoos; teens share
        // both with adults, just as elders do.
        for (unsigned int p = 0; p < 2; ++p)
            EXPECT_EQ(Names(own.GetPrebakedTextureTableInfo(BODY_KEY, p)),
                      Names(adult.GetPrebakedTextureTableInfo(BODY_KEY, p)));
        // Stops the test before the loop below indexes tables 0 to 3 of a species that has fewer.
        ASSERT_EQ(own.GetNumFaceTables(), 4u);
        for (std::size_t t = 0; t < 4; ++t)
            for (unsigned int p = 0; p < 4; ++p)
                EXPECT_EQ(Names(own.GetFaceTextureTableInfo(t, p)), Names(adult.GetFaceTextureTableInfo(t, p)));
        for (const std::string* key : kClothingKeys)
            for (unsigned int p = 0; p < 3; ++p)
            {
                const std::vector<std::string> names = Names(own.GetPrebakedTextureTableInfo(*key, p));
                // Needed before the comparison, because two absent lists would count as shared and
                // hide a missing key.
                ASSERT_FALSE(names.empty()) << c.species << " " << *key << " " << p;
                // Both sides are booleans: whether the lists differ, and whether they should. A
                // teen list of just "none" is the exception. It makes the right side false, so the
                // adult list must be just "none" too. A teen list with real names must differ from
                // the adult's, and an elder's must never differ.
                EXPECT_EQ(names != Names(adult.GetPrebakedTextureTableInfo(*key, p)),
                          c.ownClothes && !(names.size() == 1 && names[0] == "none"))
                    << c.species << " " << *key << " " << p;
            }
    }
}

// Pins the length of the lists, so that a dropped or doubled name shows up. Elders have no row
// here because the test above already holds their lists equal to the adults'.
TEST(NpcTables, ShapesOfTheLists)
{
    struct Case
    {
        int species;
        // skin, tattoos, face tables, eyebrows, position 3
        unsigned int skins, tattoos, faceTables, eyebrows, third;
        // Lengths of the casual lists at position 1 (lower body) and position 2 (torso). For an
        // adult man these are 9 and 26.
        unsigned int casualLower, casualTorso;
    };
    for (const Case& c :
         {Case{Character::kAdultMale, 18, 11, 4, 4, 5, 9, 26}, Case{Character::kAdultFemale, 18, 12, 4, 2, 11, 24, 17},
          Case{Character::kTeenMale, 18, 11, 4, 4, 5, 8, 17}, Case{Character::kTeenFemale, 18, 12, 4, 2, 11, 17, 15},
          Case{Character::kChildMale, 18, 1, 1, 3, 1, 2, 7}, Case{Character::kChildFemale, 18, 1, 1, 3, 1, 8, 5}})
    {
        const NPCTextureTables& t = Tables(c.species);
        EXPECT_EQ(t.GetSkinTextureInfo().count, c.skins);
        EXPECT_EQ(t.GetPrebakedTextureTableInfo(BODY_KEY, 1)->count, c.tattoos);
        EXPECT_EQ(t.GetPrebakedTextureTableInfo(BODY_KEY, 0)->count, 18u);
        // The reads below use face table 0, so a wrong number of tables ends the test here.
        ASSERT_EQ(t.GetNumFaceTables(), c.faceTables);
        EXPECT_EQ(t.GetFaceTextureTableInfo(0, 2)->count, c.eyebrows);
        EXPECT_EQ(t.GetFaceTextureTableInfo(0, 3)->count, c.third);
        EXPECT_EQ(t.GetPrebakedTextureTableInfo(CASUAL_KEY, 1)->count, c.casualLower);
        EXPECT_EQ(t.GetPrebakedTextureTableInfo(CASUAL_KEY, 2)->count, c.casualTorso);
        // The skin list is the first face table's head skins.
        EXPECT_EQ(t.GetSkinTextureInfo().textureNames, t.GetFaceTextureTableInfo(0, 0)->textureNames);
    }
    // The face tables stand in colour order.
    EXPECT_STREQ(Tables(Character::kAdultMale).GetFaceTextureTableInfo(1, 2)->textureNames[0],
                 "amEyebrowsBasic_Blonde");
    // Table 3 is the grey one and table 1, checked above, the blonde one. Code that picks a face
    // table by hair colour number depends on this order.
    EXPECT_STREQ(Tables(Character::kAdultFemale).GetFaceTextureTableInfo(3, 2)->textureNames[0],
                 "afEyebrowsHighArchedTweezed_Grey");
    // A key registered twice keeps its first lists.
    NPCTextureTables tables;
    // The tables are given this array and its length as a pair, so the 1 and 2 passed below must
    // match the number of names in each array.
    const char* const first[] = {"a"};
    const char* const second[] = {"b", "c"};
    tables.AddPrebakedTextureTableInfo("casual", {{first, 1}});
    tables.AddPrebakedTextureTableInfo("casual", {{second, 2}});
    EXPECT_EQ(Names(tables.GetPrebakedTextureTableInfo("casual", 0)), std::vector<std::string>{"a"});
    // The second call offered one list of two names. Null here shows that it was not appended as
    // position 1 either, and that a position past the registered lists gives null instead of
    // reading beyond them.
    EXPECT_EQ(tables.GetPrebakedTextureTableInfo("casual", 1), nullptr);
    // A key that was never registered also gives null, which is why Names accepts a null pointer.
    EXPECT_EQ(tables.GetPrebakedTextureTableInfo("formal", 0), nullptr);
}

TEST(NpcTables, WhatNeverComesOutEmptyAndWhatChildrenNeverGet)
{
    for (int species = 0; species < Character::kNumSpecies; ++species)
    {
        const NPCTextureTables& t = Tables(species);
        // Gathers the lists for parts that a person cannot go without. Skin is there once for the
        // species, while head skins, eyes and eyebrows are added for each face table.
        std::vector<const TextureTableInfo*> neverNone = {&t.GetSkinTextureInfo()};
        for (std::size_t f = 0; f < t.GetNumFaceTables(); ++f)
            for (unsigned int p : {kHeadSkins, kEyes, kEyebrows})
                neverNone.push_back(t.GetFaceTextureTableInfo(f, p));
        for (const TextureTableInfo* info : neverNone)
            for (const std::string& name : Names(info))
                EXPECT_NE(name, "none") << species;
        const bool child = species == Character::kChildMale || species == Character::kChildFemale;
        if (!child)
        {
            // Beard, make-up and tattoo lists start with "none".
            EXPECT_STREQ(t.GetFaceTextureTableInfo(0, kBeardOrMakeup)->textureNames[0], "none");
            EXPECT_STREQ(t.GetPrebakedTextureTableInfo(BODY_KEY, kTattoos)->textureNames[0], "none");
            continue;
        }
        // For children the whole list is compared, not just its first name: "none" must be the
        // sole entry, so that no draw from the list can yield a beard, make-up or a tattoo.
        EXPECT_EQ(Names(t.GetFaceTextureTableInfo(0, kBeardOrMakeup)), std::vector<std::string>{"none"});
        EXPECT_EQ(Names(t.GetPrebakedTextureTableInfo(BODY_KEY, kTattoos)), std::vector<std::string>{"none"});
    }
}

// Each list and the body parts whose sets its names must be found among.
class NpcNamesInTheDatabase : public Record
{
protected:
    // Looks up each name of one list. With `parts` empty the name is sought among the species'
    // skins; otherwise it is enough that one of the given parts has it. `what` only labels a
    // failure.
    void ExpectFound(int species, const TextureTableInfo* info, std::vector<int> parts, const std::string& what)
    {
        const Tav::TavPartsQLM6 body = MakUtils::GetBodyData(species);
        ASSERT_TRUE(body.IsValid()) << species;
        for (const std::string& name : Names(info))
        {
            // "none" stands for no texture at all, so there is nothing to find in the database.
            if (name == NONE_STRING)
                continue;
            // The lookup needs somewhere to write the set and texture numbers, but only its return
            // value counts here.
            unsigned char set = 0;
            unsigned char texture = 0;
            bool found = false;
            if (parts.empty())
                found = MakTavDescription::GetIndicesFromTexture(name.c_str(), body.skins(), set, texture);
            // Once a part has the name, `found` short-circuits the lookups in the remaining parts.
            for (int part : parts)
                found = found || MakTavDescription::GetIndicesFromTexture(
                                     name.c_str(), body.clothingSets(static_cast<unsigned int>(part)), set, texture);
            EXPECT_TRUE(found) << species << " " << what << " " << name;
        }
    }
};

TEST_F(NpcNamesInTheDatabase, EveryNameIsASetOfItsSpecies)
{
    for (int species = 0; species < Character::kNumSpecies; ++species)
    {
        const NPCTextureTables& t = Tables(species);
        for (const std::string* key : kClothingKeys)
        {
            // Two enumerations meet here: the unqualified kShoes is a position within the key's
            // lists, while Character::kShoes is a body part. The same holds for the next two
            // calls, and the two must not be swapped.
            ExpectFound(species, t.GetPrebakedTextureTableInfo(*key, kShoes), {Character::kShoes}, *key);
            ExpectFound(species, t.GetPrebakedTextureTableInfo(*key, kLowerBody), {Character::kLowerBody}, *key);
            ExpectFound(species, t.GetPrebakedTextureTableInfo(*key, kTorso), {Character::kTorso}, *key);
        }
        // All tattoos share one list, though each place on the body has its own sets. A name may
        // belong to any part from the back to the right leg, so the whole run is searched.
        std::vector<int> tattoos;
        for (int part = Character::kTattooBack; part <= Character::kTattooRightLeg; ++part)
            tattoos.push_back(part);
        ExpectFound(species, t.GetPrebakedTextureTableInfo(BODY_KEY, kTattoos), tattoos, "tattoos");
        ExpectFound(species, t.GetPrebakedTextureTableInfo(BODY_KEY, kBodySkins), {}, "body skins");
        const bool male = MakUtils::ConvertSpeciesToAgeGenderFlags(species) & Character::kMale;
        // Position 3 means different things by gender: facial hair for males, and for the others
        // make-up, whose names may lie in any of four parts.
        std::vector<int> third = {Character::kFacialFeature};
        if (!male)
            third = {Character::kMakeUpEyes, Character::kMakeUpCheeks, Character::kMakeUpMouth, Character::kMakeUpFace};
        for (std::size_t f = 0; f < t.GetNumFaceTables(); ++f)
        {
            ExpectFound(species, t.GetFaceTextureTableInfo(f, kHeadSkins), {}, "head skins");
            ExpectFound(species, t.GetFaceTextureTableInfo(f, kEyes), {Character::kEyes}, "eyes");
            ExpectFound(species, t.GetFaceTextureTableInfo(f, kEyebrows), {Character::kEyebrows}, "eyebrows");
            ExpectFound(species, t.GetFaceTextureTableInfo(f, kBeardOrMakeup), third, "beard or make-up");
        }
    }
}

TEST_F(NpcNamesInTheDatabase, SkinNamesGiveColourAndTone)
{
    // Asian, brown and caucasian skins, tones 1, 3, 5, 7, 9, 10 as 0 to 5.
    struct Case
    {
        const char* name;
        unsigned char colour, tone;
    };
    for (const Case& c :
         {Case{"amSkincaucasian_Head_1", 0, 0}, Case{"amSkinasian_Head_3", 1, 1}, Case{"amSkinbrown_Head_10", 2, 5},
          Case{"amSkinbrown_Head_7", 2, 3}, Case{"amSkincaucasian_Head_9", 0, 4}})
    {
        // A fresh record for each row keeps an earlier result from passing for the current one.
        // The record is a teen's while the names begin with "am", which fits the skin list teens
        // share with adults.
        MakTavDescription record(Character::kTeenMale);
        record.SetSkinColorAndToneFromTexture(c.name);
        // The number in the name is not the tone itself: "amSkinbrown_Head_10" gives colour 2 and
        // tone 5, since 10 is the sixth of the tones listed above.
        EXPECT_EQ(record.GetSkinColor(), c.colour) << c.name;
        EXPECT_EQ(record.GetSkinTone(), c.tone) << c.name;
    }
}

} // namespace
