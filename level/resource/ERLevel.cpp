/*
 * Builds a level from its stored form, writes it back and frees it with the objects it came with.
 * Reading has two stages: the record's lists are filled with plain references while the structure
 * is still being read, then Adopt checks the objects, takes them into m_owned and finishes the
 * oldest layouts. m_owned alone decides what the destructor deletes; the instance lists and the
 * update tree only point at objects. Code that adds an instance later goes through Take, which
 * keeps each object in m_owned once. The file form and the stream form share one record reader and
 * differ in the words around the structure.
 */
#include "level/resource/ERLevel.h"

#include "engine/core/EEngine.h"
#include "engine/resource/EResourceBytes.h"
#include "engine/resource/EResourceFactory.h"
#include "foundation/io/EMemoryFile.h"
#include "foundation/io/EStructureCapture.h"
#include "foundation/math/EBoundTreeNode.h"
#include "level/instances/EInstance.h"
#include "level/lights/EILight.h"
#include "level/resource/LevelSource.h"

#include <algorithm>
#include <new>

ELevelManager _levelman;

namespace
{

using LevelSource::Refuse;

// The smallest mid-lot records: class versions 6 and 7 (fifteen words and
// two floats) and 8 (thirteen words and two floats without progression
// levels).
constexpr unsigned long long kOldMidLotRecordSize = 17 * 4;
// Both sizes are lower bounds used to check a stored count before the loop trusts it: 68 bytes a
// record before class version 8, 60 bytes from then on. A record that gets shorter needs its bound
// lowered too, or valid levels are refused.
constexpr unsigned long long kMidLotRecordSize = 15 * 4;
// A key and a reference.
constexpr unsigned long long kUpdateEntrySize = 8;
constexpr unsigned long long kReferenceSize = 4;

// The static_casts from EStorable to EInstance rest on this check, so it has to come before them
// wherever the object's type is still open.
bool IsInstance(const EStorable* object)
{
    return EStorable::IsDerivedFrom(object, &EInstance::m_typeInfo);
}

} // namespace

ERLevel::ERLevel() = default;

// The order matters: the wall posts and the engine's current-level pointer are dealt with before
// the arrays and the owned objects go.
ERLevel::~ERLevel()
{
    Deallocate();
    // The posts go while the level they may sit in is still whole.
    m_wallPosts.WallPostStorage::Deallocate();
    if (_pEngine)
        _pEngine->ClearCurrentLevel(this);
    FreeRoomArrays();
    FreeOrderTable();
    if (s_levelGone)
        s_levelGone();
    if (m_levelModel)
        m_levelModel->DelRef();
    m_levelModel = nullptr;
    // Objects of a structure own nothing they reference: each goes on its
    // own, after none of them belongs to the level any more.
    for (EStorable* object : m_owned)
    {
        if (IsInstance(object))
            static_cast<EInstance*>(object)->SetLevel(nullptr);
    }
    // The list is moved to a local first, so m_owned is already empty while the objects are being
    // deleted and a call back into the level cannot disturb the loop.
    std::vector<EStorable*> owned;
    owned.swap(m_owned);
    for (EStorable* object : owned)
        object->SafeDelete();
    for (BitArray2D*& mask : m_masks)
    {
        delete mask;
        mask = nullptr;
    }
}

// --- reading -----------------------------------------------------------------

