// The game's wishes: the events that can happen, the trees that lead from
// wish to wish, the lifetime wishes and the category icons, read in place
// from the one wishes resource. Every offset, count and index the resource
// holds is checked once, when it loads; a resource that fails is refused as
// a missing one is, and every lookup then answers none.
#pragma once

#include "foundation/io/EReadReason.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ERBinary;
class WishesDatabase;

namespace Wishes
{

namespace WishType
{
enum Type : std::uint8_t
{
    kEvent = 0,
    kEventAlso = 1,
};
} // namespace WishType

// Events of types 0 and 1 are fulfilled by notifications; the others are
// conditions the wish system tests itself.
constexpr bool IsCondition(unsigned int type)
{
    return type != WishType::kEvent && type != WishType::kEventAlso;
}

enum TargetType : int
{
    kTargetNone = 0,
    kTargetCategory = 1,
    kTargetCareer = 2,
    kTargetSkill = 3,
    kTargetTav = 4,
    kTargetRelationship = 5,
    kTargetMotive = 6,
    kTargetFoodEffect = 7,
    kTargetPlayType = 8,
    kTargetTrickType = 9,
    kTargetObject = 10,
    kTargetFoodType = 11,
    kTargetHarvestable = 12,
    kTargetPlantable = 13,
    kTargetFish = 14,
    kTargetMeal = 15,
};

enum NumberType : int
{
    kNumberCountdown = 2,
    kNumberTav = 4,
    kNumberObjectGuid = 5,
};

// An event record (and a lifetime wish, stored alike), read where it lies.
class Event
{
public:
    explicit Event(const std::uint8_t* record) : mRecord(record) {}
    unsigned short GetEventId() const;
    unsigned int GetWishType() const;
    bool UsesTargetIcon() const;
    short GetStringSetId() const;
    int GetTargetType() const;
    int GetNumberType() const;
    unsigned int GetIconShaderId() const;
    unsigned short GetScore() const;
    const std::uint8_t* GetRecord() const { return mRecord; }

private:
    const std::uint8_t* mRecord;
};

// The selection-weight data at the head of a node.
struct AdData
{
    signed char skillWeight = 0;
    unsigned char traitWeight = 0;
    unsigned char relationshipWeight = 0;
    unsigned char moodWeight = 0;
    unsigned int traitMaskA = 0;
    unsigned int traitMaskB = 0;
    unsigned int skillMask = 0;
    unsigned char ageMask = 0;
    signed char relationshipMin = 0;
    signed char relationshipMax = 0;
    signed char moodMin = 0;
    signed char moodMax = 0;
    signed char skillLevelMin = 0;
    signed char skillLevelMax = 0;
    signed char weightMin = 0;
    signed char weightMax = 0;
};

class Node
{
public:
    Node(const WishesDatabase* database, const std::uint8_t* record) : mDatabase(database), mRecord(record) {}
    unsigned short GetNodeId() const;
    unsigned short GetEventID() const;
    // Null when the database has no such event.
    const Event* GetEvent() const;
    short GetDefaultTarget() const;
    unsigned short GetDefaultNumber() const;
    short GetFirstChild() const;
    short GetNumBranches() const;
    int GetHappinessPoints() const;
    // Seconds.
    int GetTimeOut() const;
    int GetRepeatDelayHours() const;
    int GetCompareMode() const;
    bool IsHidden() const;
    bool InheritsTarget() const;
    bool InheritsNumber() const;
    bool IsRepeatable() const;
    bool IsTimerNode() const;
    AdData GetAdData() const;
    const std::uint8_t* GetRecord() const { return mRecord; }

private:
    const WishesDatabase* mDatabase;
    const std::uint8_t* mRecord;
};

class Tree
{
public:
    Tree(const std::uint8_t* record, const Node* nodes, short nodeCount, const std::uint8_t* childIndex)
        : mRecord(record), mNodes(nodes), mNodeCount(nodeCount), mChildIndex(childIndex)
    {
    }
    unsigned short GetTreeId() const;
    short GetNodeCount() const { return mNodeCount; }
    // Null outside 0 to GetNodeCount() - 1.
    const Node* GetNodeById(short n) const;
    const Node* GetRoot() const { return GetNodeById(0); }
    // Null when the node is not this tree's or k is not one of its children.
    const Node* GetNthChildOfNode(const Node* node, short k) const;
    // Whether `node` is one of this tree's.
    bool Holds(const Node* node) const { return node && node >= mNodes && node < mNodes + mNodeCount; }

private:
    const std::uint8_t* mRecord;
    const Node* mNodes;
    short mNodeCount;
    const std::uint8_t* mChildIndex;
};

} // namespace Wishes

