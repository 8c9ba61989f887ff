// The body part's own rules: making parts, validation with repair, copies,
// and the default, none, nude and random choices.
#include "tests/appearance/MakFixture.h"

#include "appearance/record/MakTavDescription.h"
#include "foundation/text/Printf.h"
#include "platform/os/OS.h"
#include "simulation/town/household/InventoryItem.h"

#include <set>
#include <string>

namespace
{

using maktest::MakTables;

// Reports reach the debug print only through a record: this captures it.
class Reports
{
public:
    // Remembers the report switch and turns it on before the capture starts. GoogleTest allows one
    // capture of stderr at a time, so two of these must not live together unless the first has
    // been taken; the tests use inner blocks for that.
    Reports()
    {
        mWasOn = OSHostReportEnabled();
        OSHostSetReportEnabled(true);
        testing::internal::CaptureStderr();
    }
    ~Reports()
    {
        // Ends the capture when a test leaves early without taking the text. Otherwise the capture
        // would stay open and the next one would abort the program.
        if (!mTaken)
            Take();
    }
    // Ends the capture and puts the report switch back as it was, so it may be called once for
    // each object. Whatever is printed afterwards goes to the real stderr.
    std::string Take()
    {
        mTaken = true;
        std::string text = testing::internal::GetCapturedStderr();
        OSHostSetReportEnabled(mWasOn);
        return text;
    }

private:
    bool mWasOn = false;
    bool mTaken = false;
};

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(MakTables, CreateInstanceMakesEachClassWithoutOwner)
{
    // Valid parts run from 0 to 24; the numbers just outside answer null instead of a part.
    EXPECT_EQ(TavBodyPart::CreateInstance(25, 0), nullptr);
    EXPECT_EQ(TavBodyPart::CreateInstance(-1, 0), nullptr);
    for (int part = 0; part < 25; ++part)
    {
        // The caller owns the part that CreateInstance returns, hence the unique_ptr.
        std::unique_ptr<TavBodyPart> made(TavBodyPart::CreateInstance(part, Character::kAdultFemale));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetBodyPart(), part);
        EXPECT_EQ(made->GetBodyPartIndex(), part);
        EXPECT_EQ(made->GetOwner(), nullptr);
        EXPECT_EQ(made->GetCurrentSpecies(), Character::kAdultFemale);
        // The class follows from the number: parts 0 to 10 are modelled, 11 to 24 are not.
        EXPECT_EQ(dynamic_cast<TavModeledBodyPart*>(made.get()) != nullptr, part < 11) << part;
    }
    auto hair = Make<TavBodyPartHair>(3, Character::kAdultFemale);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->GetClothingSets().size(), 3u) << "the adult female's hair";
    // The setter takes a whole mask and the getter a bit number: 0x2 is bit 1, so bit 0 stays
    // clear.
    hair->SetCharacterFlags(0x2);
    EXPECT_TRUE(hair->GetCharacterFlag(1));
    EXPECT_FALSE(hair->GetCharacterFlag(0));
}

// A lower body with model code 9 of its 3: reporting leaves it as it is,
// repairing fixes it without a word.
TEST_F(MakTables, ValidationReportsOnceAndRepairsOnlyWhenAsked)
{
    MakTavDescription record(Character::kAdultMale);
    record.SetFirstName(reinterpret_cast<const unsigned short*>(u"Ada"));
    record.SetLastName(reinterpret_cast<const unsigned short*>(u"Stone"));
    auto part = Make<TavModeledBodyPart>(Character::kLowerBody);
    // Ties the part to the record, whose first and last name then end the report line.
    part->Init(&record);
    part->SetClothingSetIndex(1);
    part->ModelCodeIndex() = 9;
    {
        Reports reports;
        // The first argument asks for repair, the second for reports.
        EXPECT_FALSE(part->IsValid(false, true));
        const std::string text = reports.Take();
        EXPECT_EQ(Count(text, "Invalid model code index 9 for body part lower body Ada Stone\n"), 1) << text;
        // The wider count shows that no other check added a report of its own: the one line found
        // above is the only complaint.
        EXPECT_EQ(Count(text, "Invalid"), 1) << text;
    }
    EXPECT_EQ(part->GetStoredModelCodeIndex(), 9);
    {
        Reports reports;
        // Answers true because validity is judged after the repair. The bad index falls back to 0,
        // and the set, which was valid, is kept.
        EXPECT_TRUE(part->IsValid(true, false));
        EXPECT_EQ(reports.Take(), "");
    }
    EXPECT_EQ(part->GetStoredModelCodeIndex(), 0);
    EXPECT_EQ(part->GetClothingSetIndex(), 1);
}

