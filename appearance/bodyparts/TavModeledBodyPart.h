// A body part drawn as a model of its own: head, scalp, facial feature,
// hair, torso, lower body, shoes and the four accessories. It binds the
// part to its clothing sets for the species, checks the clothing-set, model
// and texture indices against them, moves the part to the first model a
// set has, and lists and positions the sets tav-making offers.
#pragma once

#include "appearance/bodyparts/TavClothedBodyPart.h"

class TavModeledBodyPart : public TavClothedBodyPart
{
public:
    static constexpr int kDyeCount = 9;

    void DoStream(ReconBuffer* buffer, int version) override;
    bool IsValid(bool fix, bool report) override;
    unsigned char GetNumValidStyles(unsigned char code) const override;
    unsigned char GetNumPossibleModels() const override;
    bool IsGeneric() const override;
    void SwitchToFirstAvailableDegradationStage() override;
    void SwitchToFirstAvailableStyle() override;
    using TavClothedBodyPart::GetValidClothingSetIndexes;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece) override;

    virtual bool IsValidModelIndex(bool fix, bool report);
    virtual bool IsModelRequired() const { return false; }
    virtual EString GetModelName() const;
    virtual unsigned int GetModelID() const;
    virtual void GetRequiredDyesForTextureVariation(unsigned char variation, short dyes[kDyeCount]) const;

    Tav::BodyPartGeometryQLM6 GetCurrentClothingSet() const { return m_clothingSet; }

protected:
    // The hair and the other modelled parts match a set's name over its
    // first 128 characters.
    int CorrespondingNameLength() const override;
    // The first model index whose model id is not 0; false when none.
    bool FirstAvailableModel(unsigned char& model) const;
};
