// The container of what a person record, a household or an object carries:
// its items in insertion order (positions are the indexes every operation
// uses), a journal of the token kinds ever collected, and a maximum item
// count. The catalogue's "InventoryTokens", "Ingredient", "ClothingItems",
// "BooksData" and "CompositionsData" tables say what the tokens, clothes,
// books and compositions are.
#pragma once

#include "simulation/town/household/InventoryItem.h"

#include <vector>

class Family;
class Neighbor;
class ReconBuffer;
class cXObject;

class InventoryItems
{
public:
    static constexpr int kInvalidIndex = -1;
    static constexpr int kDefaultMaxItems = 100;
    // Removing an ingredient by this mode takes the best stack.
    static constexpr int kHighestQuality = 256;

    // Shared by every container; 1 when the program starts.
    static short s_nNextInstanceID;
    // Set once the counter has passed 32,767 and started again from 1: every
    // id from 1 up may then name a live item.
    static bool s_bInstanceIDsWrapped;

    InventoryItems();
    InventoryItems(const InventoryItems&) = delete;
    InventoryItems& operator=(const InventoryItems&) = delete;
    ~InventoryItems();

    void Clear();
    // Exchanges the items and the journals; owners and maximums stay.
    void Swap(InventoryItems& other);
    void SetMaxItems(int count) { mMaxItems = count; }
    int GetMaxItems() const { return mMaxItems; }
    void SetOwningPerson(Neighbor* person) { mpOwningPerson = person; }
    Neighbor* GetOwningPerson() const { return mpOwningPerson; }
    void SetOwningFamily(Family* family) { mpOwningFamily = family; }
    Family* GetOwningFamily() const { return mpOwningFamily; }

    // Counting and access.
    int CountItems() const { return static_cast<int>(mItems.size()); }
    bool InventoryFull() const { return CountItems() >= mMaxItems; }
    int GetNonTokenCount() const;
    InventoryItem* GetItem(int i) const;
    int GetItemIndex(const InventoryItem* item) const;
    std::vector<InventoryItem*>::const_iterator Begin() const { return mItems.begin(); }
    std::vector<InventoryItem*>::const_iterator End() const { return mItems.end(); }
    InventoryItem* GetItemByInstanceID(short id) const;

    // The catalogue.
    static InventoryTokens GetTokenFromID(short id);
    static short GetTokenIDFromGUID(int guid);
    static ERQRow GetClothingItemLookupFromID(short id);
    static void GetIngredientTokensByType(std::vector<ERQRow>& out, int type);
    static InventoryItems* GetActiveFamilyInventory();
    static InventoryItems* GetInitialFamilyInventory();
    static InventoryItems* GetInventoryByNeighborID(short id);
    // Words of the journal: one bit for every token id up to the highest.
    static int JournalWordCount();

    // Finding; -1 when none.
    int GetObjectItemIndex(int guid) const { return GetObjectItemIndex(guid, 0); }
    int GetObjectItemIndex(int guid, int start) const;
    int GetTokenItemIndex(short id, int quality) const;
    int GetTokenItemCount(short id, int quality) const;
    int GetOwnableItemIndex(short owner, int guid) const;
    int GetClothingItemIndex(short id) const;
    ClothingItem* GetClothingItem(short person, int bodyPart) const;
    void GetChooseableClothingItems(std::vector<ClothingItem*>& out, int bodyPart, int species, short person) const;
    InventoryItem* GetIngredient(short ingredient, int n) const;
    void GetFishItems(std::vector<InventoryItem*>& out) const;
    void GetBookItems(std::vector<InventoryItem*>& out) const;

    // Adding: the position of the new or grown item, or kInvalidIndex.
    int AddItem(InventoryItem* item, int quality);
    int AddTokenItem(short id, int n, int quality, short weight);
    int AddObjectItem(int guid, int quality);
    int AddOwnableItem(int guid) { return AddObjectItem(guid, 0); }
    int AddObjectItem(cXObject* object, int quality);
    int AddObjectItemFromInteraction(cXObject* object, int quality);
    int AddOwnableItem(cXObject* object);
    int AddClothingItem(short id);
    static bool CanBeMovedToInventory(cXObject* object);
    static void SetInstanceID(InventoryItem* item);
    // An item going away frees its id for reuse once the counter has wrapped.
    static void ReleaseInstanceID(short id);

    // Removing.
    void RemoveItem(int i, int n);
    int RemoveObjectItem(int guid);
    void RemoveObjectItemFromIndex(int i) { RemoveItem(i, 1); }
    int RemoveClothingItem(short id);
    int RemoveOwnableItem(short owner, int guid);
    int RemoveTokenItem(short id, int n, int quality);
    bool RemoveIngredientTokenItem(short id, int n, int mode);
    void RemoveItemByInstanceID(short id, int n);

    void MarkTokenAsBeingCollected(short id);
    bool IsTokenCollected(short id) const;
    const std::vector<unsigned int>& GetJournal() const { return mJournal; }

    // Moves everything of other here; true when every item came.
    bool MergeInventories(InventoryItems* other);

    void DoStream(ReconBuffer* buffer, int version);

private:
    int AddObjectItem(cXObject* object, int quality, bool needPickable);
    static bool CanBeMovedToInventory(cXObject* object, bool needPickable);
    int Append(InventoryItem* item);

    std::vector<InventoryItem*> mItems;
    std::vector<unsigned int> mJournal;
    Neighbor* mpOwningPerson = nullptr;
    Family* mpOwningFamily = nullptr;
    int mMaxItems = kDefaultMaxItems;
};

// Books and compositions.
ERQRow GetBookDataFromID(int id);
int AddBookToTavInventory(Neighbor* person, int id);
int DoInventoryTransfer(InventoryItems* to, InventoryItems* from, short id);
int GetUnlearnedComposition(Neighbor* person);
