// One of the 25 body parts of a tav's appearance: the indices that choose
// what the tav wears or looks like there (clothing set, model code, model,
// style, texture variation and wear state), checked and repaired against
// the tav-making tables, with the default, "none", nude and random
// choices, the names and ids of its textures and icons, and weather damage.
// Modelled parts (head to bracelet) and textured skin layers (eyes to
// stockings) derive from it; each body part is a class of its own.
#pragma once

#include "appearance/record/AppearanceTypes.h"
#include "appearance/record/MakQuickdata.h"
#include "foundation/math/EVector.h"
#include "foundation/math/TRect.h"
#include "foundation/text/EString.h"
#include "simulation/base/common/WeatherDamage.h"

#include <vector>

class ClothingItem;
class ETexture;
class MakTavDescription;
class ReconBuffer;
class TavModelQLM6;

namespace Tav
{

// One clothing set offered for a body part in the tav maker.
struct ClothingSetIndexInfo
{
    unsigned int iconTextureId = 0;
    short reserved = 0;
    unsigned char clothingSetIndex = 0;
    unsigned char flags = 0;

    bool operator==(const ClothingSetIndexInfo&) const = default;
};

} // namespace Tav

// What changed: the model (bit 0) and the wear state (bit 1).
using TavPartChanges = BitFlags<unsigned int>;

// The icon of a part rendered on a person model; the model library fills
// it, and until then no icon is made.
struct TavBodyPartIconRequest
{
    TavModelQLM6* model = nullptr;
    EVec3 cameraPosition;
    EVec3 cameraTarget;
    float fieldOfView = 0.0f;
    unsigned int backgroundTextureId = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    bool useShadowMap = false;
    int imageModelSetType = 0;
    int pose = 0;
};
using TavBodyPartIconMaker = ETexture* (*)(const TavBodyPartIconRequest& request);

class TavBodyPart
{
public:
    static constexpr unsigned char kNoDBIndex = 0x7F;
    // Results of ApplyDamage, Degrade and Repair.
    static constexpr int kModelChanged = 0;
    static constexpr int kDegradationChanged = 1;

    TavBodyPart() = default;
    TavBodyPart(const TavBodyPart&) = delete;
    TavBodyPart& operator=(const TavBodyPart&) = delete;
    virtual ~TavBodyPart();

    // A free-standing part of the body part's class for a species; null for
    // a body part above 24. The caller deletes it.
    static TavBodyPart* CreateInstance(int bodyPart, int species);
    static void SetIconMaker(TavBodyPartIconMaker maker);

