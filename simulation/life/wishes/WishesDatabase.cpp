/*
 * Loads the big-endian wishes resource and answers lookups of events, lifetime wishes, trees and
 * category icons. Each load first releases the previous one, then Read checks the header, the
 * lists and the trees in turn, and Refuse empties everything at the first bad number. Because the
 * trees and icon tables refer to the resource bytes directly, those bytes must stay in place while
 * the database is loaded. The accessors of Event, Node and Tree decode their fields on each call
 * and rely on the checks made by Read.
 */
#include "simulation/life/wishes/WishesDatabase.h"

#include "engine/formats/data/ERBinary.h"
#include "engine/resource/EResourceManager.h"
#include "foundation/io/ByteOrder.h"
#include "simulation/life/wishes/WishesFormat.h"

#include <cstdarg>

using namespace wishesformat;

namespace Wishes
{

unsigned short Event::GetEventId() const
{
    return ReadU16BE(mRecord + event::kId);
}
unsigned int Event::GetWishType() const
{
    return mRecord[event::kWishType];
}
bool Event::UsesTargetIcon() const
{
    return (mRecord[event::kFlags] & 1) != 0;
}
short Event::GetStringSetId() const
{
    return ReadS16BE(mRecord + event::kStringSet);
}
// Read as a signed byte, so a stored 0xFF gives -1 and not 255.
int Event::GetTargetType() const
{
    return static_cast<signed char>(mRecord[event::kTargetType]);
}
int Event::GetNumberType() const
{
    return static_cast<signed char>(mRecord[event::kNumberType]);
}
unsigned int Event::GetIconShaderId() const
{
    return ReadU32BE(mRecord + event::kIcon);
}
unsigned short Event::GetScore() const
{
    return ReadU16BE(mRecord + event::kScore);
}

unsigned short Node::GetNodeId() const
{
    return ReadU16BE(mRecord + node::kNodeId);
}
unsigned short Node::GetEventID() const
{
    return ReadU16BE(mRecord + node::kEventId);
}
// Searches the database by id on each call. The load does not compare node event ids with the
// event list, so callers must expect null.
const Event* Node::GetEvent() const
{
    return mDatabase ? mDatabase->GetEvent(GetEventID()) : nullptr;
}
short Node::GetDefaultTarget() const
{
    return ReadS16BE(mRecord + node::kDefaultTarget);
}
unsigned short Node::GetDefaultNumber() const
{
    return ReadU16BE(mRecord + node::kDefaultNumber);
}
short Node::GetFirstChild() const
{
    return ReadS16BE(mRecord + node::kFirstChild);
}
short Node::GetNumBranches() const
{
    return ReadS16BE(mRecord + node::kBranchCount);
}
// Stored in units of ten points: 50 gives 500, and the largest stored value, 65535, gives 655350.
int Node::GetHappinessPoints() const
{
    return ReadU16BE(mRecord + node::kHappinessTenths) * 10;
}
// Converts hours to seconds, so 24 gives 86400; a negative stored value stays negative.
int Node::GetTimeOut() const
{
    return ReadS16BE(mRecord + node::kTimeoutHours) * 3600;
}
int Node::GetRepeatDelayHours() const
{
    return mRecord[node::kRepeatDelayHours];
}
int Node::GetCompareMode() const
{
    return static_cast<signed char>(mRecord[node::kCompareMode]);
}
bool Node::IsHidden() const
{
    return (mRecord[node::kFlags] & node::kHidden) != 0;
}
bool Node::InheritsTarget() const
{
    return (mRecord[node::kFlags] & node::kInheritsTarget) != 0;
}
bool Node::InheritsNumber() const
{
    return (mRecord[node::kFlags] & node::kInheritsNumber) != 0;
}
bool Node::IsRepeatable() const
{
    return (mRecord[node::kFlags] & node::kRepeatable) != 0;
}
bool Node::IsTimerNode() const
{
    return (mRecord[node::kFlags] & node::kTimer) != 0;
}

// Decodes the draw rules into a copy for WishWeights. The trait, relationship and mood weights are
// passed on as raw bytes, because the code there masks off the top bit or looks at the sign
// itself.
AdData Node::GetAdData() const
{
    AdData d;
    d.skillWeight = static_cast<signed char>(mRecord[node::kSkillWeight]);
    d.traitWeight = mRecord[node::kTraitWeight];
    d.relationshipWeight = mRecord[node::kRelationshipWeight];
    d.moodWeight = mRecord[node::kMoodWeight];
    d.traitMaskA = ReadU32BE(mRecord + node::kTraitMaskA);
    d.traitMaskB = ReadU32BE(mRecord + node::kTraitMaskB);
    d.skillMask = ReadU32BE(mRecord + node::kSkillMask);
    d.ageMask = mRecord[node::kAgeMask];
    // The ranges are eight signed bytes in a row, read as least and greatest pairs; the order of
    // the indexes below is the order in the record.
    const auto s8 = [this](std::size_t i) { return static_cast<signed char>(mRecord[node::kRanges + i]); };
    d.relationshipMin = s8(0);
    d.relationshipMax = s8(1);
    d.moodMin = s8(2);
    d.moodMax = s8(3);
    d.skillLevelMin = s8(4);
    d.skillLevelMax = s8(5);
    d.weightMin = s8(6);
    d.weightMax = s8(7);
    return d;
}

unsigned short Tree::GetTreeId() const
{
    return ReadU16BE(mRecord + tree::kId);
}

// The index counts from the tree's own first node, not from the start of the database's node
// array.
const Node* Tree::GetNodeById(short n) const
{
    return n >= 0 && n < mNodeCount ? mNodes + n : nullptr;
}

const Node* Tree::GetNthChildOfNode(const Node* node, short k) const
{
    // The load checked every node's child entries against this tree.
    if (!Holds(node) || k < 0 || k >= node->GetNumBranches())
        return nullptr;
    // The child index is a list of node numbers within this tree. With a first child of 4 and k =
    // 2, entry 6 is read, and the number found there goes through GetNodeById.
    const int at = node->GetFirstChild() + k;
    return GetNodeById(ReadS16BE(mChildIndex + static_cast<std::size_t>(at) * tree::kChildEntrySize));
}

} // namespace Wishes