TEST_F(MakTables, APartWithoutOwnerDropsItsReports)
{
    auto part = Make(Character::kLowerBody);
    part->ModelCodeIndex() = 9;
    // Reports are switched on here, so the empty text means that the part itself held them back,
    // for want of an owner. The verdict is still false.
    Reports reports;
    EXPECT_FALSE(part->IsValid(false, true));
    EXPECT_EQ(reports.Take(), "");
}

TEST_F(MakTables, ADegradationStateEqualToTheCountIsRepairedToZero)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(1);
    // Set 1 has three states, 0 to 2, so 3 is the first value out of range. This is where a
    // comparison with <= in place of < would show.
    torso->DegradationState() = 3;
    EXPECT_FALSE(torso->IsValidDegradationState(false, false));
    EXPECT_EQ(torso->GetDegradationState(), 3);
    EXPECT_TRUE(torso->IsValidDegradationState(true, false));
    EXPECT_EQ(torso->GetDegradationState(), 0);
    torso->DegradationState() = 2;
    EXPECT_TRUE(torso->IsValidDegradationState(false, false));
}

TEST_F(MakTables, APartWithoutTablesIsNeverValid)
{
    // Has to come before the part is made, so that the part never finds any tables.
    SetMakGameServices(nullptr);
    auto part = Make(Character::kTorso);
    // Even with repair allowed the answer is false, since there is no table to take a valid value
    // from. The getters below still answer 0 or empty text, never null, so a caller may read them
    // without a check.
    EXPECT_FALSE(part->IsValid(true, true));
    EXPECT_EQ(part->GetNumPossibleClothingSets(), 0);
    EXPECT_STREQ(part->GetClothingSetName(), "");
    EXPECT_EQ(part->GetModelCode()[0], 0);
}

TEST_F(MakTables, CopyFromKeepsTheTargetsWearState)
{
    auto source = Make(Character::kTorso);
    source->SetClothingSetIndex(1);
    source->StyleIndex() = 2;
    source->ModelIndex() = 2;
    source->TextureIndex() = 1;
    source->DegradationState() = 2;
    auto target = Make(Character::kTorso);
    // Differs from the source's 2, so the 1 found after the copy can only be the target's own. The
    // set, style, model and texture are all taken over, and the flag word follows the new set.
    target->DegradationState() = 1;
    target->CopyFrom(source.get());
    EXPECT_EQ(target->GetClothingSetIndex(), 1);
    EXPECT_EQ(target->GetStyleIndex(), 2);
    EXPECT_EQ(target->GetModelIndex(), 2);
    EXPECT_EQ(target->GetTextureIndex(), 1);
    EXPECT_EQ(target->GetDegradationState(), 1);
    EXPECT_EQ(target->GetClothingFlagsWord(), 0x03u);
}

TEST_F(MakTables, CopyFromClothingItemWearsItsIndices)
{
    ClothingItem item;
    ClothingBodyPart indices;
    indices.kind = ClothingItem::kNoBodyPart;
    indices.setIndex = 2;
    indices.styleIndex = 1;
    indices.textureIndex = 0;
    indices.wearState = 2;
    item.CopyFromTavBodyPart(&indices);
    auto torso = Make(Character::kTorso);
    // A null item is accepted and leaves the part on the set it had.
    torso->CopyFromClothingItem(nullptr);
    EXPECT_EQ(torso->GetClothingSetIndex(), 0);
    torso->CopyFromClothingItem(&item);
    EXPECT_EQ(torso->GetClothingSetIndex(), 2);
    EXPECT_EQ(torso->GetStyleIndex(), 1);
    // The indices above name no model; model 1 comes with style 1.
    EXPECT_EQ(torso->GetModelIndex(), 1);
    EXPECT_EQ(torso->GetStoredModelCodeIndex(), 0);
    EXPECT_EQ(torso->GetDegradationState(), 2);
    // A worn state the style does not have is repaired on the way in.
    indices.wearState = 7;
    item.CopyFromTavBodyPart(&indices);
    torso->CopyFromClothingItem(&item);
    EXPECT_EQ(torso->GetDegradationState(), 0);
}

