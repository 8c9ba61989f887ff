// What the modelled and the textured body parts share, both reading their
// clothing sets from the body data's list of their body part: the binding
// to the sets for the species, the clothing-set and texture indices checked
// against them, the sets' flags, names and ids, armour and hit points, the
// random and corresponding sets, and the lists tav-making offers.
#pragma once

#include "appearance/bodyparts/TavBodyPart.h"

class TavClothedBodyPart : public TavBodyPart
{
public:
    void Init(MakTavDescription* record) override;
    void Init(int species) override;
    bool IsValidClothingSetIndex(bool fix, bool report) override;
    bool IsValidTextureIndex(bool fix, bool report) override;
    void SetClothingSetIndex(unsigned char index) override;
    unsigned int GetClothingFlags() const override;
    unsigned int GetClothingFlags(unsigned char set) const override;
    unsigned char GetNumPossibleClothingSets() const override;
    unsigned char GetNumPossibleTextureVariations() const override;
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
    unsigned char GetArmorValue(int type) const override;
    int GetHitPointsPerDegradationState() const override;
    unsigned int GetTextureVariationsIconID(std::vector<unsigned int>& ids, unsigned char set) const override;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag) override;
    int GetClothingSetUIIndex() const override;

    // The part's clothing sets for a species.
    VECTOR<Tav::BodyPartGeometryQLM6> GetBodyPartData(int species) const;
    const TavClothingSetList& GetClothingSets() const { return m_clothingSets; }
    static bool CanAddClothingToList(bool a, bool b) { return a == b; }

protected:
    // The current set when the clothing-set index lies in the list.
    Tav::BodyPartGeometryQLM6 CurrentRow() const { return m_clothingSets.Row(m_clothingSetIndex); }
    void Bind(MakTavDescription* record, int species);
    // The flags, the clothing set and the indices of a saved part; `models`
    // adds the model code, model and style between the set and the texture.
    void StreamIndices(ReconBuffer* buffer, bool models);
    // Appends the sets of dress set `flag` to `list`, the "none" set first;
    // with `onePieceTest`, a torso set only when it is a one-piece outfit
    // exactly when `onePiece` asks for one.
    int ListSets(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece, bool onePieceTest);
    // How many characters of a set's name find the set of that name for
    // another species.
    virtual int CorrespondingNameLength() const;

    TavClothingSetList m_clothingSets;
    Tav::BodyPartGeometryQLM6 m_clothingSet;
};