namespace
{

// The game-wide database, null until SetWishes is called. Setting another one does not delete the
// old, so ownership stays with the caller.
WishesDatabase* gWishes = nullptr;

// Whether `count` records of `size` bytes from `offset` lie within the
// resource; 64-bit, so that no stored number can wrap the sum.
bool Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t total)
{
    // The first test keeps total - offset from going below zero, and dividing avoids a product
    // that could overflow. With 100 bytes in total, offset 40 and records of 28 bytes, 60 / 28
    // allows 2 records and refuses 3. The size must not be 0.
    return offset <= total && count <= (total - offset) / size;
}

} // namespace

WishesDatabase* GetWishes()
{
    return gWishes;
}

void SetWishes(WishesDatabase* database)
{
    gWishes = database;
}

WishesDatabase::WishesDatabase()
{
    LoadWishes();
}

WishesDatabase::WishesDatabase(const std::uint8_t* data, std::size_t size)
{
    LoadWishes(data, size);
}

WishesDatabase::~WishesDatabase()
{
    Release();
}

// Drops the lists before giving back the resource they refer to. Event, node and tree pointers
// handed out earlier are invalid from here on, and the reason of the last refusal is cleared too.
void WishesDatabase::Release()
{
    mLoaded = false;
    for (std::uint32_t& word : mHeader)
        word = 0;
    mEvents.clear();
    mLifetimeWishes.clear();
    mNodes.clear();
    mTrees.clear();
    mIconTables.clear();
    mReason.Clear();
    if (mpResource)
        _binaryman.DelRef(mpResource, kDelRefDefault);
    mpResource = nullptr;
}

