// A tav's appearance and identity: names, age and gender, the 25 body parts
// with the five outfits they can be dressed in, skin, morph values, traits
// and wishes. The tav maker edits one, the person model is built from one
// and the town saves one with every user-made person.
#pragma once

#include "appearance/bodyparts/TavBodyParts.h"
#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakQuickdata.h"
#include "foundation/math/TRect.h"
#include "foundation/text/EString.h"
#include "simulation/base/common/WeatherDamage.h"
#include "simulation/town/record/ITavDescription.h"
#include "simulation/town/traits/TraitManager.h"

#include <memory>
#include <string>
#include <vector>

class InventoryItems;
class MakEventChangeCharacter;
class ReconBuffer;
class Genetics;
namespace Simulation
{
class WishesManager;
}

namespace Tav
{

// One outfit: per body part the indices the part takes when it is worn.
struct DressSetInfo
{
    unsigned char clothingSet[Character::kNumBodyParts] = {};
    unsigned char modelCode[Character::kNumBodyParts] = {};
    unsigned char model[Character::kNumBodyParts] = {};
    unsigned char style[Character::kNumBodyParts] = {};
    unsigned char texture[Character::kNumBodyParts] = {};

    bool operator==(const DressSetInfo&) const = default;
};

} // namespace Tav

// A texture and the body part it is drawn for ("skin" for the skin).
struct TextureBodyPartInfo
{
    unsigned int id = 0;
    const char* name = "";
};

// One layer of a skin quadrant for the compositor.
struct TextureBlendInfo
{
    unsigned int textureId = 0;
    unsigned int reflectionMaskId = 0;
    TRect<unsigned short> rect{0, 0, 0, 0};
    int bodyPart = Character::kNoBodyPart;
    unsigned char fullReflection = 0;
};

namespace MakTavDescriptionNS
{

// Appends unless the id is 0: a layer that shows nothing is no texture.
void AddTextureBodyPartInfoToList(unsigned int id, const char* name, std::vector<TextureBodyPartInfo>& list);

// Builds a prebaked texture name: the skin layers (skin and tattoos) or the
// clothes layers of the body quadrant, every layer of the others.
class GenerateTextureName
{
public:
    GenerateTextureName(bool skinLayers, int quadrant) : mSkinLayers(skinLayers), mQuadrant(quadrant) {}
    void operator()(const TextureBodyPartInfo& info);
    const std::string& GetName() const { return mName; }
    static bool IsSkinTexture(const TextureBodyPartInfo& info);

private:
    bool mSkinLayers;
    int mQuadrant;
    std::string mName;
};

} // namespace MakTavDescriptionNS

// The value range of each morph region per species: the record's defaults
// and random looks start from it, and the town scales a body's weight by it.
namespace MorphTargetParam
{
float GetMorphValStart(int species, int region);
float GetMorphValNormal(int species, int region);
float GetMorphValEnd(int species, int region);
float GetMorphValRange(int species, int region);
float ConvertScaleToMorphVal(float scale, int species, int region);
float ConvertMorphValToScale(float value, int species, int region);
// The value held to the region's range (and its rest value), as a saved
// record is read back; not a number reads as the rest value.
float HeldToRegion(int species, int region, float value);
} // namespace MorphTargetParam

class MakTavDescription : public ITavDescription
{
public:
    static constexpr short kStreamMarker = static_cast<short>(0xFEED);
    static constexpr signed char kVersion = 12;
    // Flag bit: the skin compositing takes the precomposited skin.
    static constexpr int kUsePrecompositedSkin = 0;
    static constexpr int kNoFamilySlot = -1;
    static constexpr int kElderHairColor = 7;

    explicit MakTavDescription(int species = Character::kAdultMale);
    MakTavDescription(const MakTavDescription& other);
    MakTavDescription& operator=(const MakTavDescription&) = delete;
    ~MakTavDescription() override;