namespace
{

// Null comes back both for a stored null reference, which is valid, and for an object of the wrong
// type. Callers tell the two apart by asking whether the source has failed.
template <typename Source>
EInstance* ReadInstanceReference(Source& source)
{
    EStorable* object = nullptr;
    source >> object;
    if (object && !IsInstance(object))
    {
        Refuse(source, EReadCode::kBadValue, "level: a reference to a %s where an instance belongs",
               object->GetTypeName());
        return nullptr;
    }
    return static_cast<EInstance*>(object);
}

// The count is checked against the bytes left, at eight bytes an entry, before the old entries are
// removed: 100 entries need 800 bytes. A refused count therefore leaves the tree as it was.
template <typename Source>
Source& ReadUpdateTree(Source& source, ERLevel::UpdateTree& tree)
{
    unsigned int count = 0;
    source >> count;
    if (LevelSource::Failed(source))
        return source;
    if (!LevelSource::CountFits(source, count, kUpdateEntrySize))
    {
        Refuse(source, EReadCode::kBadCount, "level: update tree of %u entries, %lld bytes left", count,
               LevelSource::BytesLeft(source));
        return source;
    }
    tree.RemoveAll();
    for (unsigned int i = 0; i < count && !LevelSource::Failed(source); ++i)
    {
        unsigned int key = 0;
        source >> key;
        EInstance* instance = ReadInstanceReference(source);
        // The failure test comes first so that an entry whose key or reference could not be read
        // is not put into the tree as a null.
        if (!LevelSource::Failed(source) && !tree.SetValue(key, instance))
            Refuse(source, EReadCode::kNoMemory, "level: no memory for update tree entry %u", i);
    }
    return source;
}

} // namespace

EStream& operator>>(EStream& stream, ERLevel::UpdateTree& tree)
{
    return ReadUpdateTree(stream, tree);
}

EFile& operator>>(EFile& file, ERLevel::UpdateTree& tree)
{
    return ReadUpdateTree(file, tree);
}

// Has to mirror ReadUpdateTree: the count, then a key and a reference for each entry. The cast to
// EStorable* makes the value go out as an object reference, the form the reader takes back.
EStream& operator<<(EStream& stream, const ERLevel::UpdateTree& tree)
{
    stream << static_cast<unsigned int>(tree.GetSize());
    for (auto* it = tree.Head(); it; it = ERLevel::UpdateTree::Next(it))
        stream << ERLevel::UpdateTree::GetKey(it) << static_cast<EStorable*>(ERLevel::UpdateTree::GetValue(it));
    return stream;
}

// Fills one of the level's fixed arrays, so the limit is the array's capacity and not the bytes
// left. Null references keep their slot, which keeps the stored positions intact.
template <typename Source>
void ERLevel::ReadList(Source& source, EInstance** slots, int& count, int capacity, const char* name)
{
    unsigned int stored = 0;
    source >> stored;
    if (LevelSource::Failed(source))
        return;
    // The comparison is unsigned: a stored count of 0xFFFFFFFF is refused here instead of becoming
    // -1 and passing as small.
    if (stored > static_cast<unsigned int>(capacity))
    {
        Refuse(source, EReadCode::kBadCount, "level: %s of %u entries, at most %d", name, stored, capacity);
        return;
    }
    for (unsigned int i = 0; i < stored && !LevelSource::Failed(source); ++i)
        slots[i] = ReadInstanceReference(source);
    count = static_cast<int>(stored);
}

// Unlike ReadList, this takes an object of whatever type into a growing vector. The types are
// checked in Adopt, once the whole structure has been read.
template <typename Source>
void ERLevel::ReadNodeList(Source& source, std::vector<EStorable*>& list, const char* name)
{
    unsigned int count = 0;
    source >> count;
    if (LevelSource::Failed(source))
        return;
    if (!LevelSource::CountFits(source, count, kReferenceSize))
    {
        Refuse(source, EReadCode::kBadCount, "level: %s of %u entries, %lld bytes left", name, count,
               LevelSource::BytesLeft(source));
        return;
    }
    list.clear();
    for (unsigned int i = 0; i < count && !LevelSource::Failed(source); ++i)
    {
        EStorable* object = nullptr;
        source >> object;
        list.push_back(object);
    }
}

