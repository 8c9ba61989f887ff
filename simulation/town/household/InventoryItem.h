// The things an inventory holds, in five kinds: an object kept out of the
// world with its state, the same with its owners, every tile of a multi-tile
// object, a counted stack of small things from the "InventoryTokens" table,
// and a piece of clothing. Each kind saves its own body in the inventory's
// record and, but clothing, turns itself back into a world object.
#pragma once

#include "engine/formats/data/ERQuickdata.h"

#include <map>
#include <utility>
#include <vector>

class ELocString;
class Neighbor;
class ObjSelector;
class ReconBuffer;
class cXMTObject;
class cXObject;

// Grades of a token; kAnyQuality matches every grade in searches, and items
// without a grade report kNoQuality.
enum eToken_Quality
{
    kQualityNormal = 0,
    kQualityNice = 1,
    kQualityVeryNice = 2,
    kQualityGreat = 3,
    kQualityExcellent = 4,
    kQualityOutstanding = 5,
    kQualityPerfect = 6,
    kAnyQuality = 7,
    kNoQuality = -256,
};

// A row of "InventoryTokens" (24 bytes).
struct InventoryTokens : ERQRow
{
    using ERQRow::ERQRow;
    static constexpr unsigned int kSize = 24;
    static constexpr const char* kTable = "InventoryTokens";
    static const char* const kPositiveQualityStrings[7];

    enum Flag : unsigned int
    {
        kResource = 0x2,
        kMakesObject = 0x10,
        kIngredient = 0x20,
        kCrafting = 0x40,
        kHandObject = 0x100,
        kFish = 0x400,
        kDye = 0x4000,
        kHidden = 0x8000,
    };

    unsigned int GetGUID() const { return U32(0); }
    unsigned int GetFlags() const { return U32(4); }
    bool HasFlag(unsigned int flag) const { return IsValid() && (GetFlags() & flag) != 0; }
    // The text and icon record: name key, description key, small icon
    // symbol, alternative symbol.
    ERQRow GetTextRecord() const { return Row(8); }
    unsigned short GetTokenID() const { return U16(12); }
    short GetIngredientID() const { return I16(14); }

    bool IsIngredient() const { return HasFlag(kIngredient); }
    bool IsHidden() const { return HasFlag(kHidden); }
    bool GetName(ELocString& text) const;
    bool GetDescription(ELocString& text) const;
    unsigned int GetSmallShaderSymbol(bool preferObject) const;
};

class InventoryItem
{
public:
    enum ItemType
    {
        kObject = 0,
        kOwnable = 1,
        kToken = 2,
        kClothing = 3,
        kMultiTile = 4,
        kItemTypeCount = 5,
    };

    InventoryItem() = default;
    InventoryItem(const InventoryItem&) = delete;
    InventoryItem& operator=(const InventoryItem&) = delete;

    virtual int GetID() const { return 0; }
    virtual int GetCount() const { return 1; }
    virtual int GetGuid() const = 0;
    virtual bool HasGuid(int guid) const = 0;
    virtual int GetItemType() const = 0;
    virtual int GetOwnerID() const { return -1; }
    virtual int GetOwnershipPoints(short) const { return -1; }
    virtual int GetNumAttributes() const { return -1; }
    virtual short GetAttribute(int) const { return 0; }
    virtual void SetAttribute(int, short) {}
    virtual int GetNumSemiAttributes() const { return -1; }
    virtual short GetSemiAttribute(int) const { return 0; }
    virtual void SetSemiAttribute(int, short) {}
    virtual short GetData(int) const { return -1; }
    virtual void SetData(int, short) {}
    virtual int GetStatusText() const { return -1; }
    virtual void SetStatusText(signed char) {}
    virtual void IncrementCount(int) {}
    virtual void DecrementCount(int) {}
    virtual int GetQuality() const { return kNoQuality; }
    virtual void SetQuality(eToken_Quality) {}
    virtual InventoryTokens GetTokenRow() const { return InventoryTokens(); }
    virtual ERQRow GetIngredientToken() const { return ERQRow(); }
    virtual void DoStream(ReconBuffer* buffer, int version) = 0;
    virtual cXObject* MakeObject(Neighbor*, short) { return nullptr; }
    virtual bool IsIngredient() const { return false; }
    virtual bool IsResource() const { return false; }
    virtual bool IsHandObject() const { return false; }
    virtual bool IsClothing() const { return false; }
    virtual bool IsDye() const { return false; }
    virtual bool IsDyable() const { return false; }
    virtual bool IsRecipe() const { return false; }
    virtual bool IsBook() const { return false; }
    virtual bool IsFish() const { return false; }
    virtual bool IsCrafting() const { return false; }
    virtual bool IsHidden() const { return false; }
    virtual int GetCost() const { return 0; }
    // Gives the instance id back to the pool of live ids.
    virtual ~InventoryItem();
    virtual void ClearAttributes() {}
    virtual void SetupOwnershipInfo(cXObject*) {}