// The reference taken here is held even when Read refuses the data; the next load or the
// destructor gives it back through Release.
bool WishesDatabase::LoadWishes()
{
    Release();
    mpResource = static_cast<ERBinary*>(_binaryman.AddRef(kResourceName));
    if (!mpResource)
        return Refuse(EReadCode::kTruncated, 0, "wishes: no resource \"%s\"", kResourceName);
    return Read(mpResource->GetData(), mpResource->GetSize());
}

// No reference is taken on the caller's bytes, so the caller must keep them alive until the next
// load or the destructor.
bool WishesDatabase::LoadWishes(const std::uint8_t* data, std::size_t size)
{
    Release();
    return Read(data, size);
}

// Records the reason with the byte offset it concerns and returns false, so that callers can
// refuse and leave in one statement.
bool WishesDatabase::Refuse(EReadCode code, std::size_t offset, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    mReason.SetV(code, offset, format, arguments);
    va_end(arguments);
    // Nothing half-read stays: a refused resource answers as a missing one.
    mLoaded = false;
    for (std::uint32_t& word : mHeader)
        word = 0;
    mEvents.clear();
    mLifetimeWishes.clear();
    mNodes.clear();
    mTrees.clear();
    mIconTables.clear();
    return false;
}

bool WishesDatabase::Read(const std::uint8_t* data, std::size_t size)
{
    // The version takes the first four bytes, so nothing can be read before this test. Null data
    // is reported as 0 bytes.
    if (!data || size < 4)
        return Refuse(EReadCode::kTruncated, 0, "wishes: %zu bytes hold no version", data ? size : 0);
    const std::uint32_t version = ReadU32BE(data);
    if (version != kVersion1 && version != kVersion2 && version != kVersion3)
        return Refuse(EReadCode::kBadVersion, 0, "wishes: version %u, expected 1 to 3", version);
    const std::size_t headerSize = HeaderSize(version);
    // The header's length depends on the version, so it is checked before any header word is read.
    if (size < headerSize)
        return Refuse(EReadCode::kTruncated, 0, "wishes: version %u header needs %zu bytes, %zu present", version,
                      headerSize, size);
    // Some versions place the header words differently: words[w] is the position of word w in the
    // data, and a negative one means the word isn't stored and reads as 0. Later code can then use
    // a single layout for all versions.
    if (const int* words = StoredWords(version))
    {
        for (std::size_t w = 0; w < kHeaderWords; ++w)
            mHeader[w] = words[w] < 0 ? 0 : ReadU32BE(data + static_cast<std::size_t>(words[w]) * 4);
    }
    else
    {
        for (std::size_t w = 0; w < kHeaderWords; ++w)
            mHeader[w] = ReadU32BE(data + w * 4);
    }

    // An empty list passes with any offset up to the end of the data. A count of 0 given for the
    // nodes and the extra bytes therefore checks their offset alone.
    const auto checkList = [&](HeaderWord offsetWord, std::uint32_t count, std::size_t each, const char* what) {
        const std::uint32_t offset = mHeader[offsetWord];
        if (count == 0 && offset <= size)
            return true;
        if (Fits(offset, count, each, size))
            return true;
        return Refuse(EReadCode::kBadOffset, offsetWord * 4,
                      "wishes: %u %s of %zu bytes at offset %u pass the end (%zu)", count, what, each, offset, size);
    };
    if (!checkList(kEventsOffsetWord, mHeader[kEventCountWord], event::kSize, "events") ||
        !checkList(kLifetimeWishesOffsetWord, mHeader[kLifetimeWishCountWord], event::kSize, "lifetime wishes") ||
        !checkList(kTreeTableOffsetWord, mHeader[kTreeCountWord], 4, "tree offsets") ||
        !checkList(kNodesOffsetWord, 0, node::kSize, "nodes") || !checkList(kExtraOffsetWord, 0, 1, "extra bytes") ||
        !checkList(kCategoryIconTableOffsetWord, mHeader[kCategoryIconCountWord], icons::kEntrySize, "icon tables"))
        return false;

    for (std::uint32_t i = 0; i < mHeader[kEventCountWord]; ++i)
        mEvents.emplace_back(data + mHeader[kEventsOffsetWord] + std::size_t{i} * event::kSize);
    for (std::uint32_t i = 0; i < mHeader[kLifetimeWishCountWord]; ++i)
        mLifetimeWishes.emplace_back(data + mHeader[kLifetimeWishesOffsetWord] + std::size_t{i} * event::kSize);

    // The node array has no count of its own: it runs to the end of the data.
    const std::size_t nodesAt = mHeader[kNodesOffsetWord];
    // The subtraction can't wrap, because the node offset was checked above. Bytes at the end that
    // don't fill a whole record are ignored.
    const std::size_t nodeCount = (size - nodesAt) / node::kSize;
    mNodes.reserve(nodeCount);
    // Each node is given this database's address for GetEvent, so a loaded database must not
    // change its place in memory. The array must also be complete before the first tree is built,
    // since trees point into it.
    for (std::size_t i = 0; i < nodeCount; ++i)
        mNodes.emplace_back(this, data + nodesAt + i * node::kSize);

    const std::uint32_t treeCount = mHeader[kTreeCountWord];
    mTrees.reserve(treeCount);
    for (std::uint32_t t = 0; t < treeCount; ++t)
    {
        const std::size_t entryAt = mHeader[kTreeTableOffsetWord] + std::size_t{t} * 4;
        const std::uint32_t at = ReadU32BE(data + entryAt);
        // The tree table holds offsets, so the record behind each one needs its own check before
        // its fields are read.
        if (!Fits(at, 1, tree::kSize, size))
            return Refuse(EReadCode::kBadOffset, entryAt, "wishes: tree %u at offset %u passes the end (%zu)", t, at,
                          size);
        const std::uint8_t* record = data + at;
        const short count = ReadS16BE(record + tree::kNodeCount);
        const std::uint32_t first = ReadU32BE(record + tree::kFirstNode);
        const std::uint32_t childAt = ReadU32BE(record + tree::kChildIndexOffset);
        // The order of the tests matters: a negative count would turn huge in the cast, and a
        // first node past the array would wrap the subtraction. With 100 nodes and a first node of
        // 98, a count of 2 passes and 3 is refused.
        if (count < 0 || first > nodeCount || static_cast<std::size_t>(count) > nodeCount - first)
            return Refuse(EReadCode::kBadCount, at + tree::kNodeCount,
                          "wishes: tree %u has %d nodes from node %u, the array holds %zu", t, count, first, nodeCount);
        if (childAt > size)
            return Refuse(EReadCode::kBadOffset, at + tree::kChildIndexOffset,
                          "wishes: tree %u child index at offset %u passes the end (%zu)", t, childAt, size);
        // Counts the entries from this tree's child index to the end of the data, as the tree
        // stores no length for it.
        const std::size_t childEntries = (size - childAt) / tree::kChildEntrySize;
        for (short n = 0; n < count; ++n)
        {
            const Wishes::Node& node = mNodes[first + static_cast<std::size_t>(n)];
            const int branches = node.GetNumBranches();
            // A leaf has no entries to check, so its first child number may hold any value.
            if (branches == 0)
                continue;
            const int firstChild = node.GetFirstChild();
            // Negative numbers are refused before the cast to size_t. Both parts come from 16-bit
            // fields, so their sum can't overflow an int.
            if (branches < 0 || firstChild < 0 || static_cast<std::size_t>(firstChild + branches) > childEntries)
                return Refuse(EReadCode::kBadCount, nodesAt + (first + static_cast<std::size_t>(n)) * node::kSize,
                              "wishes: tree %u node %d has %d children from entry %d, %zu entries fit", t, n, branches,
                              firstChild, childEntries);
            for (int k = 0; k < branches; ++k)
            {
                const std::size_t entryOffset = childAt + static_cast<std::size_t>(firstChild + k) * 2;
                const short child = ReadS16BE(data + entryOffset);
                // Child numbers are relative to the tree: with 5 nodes, 0 to 4 are valid.
                // GetNthChildOfNode relies on this check.
                if (child < 0 || child >= count)
                    return Refuse(EReadCode::kBadValue, entryOffset,
                                  "wishes: tree %u node %d child %d is node %d, the tree has %d", t, n, k, child,
                                  count);
            }
        }
        mTrees.emplace_back(record, mNodes.data() + first, count, data + childAt);
    }

    for (std::uint32_t i = 0; i < mHeader[kCategoryIconCountWord]; ++i)
    {
        const std::size_t entryAt = mHeader[kCategoryIconTableOffsetWord] + std::size_t{i} * icons::kEntrySize;
        IconTable table;
        table.type = ReadU32BE(data + entryAt + icons::kType);
        table.keyCount = ReadU32BE(data + entryAt + icons::kKeyCount);
        const std::uint32_t keysAt = ReadU32BE(data + entryAt + icons::kKeysOffset);
        // Unlike the lists above, the keys of each icon table lie at an offset of their own, which
        // is checked here before the pointer is kept. GetCategoryShader then reads the entries
        // without further tests.
        if (!(table.keyCount == 0 && keysAt <= size) && !Fits(keysAt, table.keyCount, icons::kKeySize, size))
            return Refuse(EReadCode::kBadOffset, entryAt + icons::kKeysOffset,
                          "wishes: icon table %u has %u keys at offset %u, passing the end (%zu)", i, table.keyCount,
                          keysAt, size);
        table.keys = data + keysAt;
        mIconTables.push_back(table);
    }
    // Set only after every check has passed.
    mLoaded = true;
    return true;
}