template <typename Source>
void ERLevel::ReadMidLotObjects(Source& source)
{
    unsigned int count = 0;
    source >> count;
    if (LevelSource::Failed(source))
        return;
    // The bound follows the class version because the record's layout changed with version 8.
    const unsigned long long smallest = m_classVersion < 8 ? kOldMidLotRecordSize : kMidLotRecordSize;
    if (!LevelSource::CountFits(source, count, smallest))
    {
        Refuse(source, EReadCode::kBadCount, "level: %u mid-lot objects, %lld bytes left", count,
               LevelSource::BytesLeft(source));
        return;
    }
    for (unsigned int i = 0; i < count && !LevelSource::Failed(source); ++i)
    {
        auto* object = new (std::nothrow) MidLotObject;
        if (!object)
        {
            Refuse(source, EReadCode::kNoMemory, "level: no memory for mid-lot object %u", i);
            return;
        }
        // A record joins m_midLotObjects only when it was read whole. A partial one is deleted
        // here, while those read before it stay with the level.
        if (!object->ReadRecord(source, m_classVersion))
        {
            delete object;
            return;
        }
        m_midLotObjects.push_back(object);
    }
}

template <typename Source>
void ERLevel::ReadMasks(Source& source)
{
    for (int i = 0; i < LevelLayout::kMaskCount && !LevelSource::Failed(source); ++i)
    {
        // The slot gets its new mask, or null, before any bits are read, so a failed read leaves
        // nothing dangling and the level still owns what was made.
        delete m_masks[i];
        m_masks[i] = new (std::nothrow) BitArray2D;
        if (!m_masks[i])
        {
            Refuse(source, EReadCode::kNoMemory, "level: no memory for mask %d", i);
            return;
        }
        source >> *m_masks[i];
    }
}

