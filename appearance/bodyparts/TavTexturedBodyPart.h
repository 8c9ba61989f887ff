// A body part drawn only as a layer of the composited skin: eyes, eyebrows,
// tattoos, make-up, gloves and stockings. A clothing set of such a part is
// a set of texture variations; model codes, models and styles stay 0.
#pragma once

#include "appearance/bodyparts/TavBodyPart.h"

class TavTexturedBodyPart : public TavBodyPart
{
public:
    void Init(MakTavDescription* record) override;
    void Init(int species) override;
    void DoStream(ReconBuffer* buffer, int version) override;
    bool IsValidClothingSetIndex(bool fix, bool report) override;
    bool IsValidTextureIndex(bool fix, bool report) override;
    void SetClothingSetIndex(unsigned char index) override;
    unsigned int GetClothingFlags() const override;
    unsigned int GetClothingFlags(unsigned char set) const override;
    unsigned char GetNumPossibleClothingSets() const override;
    unsigned char GetNumValidStyles(unsigned char code) const override { return GetNumPossibleStyles(code); }
    unsigned char GetNumPossibleModels() const override { return 1; }
    unsigned char GetNumPossibleTextureVariations() const override;
    bool IsGeneric() const override { return false; }
    const char* GetClothingSetName() const override;
    const char* GetClothingSetName(unsigned char set) const override;
    const char* GetTextureVariationName() const override;
    unsigned int GetCompositedTextureID(bool lowRes, int location) const override;
    unsigned int GetTextureID(bool lowRes) const override;
    unsigned int GetIconTextureID() const override;
    unsigned int GetNoneIconTextureID() const override;
    unsigned char GetRandomClothingSetIndex(int species, int flag) const override;
    unsigned char GetCorrespondingClothingSetIndex(int species, int flag) const override;
    unsigned char GetCorrespondingClothingSetIndex(int species, int flag, unsigned char set) const override;
    void SwitchToFirstAvailableDegradationStage() override { SwitchToFirstAvailableStyle(); }
    void SwitchToFirstAvailableStyle() override;
    unsigned char GetArmorValue(int type) const override;
    int GetHitPointsPerDegradationState() const override;
    unsigned int GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const override;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece) override;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag) override;
    int GetClothingSetUIIndex() const override;

    // The part's place among the textured lists, 0 for the eyes.
    unsigned char GetTexturedBodyPartIndex() const
    {
        return static_cast<unsigned char>(GetBodyPart() - Character::kFirstTexturedBodyPart);
    }
    VECTOR<Tav::BodyPartTextureQLM6> GetBodyPartData(int species) const;
    const TavClothingSetList& GetClothingSets() const { return m_clothingSets; }

protected:
    Tav::BodyPartTextureQLM6 CurrentRow() const { return m_clothingSets.Row(m_clothingSetIndex); }
    void Bind(MakTavDescription* record, int species);

    TavClothingSetList m_clothingSets;
    Tav::BodyPartTextureQLM6 m_clothingSet;
};
