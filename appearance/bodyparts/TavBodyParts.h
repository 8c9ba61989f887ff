// The 25 body-part classes. Each answers its body part and the constants
// of its kind; the head, facial feature, hair and torso carry rules of
// their own, the accessories, gloves and stockings their "none" icons, the
// eyebrows their icon and the left-side tattoos their random choice.
#pragma once

#include "appearance/bodyparts/TavModeledBodyPart.h"
#include "appearance/bodyparts/TavTexturedBodyPart.h"

// The constants of one body-part class.
struct TavBodyPartConstants
{
    // True for the torso, lower body, shoes, the four accessories, gloves and stockings. The head,
    // scalp, facial feature, hair, eyes, eyebrows, tattoos and makeup leave it false.
    bool dressSetSpecific;
    bool fullReflection;
    // The head's row is the single one that sets this.
    bool styleInTextureName;
    int layoutMap;
    int imageModelSetType;
    // Gates both ApplyDamage and GetIsDamaged in TavBodyPartOf. The facial feature, hair, torso,
    // lower body and shoes set it.
    bool takesWeatherDamage;
};

// Rows are found by position, not by name: a class reads the row whose number is its Part, so this
// order has to follow the Character constants. Inserting or moving a row shifts the constants of
// the parts after it without a compile error. A row left off the end would read as all false and
// zero.
inline constexpr TavBodyPartConstants kTavBodyPartConstants[Character::kNumBodyParts] = {
    {false, true, true, 0, 2, false},    // head
    {false, false, false, 2, 4, false},  // scalp
    {false, false, false, 0, 3, true},   // facial feature
    {false, false, false, 4, 4, true},   // hair
    {true, true, false, 1, 6, true},     // torso
    {true, true, false, 1, 7, true},     // lower body
    {true, true, false, 1, 8, true},     // shoes
    {true, false, false, 4, 5, false},   // glasses
    {true, false, false, 4, 10, false},  // earring
    {true, false, false, 4, 9, false},   // ring
    {true, false, false, 4, 11, false},  // bracelet
    {false, false, false, 0, 0, false},  // eyes
    {false, false, false, 0, 0, false},  // eyebrows
    {false, false, false, 1, 0, false},  // tattoo back
    {false, false, false, 1, 0, false},  // tattoo torso
    {false, false, false, 1, 13, false}, // tattoo left arm
    {false, false, false, 1, 13, false}, // tattoo right arm
    {false, false, false, 1, 12, false}, // tattoo left leg
    {false, false, false, 1, 12, false}, // tattoo right leg
    {false, false, false, 0, 0, false},  // makeup eyes
    {false, false, false, 0, 0, false},  // makeup cheeks
    {false, false, false, 0, 0, false},  // makeup mouth
    {false, false, false, 0, 0, false},  // makeup face
    {true, false, false, 1, 6, false},   // gloves
    {true, false, false, 1, 12, false},  // stockings
};

// A body-part class of kind Base for body part Part.
template <typename Base, int Part>
class TavBodyPartOf : public Base
{
public:
    // Bound at compile time, so a Part beyond the table does not compile. A part's constants are
    // changed in its row rather than by another override.
    static constexpr const TavBodyPartConstants& kConstants = kTavBodyPartConstants[Part];

    int GetBodyPart() const override { return Part; }
    // The same number as GetBodyPart in the byte form that the clothing-set lookups use, so Part
    // has to stay below 256.
    unsigned char GetBodyPartIndex() const override { return static_cast<unsigned char>(Part); }
    bool IsDressSetSpecific() const override { return kConstants.dressSetSpecific; }
    bool HasFullReflection() const override { return kConstants.fullReflection; }
    bool IsStyleInTextureName() const override { return kConstants.styleInTextureName; }
    int GetLayoutMapNumber() const override { return kConstants.layoutMap; }
    int GetImageModelSetType() const override { return kConstants.imageModelSetType; }
    // Parts that weather does not wear change nothing and are never damaged.
    TavPartChanges ApplyDamage(const Weather::DamageEvent& event, short multiplier) override
    {
        // The qualified call runs the kind's own damage rule. For the torso the event reaches
        // Base, while for gloves Base is not called and a value-initialised TavPartChanges comes
        // back.
        return kConstants.takesWeatherDamage ? Base::ApplyDamage(event, multiplier) : TavPartChanges();
    }
    // The constant is tested first, so a part that takes no weather damage answers false whatever
    // state Base holds. TavOwnHitPointsBodyPart replaces this answer with its own flag.
    bool GetIsDamaged() const override { return kConstants.takesWeatherDamage && Base::GetIsDamaged(); }
};

// Head ---------------------------------------------------------------------