// Two version numbers steer the reading. The class version picks the layout in the switch;
// m_fileVersion, stored in the record itself, decides whether the mid-lot objects and masks follow
// in the newest layouts.
template <typename Source>
void ERLevel::ReadLevelRecord(Source& source, bool fileForm)
{
    // Until Adopt clears this flag, the objects in the lists belong to the structure being read
    // and not to the level.
    m_listsBorrowed = true;
    source >> m_fileVersion;
    // The reserved words are read only to move past them; Write puts zeros in their place.
    for (int i = 0; i < LevelLayout::kReservedWords; ++i)
    {
        unsigned int reserved = 0;
        source >> reserved;
    }
    const unsigned short version = m_typeInfo.GetReadVersion();
    m_classVersion = version;
    if (LevelSource::Failed(source))
        return;
    unsigned int skydomes = 0;
    unsigned int specials = 0;
    unsigned int reserved = 0;
    switch (version)
    {
    case 0:
    case 1:
        // Only the stream form stores a bound tree; its instances are
        // collected once the whole structure is read.
        if (fileForm)
            break;
        source >> m_pendingBoundTree;
        // These lists and the bound tree are only noted here. Their objects may not be filled in
        // yet, so walking them has to wait for Adopt.
        ReadNodeList(source, m_pendingL1, "node list 1");
        ReadNodeList(source, m_pendingL2, "node list 2");
        source >> m_updateTree;
        {
            // The layout holds one more reference that the level does not use; it must still be
            // read to keep the source in step.
            EStorable* ignored = nullptr;
            source >> ignored;
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // Each version from 3 to 5 adds one list in front of the older ones. Version 3 reads the
        // update tree, the fade list and the instance list; version 5 reads list D and list B
        // before those two.
        source >> m_updateTree;
        if (version == 5)
            ReadList(source, m_legacyInstancesD, m_numLegacyInstancesD, LevelLayout::kMaxLegacyInstancesD, "list D");
        if (version >= 4)
            ReadList(source, m_legacyInstancesB, m_numLegacyInstancesB, LevelLayout::kMaxLegacyInstancesB, "list B");
        if (version >= 3)
            ReadList(source, m_fadeInstances, m_numFadeInstances, LevelLayout::kMaxFadeInstances, "fade list");
        ReadList(source, m_instances, m_numInstances, LevelLayout::kMaxInstances, "instance list");
        break;
    case 6:
    case 7:
    case 8:
        source >> m_updateTree;
        // The skydome and special counts are stored apart from the instance list and before it, so
        // they stay in locals until that list's length is known.
        source >> skydomes;
        ReadList(source, m_legacyInstancesB, m_numLegacyInstancesB, LevelLayout::kMaxLegacyInstancesB, "list B");
        source >> specials >> reserved;
        ReadList(source, m_fadeInstances, m_numFadeInstances, LevelLayout::kMaxFadeInstances, "fade list");
        if (version >= 7)
            ReadList(source, m_raycastInstances, m_numRaycastInstances, LevelLayout::kMaxRaycastInstances,
                     "raycast list");
        ReadList(source, m_instances, m_numInstances, LevelLayout::kMaxInstances, "instance list");
        if (LevelSource::Failed(source))
            return;
        // The skydomes lead the instance array and the special instances
        // follow them: both blocks lie inside it.
        if (static_cast<unsigned long long>(skydomes) + specials > static_cast<unsigned long long>(m_numInstances))
        {
            Refuse(source, EReadCode::kBadCount, "level: %u skydomes and %u special instances in %d instances",
                   skydomes, specials, m_numInstances);
            return;
        }
        // The sum above is taken in 64 bits, so 0xFFFFFFFF skydomes and 2 specials give 4294967297
        // and are refused instead of wrapping to 1. Past that test both counts fit an int. With 2
        // skydomes and 3 specials, slots 0 and 1 are skydomes and slots 2 to 4 are specials.
        m_numSkydomes = static_cast<int>(skydomes);
        m_numSpecialInstances = static_cast<int>(specials);
        m_reserved = static_cast<int>(reserved);
        if (m_fileVersion >= LevelLayout::kMidLotFileVersion)
            ReadMidLotObjects(source);
        if (m_fileVersion >= LevelLayout::kMaskFileVersion)
            ReadMasks(source);
        break;
    default:
        // An unknown version leaves an empty level.
        break;
    }
    // m_maxInstances is a high mark: it is raised to the count here and in IncrementNumInstances,
    // and a shorter list does not lower it.
    if (m_numInstances > m_maxInstances)
        m_maxInstances = m_numInstances;
    // Instances appended later go behind the ones from the file, so this count marks where the
    // file's own end.
    if (fileForm)
        m_numOuterLotInstances = m_numInstances;
}

// The base resource's part lies in front of the level's record, in the order Write produces.
void ERLevel::Read(EStream& stream)
{
    EResource::Read(stream);
    ReadLevelRecord(stream, false);
}

void ERLevel::Load(EFile& file)
{
    EResource::Load(file);
    ReadLevelRecord(file, true);
}

// --- writing -----------------------------------------------------------------

namespace
{

void WriteList(EStream& stream, EInstance* const* slots, int count)
{
    stream << static_cast<unsigned int>(count);
    for (int i = 0; i < count; ++i)
        stream << static_cast<EStorable*>(slots[i]);
}

} // namespace

// Writes the newest layout whatever version the level was read from, so the order has to match the
// last group of cases in ReadLevelRecord. The mid-lot objects and masks are written without a
// condition; kWrittenFileVersion must therefore reach both thresholds the reader tests, or the
// tail would be left unread. List D has no place in this layout.
void ERLevel::Write(EStream& stream)
{
    EResource::Write(stream);
    stream << LevelLayout::kWrittenFileVersion;
    for (int i = 0; i < LevelLayout::kReservedWords; ++i)
        stream << 0u;
    stream << m_updateTree;
    stream << static_cast<unsigned int>(m_numSkydomes);
    WriteList(stream, m_legacyInstancesB, m_numLegacyInstancesB);
    stream << static_cast<unsigned int>(m_numSpecialInstances) << static_cast<unsigned int>(m_reserved);
    WriteList(stream, m_fadeInstances, m_numFadeInstances);
    WriteList(stream, m_raycastInstances, m_numRaycastInstances);
    WriteList(stream, m_instances, m_numInstances);
    stream << static_cast<unsigned int>(m_midLotObjects.size());
    for (MidLotObject* object : m_midLotObjects)
        object->WriteRecord(stream);
    // A level without its masks (an old file, or masks given away) still
    // writes three, empty.
    for (BitArray2D* mask : m_masks)
    {
        if (mask)
            stream << *mask;
        else
            stream << BitArray2D();
    }
}

// The counterpart of AllocAndLoadLevel: a lead word, the structure, a trail word. The inner block
// ends the file-form scope before the trail word is written.
void ERLevel::WriteLevelFile(EStream& stream, ERLevel& level)
{
    stream << LevelLayout::kLeadWord;
    {
        LevelFileFormScope fileForm;
        stream << static_cast<EStorable*>(&level);
    }
    stream << LevelLayout::kTrailWord;
}

// No words stand around the structure here, which is why ReadLevel starts directly with the object
// count.
void ERLevel::WriteLevelStream(EStream& stream, ERLevel& level)
{
    stream << static_cast<EStorable*>(&level);
}

// --- taking charge of a structure ----------------------------------------------

template <typename Source>
ERLevel* ERLevel::Finish(Source& source, EStorable* root, std::vector<EStorable*>& made)
{
    if (!root)
        return nullptr;
    // The cast relies on both callers having named the level's type as the expected root before
    // reading the structure.
    auto* level = static_cast<ERLevel*>(root);
    if (!level->Adopt(source, made))
    {
        // An empty m_owned shows that Adopt stopped in its type check. The objects, the level
        // among them, are then deleted one by one from `made`. Once m_owned is filled, deleting
        // the level takes the others with it, and going through `made` as well would delete them
        // twice.
        if (level->m_owned.empty())
        {
            // Refused before the level took charge: each object on its own.
            for (EStorable* object : made)
                object->SafeDelete();
        }
        else
            level->SafeDelete();
        return nullptr;
    }
    return level;
}

ERLevel* ERLevel::AllocAndLoadLevel(EFile& file)
{
    unsigned int lead = 0;
    unsigned int count = 0;
    file >> lead >> count;
    if (file.HasReadError() || count == 0)
        return nullptr;
    std::vector<EStorable*> made;
    EStorable* root = nullptr;
    {
        // The capture gathers the objects the structure makes into `made`, and its block ends
        // before Finish takes them over. Resetting the expected root keeps it from applying to a
        // later read of the same file.
        EStructureCapture capture(made);
        file.ExpectStructureRoot(&m_typeInfo);
        root = file.ReadStructure(count);
        file.ExpectStructureRoot(nullptr);
    }
    ERLevel* level = Finish(file, root, made);
    if (!level)
        return nullptr;
    // The level already owns its objects at this point, so deleting it is enough when the trail
    // word is missing. The word has to be present, but its value is not compared.
    unsigned int trail = 0;
    file >> trail;
    if (file.HasReadError())
    {
        level->SafeDelete();
        return nullptr;
    }
    return level;
}

ERLevel* ERLevel::ReadLevel(EStream& stream)
{
    unsigned int count = 0;
    stream >> count;
    if (stream.HasError() || count == 0)
        return nullptr;
    std::vector<EStorable*> made;
    EStorable* root = nullptr;
    {
        EStructureCapture capture(made);
        stream.ExpectStructureRoot(&m_typeInfo);
        root = stream.ReadStructure(count);
        stream.ExpectStructureRoot(nullptr);
    }
    return Finish(stream, root, made);
}

// Works in steps that must keep their order: check the types, take ownership, turn the oldest
// layouts' tree and lists into instances, drop the walked nodes, and only then tie the instances
// to the level. A refusal in the first step leaves the level unchanged, which Finish depends on.
template <typename Source>
bool ERLevel::Adopt(Source& source, std::vector<EStorable*>& made)
{
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        EStorable* object = made[i];
        if (object == this)
            continue;
        if (!IsInstance(object) && !IsBoundTreeNode(object))
        {
            Refuse(source, EReadCode::kBadValue, "level: object %zu of the structure is a %s, not an instance", i,
                   object->GetTypeName());
            return false;
        }
    }
    for (EStorable* object : made)
    {
        // The level is itself one of the objects made. It stays out of m_owned, or its destructor
        // would delete it again.
        if (object != this)
            m_owned.push_back(object);
    }
    m_listsBorrowed = false;

    // The oldest versions: the bound tree's leaves, then the two lists.
    std::vector<EStorable*> nodes;
    bool ok = CollectBoundTree(source, nodes);
    // A failure stops the work on both lists through `ok` but does not leave the function yet, so
    // the pending references are cleared in either case.
    for (const std::vector<EStorable*>* list : {&m_pendingL1, &m_pendingL2})
    {
        for (std::size_t i = 0; ok && i < list->size(); ++i)
        {
            EStorable* object = (*list)[i];
            if (object && !IsInstance(object))
            {
                Refuse(source, EReadCode::kBadValue, "level: node list entry %zu is a %s", i, object->GetTypeName());
                ok = false;
            }
            else if (object && !IncrementNumInstances(static_cast<EInstance*>(object)))
            {
                Refuse(source, EReadCode::kBadCount, "level: more than %d instances", LevelLayout::kMaxInstances);
                ok = false;
            }
        }
    }
    m_pendingBoundTree = nullptr;
    m_pendingL1.clear();
    m_pendingL2.clear();
    if (!ok)
        return false;

    // The walked tree's nodes go; nothing may still point at them.
    if (!nodes.empty())
    {
        // Sorted so that each lookup is a binary search. CollectBoundTree puts no null into the
        // list, so a null parent or child is never taken for a deleted node.
        std::sort(nodes.begin(), nodes.end());
        auto gone = [&](const EStorable* object) { return std::binary_search(nodes.begin(), nodes.end(), object); };
        std::vector<EStorable*> kept;
        // With A, N1, N2 and B owned and N1 and N2 walked, `kept` ends as A and B. Each kept
        // object loses its pointers to walked nodes in this loop, before the first node is
        // deleted.
        for (EStorable* object : m_owned)
        {
            if (gone(object))
                continue;
            kept.push_back(object);
            if (IsInstance(object))
            {
                auto* instance = static_cast<EInstance*>(object);
                if (gone(instance->GetParentNode()))
                    instance->SetParentNode(nullptr);
                if (EStorable::IsDerivedFrom(instance, &EILight::m_typeInfo) &&
                    gone(static_cast<EILight*>(instance)->GetRelatedObject()))
                    static_cast<EILight*>(instance)->SetRelatedObject(nullptr);
            }
            else
            {
                // The type check at the start let only instances and bound tree nodes through, so
                // what is not an instance here is a node the walk did not reach.
                auto* node = static_cast<EBoundTreeNode*>(object);
                if (gone(node->m_pParent))
                    node->m_pParent = nullptr;
                for (EStorable*& child : node->m_pChildren)
                {
                    if (gone(child))
                        child = nullptr;
                }
            }
        }
        for (EStorable* node : nodes)
            node->SafeDelete();
        // Takes the deleted nodes out of m_owned; otherwise the destructor would delete them a
        // second time.
        m_owned.swap(kept);
    }

    for (EStorable* object : m_owned)
    {
        if (IsInstance(object))
        {
            auto* instance = static_cast<EInstance*>(object);
            instance->SetLevel(this);
            instance->AddFlags(EInstance::kInstFromLevelFile);
            // Whatever the stored flags say, no display object stands behind
            // an instance read from a file: the level is the one to free it.
            instance->ClearFlags(EInstance::kInstDisplayOwned);
        }
    }
    return true;
}