    // Identity.
    virtual unsigned int GetAgeGenderFlags() const { return m_ageGenderFlags; }
    unsigned int GetAge() const override { return m_ageGenderFlags & Character::kAgeMask; }
    void SetAge(unsigned int flags) override { m_ageGenderFlags = (m_ageGenderFlags & ~0x7Fu) | flags; }
    unsigned int GetGender() const override { return m_ageGenderFlags & Character::kGenderMask; }
    void SetGender(unsigned int flags) override { m_ageGenderFlags = (m_ageGenderFlags & ~0x3000u) | flags; }
    int GetSpecies() const override;
    int GetTavType() const override;
    short GetAgeFromDescription(bool random) const override;
    const unsigned short* GetFirstName() const override { return m_firstName; }
    const unsigned short* GetLastName() const override { return m_lastName; }
    // Copies at most 31 units and terminates.
    void SetFirstName(const unsigned short* name) override;
    void SetLastName(const unsigned short* name) override;
    int GetFamilySlotIndex() const override { return m_familySlotIndex; }
    void SetFamilySlotIndex(int slot) override { m_familySlotIndex = slot; }
    short GetStreamMarker() const { return m_streamMarker; }
    signed char GetVersion() const { return m_version; }
    bool GetFlag(int bit) const override { return m_flags.testFlag(bit); }
    void SetFlag(int bit, bool on) override { m_flags.setFlag(bit, on); }
    unsigned int GetFlagWord() const { return m_flags.Value(); }
    // A debug report about this record: the message, then the names.
    void AssertWithInfo(const char* message) const override;

    // Save format: the record's own version decides the layout read.
    static unsigned short StreamReadUniqueIdentifier(ReconBuffer* buffer, int version);
    void DoStream(ReconBuffer* buffer, int saveVersion, bool withMarker) override;

    void Verify() override;
    virtual void VerifyESRB();
    void Randomize(bool withClothes) override;
    void RandomizeName() override;
    void ClearTav(unsigned int flags, bool keepLook, bool resetIdentity) override;
    virtual void CopyFrom(const MakTavDescription& other);
    // A record of another kind changes nothing.
    void CopyFrom(const ITavDescription& other) override;
    // A child's record from its parents' (`flags`: the child's age and
    // gender): reset, a random look, then hair, skin, eyes, face, body and
    // traits drawn from the parents. Either parent null changes nothing.
    virtual void CreateFromParents(const MakTavDescription* parentA, const MakTavDescription* parentB,
                                   unsigned int flags);
    // The town's form: parents of another kind count as missing.
    void CreateFromParents(const ITavDescription* father, const ITavDescription* mother, unsigned int flags) override;
    // The weight and body scales the town reads, through the species' ranges.
    float ConvertMorphValToScale(float value, int region) const override;
    void Init();
    void InitQuickdataPointers();
    void InitBodyPartData();

    // Per-part indices of the live state.
    virtual unsigned char GetClothingSetIndex(int bodyPart) const;
    virtual void SetClothingSetIndex(int bodyPart, unsigned char index);
    virtual unsigned char GetTextureIndex(int bodyPart) const;
    virtual void SetTextureIndex(int bodyPart, unsigned char index);
    virtual unsigned char& TextureIndex(int bodyPart);
    virtual unsigned char GetStyleIndex(int bodyPart) const;
    virtual void SetStyleIndex(int bodyPart, unsigned char index);
    virtual unsigned char& StyleIndex(int bodyPart);
    virtual unsigned char GetModelCodeIndex(int bodyPart) const;
    virtual void SetModelCodeIndex(int bodyPart, unsigned char index);
    virtual unsigned char& ModelCodeIndex(int bodyPart);
    float GetMorphTargetValue(int region) const override;
    void SetMorphTargetValue(int region, float value) override;
    virtual float& MorphTargetValue(int region);
    virtual float GetMorphTargetWeightScaleFactor() const { return 1.0f; }
    virtual unsigned char GetSkinColor() const { return m_skinColor; }
    virtual unsigned char& SkinColor() { return m_skinColor; }
    virtual unsigned char GetSkinTone() const { return m_skinTone; }
    virtual unsigned char& SkinTone() { return m_skinTone; }
    unsigned char GetSkinDegradationState() const { return m_skinDegradationState; }
    void SetSkinDegradationState(unsigned char state) { m_skinDegradationState = state; }
    short GetSkinHitPoints() const { return m_skinHitPoints; }
    void SetSkinHitPoints(short points) { m_skinHitPoints = points; }
    // The species' type code; "" without the tav-making tables.
    virtual const char* GetTypeCode() const;
    const char* GetSkinColorName() const;
    virtual TavBodyPart* GetBodyPart(int bodyPart) const;
    virtual TavBodyPart* GetBodyPartByIndex(int index) const;
    virtual const char* GetBodyPartName(int bodyPart) const;
    virtual int GetBodyPartIndex(int bodyPart) const;
    virtual void SwitchToFirstAvailableStyle(int bodyPart);
    virtual int GetClothingSetUIIndex(int bodyPart) const;
    virtual void GetValidClothingSetIndexes(int bodyPart, std::vector<Tav::ClothingSetIndexInfo>& list, int flag,
                                            int dressSet);
    virtual void GetTextureVariationsIconID(int bodyPart, unsigned char clothingSet, std::vector<unsigned int>& ids);
    virtual void GetFacePresetShaderIds(int region, std::vector<unsigned int>& ids);
    VECTOR<Tav::BodyPartGeometryQLM6> GetBodyPartData(const TavModeledBodyPart* part) const;
    unsigned char GetEyesColor() const;
    unsigned char GetHairColor() const;
    void SetEyesColor(unsigned char colour);
    void SetHairColor(unsigned char colour);
    const Simulation::TraitManager& GetTraitManager() const override { return m_traitManager; }
    void SetTraitManager(const Simulation::TraitManager& manager) override { m_traitManager = manager; }
    int GetLifetimeWishId() const override;
    Simulation::WishesManager& GetWishesManager() const { return *m_wishesManager; }
    Genetics* GetGenetics() const { return m_genetics.get(); }
    Tav::TavPartsQLM6 GetSpeciesPartsRow() const { return m_speciesPartsRow; }
    Tav::BodyPartTypeInfoTableQLM6 GetBodyPartTypeInfo() const { return m_bodyPartTypeInfo; }

