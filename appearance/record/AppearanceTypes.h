// The values a tav's look is described by: body parts, species (age and
// gender as one value), the age and gender flag word, dress sets, morph
// regions and skin quadrants, with the names the tav-making data
// gives them; and the flag word addressed by bit number.
#pragma once

namespace Character
{

enum eBodyPart : int
{
    kHead = 0,
    kScalp = 1,
    kFacialFeature = 2,
    kHair = 3,
    kTorso = 4,
    kLowerBody = 5,
    kShoes = 6,
    kGlasses = 7,
    kEarring = 8,
    kRing = 9,
    kBracelet = 10,
    kEyes = 11,
    kEyebrows = 12,
    kTattooBack = 13,
    kTattooTorso = 14,
    kTattooLeftArm = 15,
    kTattooRightArm = 16,
    kTattooLeftLeg = 17,
    kTattooRightLeg = 18,
    kMakeUpEyes = 19,
    kMakeUpCheeks = 20,
    kMakeUpMouth = 21,
    kMakeUpFace = 22,
    kGloves = 23,
    kStockings = 24,
    kNumBodyParts = 25,
    kNoBodyPart = 25,
};
// Parts below this one are drawn as models; the rest are skin layers.
constexpr int kFirstTexturedBodyPart = kEyes;

enum eSpecies : int
{
    kAdultMale = 0,
    kChildMale = 1,
    kTeenMale = 2,
    kElderMale = 3,
    kAdultFemale = 4,
    kChildFemale = 5,
    kTeenFemale = 6,
    kElderFemale = 7,
    kNumSpecies = 8,
    kNoSpecies = 11,
};

enum eAgeGenderFlags : unsigned int
{
    kBaby = 0x01,
    kChild = 0x02,
    kTeen = 0x04,
    kYoungAdult = 0x08,
    kAdult = 0x10,
    kElder = 0x20,
    kAgeMask = 0x7F,
    kMale = 0x1000,
    kFemale = 0x2000,
    kGenderMask = 0x3000,
};

} // namespace Character

namespace Tav
{

enum eDressSet : unsigned int
{
    kCasual = 0,
    kFormal = 1,
    kSleep = 2,
    kSport = 3,
    kSwim = 4,
    kNumDressSets = 5,
};

enum eMorphTargetRegion : int
{
    kNumMorphTargetRegions = 7,
    kNoMorphRegion = 12,
};

enum eTavPartsMapLocation : int
{
    kMapHead = 0,
    kMapBody = 1,
    kMapScalp = 2,
    kNumMapLocations = 3,
    // A part whose model keeps its own texture.
    kMapNone = 4,
};

// Masks of a clothing set's flag word.
enum eClothingSetIndexInfoFlag : unsigned int
{
    kCurlyHair = 0x20,
    kOnePiece = 0x40,
    kMaternity = 0x80,
    kHasScalpLayers = 0x100,
};

} // namespace Tav

namespace MakTavDescriptionNS
{

struct BodyPartInfo
{
    const char* name;
    Character::eBodyPart value;
};
extern const BodyPartInfo BODY_PART_INFO_TABLE[Character::kNumBodyParts];

// The name of a body part; null for a value no row has.
const char* BodyPartToBodyPartString(int bodyPart);

// The species' row names of the tav-making tables ("adult male" ...).
extern const char s_ageGroupNames[Character::kNumSpecies][20];
extern const char s_TavPartsMapNames[Tav::kNumMapLocations][6];

} // namespace MakTavDescriptionNS

// A flag word addressed by bit number. Bit numbers are taken modulo 64, so
// that 32 to 63 of a 32-bit word (16 to 63 of a 16-bit one) address no bit.
template <typename Word>
class BitFlags
{
public:
    constexpr BitFlags(Word value = 0) : mValue(value) {}

    constexpr Word Value() const { return mValue; }
    constexpr operator Word() const { return mValue; }

    void setFlag(int bit, bool on)
    {
        if (on)
            mValue = static_cast<Word>(mValue | Mask(bit));
        else
            clearFlag(bit);
    }
    void clearFlag(int bit) { mValue = static_cast<Word>(mValue & ~Mask(bit)); }
    constexpr bool testFlag(int bit) const { return (mValue & Mask(bit)) != 0; }
    constexpr bool operator[](int bit) const { return testFlag(bit); }
    void setMask(Word mask) { mValue = static_cast<Word>(mValue | mask); }

private:
    static constexpr Word Mask(int bit)
    {
        const unsigned int b = static_cast<unsigned int>(bit) & 63u;
        return b < 8 * sizeof(Word) ? static_cast<Word>(Word{1} << b) : Word{0};
    }

    Word mValue;
};