// Walks the tree depth first with its own stack, so a deep tree does not use up the call stack.
// For a root R with children N and c, where N holds a and b, the nodes come out as R, N and the
// instances are appended as a, b, c.
template <typename Source>
bool ERLevel::CollectBoundTree(Source& source, std::vector<EStorable*>& nodes)
{
    std::vector<EStorable*> stack;
    if (m_pendingBoundTree)
        stack.push_back(m_pendingBoundTree);
    while (!stack.empty())
    {
        EStorable* object = stack.back();
        stack.pop_back();
        if (!object)
            continue;
        if (IsBoundTreeNode(object))
        {
            // Meeting a node twice means a cycle or a shared branch. Refusing it guarantees that
            // the walk ends and that no node is deleted twice.
            if (std::find(nodes.begin(), nodes.end(), object) != nodes.end())
            {
                Refuse(source, EReadCode::kBadValue, "level: bound tree meets node %zu of %zu again", nodes.size(),
                       m_owned.size());
                return false;
            }
            nodes.push_back(object);
            auto* node = static_cast<EBoundTreeNode*>(object);
            // The first child's side is walked first.
            stack.push_back(node->m_pChildren[1]);
            stack.push_back(node->m_pChildren[0]);
        }
        else if (IsInstance(object))
        {
            auto* instance = static_cast<EInstance*>(object);
            // The nodes are deleted after the walk, so the instance must stop pointing at its
            // parent and stop claiming to be in a tree.
            instance->SetParentNode(nullptr);
            instance->ClearFlags(EInstance::kInstInBoundTree);
            if (!IncrementNumInstances(instance))
            {
                Refuse(source, EReadCode::kBadCount, "level: more than %d instances", LevelLayout::kMaxInstances);
                return false;
            }
        }
        else
        {
            Refuse(source, EReadCode::kBadValue, "level: bound tree holds a %s", object->GetTypeName());
            return false;
        }
    }
    return true;
}

