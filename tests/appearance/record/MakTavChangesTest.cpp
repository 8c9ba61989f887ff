// The tav maker's edits on the demo database's records.
#include "tests/appearance/record/MakRecordFixture.h"

#include "appearance/record/MakEvents.h"
#include "appearance/record/MakUtils.h"
#include "simulation/town/household/InventoryItem.h"

using namespace recordtest;

namespace
{

// Both values start at 0xEE, which no test expects, so an output the handler leaves unwritten is
// not mistaken for a real 0.
struct Outcome
{
    unsigned char oldValue = 0xEE;
    unsigned char newValue = 0xEE;
};

// Sends one edit through the record's event handler and returns the two bytes it reports. Whether
// the record itself changed must be checked separately, since some edits only propose a value.
Outcome Post(MakTavDescription& record, int part, int type, unsigned int value = 0)
{
    Outcome out;
    record.HandleEventChangeCharacter(MakEventChangeCharacter(part, type, value), out.oldValue, out.newValue);
    return out;
}

constexpr int kNext = MakEventChangeCharacter::kNext;
constexpr int kPrevious = MakEventChangeCharacter::kPrevious;
constexpr int kSet = MakEventChangeCharacter::kSet;
constexpr int kWear = MakEventChangeCharacter::kWearItem;
// Character parts of the torso's clothing set and texture.
constexpr int kTorsoSet = 3;
// These part numbers belong to the change event and go to Post. The record's own getters take
// Character::kTorso and its like instead.
constexpr int kTorsoTexture = 26;
constexpr int kLowerBodySet = 4;

// A next or previous step on the skin reports the value it would lead to and leaves the record
// alone. The caller has to send that value back with kSet to apply it.
TEST_F(Record, SkinStepsWrapAndOnlyASetChangesThem)
{
    MakTavDescription record(Character::kAdultFemale);
    struct Case
    {
        int part;
        int type;
        unsigned char start;
        unsigned char proposed;
    };
    // The wrapping cases fix the ranges: tone 5 steps on to 0 and tone 0 back to 5, so there are
    // six tones, while colour 0 steps back to 3, so there are four colours.
    const Case cases[] = {{MakEventChangeCharacter::kSkinTone, kNext, 5, 0},
                          {MakEventChangeCharacter::kSkinTone, kPrevious, 0, 5},
                          {MakEventChangeCharacter::kSkinTone, kNext, 2, 3},
                          {MakEventChangeCharacter::kSkinColor, kPrevious, 0, 3},
                          {MakEventChangeCharacter::kSkinColor, kNext, 3, 0}};
    for (const Case& c : cases)
    {
        // SkinTone() and SkinColor() return references, so the start value is written straight
        // into the record without sending an event.
        const bool tone = c.part == MakEventChangeCharacter::kSkinTone;
        (tone ? record.SkinTone() : record.SkinColor()) = c.start;
        const Outcome out = Post(record, c.part, c.type);
        EXPECT_EQ(out.oldValue, c.start) << c.part << " " << c.type;
        EXPECT_EQ(out.newValue, c.proposed) << c.part << " " << c.type;
        EXPECT_EQ(tone ? record.GetSkinTone() : record.GetSkinColor(), c.start);
    }
    // The event's value is wider than the stored byte, and only its low byte is kept: 0x104
    // becomes 4.
    Post(record, MakEventChangeCharacter::kSkinTone, kSet, 0x104);
    EXPECT_EQ(record.GetSkinTone(), 4);
}

TEST_F(Record, AClothingSetChangesAtOnceATextureIsOnlyProposed)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetCurrentDressSet(Tav::kCasual);
    record.SetClothingSetIndex(Character::kTorso, 0);
    // The setter changes the worn part, so it is saved here to make the stored casual outfit start
    // from set 0 too.
    record.SaveCurrentDressSet();
    // The outfit arrays are indexed by this body part index, which is needed below to read the
    // torso's saved set and texture.
    const int torso = record.GetBodyPartIndex(Character::kTorso);

    // A worn inventory item is given back when another set is chosen.
    ClothingItem item;
    // The neighbor ID marks the item as someone's. Giving it back clears the ID to 0 and drops the
    // part's pointer, which matters because the item is destroyed before the record.
    item.SetNeighborID(5);
    record.GetBodyPart(Character::kTorso)->SetClothingItem(&item);
    Outcome out = Post(record, kTorsoSet, kNext);
    EXPECT_EQ(out.oldValue, 0);
    EXPECT_EQ(out.newValue, 1);
    EXPECT_EQ(item.GetNeighborID(), 0);
    EXPECT_EQ(record.GetBodyPart(Character::kTorso)->GetClothingItem(), nullptr);
    // The edit must reach both the worn part and the stored outfit, or the next change of outfit
    // would bring the old set back.
    EXPECT_EQ(record.GetClothingSetIndex(Character::kTorso), 1);
    EXPECT_EQ(record.GetDressSet(Tav::kCasual).clothingSet[torso], 1);

