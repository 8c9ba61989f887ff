/*
 * Holds the name tables for body parts, species and texture map locations, and turns a body part
 * value into its name. Body parts are found by searching on the stored value, while the other two
 * tables are plain arrays whose row order must match their enums.
 */
#include "appearance/record/AppearanceTypes.h"

namespace MakTavDescriptionNS
{

// A row left out would still compile, as a null name with value 0, so a new part needs its row
// here as well as its enum value.
const BodyPartInfo BODY_PART_INFO_TABLE[Character::kNumBodyParts] = {
    {"head", Character::kHead},
    {"scalp", Character::kScalp},
    {"facial feature", Character::kFacialFeature},
    {"hair", Character::kHair},
    {"torso", Character::kTorso},
    {"lower body", Character::kLowerBody},
    {"shoes", Character::kShoes},
    {"glasses", Character::kGlasses},
    {"earring", Character::kEarring},
    {"ring", Character::kRing},
    {"bracelet", Character::kBracelet},
    {"eyes", Character::kEyes},
    {"eyebrows", Character::kEyebrows},
    {"tattoo back", Character::kTattooBack},
    {"tattoo torso", Character::kTattooTorso},
    {"tattoo left arm", Character::kTattooLeftArm},
    {"tattoo right arm", Character::kTattooRightArm},
    {"tattoo left leg", Character::kTattooLeftLeg},
    {"tattoo right leg", Character::kTattooRightLeg},
    {"makeup eyes", Character::kMakeUpEyes},
    {"makeup cheeks", Character::kMakeUpCheeks},
    {"makeup mouth", Character::kMakeUpMouth},
    {"makeup face", Character::kMakeUpFace},
    {"gloves", Character::kGloves},
    {"stockings", Character::kStockings},
};

const char* BodyPartToBodyPartString(int bodyPart)
{
    for (const BodyPartInfo& row : BODY_PART_INFO_TABLE)
    {
        if (row.value == bodyPart)
            return row.name;
    }
    // kNoBodyPart is 25, one past the last row's 24, so it ends here.
    return nullptr;
}

// Index only with values below kNumSpecies; kNoSpecies is 11 and lies outside.
const char s_ageGroupNames[Character::kNumSpecies][20] = {"adult male",  "child male",   "teen male",
                                                          "elder male",  "adult female", "child female",
                                                          "teen female", "elder female"};
// "scalp" fills its row exactly: five letters and the terminator.
const char s_TavPartsMapNames[Tav::kNumMapLocations][6] = {"head", "body", "scalp"};

} // namespace MakTavDescriptionNS