// Takes a slot only; it neither looks for duplicates nor takes ownership. AppendInstance adds that
// through Take, while Adopt's instances are in m_owned already.
bool ERLevel::IncrementNumInstances(EInstance* instance)
{
    if (m_numInstances >= LevelLayout::kMaxInstances)
        return false;
    m_instances[m_numInstances++] = instance;
    if (m_numInstances > m_maxInstances)
        m_maxInstances = m_numInstances;
    return true;
}

// --- building and membership -----------------------------------------------------

void ERLevel::Take(EInstance* instance)
{
    // A null may fill a list slot, but there is nothing to own.
    if (!instance)
        return;
    instance->SetLevel(this);
    // One instance can stand in several lists and in the update tree. The search keeps it in
    // m_owned once, so it is deleted once.
    if (std::find(m_owned.begin(), m_owned.end(), instance) == m_owned.end())
        m_owned.push_back(instance);
}

// Ownership passes only when a slot was free. On false the instance still belongs to the caller,
// and the same holds for the fade, raycast and list B forms.
bool ERLevel::AppendInstance(EInstance* instance)
{
    if (!IncrementNumInstances(instance))
        return false;
    Take(instance);
    return true;
}

namespace
{

// The count is changed through the reference, and a full array leaves both it and the slots
// untouched.
bool AddTo(EInstance** slots, int& count, int capacity, EInstance* instance)
{
    if (count >= capacity)
        return false;
    slots[count++] = instance;
    return true;
}

} // namespace