    virtual void Init(MakTavDescription* record) = 0;
    virtual void Init(int species) = 0;
    virtual void CopyFrom(const TavBodyPart* other);
    virtual void DoStream(ReconBuffer* buffer, int version) = 0;
    virtual bool IsValid(bool fix, bool report);
    virtual bool IsValidClothingSetIndex(bool fix, bool report) = 0;
    virtual bool IsValidModelCodeIndex(bool fix, bool report);
    virtual bool IsValidStyleIndex(bool fix, bool report);
    virtual bool IsValidTextureIndex(bool fix, bool report) = 0;
    virtual bool IsValidDegradationState(bool fix, bool report);
    virtual void Validate();
    virtual bool IsDressSetSpecific() const = 0;
    virtual void SetClothingSetIndex(unsigned char index) = 0;
    virtual unsigned int GetClothingFlags() const = 0;
    virtual unsigned int GetClothingFlags(unsigned char set) const = 0;
    virtual int GetBodyPart() const = 0;
    virtual unsigned char GetBodyPartIndex() const = 0;
    virtual bool HasFullReflection() const { return false; }
    virtual bool IsStyleInTextureName() const { return false; }
    virtual int GetLayoutMapNumber() const = 0;
    virtual TRect<unsigned short> GetLayoutMapRect() const { return {0, 0, 256, 256}; }
    virtual int GetImageModelSetType() const = 0;
    virtual EVec3 GetDefaultCameraPos() const { return EVec3(0.3f, -3.05f, 1.52f); }
    virtual EVec3 GetDefaultCameraTarget() const { return EVec3(-1.52f, 2.74f, 0.61f); }
    virtual int GetIconPoseID() const { return 0; }
    virtual unsigned char GetNumPossibleClothingSets() const = 0;
    virtual unsigned char GetNumPossibleModelCodes() const;
    virtual unsigned char GetNumPossibleStyles(unsigned char code) const;
    virtual unsigned char GetNumValidStyles(unsigned char code) const = 0;
    virtual unsigned char GetNumPossibleModels() const = 0;
    virtual unsigned char GetNumPossibleTextureVariations() const = 0;
    virtual unsigned char GetNumPossibleDegradationStates() const;
    virtual bool IsGeneric() const = 0;
    virtual const char* GetModelCode() const;
    virtual const char* GetStyleCode() const;
    virtual const char* GetClothingSetName() const = 0;
    virtual const char* GetClothingSetName(unsigned char set) const = 0;
    virtual const char* GetTextureVariationName() const = 0;
    virtual EString GetTextureName(bool lowRes) const;
    virtual EString GetReflectionMaskName(bool lowRes) const;
    virtual EString GetIconTextureName() const;
    virtual unsigned int GetCompositedTextureID(bool lowRes, int location) const = 0;
    virtual unsigned int GetTextureID(bool lowRes) const;
    virtual unsigned int GetReflectionMaskID(bool lowRes) const;
    virtual unsigned int GetIconTextureID() const;
    virtual unsigned int GetNoneIconTextureID() const = 0;
    virtual unsigned char GetDefaultClothingSetIndex(int species) const;
    virtual unsigned char GetRandomClothingSetIndex(int species, int flag) const;
    virtual unsigned char GetCorrespondingClothingSetIndex(int species, int flag) const;
    virtual unsigned char GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const;
    virtual void SetToDefault();
    virtual void SetToNone();
    virtual void SetToRandom(int probability, int flag);
    virtual void SetRandomClothingSetWithFlag(int dressSet, unsigned int flagMask, bool wanted);
    virtual bool HasNoneSet() const;
    virtual unsigned char GetNoneClothingSetIndex(int species) const;
    virtual bool HasNudeSet() const;
    virtual unsigned char GetNudeClothingSetIndex(int species) const;
    virtual void SetToNude();
    virtual unsigned char CalculateModelCodeIndexFromStyleIndex(unsigned char) const { return 0; }
    virtual unsigned char CalculateModelIndexFromModelCodeIndexAndStyleIndex(unsigned char, unsigned char style) const
    {
        return style;
    }
    virtual unsigned char CalculateModelCodeIndexFromModelIndex(unsigned char) const { return 0; }
    virtual unsigned char CalculateStyleIndexFromModelIndex(unsigned char model) const { return model; }
    virtual int ConvertModelCodeToMorphRegion(unsigned char) const { return 7; }
    virtual void SwitchToFirstAvailableDegradationStage() = 0;
    virtual void SwitchToFirstAvailableStyle() = 0;
    virtual void OnIndicesChanged() {}
    virtual unsigned char GetArmorValue(int type) const = 0;
    virtual int GetHitPointsPerDegradationState() const = 0;
    virtual bool GetIsDamaged() const;
    virtual void SetIsDamaged(bool damaged);
    virtual int GetCurrentHitPoints() const;
    virtual void SetCurrentHitPoints(int points);
    virtual TavPartChanges ApplyDamage(const Weather::DamageEvent& event, short multiplier);
    virtual TavPartChanges Degrade();
    virtual TavPartChanges Repair();
    virtual ETexture* CreateIcon(TavModelQLM6* model, EVec3* cameraPos, EVec3* cameraTarget, float fieldOfView,
                                 unsigned int backgroundTextureId, unsigned int, int width, int height, int depth,
                                 bool useShadowMap);
    virtual unsigned int GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const = 0;
    virtual int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece) = 0;
    virtual int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag) = 0;
    virtual int GetClothingSetUIIndex() const = 0;
    virtual unsigned char GetModelCodeIndex() const { return m_modelCodeIndex; }

    // The record that holds the part; null for a free-standing one.
    MakTavDescription* GetOwner() const { return m_owner; }
    int GetCurrentSpecies() const;
    bool GetCharacterFlag(int bit) const;
    // The character type code that starts every texture name.
    const char* GetCharacterType() const;
    void AssertWithInfo(const char* message) const;
    // A part without record answers its flags from its own word.
    void SetCharacterFlags(unsigned short flags) { m_characterFlags = flags; }

    unsigned char GetClothingSetIndex() const { return m_clothingSetIndex; }
    unsigned char GetTextureIndex() const { return m_textureIndex; }
    unsigned char& ModelCodeIndex() { return m_modelCodeIndex; }
    unsigned char& ModelIndex() { return m_modelIndex; }
    unsigned char& StyleIndex() { return m_styleIndex; }
    unsigned char& TextureIndex() { return m_textureIndex; }
    unsigned char& DegradationState() { return m_degradationState; }
    // The stored model code index, whatever a class answers for it.
    unsigned char GetStoredModelCodeIndex() const { return m_modelCodeIndex; }
    unsigned char GetModelIndex() const { return m_modelIndex; }
    unsigned int GetClothingFlagsWord() const { return m_clothingFlags.Value(); }
    unsigned char GetStyleIndex() const { return m_styleIndex; }
    unsigned char GetDegradationState() const { return m_degradationState; }
    int GetSpecies() const { return m_species; }
    Tav::BodyPartTypeInfoQLM6 GetTypeInfo() const { return m_typeInfo; }
    ClothingItem* GetClothingItem() const { return m_clothingItem; }
    void SetClothingItem(ClothingItem* item) { m_clothingItem = item; }

    // Wearing an inventory item: its set, style, texture and wear state.
    void CopyFromClothingItem(ClothingItem* item);