class TavBodyPartHead : public TavBodyPartOf<TavModeledBodyPart, Character::kHead>
{
public:
    // The face regions the model codes 1 to 4 shape.
    static constexpr int kNumFaceCodes = 5;

    void Validate() override;
    bool IsModelRequired() const override { return true; }
    // A head reports zero hit points whatever its set says.
    int GetCurrentHitPoints() const override { return 0; }
    unsigned char CalculateModelIndexFromModelCodeIndexAndStyleIndex(unsigned char code,
                                                                     unsigned char style) const override;
    unsigned char CalculateModelCodeIndexFromModelIndex(unsigned char model) const override;
    unsigned char CalculateStyleIndexFromModelIndex(unsigned char model) const override;
    int ConvertModelCodeToMorphRegion(unsigned char code) const override;

    virtual unsigned char ConvertMorphRegionToModelCode(int region) const;
    virtual void GetFacePresetShaderIds(int region, std::vector<unsigned int>& ids) const;
    virtual unsigned char CalculateStartingIconIndexFromModelCodeIndex(unsigned char code) const;
    // This overload with an index would hide the inherited one without arguments. The using
    // declaration below keeps both callable on a head.
    virtual unsigned int GetIconTextureID(unsigned char index) const;
    virtual EString GetSpecialIconTextureName(unsigned char n) const;
    using TavModeledBodyPart::GetIconTextureID;
};

// Facial feature and hair: their own hit points, worn only by damage type 2.

template <int Part>
class TavOwnHitPointsBodyPart : public TavBodyPartOf<TavModeledBodyPart, Part>
{
public:
    // Overridden here because this class adds state of its own, m_hitPoints and m_isDamaged,
    // beside the indices its base holds.
    void DoStream(ReconBuffer* buffer, int version) override;
    void SwitchToFirstAvailableDegradationStage() override;
    unsigned char GetArmorValue(int type) const override;
    unsigned int GetIconTextureID() const override;
    // Zero for both resolutions, in line with the false fullReflection constant of both parts.
    unsigned int GetReflectionMaskID(bool) const override { return 0; }
    // Answers the stored flag directly, bypassing the takesWeatherDamage gate of TavBodyPartOf.
    bool GetIsDamaged() const override { return m_isDamaged; }
    void SetIsDamaged(bool damaged) override { m_isDamaged = damaged; }
    int GetCurrentHitPoints() const override { return m_hitPoints; }
    // Stores the value as given and leaves m_isDamaged alone. Hit points and the damaged flag are
    // set separately, so changing one does not update the other.
    void SetCurrentHitPoints(int points) override { m_hitPoints = points; }
    int GetClothingSetUIIndex() const override;

    // Takes a modelled part, so its name would hide the CopyFrom of TavBodyPart. The using
    // declaration below keeps that one reachable as well.
    virtual void CopyFrom(const TavModeledBodyPart* other);
    using TavBodyPart::CopyFrom;

protected:
    // Belongs to the instance rather than to the clothing set, so choosing another set does not by
    // itself reset it. A new part starts with zero points and undamaged.
    int m_hitPoints = 0;
    bool m_isDamaged = false;
};

class TavBodyPartFacialFeature : public TavOwnHitPointsBodyPart<Character::kFacialFeature>
{
public:
    // Replaces the check of TavClothedBodyPart, which compares the texture index with the number
    // of texture names in the current set.
    bool IsValidTextureIndex(bool fix, bool report) override;
    EString GetTextureName(bool lowRes) const override;
};

class TavBodyPartHair : public TavOwnHitPointsBodyPart<Character::kHair>
{
public:
    // The hair's bottom model code, switched on only by the record's flag.
    static constexpr unsigned char kBottomModelCode = 1;

    void Validate() override;
    bool IsModelRequired() const override { return true; }
    // Hair answers code 0 whatever m_modelCodeIndex holds, so code that needs the stored value
    // cannot get it through this getter.
    unsigned char GetModelCodeIndex() const override { return 0; }
    const char* GetModelCode() const override;
    unsigned int GetModelID() const override;
    EString GetReflectionMaskName(bool lowRes) const override;
    unsigned int GetCompositedTextureID(bool lowRes, int location) const override;
    // Both overloads are overridden together, since overriding one alone would hide the other from
    // callers that hold a TavBodyPartHair.
    unsigned char GetCorrespondingClothingSetIndex(int species, int flag) const override;
    unsigned char GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const override;

    const char* GetModelCodeForTexture() const;

private:
    unsigned char Corresponding(int species, int flag, const char* name, unsigned int flags) const;
};