bool ERLevel::AddFadeInstance(EInstance* instance)
{
    const bool added = AddTo(m_fadeInstances, m_numFadeInstances, LevelLayout::kMaxFadeInstances, instance);
    if (added)
        Take(instance);
    return added;
}

bool ERLevel::AddLegacyInstanceB(EInstance* instance)
{
    const bool added = AddTo(m_legacyInstancesB, m_numLegacyInstancesB, LevelLayout::kMaxLegacyInstancesB, instance);
    if (added)
        Take(instance);
    return added;
}

bool ERLevel::AddRaycastInstance(EInstance* instance)
{
    const bool added = AddTo(m_raycastInstances, m_numRaycastInstances, LevelLayout::kMaxRaycastInstances, instance);
    if (added)
        Take(instance);
    return added;
}

// The level takes the instance whatever the tree answers. One that the key pointed at before stays
// in m_owned and goes with the level.
void ERLevel::SetUpdateEntry(unsigned int key, EInstance* instance)
{
    m_updateTree.SetValue(key, instance);
    Take(instance);
}

// Needs the full set of masks and changes nothing when one is missing. Only mask 0 reaches the
// wall posts, but all are deleted, so a second call returns false until new masks are set.
bool ERLevel::GiveMasksToWallPosts()
{
    for (const BitArray2D* mask : m_masks)
    {
        if (!mask)
            return false;
    }
    m_wallPosts.SetRectFromMask(*m_masks[0]);
    for (BitArray2D*& mask : m_masks)
    {
        delete mask;
        mask = nullptr;
    }
    return true;
}