    // Dress sets.
    unsigned int GetCurrentDressSet() const override { return m_currentDressSet; }
    const Tav::DressSetInfo& GetDressSet(int set) const { return m_dressSets[set]; }
    Tav::DressSetInfo& DressSet(int set) { return m_dressSets[set]; }
    void SetCurrentDressSet(unsigned int set) override;
    void LoadCurrentDressSet();
    void SaveCurrentDressSet();
    void MakeDressSetsConsistent(int bodyPart);

    // Parts from texture names.
    bool SetBodyPartIndicesFromTexture(TavBodyPart* part, const VECTOR<Tav::BodyPartGeometryQLM6>& rows,
                                       const char* name);
    void SetSkinColorAndToneFromTexture(const char* name);
    void SetEyesColorFromTexture(const char* name);
    void SetEyebrowsAndHairColorFromTexture(const char* name);
    void SetBeardFromTexture(const char* name);
    void SetShoesFromTexture(const char* name);
    void SetLowerBodyFromTexture(const char* name);
    void SetTorsoFromTexture(const char* name);
    void SetMakeupFromTexture(const char* name);
    void SetTattooFromTexture(const char* name);

    void RandomizeTraits();
    void RandomizeWishes();
    void RandomizeNPCDescForNewAgeType() override;
    // A random maternity torso and lower body of the current dress set.
    void WearRandomPregnancyClothes() override;
    void UpdateAgeRelatedData(unsigned int flags) override;
    bool ChangeToCostume(const char* name) override;
    bool AreFeetBare() const override;
    virtual void InitializeToDefaultCostume(int species);
    BitFlags<unsigned int> DegradeSkin();
    virtual BitFlags<unsigned int> ApplyDamage(short neighborId, const Weather::DamageEvent& damage, short protection);
    virtual void CreateWornClothingItemsInInventory(InventoryItems* inventory, short neighborId, int wearSteps);
    virtual void SetAllClothingItemsFromInventory(short neighborId);
    bool WearClothingItem(int bodyPartIndex, short neighborId, int instanceId);

    // The tav maker's edits. The next or previous value of the event's
    // choice from the live state, wrapping at either end.
    unsigned char GetAdjacentIndex(const MakEventChangeCharacter& event, bool forward) const;
    // Applies an edit; `oldValue` receives the choice's value before it and
    // `newValue` the value asked for. Clothing sets change for any kind of
    // edit; textures, styles and the hair's model code only when set.
    void HandleEventChangeCharacter(const MakEventChangeCharacter& event, unsigned char& oldValue,
                                    unsigned char& newValue);
    bool ChangeEventTypeHasMoreThanOneOption(int characterPart) const;