class TavBodyPartTorso : public TavBodyPartOf<TavModeledBodyPart, Character::kTorso>
{
public:
    void Validate() override;
    bool IsModelRequired() const override { return true; }
    const char* GetModelCode() const override;
    // Degrade and Repair are both overridden for the torso, so a change to how one moves the
    // degradation state has to be checked against the other.
    TavPartChanges Degrade() override;
    TavPartChanges Repair() override;
};

// The other modelled parts ---------------------------------------------------

class TavBodyPartScalp : public TavBodyPartOf<TavModeledBodyPart, Character::kScalp>
{
};

// Follows the torso's constants except for the image model set type, 7 instead of 6, and like the
// torso it requires a model.
class TavBodyPartLowerBody : public TavBodyPartOf<TavModeledBodyPart, Character::kLowerBody>
{
public:
    bool IsModelRequired() const override { return true; }
};

class TavBodyPartShoes : public TavBodyPartOf<TavModeledBodyPart, Character::kShoes>
{
public:
    bool IsModelRequired() const override { return true; }
};

class TavBodyPartGlasses : public TavBodyPartOf<TavModeledBodyPart, Character::kGlasses>
{
public:
    // ListSets shows this icon for the "none" entry at the head of its list. Without the override
    // the entry would show the icon shared by the parts that have none of their own.
    unsigned int GetNoneIconTextureID() const override;
};

class TavBodyPartEarring : public TavBodyPartOf<TavModeledBodyPart, Character::kEarring>
{
public:
    unsigned int GetNoneIconTextureID() const override;
};

class TavBodyPartRing : public TavBodyPartOf<TavModeledBodyPart, Character::kRing>
{
public:
    unsigned int GetNoneIconTextureID() const override;
};

class TavBodyPartBracelet : public TavBodyPartOf<TavModeledBodyPart, Character::kBracelet>
{
public:
    unsigned int GetNoneIconTextureID() const override;
};

// Textured parts -------------------------------------------------------------

class TavBodyPartEyes : public TavBodyPartOf<TavTexturedBodyPart, Character::kEyes>
{
};

class TavBodyPartEyebrows : public TavBodyPartOf<TavTexturedBodyPart, Character::kEyebrows>
{
public:
    // ListSets asks for this icon after giving a scratch part each set in turn, so the answer has
    // to follow the part's current set.
    unsigned int GetIconTextureID() const override;
};

class TavBodyPartTattooBack : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooBack>
{
};

class TavBodyPartTattooTorso : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooTorso>
{
};

// The left-side tattoos are never drawn at random.
class TavBodyPartTattooLeftArm : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooLeftArm>
{
public:
    unsigned char GetRandomClothingSetIndex(int species, int) const override
    {
        // The flag is ignored. This is also the fallback of the inherited
        // GetCorrespondingClothingSetIndex, so a left-arm tattoo with no namesake in the other
        // species becomes the "none" set instead of a random one.
        return GetNoneClothingSetIndex(species);
    }
};

// Has no random override, so unlike the left arm it keeps the inherited draw.
class TavBodyPartTattooRightArm : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooRightArm>
{
};

class TavBodyPartTattooLeftLeg : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooLeftLeg>
{
public:
    // Same rule as the left arm, including its effect when no set of the same name exists for
    // another species.
    unsigned char GetRandomClothingSetIndex(int species, int) const override
    {
        return GetNoneClothingSetIndex(species);
    }
};

class TavBodyPartTattooRightLeg : public TavBodyPartOf<TavTexturedBodyPart, Character::kTattooRightLeg>
{
};

class TavBodyPartMakeUpEyes : public TavBodyPartOf<TavTexturedBodyPart, Character::kMakeUpEyes>
{
};

class TavBodyPartMakeUpCheeks : public TavBodyPartOf<TavTexturedBodyPart, Character::kMakeUpCheeks>
{
};

class TavBodyPartMakeUpMouth : public TavBodyPartOf<TavTexturedBodyPart, Character::kMakeUpMouth>
{
};

class TavBodyPartMakeUpFace : public TavBodyPartOf<TavTexturedBodyPart, Character::kMakeUpFace>
{
};

// Shares layout map 1 and image model set type 6 with the torso, but is a textured part, has no
// full reflection and takes no weather damage.
class TavBodyPartGloves : public TavBodyPartOf<TavTexturedBodyPart, Character::kGloves>
{
public:
    unsigned int GetNoneIconTextureID() const override;
};

// Its constants equal those of the leg tattoos except that stockings are dress-set specific.
class TavBodyPartStockings : public TavBodyPartOf<TavTexturedBodyPart, Character::kStockings>
{
public:
    unsigned int GetNoneIconTextureID() const override;
};
