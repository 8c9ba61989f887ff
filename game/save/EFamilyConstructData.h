// The create-a-family data the game keeps while a household is being made:
// six slots, each with the person made in it (or none), that person's GUID
// and the relations the player gave it to the persons of other slots, and
// the text buffer the screens edit names in.
#pragma once

#include <array>
#include <map>
#include <memory>

class EFamilyConstructData
{
public:
    static constexpr int kSlotCount = 6;
    static constexpr int kTextCharacters = 256;

    // What a slot's person is to the person of another slot.
    enum Relation
    {
        kRelationParent = 0, // the other slot's person is this one's parent
        kRelationSpouse = 1,
        kRelationSibling = 2,
    };

    struct Slot
    {
        bool hasPerson = false;
        int guid = 0;
        // Another slot's index to the relation.
        std::map<int, int> relations;
    };

    Slot& GetSlot(int i) { return mSlots[static_cast<std::size_t>(i)]; }
    int GetRelationCount() const { return mRelationCount; }
    void SetRelationCount(int count) { mRelationCount = count; }
    // Null until the game's defaults make it.
    unsigned short* GetText() const { return mpText.get(); }
    void CreateText() { mpText = std::make_unique<unsigned short[]>(kTextCharacters); }

    // The relations into the person records of the town: spouses are
    // married, parents and siblings tied. Slots and relations whose records
    // the town lacks are passed over.
    void SaveAllFamilyRelationships() const;

private:
    std::array<Slot, kSlotCount> mSlots;
    int mRelationCount = 0;
    std::unique_ptr<unsigned short[]> mpText;
};