    // The tee has three textures: next proposes 1 and changes nothing.
    out = Post(record, kTorsoTexture, kNext);
    EXPECT_EQ(out.oldValue, 0);
    EXPECT_EQ(out.newValue, 1);
    EXPECT_EQ(record.GetTextureIndex(Character::kTorso), 0);
    // The step before only proposed 1, so this one still starts at texture 0 and wraps to the last
    // of three, 2.
    out = Post(record, kTorsoTexture, kPrevious);
    EXPECT_EQ(out.newValue, 2);
    Post(record, kTorsoTexture, kSet, 2);
    EXPECT_EQ(record.GetTextureIndex(Character::kTorso), 2);
    EXPECT_EQ(record.GetDressSet(Tav::kCasual).texture[torso], 2);

    // The first set steps back to the last one.
    record.SetClothingSetIndex(Character::kTorso, 0);
    // The expected value is the part's own count less one, so it does not depend on how many torso
    // sets the database lists.
    out = Post(record, kTorsoSet, kPrevious);
    EXPECT_EQ(out.newValue, record.GetBodyPart(Character::kTorso)->GetNumPossibleClothingSets() - 1);
}

TEST_F(Record, TrousersUnderAOnePieceReplaceIt)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetCurrentDressSet(Tav::kCasual);
    // The dress is one piece (flag 0x40).
    record.SetClothingSetIndex(Character::kTorso, 6);
    // Without the one-piece flag at the start, the check that the flag is gone afterwards would
    // prove nothing, so the test stops here.
    ASSERT_NE(record.GetBodyPart(Character::kTorso)->GetClothingFlags() & 0x40, 0u);
    record.SaveCurrentDressSet();
    Post(record, kLowerBodySet, kSet, 1);
    const TavBodyPart* torso = record.GetBodyPart(Character::kTorso);
    // Which torso set takes the dress's place is left open. It must not be one piece, and the
    // stored outfit must name the same set as the worn part.
    EXPECT_EQ(torso->GetClothingFlags() & 0x40, 0u);
    EXPECT_EQ(record.GetDressSet(Tav::kCasual).clothingSet[record.GetBodyPartIndex(Character::kTorso)],
              torso->GetClothingSetIndex());
    EXPECT_EQ(record.GetClothingSetIndex(Character::kLowerBody), 1);
}

TEST_F(Record, AnItemThatCannotBeWornLeavesSetZero)
{
    MakTavDescription record(Character::kAdultFemale);
    record.SetClothingSetIndex(Character::kTorso, 1);
    // The test sets up no item for the ID 1234. Unlike a texture step, the failed wear is applied:
    // the torso leaves set 1 and really ends at set 0.
    const Outcome out = Post(record, kTorsoSet, kWear, 1234);
    EXPECT_EQ(out.oldValue, 1);
    EXPECT_EQ(out.newValue, 0);
    EXPECT_EQ(record.GetClothingSetIndex(Character::kTorso), 0);
}

TEST_F(Record, WhichChoicesOfferMoreThanOne)
{
    MakTavDescription male(Character::kAdultMale);
    MakTavDescription female(Character::kAdultFemale);
    EXPECT_FALSE(male.ChangeEventTypeHasMoreThanOneOption(MakEventChangeCharacter::kHairModelCode));
    struct Case
    {
        int part;
        bool several;
    };
    // The demo's hair has two model codes, and code 1 is never offered.
    const Case cases[] = {{MakEventChangeCharacter::kHairStyle, true},
                          {MakEventChangeCharacter::kSkinColor, true},
                          {MakEventChangeCharacter::kSkinTone, true},
                          {MakEventChangeCharacter::kHairModelCode, false},
                          {kTorsoSet, true},
                          {1, false},
                          {MakEventChangeCharacter::kNoPart, false},
                          {MakEventChangeCharacter::kTorsoWear, false},
                          {62, false}};
    for (const Case& c : cases)
        EXPECT_EQ(female.ChangeEventTypeHasMoreThanOneOption(c.part), c.several) << c.part;
    // The male's beard sets each have two models, one a style.
    male.SetClothingSetIndex(Character::kFacialFeature, 1);
    // The answer follows the beard set worn at the time: set 1 has several styles and set 0 does
    // not. It has to be asked again after a change of set.
    EXPECT_TRUE(male.ChangeEventTypeHasMoreThanOneOption(MakEventChangeCharacter::kFacialFeatureStyle));
    male.SetClothingSetIndex(Character::kFacialFeature, 0);
    EXPECT_FALSE(male.ChangeEventTypeHasMoreThanOneOption(MakEventChangeCharacter::kFacialFeatureStyle));
}