// The pointer leads into the database's own list and holds until the next load or release; the
// same goes for the other lookups below.
const Wishes::Event* WishesDatabase::GetEvent(unsigned short id) const
{
    return FindById(mEvents, id, [](const Wishes::Event& e) { return e.GetEventId(); });
}

const Wishes::Event* WishesDatabase::GetLifetimeWish(unsigned short id) const
{
    return FindById(mLifetimeWishes, id, [](const Wishes::Event& e) { return e.GetEventId(); });
}

const Wishes::Tree* WishesDatabase::GetTree(unsigned short id) const
{
    return FindById(mTrees, id, [](const Wishes::Tree& t) { return t.GetTreeId(); });
}

// Indexes follow the order of the tree table; one outside the range gives null.
const Wishes::Tree* WishesDatabase::GetTreeByIndex(int i) const
{
    return i >= 0 && i < GetNumTrees() ? &mTrees[static_cast<std::size_t>(i)] : nullptr;
}

const Wishes::Event* WishesDatabase::GetLifetimeWishByIndex(int i) const
{
    return i >= 0 && i < GetNumLifetimeWish() ? &mLifetimeWishes[static_cast<std::size_t>(i)] : nullptr;
}

const Wishes::Event* WishesDatabase::GetEventByIndex(int i) const
{
    return i >= 0 && i < GetNumEvents() ? &mEvents[static_cast<std::size_t>(i)] : nullptr;
}

unsigned int WishesDatabase::GetCategoryShader(int type, short key) const
{
    // Both ids are computed once, on the first call.
    static const unsigned int kUndefined = EResourceManager::CalcId("UNDEFINED", true);
    static const unsigned int kInvalid = EResourceManager::CalcId("WF_INVALID", true);
    for (const IconTable& table : mIconTables)
    {
        if (table.type != static_cast<std::uint32_t>(type))
            continue;
        // Keys are searched one by one, and the first match wins. A matching entry whose icon is
        // UNDEFINED gives WF_INVALID, the same answer as a missing key.
        for (std::uint32_t k = 0; k < table.keyCount; ++k)
        {
            const std::uint8_t* entry = table.keys + std::size_t{k} * icons::kKeySize;
            if (ReadS16BE(entry + icons::kKey) != key)
                continue;
            const unsigned int icon = ReadU32BE(entry + icons::kIcon);
            return icon == kUndefined ? kInvalid : icon;
        }
        // The first table of the type decides.
        return kInvalid;
    }
    return kInvalid;
}