TEST_F(MakTables, DefaultNoneAndNudeSetsComeFromTheCostumes)
{
    auto torso = Make(Character::kTorso);
    EXPECT_EQ(torso->GetDefaultClothingSetIndex(0), 1);
    EXPECT_TRUE(torso->HasNudeSet());
    EXPECT_FALSE(torso->HasNoneSet());
    // Starts from a set that is neither the default nor the nude one, so each of the three calls
    // below shows whether it did anything.
    torso->SetClothingSetIndex(2);
    torso->SetToNone();
    EXPECT_EQ(torso->GetClothingSetIndex(), 2) << "no none set: nothing changes";
    torso->SetToNude();
    EXPECT_EQ(torso->GetClothingSetIndex(), 0);
    torso->SetToDefault();
    EXPECT_EQ(torso->GetClothingSetIndex(), 1);

    auto tattoo = Make(Character::kTattooLeftArm);
    // For the tattoo set 0 is the none set, where for the torso it is the nude one.
    tattoo->SetClothingSetIndex(2);
    EXPECT_TRUE(tattoo->HasNoneSet());
    EXPECT_FALSE(tattoo->HasNudeSet());
    tattoo->SetToNone();
    EXPECT_EQ(tattoo->GetClothingSetIndex(), 0);
    EXPECT_EQ(tattoo->GetDefaultClothingSetIndex(0), 0) << "the default costume names no tattoo";
}

TEST_F(MakTables, SetToRandomHonoursItsProbability)
{
    auto torso = Make(Character::kTorso);
    for (int i = 0; i < 30; ++i)
    {
        // Set 4 is put back before each draw, so that finding 1 means the call chose the default
        // and did not leave the part alone.
        torso->SetClothingSetIndex(4);
        torso->SetToRandom(0, 0);
        ASSERT_EQ(torso->GetClothingSetIndex(), 1) << "the default set";
    }
    std::vector<Tav::ClothingSetIndexInfo> offered;
    // Gathers the sets offered for the same category, 0, that the draws below use. The random
    // choice must stay within them, and over 200 draws it must reach each one.
    torso->GetValidClothingSetIndexes(offered, 0);
    std::set<int> allowed;
    for (const auto& entry : offered)
        allowed.insert(entry.clothingSetIndex);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i)
    {
        // The first argument is the chance in percent of a random set: 100 always draws, while 0
        // above always gave the default.
        torso->SetToRandom(100, 0);
        ASSERT_TRUE(allowed.count(torso->GetClothingSetIndex())) << int(torso->GetClothingSetIndex());
        ASSERT_LT(torso->GetTextureIndex(), torso->GetNumPossibleTextureVariations());
        drawn.insert(torso->GetClothingSetIndex());
    }
    EXPECT_EQ(drawn, allowed);
}

TEST_F(MakTables, RandomSetWithFlag)
{
    auto torso = Make(Character::kTorso);
    torso->SetClothingSetIndex(2);
    torso->TextureIndex() = 0;
    // No sport set is a maternity set: nothing changes.
    torso->SetRandomClothingSetWithFlag(Tav::kSport, Tav::kMaternity, true);
    EXPECT_EQ(torso->GetClothingSetIndex(), 2);
    // Casual sets that are not one-piece: the nude, the shirt, the generic
    // and the iconless ones.
    for (int i = 0; i < 40; ++i)
    {
        torso->SetRandomClothingSetWithFlag(Tav::kCasual, Tav::kOnePiece, false);
        // Set 2 is the dress, ruled out as one-piece; set 4 is not a casual set.
        ASSERT_NE(torso->GetClothingSetIndex(), 2);
        ASSERT_NE(torso->GetClothingSetIndex(), 4);
    }
    torso->SetClothingSetIndex(1);
    torso->TextureIndex() = 2;
    // Only set 2 is both casual and one-piece, so the result is certain and one call is enough.
    // Texture 2 is set beforehand because the dress has no such variation, which shows that the
    // index is brought back into range.
    torso->SetRandomClothingSetWithFlag(Tav::kCasual, Tav::kOnePiece, true);
    EXPECT_EQ(torso->GetClothingSetIndex(), 2);
    EXPECT_EQ(torso->GetTextureIndex(), 0) << "the dress has one variation";
}

} // namespace