    short GetInstanceID() const { return mInstanceID; }
    void SetInstanceIDValue(short id) { mInstanceID = id; }

    // An empty item of a stored kind; null for a kind outside 0..4.
    static InventoryItem* CreateEmpty(int kind);

private:
    short mInstanceID = 0;
};

class ObjectItem : public InventoryItem
{
public:
    // A data entry: field index 0..73 and its value.
    using DataEntry = std::pair<short, short>;
    static constexpr int kDataFieldCount = 74;
    // Entries saved without their indexes: one for every field the object
    // data uses.
    static constexpr int kCompactEntryCount = 71;

    ObjectItem() = default;
    explicit ObjectItem(ObjSelector* type);
    explicit ObjectItem(cXObject* object);

    int GetGuid() const override { return static_cast<int>(mGUID); }
    bool HasGuid(int guid) const override { return static_cast<int>(mGUID) == guid; }
    int GetItemType() const override { return kObject; }
    int GetNumAttributes() const override { return static_cast<int>(mAttributes.size()); }
    short GetAttribute(int i) const override;
    void SetAttribute(int i, short value) override;
    int GetNumSemiAttributes() const override { return static_cast<int>(mSemiAttributes.size()); }
    short GetSemiAttribute(int i) const override;
    void SetSemiAttribute(int i, short value) override;
    short GetData(int field) const override;
    // Ignored for a field outside 0..73.
    void SetData(int field, short value) override;
    int GetStatusText() const override { return mStatusText; }
    void SetStatusText(signed char index) override { mStatusText = index; }
    void DoStream(ReconBuffer* buffer, int version) override;
    cXObject* MakeObject(Neighbor* person, short id) override;
    bool IsRecipe() const override;
    bool IsBook() const override;
    int GetCost() const override { return GetData(41); }
    void ClearAttributes() override { mAttributes.clear(); }

    virtual void LoadItemInfo(cXObject* object, Neighbor* person, short id);

    unsigned int GetGUIDValue() const { return mGUID; }
    const std::vector<DataEntry>& GetDataEntries() const { return mData; }
    const std::vector<short>& GetStaticAttributes() const { return mStaticAttributes; }

protected:
    unsigned int mGUID = 0;
    signed char mStatusText = -1;
    std::vector<short> mAttributes;
    std::vector<short> mSemiAttributes;
    std::vector<short> mStaticAttributes;
    std::vector<DataEntry> mData;
};

class OwnableItem : public ObjectItem
{
public:
    using Owner = std::pair<short, short>; // person id, ownership points

    OwnableItem() = default;
    explicit OwnableItem(cXObject* object);

    int GetItemType() const override { return kOwnable; }
    int GetOwnerID() const override { return mOwners.empty() ? 0 : mOwners.front().first; }
    int GetOwnershipPoints(short owner) const override;
    void DoStream(ReconBuffer* buffer, int version) override;
    cXObject* MakeObject(Neighbor* person, short id) override;
    void LoadItemInfo(cXObject* object, Neighbor* person, short id) override;
    void SetupOwnershipInfo(cXObject* object) override;
    // Before the first owner with fewer points.
    void AddOwner(short owner, short points);
    const std::vector<Owner>& GetOwners() const { return mOwners; }

private:
    std::vector<Owner> mOwners;
};

class MTObjectItem : public InventoryItem
{
public:
    // First offset, then second offset, to the tile's item.
    using SubTiles = std::map<int, std::map<int, ObjectItem*>>;

    MTObjectItem() = default;
    explicit MTObjectItem(cXMTObject* object);
    ~MTObjectItem() override;

    int GetGuid() const override;
    bool HasGuid(int guid) const override;
    int GetItemType() const override { return kMultiTile; }
    short GetAttribute(int) const override { return -1; }
    short GetSemiAttribute(int) const override { return -1; }
    bool IsHidden() const override;
    void DoStream(ReconBuffer* buffer, int version) override;
    cXObject* MakeObject(Neighbor* person, short id) override;

    // The per-tile forms stand beside the item-wide answers.
    using InventoryItem::GetData;
    using InventoryItem::GetGuid;
    using InventoryItem::GetNumAttributes;
    using InventoryItem::GetNumSemiAttributes;
    using InventoryItem::SetAttribute;
    using InventoryItem::SetData;
    using InventoryItem::SetSemiAttribute;

    int GetGuid(int x, int y) const;
    ObjSelector* GetMasterSelector() const;
    int GetNumAttributes(int x, int y) const;
    short GetAttribute(int x, int y, int i) const;
    void SetAttribute(int x, int y, int i, short value);
    int GetNumSemiAttributes(int x, int y) const;
    short GetSemiAttribute(int x, int y, int i) const;
    void SetSemiAttribute(int x, int y, int i, short value);
    short GetData(int x, int y, int field) const;
    void SetData(int x, int y, int field, short value);
    unsigned int GetIconSymbol() const { return mIconSymbol; }
    void SaveSubTiles(cXMTObject* object);
    ObjectItem* GetObjectItem(int x, int y) const;
    void LoadItemInfo(cXMTObject* object, Neighbor* person, short id);
    const SubTiles& GetSubTiles() const { return mSubTiles; }

private:
    void ClearSubTiles();

