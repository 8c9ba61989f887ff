// A body part drawn as a model of its own: head, scalp, facial feature,
// hair, torso, lower body, shoes and the four accessories. It binds the
// part to its clothing sets for the species, checks the clothing-set, model
// and texture indices against them, moves the part to the first model a
// set has, and lists and positions the sets tav-making offers.
#pragma once

#include "appearance/bodyparts/TavBodyPart.h"

class TavModeledBodyPart : public TavBodyPart
{
public:
    static constexpr int kDyeCount = 9;

    void Init(MakTavDescription* record) override;
    void Init(int species) override;
    void DoStream(ReconBuffer* buffer, int version) override;
    bool IsValid(bool fix, bool report) override;
    bool IsValidClothingSetIndex(bool fix, bool report) override;
    bool IsValidTextureIndex(bool fix, bool report) override;
    void SetClothingSetIndex(unsigned char index) override;
    unsigned int GetClothingFlags() const override;
    unsigned int GetClothingFlags(unsigned char set) const override;
    unsigned char GetNumPossibleClothingSets() const override;
    unsigned char GetNumValidStyles(unsigned char code) const override;
    unsigned char GetNumPossibleModels() const override;
    unsigned char GetNumPossibleTextureVariations() const override;
    bool IsGeneric() const override;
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
    void SwitchToFirstAvailableDegradationStage() override;
    void SwitchToFirstAvailableStyle() override;
    unsigned char GetArmorValue(int type) const override;
    int GetHitPointsPerDegradationState() const override;
    unsigned int GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const override;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece) override;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag) override;
    int GetClothingSetUIIndex() const override;

    virtual bool IsValidModelIndex(bool fix, bool report);
    virtual bool IsModelRequired() const { return false; }
    virtual EString GetModelName() const;
    virtual unsigned int GetModelID() const;
    virtual void GetRequiredDyesForTextureVariation(unsigned char variation, short dyes[kDyeCount]) const;

    // The part's clothing sets for a species.
    VECTOR<Tav::BodyPartGeometryQLM6> GetBodyPartData(int species) const;
    static bool CanAddClothingToList(bool a, bool b) { return a == b; }
    const TavClothingSetList& GetClothingSets() const { return m_clothingSets; }
    Tav::BodyPartGeometryQLM6 GetCurrentClothingSet() const { return m_clothingSet; }

protected:
    // The current set when the clothing-set index lies in the list.
    Tav::BodyPartGeometryQLM6 CurrentRow() const { return m_clothingSets.Row(m_clothingSetIndex); }
    // The first model index whose model id is not 0; false when none.
    bool FirstAvailableModel(unsigned char& model) const;
    int ListSets(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece, bool onePieceTest);
    void Bind(MakTavDescription* record, int species);

    TavClothingSetList m_clothingSets;
    Tav::BodyPartGeometryQLM6 m_clothingSet;
};
