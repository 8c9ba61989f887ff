// A detached copy of a person for the family-making screens: an
// appearance record, chosen person-data values, a portrait, the person it
// stands for (GUID and neighbour id), and the household, starting lot and
// relations the screens give it. Its first and last name are its appearance
// record's.
#pragma once

#include <map>

class ETexture;
class Family;
class ITavDescription;
class Neighbor;

// What the person of another slot is to this slot's person.
enum eConstructRelationType : int
{
    kConstructRelationParent = 0, // the other slot's person is this one's parent
    kConstructRelationSpouse = 1,
    kConstructRelationSibling = 2,
};

class ENeighborhoodCustomChar
{
public:
    ENeighborhoodCustomChar();
    ENeighborhoodCustomChar(const ENeighborhoodCustomChar&) = delete;
    ENeighborhoodCustomChar& operator=(const ENeighborhoodCustomChar&) = delete;
    virtual ~ENeighborhoodCustomChar();

    ITavDescription* GetCustomTavDescription() const { return mpDescription; }
    // Deletes the record held before and holds this one.
    void SetCustomTavDescription(ITavDescription* description);

    void SetNeighborData(int index, short value) { mPersonData[index] = value; }
    const std::map<int, short>& GetNeighborData() const { return mPersonData; }
    // A first index of 0 or more and a last below 109, else nothing.
    void CopyFromNeighborData(const Neighbor* record, int first, int last);
    // Same bounds; an index never stored writes 0.
    void CopyToNeighborData(Neighbor* record, int first, int last) const;

    ETexture* GetThumbnail() const { return mpThumbnail; }
    void SetThumbnail(ETexture* texture) { mpThumbnail = texture; }
    Family* GetFamily() const { return mpFamily; }
    void SetFamily(Family* family) { mpFamily = family; }
    int GetStartingLot() const { return mStartingLot; }
    void SetStartingLot(int lot) { mStartingLot = lot; }
    int GetGUID() const { return mGUID; }
    void SetGUID(int guid) { mGUID = guid; }
    int GetNeighborID() const { return mNeighborID; }
    void SetNeighborID(int id) { mNeighborID = id; }
    bool IsTavInSlot() const { return mInSlot; }
    void SetTavInSlot(bool on) { mInSlot = on; }
    bool IsNewTavInSlot() const { return mNewInSlot; }
    void SetNewTavInSlot(bool on) { mNewInSlot = on; }
    void AddRelation(unsigned int key, eConstructRelationType type) { mRelations[key] = type; }
    const std::map<unsigned int, eConstructRelationType>& GetRelations() const { return mRelations; }

private:
    static bool InBounds(int first, int last);

    ITavDescription* mpDescription;
    std::map<int, short> mPersonData;
    ETexture* mpThumbnail = nullptr;
    Family* mpFamily = nullptr;
    int mStartingLot = 0;
    int mGUID = 0;
    int mNeighborID = 0;
    bool mInSlot = false;
    bool mNewInSlot = false;
    std::map<unsigned int, eConstructRelationType> mRelations;
};