    // Texture names and ids.
    unsigned int GetSkinTextureID(int quadrant, bool game) const;
    EString GetSkinTextureName(int quadrant, bool game) const;
    unsigned int GetSkinTexturesDatasetID(bool game) const;
    int GetBodyPartTextureInfo(int quadrant, TextureBlendInfo* infos, bool game) const;
    void FillInTextureBlendInfo(const TavBodyPart* part, bool game, TextureBlendInfo& info, int quadrant) const;
    void GetAllTexturesInfoOfQuadrant(int quadrant, std::vector<TextureBodyPartInfo>& list) const;
    std::string GetPrebakedTextureName(bool skinLayers, int quadrant) const;
    EString GetCompositeTextureBaseName() const;
    EString GetCompositeTextureName(const char* baseName, int quadrant) const;
    unsigned int GetCompositeTextureID(const char* baseName, int quadrant) const;
    static bool GetIndicesFromTexture(const char* name, const VECTOR<Tav::BodyPartGeometryQLM6>& rows,
                                      unsigned char& setIndex, unsigned char& textureIndex);
    static bool GetIndicesFromTexture(const char* name, const VECTOR<Tav::BodyPartSkinQLM6>& rows,
                                      unsigned char& setIndex, unsigned char& textureIndex);

private:
    void DefaultFirstName();
    void DefaultLastName();
    void DrawDressSets();
    void RandomizeNonPlayer();
    bool IsNonPlayerLook() const;

    unsigned short m_firstName[kNameLength] = {};
    unsigned short m_lastName[kNameLength] = {};
    int m_familySlotIndex = kNoFamilySlot;
    short m_streamMarker = kStreamMarker;
    signed char m_version = kVersion;
    BitFlags<unsigned int> m_flags;
    unsigned int m_ageGenderFlags = 0;
    Tav::TavPartsQLM6 m_speciesPartsRow;
    Tav::BodyPartTypeInfoTableQLM6 m_bodyPartTypeInfo;
    TavBodyPart* m_bodyParts[Character::kNumBodyParts] = {};
    Tav::DressSetInfo m_dressSets[Tav::kNumDressSets];
    unsigned int m_currentDressSet = Tav::kCasual;
    float m_morphTargetValues[Tav::kNumMorphTargetRegions] = {};
    unsigned char m_skinColor = 0;
    unsigned char m_skinTone = 2;
    unsigned char m_skinDegradationState = 0;
    short m_skinHitPoints = 0;
    Simulation::TraitManager m_traitManager;
    std::unique_ptr<Simulation::WishesManager> m_wishesManager;
    std::unique_ptr<Genetics> m_genetics;

    TavBodyPartHead m_head;
    TavBodyPartScalp m_scalp;
    TavBodyPartFacialFeature m_facialFeature;
    TavBodyPartHair m_hair;
    TavBodyPartTorso m_torso;
    TavBodyPartLowerBody m_lowerBody;
    TavBodyPartShoes m_shoes;
    TavBodyPartGlasses m_glasses;
    TavBodyPartEarring m_earring;
    TavBodyPartRing m_ring;
    TavBodyPartBracelet m_bracelet;
    TavBodyPartEyes m_eyes;
    TavBodyPartEyebrows m_eyebrows;
    TavBodyPartTattooBack m_tattooBack;
    TavBodyPartTattooTorso m_tattooTorso;
    TavBodyPartTattooLeftArm m_tattooLeftArm;
    TavBodyPartTattooRightArm m_tattooRightArm;
    TavBodyPartTattooLeftLeg m_tattooLeftLeg;
    TavBodyPartTattooRightLeg m_tattooRightLeg;
    TavBodyPartMakeUpEyes m_makeUpEyes;
    TavBodyPartMakeUpCheeks m_makeUpCheeks;
    TavBodyPartMakeUpMouth m_makeUpMouth;
    TavBodyPartMakeUpFace m_makeUpFace;
    TavBodyPartGloves m_gloves;
    TavBodyPartStockings m_stockings;
};

// What the record asks of the layers above it: the debug options and game
// flow state of the game-wide globals, the effects' random numbers and the
// non-player look randomizer. Headless answers: options off, flow state 0,
// the C library's generator, and the non-player texture randomizer itself.
class MakRecordServices
{
public:
    virtual ~MakRecordServices() = default;
    virtual bool IsDebugOptionOn(const char* /*name*/) { return false; }
    virtual bool InNPCEditorBasedToolMode()
    {
        return IsDebugOptionOn("enable_tav_npc_editing") || IsDebugOptionOn("enable_mak_icon_editing");
    }
    virtual int GetFlowState() { return 0; }
    virtual unsigned int EffectsRand2();
    virtual void NpcRandomize(MakTavDescription& desc);
    virtual void NpcRandomizeClothes(MakTavDescription& desc);
};

MakRecordServices& GetMakRecordServices();
// Null restores the headless answers.
void SetMakRecordServices(MakRecordServices* services);