class WishesDatabase
{
public:
    // Loads the resource from the binary resource manager.
    WishesDatabase();
    // Reads the given bytes in place; they must outlive the database.
    WishesDatabase(const std::uint8_t* data, std::size_t size);
    ~WishesDatabase();
    WishesDatabase(const WishesDatabase&) = delete;
    WishesDatabase& operator=(const WishesDatabase&) = delete;

    // (Re)loads from the binary resource manager; false when the resource is
    // missing or refused.
    bool LoadWishes();
    // The same over the given bytes.
    bool LoadWishes(const std::uint8_t* data, std::size_t size);
    bool IsLoaded() const { return mLoaded; }
    // Why the last load found no wishes; unset after a good load.
    const EReadReason& GetLoadReason() const { return mReason; }

    // The effective current-layout header word.
    std::uint32_t GetHeaderWord(std::size_t word) const { return mLoaded ? mHeader[word] : 0; }
    // The version the resource was stored at; 0 when nothing is loaded.
    std::uint32_t GetStoredVersion() const { return GetHeaderWord(0); }

    const Wishes::Event* GetEvent(unsigned short id) const;
    const Wishes::Event* GetLifetimeWish(unsigned short id) const;
    const Wishes::Tree* GetTree(unsigned short id) const;
    // Null outside the table.
    const Wishes::Tree* GetTreeByIndex(int i) const;
    const Wishes::Event* GetLifetimeWishByIndex(int i) const;
    const Wishes::Event* GetEventByIndex(int i) const;
    int GetNumLifetimeWish() const { return static_cast<int>(mLifetimeWishes.size()); }
    int GetNumEvents() const { return static_cast<int>(mEvents.size()); }
    int GetNumTrees() const { return static_cast<int>(mTrees.size()); }
    int GetNumCategoryTables() const { return static_cast<int>(mIconTables.size()); }
    // The icon of a category key: the first table of that type decides;
    // "WF_INVALID" when it has no such key or there is no such table.
    unsigned int GetCategoryShader(int type, short key) const;

    void SetWishSatisfied() { mWishSatisfied = true; }
    bool GetWishSatisfied() const { return mWishSatisfied; }

    // Binary search over records sorted by ascending id; none in an empty
    // list.
    template <typename Record, typename IdOf>
    static const Record* FindById(const std::vector<Record>& list, unsigned short id, IdOf idOf);

private:
    struct IconTable
    {
        std::uint32_t type = 0;
        const std::uint8_t* keys = nullptr;
        std::uint32_t keyCount = 0;
    };

    void Release();
    bool Read(const std::uint8_t* data, std::size_t size);
    bool Refuse(EReadCode code, std::size_t offset, const char* format, ...);

    ERBinary* mpResource = nullptr;
    bool mLoaded = false;
    std::uint32_t mHeader[13] = {};
    std::vector<Wishes::Event> mEvents;
    std::vector<Wishes::Event> mLifetimeWishes;
    std::vector<Wishes::Node> mNodes;
    std::vector<Wishes::Tree> mTrees;
    std::vector<IconTable> mIconTables;
    EReadReason mReason;
    bool mWishSatisfied = false;
};

template <typename Record, typename IdOf>
const Record* WishesDatabase::FindById(const std::vector<Record>& list, unsigned short id, IdOf idOf)
{
    // Signed throughout: at probe 0 high becomes -1 and the loop ends.
    if (list.empty())
        return nullptr;
    int low = 0;
    int high = static_cast<int>(list.size()) - 1;
    int probe = (low + high) / 2;
    while (high > low)
    {
        const unsigned short at = idOf(list[static_cast<std::size_t>(probe)]);
        if (id < at)
            high = probe - 1;
        else if (id > at)
            low = probe + 1;
        else
            return &list[static_cast<std::size_t>(probe)];
        probe = (low + high) / 2;
    }
    if (probe < 0 || probe >= static_cast<int>(list.size()))
        return nullptr;
    return idOf(list[static_cast<std::size_t>(probe)]) == id ? &list[static_cast<std::size_t>(probe)] : nullptr;
}

// The game-wide database; null outside a game. The game's start makes it.
WishesDatabase* GetWishes();
void SetWishes(WishesDatabase* database);