    SubTiles mSubTiles;
    unsigned int mIconSymbol = 0;
};

class TokenItem : public InventoryItem
{
public:
    static constexpr int kMaxCount = 999;

    TokenItem() = default;
    TokenItem(short id, int count, int quality);

    int GetID() const override { return static_cast<unsigned short>(mTokenID); }
    int GetCount() const override { return mCount; }
    int GetGuid() const override { return mRow ? static_cast<int>(mRow.GetGUID()) : 0; }
    bool HasGuid(int guid) const override { return GetGuid() == guid; }
    int GetItemType() const override { return kToken; }
    void IncrementCount(int n) override;
    void DecrementCount(int n) override { IncrementCount(-n); }
    int GetQuality() const override;
    void SetQuality(eToken_Quality quality) override;
    InventoryTokens GetTokenRow() const override { return mRow; }
    ERQRow GetIngredientToken() const override;
    void DoStream(ReconBuffer* buffer, int version) override;
    cXObject* MakeObject(Neighbor* person, short id) override;
    bool IsIngredient() const override { return mRow.HasFlag(InventoryTokens::kIngredient); }
    bool IsResource() const override { return mRow.HasFlag(InventoryTokens::kResource); }
    bool IsHandObject() const override { return mRow.HasFlag(InventoryTokens::kHandObject); }
    bool IsDye() const override { return mRow.HasFlag(InventoryTokens::kDye); }
    bool IsFish() const override { return mRow.HasFlag(InventoryTokens::kFish); }
    bool IsCrafting() const override { return mRow.HasFlag(InventoryTokens::kCrafting); }
    bool IsHidden() const override { return mRow.HasFlag(InventoryTokens::kHidden); }
    int GetCost() const override;

    short GetValue() const { return mValue; }
    void SetValue(short value) { mValue = value; }
    short GetWeight() const { return mWeight; }
    void SetWeight(short weight) { mWeight = weight; }
    // The "Ingredient" row whose first value is the ingredient id.
    static ERQRow FindIngredientToken(short ingredient);

private:
    short mTokenID = 0;
    int mCount = 0;
    short mValue = 0;
    short mWeight = 0;
    int mQuality = kQualityNormal;
    InventoryTokens mRow;
};

// What a clothing item copies of a body part of a person's appearance: its
// kind and how it is worn. The appearance code fills it from its own part.
struct ClothingBodyPart
{
    int kind = 25;
    unsigned char setIndex = 0;
    unsigned char styleIndex = 0;
    unsigned char textureIndex = 0;
    unsigned char wearState = 0;
};

class ClothingItem : public InventoryItem
{
public:
    static constexpr int kNoBodyPart = 25;

    ClothingItem() = default;
    ClothingItem(short id, int species);

    int GetID() const override { return mClothingID; }
    int GetGuid() const override { return -1; }
    bool HasGuid(int) const override { return false; }
    int GetItemType() const override { return kClothing; }
    short GetData(int) const override { return 0; }
    void DoStream(ReconBuffer* buffer, int version) override;
    bool IsClothing() const override { return true; }
    bool IsDyable() const override;

    int GetSpecies() const { return mSpecies; }
    int GetBodyPart() const { return mBodyPart; }
    int GetClothingSetIndex() const { return mSetIndex; }
    unsigned int GetValue() const { return mValue; }
    short GetNeighborID() const { return mNeighborID; }
    void SetNeighborID(short id) { mNeighborID = id; }
    // Only a part of the item's own body part is copied.
    void CopyFromTavBodyPart(const ClothingBodyPart* part);
    int GetStyleIndex() const { return mStyleIndex; }
    int GetTextureIndex() const { return mTextureIndex; }
    int GetWearState() const { return mWearState; }
    // The worn piece's remaining hit points are the value its clothing set
    // gives a new item, worn down by weather; the flag tells it was damaged.
    int GetCurrentHitPoints() const { return static_cast<int>(mValue); }
    void SetCurrentHitPoints(int points) { mValue = static_cast<unsigned int>(points); }
    bool GetIsDamaged() const { return mFlag; }
    void SetIsDamaged(bool damaged) { mFlag = damaged; }
    // The clothing id of the first row with both names; 0 when none.
    static short FindClothingItemID(const char* partName, const char* setName);

private:
    unsigned int mValue = 0;
    short mNeighborID = 0;
    short mClothingID = 0;
    unsigned char mBodyPart = kNoBodyPart;
    unsigned char mSetIndex = 0;
    unsigned char mStyleIndex = 0;
    unsigned char mTextureIndex = 0;
    unsigned char mWearState = 0;
    unsigned char mSpecies = 0;
    bool mFlag = false;
};

// The GUID of the book object a "BooksData" row names by its byte 9; the
// generic book's for types without their own and for no row.
unsigned int GetBookGuidFromBookData(ERQRow row);
bool IsABook(unsigned int guid);
