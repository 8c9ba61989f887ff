// The create-a-family data the game keeps while a household is being made:
// six slots, each a detached person (the person made or edited in it, its
// GUID and neighbour id, and the relations the player gave it to the
// persons of other slots), then the household's own part, the text buffer
// that holds its name while the screens edit it.
#pragma once

#include "simulation/town/neighborhood/ENeighborhoodCustomChar.h"

#include <array>
#include <memory>
#include <string>

class Family;

class EFamilyConstructData
{
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kTextCharacters = 256;

    ENeighborhoodCustomChar& GetSlot(int i) { return mSlots[static_cast<std::size_t>(i)]; }
    const ENeighborhoodCustomChar& GetSlot(int i) const { return mSlots[static_cast<std::size_t>(i)]; }
    int GetRelationCount() const { return mRelationCount; }
    void SetRelationCount(int count) { mRelationCount = count; }
    // Null until the game's defaults make it.
    unsigned short* GetText() const { return mpText.get(); }
    void CreateText() { mpText = std::make_unique<unsigned short[]>(kTextCharacters); }

    // The household's part both ways: the household takes the name the
    // buffer holds (nothing changes without a buffer), and the buffer takes
    // the household's name, cut to the buffer and terminated.
    void GiveFamilyPart(Family* family) const;
    void TakeFamilyPart(const Family* family);
    // The buffer's text; empty without one.
    std::u16string GetFamilyName() const;

    // The relations into the person records of the town: spouses are
    // married, parents and siblings tied. Slots and relations whose records
    // the town lacks are passed over.
    void SaveAllFamilyRelationships() const;

private:
    std::array<ENeighborhoodCustomChar, kSlotCount> mSlots;
    int mRelationCount = 0;
    std::unique_ptr<unsigned short[]> mpText;
};