protected:
    // The data name of the part, for reports.
    const char* TypeName() const;
    // The style row of a model code and style; invalid outside the lists.
    Tav::BodyPartStyleInfoQLM6 StyleRow(unsigned char code, unsigned char style) const;
    // The clothing-set name a costume gives this part for a species; null
    // when the costume or its name is missing or the name is empty.
    const char* CostumeSetName(const char* costume, int species) const;
    // Formats a report and hands it to AssertWithInfo.
    void Report(const char* format, ...) const;

    // Texture-name pieces, each appended at the end of `buffer`, which
    // holds kNameLength bytes.
    static constexpr int kNameLength = 256;
    void CalculateNameBase(char* buffer) const;
    void CalculateNameStyle(char* buffer) const;
    void CalculateNameTextureVariation(char* buffer) const;
    void CalculateNameDegradationState(char* buffer) const;
    static void CalculateNameLowRes(char* buffer);
    static void Append(char* buffer, const char* format, ...);

    MakTavDescription* m_owner = nullptr;
    BitFlags<unsigned int> m_clothingFlags;
    Tav::BodyPartTypeInfoQLM6 m_typeInfo;
    ClothingItem* m_clothingItem = nullptr;
    unsigned char m_clothingSetIndex = 0;
    unsigned char m_modelCodeIndex = 0;
    unsigned char m_modelIndex = 0;
    unsigned char m_styleIndex = 0;
    unsigned char m_textureIndex = 0;
    unsigned char m_degradationState = 0;
    BitFlags<unsigned short> m_characterFlags;
    int m_species = 0;
};

// The clothing-set list a part reads its sets from; the modelled and
// textured parts share its rules.
class TavClothingSetList
{
public:
    // Whether a list is bound (the species had body data).
    bool IsBound() const { return mBound; }
    void Bind(const VECTOR<Tav::BodyPartGeometryQLM6>& sets, bool bound)
    {
        mSets = sets;
        mBound = bound;
    }
    unsigned int size() const { return mSets.size(); }
    // Row `index`, or an invalid row outside the list.
    Tav::BodyPartGeometryQLM6 Row(unsigned int index) const
    {
        return index < mSets.size() ? mSets[index] : Tav::BodyPartGeometryQLM6();
    }

private:
    VECTOR<Tav::BodyPartGeometryQLM6> mSets;
    bool mBound = false;
};
