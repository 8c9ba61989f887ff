// A body part drawn only as a layer of the composited skin: eyes, eyebrows,
// tattoos, make-up, gloves and stockings. A clothing set of such a part is
// a set of texture variations; model codes, models and styles stay 0.
#pragma once

#include "appearance/bodyparts/TavClothedBodyPart.h"

class TavTexturedBodyPart : public TavClothedBodyPart
{
public:
    void DoStream(ReconBuffer* buffer, int version) override;
    unsigned char GetNumValidStyles(unsigned char code) const override { return GetNumPossibleStyles(code); }
    unsigned char GetNumPossibleModels() const override { return 1; }
    bool IsGeneric() const override { return false; }
    void SwitchToFirstAvailableDegradationStage() override { SwitchToFirstAvailableStyle(); }
    void SwitchToFirstAvailableStyle() override;
    using TavClothedBodyPart::GetValidClothingSetIndexes;
    int GetValidClothingSetIndexes(std::vector<Tav::ClothingSetIndexInfo>& list, int flag, bool onePiece) override;

    // The part's place among the textured lists, 0 for the eyes.
    unsigned char GetTexturedBodyPartIndex() const
    {
        return static_cast<unsigned char>(GetBodyPart() - Character::kFirstTexturedBodyPart);
    }
};