TEST_F(Record, StylesAndModelCodesStepOverMissingModels)
{
    MakTavDescription record(Character::kAdultFemale);
    // The styles on offer belong to the worn hair set, so the set is chosen before the style.
    record.SetClothingSetIndex(Character::kHair, 1);
    record.SetStyleIndex(Character::kHair, 0);
    Outcome out = Post(record, MakEventChangeCharacter::kHairStyle, kNext);
    EXPECT_EQ(out.oldValue, 0);
    EXPECT_EQ(out.newValue, 1);
    EXPECT_EQ(record.GetStyleIndex(Character::kHair), 0);
    Post(record, MakEventChangeCharacter::kHairStyle, kSet, 1);
    EXPECT_EQ(record.GetStyleIndex(Character::kHair), 1);
    // From code 0 the only other code is 1, which is never offered.
    out = Post(record, MakEventChangeCharacter::kHairModelCode, kNext);
    // When no other code can be offered, the step reports the current one again, so a caller that
    // applies it changes nothing.
    EXPECT_EQ(out.newValue, out.oldValue);
}

TEST_F(Record, AnUnknownChangeTypeChangesNothingAndValidatesNothing)
{
    MakTavDescription record(Character::kAdultFemale);
    // Colour 9 lies outside the range 0 to 3 and serves as a probe: a validation would reset it to
    // 0, so finding 9 later shows that none has run.
    record.SkinColor() = 9;
    const unsigned char torso = record.GetClothingSetIndex(Character::kTorso);
    for (int part : {static_cast<int>(MakEventChangeCharacter::kSkinColor), kTorsoSet, kTorsoTexture})
    {
        // Type 4 is no known change. The reported values must still be written, as 0 and 0, and
        // not stay at 0xEE.
        const Outcome out = Post(record, part, 4, 1);
        EXPECT_EQ(out.oldValue, 0) << part;
        EXPECT_EQ(out.newValue, 0) << part;
    }
    EXPECT_EQ(record.GetSkinColor(), 9);
    EXPECT_EQ(record.GetClothingSetIndex(Character::kTorso), torso);
    // Parts without a choice do nothing either; a handled edit validates.
    for (int part : {47, 57, 59, 62, -1})
        Post(record, part, kSet, 1);
    EXPECT_EQ(record.GetSkinColor(), 9);
    // The tone edit is handled and so ends in a validation of the whole record, which also repairs
    // the colour: 9 becomes 0.
    Post(record, MakEventChangeCharacter::kSkinTone, kSet, 3);
    EXPECT_EQ(record.GetSkinColor(), 0);
}

} // namespace

namespace
{

// There are no expectations here: the test passes if each call returns. It runs 3 species, 65
// parts from -1 to 63 and 5 types, 975 combinations in all, with part and type numbers beyond the
// known ones included.
TEST_F(Record, EveryEditEndsEvenFromIndicesOutsideTheLists)
{
    for (int species : {Character::kAdultMale, Character::kAdultFemale, Character::kChildFemale})
        for (int part = -1; part <= 63; ++part)
            for (int type = 0; type <= 4; ++type)
            {
                // Each combination needs a new record, because a handled edit validates and would
                // repair the bad indices before the next one.
                MakTavDescription record(species);
                // As a damaged save could leave them, before any check.
                for (int bodyPart : {Character::kHair, Character::kFacialFeature, Character::kLowerBody})
                {
                    // The reference accessors store the index as given, which puts values past the
                    // lists into the record.
                    record.StyleIndex(bodyPart) = 9;
                    record.ModelCodeIndex(bodyPart) = 7;
                }
                // The female's only beard set has no model: stepping its
                // styles finds none and must still stop.
                Post(record, part, type, 200);
                // The query walks the same choices as the edits, so it must also come to an end,
                // whether or not the edit before it repaired the indices.
                record.ChangeEventTypeHasMoreThanOneOption(part);
            }
}

} // namespace