// Takes ownership of the mask in every case, even for an index out of range, where it is deleted
// at once. Null empties the slot. The mask must not be the one already in the slot, since that one
// is deleted first.
void ERLevel::SetMask(int index, BitArray2D* mask)
{
    if (index < 0 || index >= LevelLayout::kMaskCount)
    {
        delete mask;
        return;
    }
    delete m_masks[index];
    m_masks[index] = mask;
}

// An unchanged box is not stored again; a difference in either corner is enough to store it.
void ERLevel::SetBounds(EInstance* instance, const EBound3& box)
{
    const EBound3& now = instance->GetBounds();
    if (now.min != box.min || now.max != box.max)
        instance->StoreBounds(box);
}

// Clears the pointers that owned lights and bound tree nodes hold to an instance, so it belongs
// before the instance is deleted. The instance's own entries in m_owned and in the lists are left
// as they are.
void ERLevel::ForgetInOwned(EInstance* instance)
{
    for (EStorable* object : m_owned)
    {
        if (EStorable::IsDerivedFrom(object, &EILight::m_typeInfo))
        {
            auto* light = static_cast<EILight*>(object);
            if (light->GetRelatedObject() == instance)
                light->SetRelatedObject(nullptr);
        }
        else if (IsBoundTreeNode(object))
        {
            for (EStorable*& child : static_cast<EBoundTreeNode*>(object)->m_pChildren)
            {
                if (child == instance)
                    child = nullptr;
            }
        }
    }
}

// --- the manager -------------------------------------------------------------------

EResource* ELevelManager::AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id)
{
    if (!file)
        return nullptr;
    // The level reads its own bytes only: the archive's size bounds it.
    const unsigned int start = file->Tell();
    // The start position was taken before the read moves the file on; the failure reasons below
    // need it to place an error within the whole file.
    ResetLoadReason(*file);
    EResourceBytes bytes;
    if (!bytes.Read(*file, size))
    {
        LogLoadReason(*file, id);
        return nullptr;
    }
    // The memory file reads from the buffer in `bytes`, which is declared first and so outlives
    // it. Both end with this function, so the level must not keep pointers into the buffer.
    EMemoryFile body(bytes.GetData(), bytes.GetSize());
    ERLevel* level = ERLevel::AllocAndLoadLevel(body);
    if (!level)
    {
        // AllocAndLoadLevel can return null without giving a reason, as it does for an object
        // count of 0. The file then gets a general one, so the log below has something to report.
        if (body.GetReason().IsSet())
            file->GetReason().SetFrom(body.GetReason(), start, "resource body");
        else
            file->GetReason().Set(EReadCode::kBadValue, start, "level: the resource holds no level");
        LogLoadReason(*file, id);
        return nullptr;
    }
    level->SetResId(id);
    level->SetResSize(size);
    return level;
}
