/*
 * Checks how resources are named, indexed, referenced and freed, mostly by driving a manager whose
 * load step is replaced, so no real resource data is needed. A name becomes an id, the id is
 * looked up in a sorted map, and a resource entered there lives until its last reference is
 * dropped. Later tests put unreferenced resources into the free cache and take them out again, or
 * load from a small built disc where the loader thread takes part. Tests that watch for
 * destruction compare a shared live count with the value they found at their start. Managers
 * declared inside a disc test are shut down and removed from the fixture's list before the test
 * returns.
 */
#include "engine/resource/EResourceManager.h"
#include "engine/resource/EResourceTypes.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EChecksum.h"
#include "tests/support/EngineTest.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/ResourceDisc.h"
#include "tools/disc/DiscWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A manager of no type whose loads always fail: enough for bookkeeping.
class BareManager : public EResourceManager
{
public:
    EResource* AllocateAndLoadResource(EFile*, unsigned int, unsigned int) override { return nullptr; }
};

TEST(EResourceIds, UndefinedAndNullNameNoResource)
{
    // Id 0 stands for "no resource". A null pointer and the word "undefined" in either letter case
    // both map to it.
    EXPECT_EQ(EResourceManager::CalcId(nullptr), 0u);
    EXPECT_EQ(EResourceManager::CalcId("undefined"), 0u);
    EXPECT_EQ(EResourceManager::CalcId("UNDEFINED"), 0u);
    // The word must match as a whole: a name that merely begins with it is hashed like any other.
    EXPECT_EQ(EResourceManager::CalcId("undefined2"), EChecksum::ComputeSymbol("undefined2", 0));
    // Letter case and the choice of slash, dot or underscore do not tell names apart, so both
    // spellings here share one id.
    EXPECT_EQ(EResourceManager::CalcId("textures/Wall.tex"), EChecksum::ComputeSymbol("TEXTURES_WALL_TEX", 0));
}

TEST(EResourceIds, IdZeroAsksNoLoader)
{
    BareManager manager;
    // The unsigned suffix picks the overload that takes an id. A plain 0 would convert equally
    // well to a name pointer and be ambiguous.
    EXPECT_EQ(manager.AddRef(0u), nullptr);
    EXPECT_EQ(manager.AddRefAsync(0u), nullptr);
    EXPECT_EQ(manager.GetRef(0u), nullptr);
}

TEST(EResourceMap, GrowsByHalfKeepsIdsOrderedAndRefusesRepeats)
{
    EResourceMap map;
    map.SetCapacity(10, "test");
    // Sized once and not resized afterwards, because the map is given pointers into this vector.
    std::vector<EResource> resources(11);
    const unsigned int ids[] = {50, 10, 90, 30, 70, 20, 80, 40, 60, 100};
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(map.Insert(nullptr, ids[i], &resources[static_cast<std::size_t>(i)], "test"));
    // Ten entries fill the ten slots exactly; growth waits for an insert that finds no room.
    EXPECT_EQ(map.GetCapacity(), 10);
    // The eleventh insert grows the map by half, 10 + 5 = 15. The id is above the signed range, so
    // the ordering loop below also proves that ids compare as unsigned: read as signed it would be
    // negative and sort first.
    EXPECT_TRUE(map.Insert(nullptr, 0xFFFFFFF0u, &resources[10], "test"));
    EXPECT_EQ(map.GetCapacity(), 15);
    // The refused repeat leaves no trace: the peak count below is 11, not 12.
    EXPECT_FALSE(map.Insert(nullptr, 30, &resources[0], "test"));
    for (int i = 1; i < map.GetCount(); ++i)
        EXPECT_LT(map[i - 1].id, map[i].id);
    EXPECT_EQ(map.GetPeakCount(), 11);

    BareManager owner;
    // Id 30 is the fourth in the list, so it belongs to resources[3]. It gets an owner here to
    // show that removal also clears the resource's link to its manager.
    resources[3].SetManager(&owner);
    EXPECT_TRUE(map.Remove(30));
    EXPECT_EQ(resources[3].GetManager(), nullptr);
    EXPECT_FALSE(map.Remove(30));
    EXPECT_FALSE(map.Find(30, nullptr));
    EXPECT_EQ(map.GetCount(), 10);
}

// A map that starts empty grows one entry at a time while it is small.
TEST(EResourceMap, GrowsFromNothing)
{
    EResourceMap map;
    std::vector<EResource> resources(4);
    // Half of 0 or 1 rounds down to 0, so growth needs a floor of one slot: 0 to 1, then 1 to 2.
    // From 2 and 3 the half is 1, which gives 3 and 4.
    const int capacities[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(
            map.Insert(nullptr, static_cast<unsigned int>(i + 1), &resources[static_cast<std::size_t>(i)], "test"))
            << i;
        EXPECT_EQ(map.GetCapacity(), capacities[i]) << i;
    }
    EXPECT_EQ(map.GetCount(), 4);
    EXPECT_TRUE(map.Find(1, nullptr));
    EXPECT_TRUE(map.Find(4, nullptr));
}

TEST(EResourceIndex, BinarySearchFindsOnlyListedIds)
{
    // The index is a packed run of 32-bit ids in ascending order, as the binary search requires.
    // The count passed along is in ids, 3, not in bytes, 12.
    std::vector<unsigned char> ids;
    for (unsigned int id : {5u, 9u, 12u})
        PushU32(ids, id);
    struct Row
    {
        unsigned int id;
        int index;
    };
    // The misses cover a gap between two ids (10), a value above the last (13) and one below the
    // first (0).
    for (Row row : {Row{9, 1}, Row{5, 0}, Row{12, 2}, Row{10, -1}, Row{13, -1}, Row{0, -1}})
        EXPECT_EQ(EResourceManager::BinarySearch(row.id, ids.data(), 3), row.index) << row.id;
    // With a count of 0 the answer is -1, even though the bytes of id 5 are there.
    EXPECT_EQ(EResourceManager::BinarySearch(5, ids.data(), 0), -1);
}

TEST(EResourceIndex, BothFolderIndexFormsAreRead)
{
    for (bool headerForm : {false, true})
    {
        // Ids are listed out of order on purpose. The builder lays them out by id, so id 3 with
        // its two bytes starts at 0 and id 7 with its three bytes starts at 2.
        tavsdisc::Folder folder{"binaries", {{7, {1, 2, 3}}, {3, {4, 5}}}, headerForm};
        tavsdisc::BuiltFolder built;
        std::string error;
        ASSERT_TRUE(tavsdisc::BuildFolder(folder, built, error)) << error;
        BareManager manager;
        manager.SetFolderIndex(built.indexBlock.data());
        EXPECT_EQ(manager.HasNewHeader(), headerForm);
        // The header differs in size between the forms, yet the positions checked below are the
        // same in both, so they do not count the header.
        EXPECT_EQ(manager.HeaderSize(), headerForm ? 20u : 4u);
        ASSERT_EQ(manager.GetIndexSize(), 2);
        unsigned int position = 0;
        unsigned int length = 0;
        ASSERT_TRUE(manager.LookupId(7, position, length));
        EXPECT_EQ(position, 2u);
        EXPECT_EQ(length, 3u);
        EXPECT_EQ(manager.GetPos(3), 0u);
        EXPECT_EQ(manager.GetSize(3), 2u);
        EXPECT_FALSE(manager.LookupId(4, position, length));
        // An unknown id gives position 0, which is also the true position of id 3. The position
        // alone cannot show a miss; LookupId's answer can.
        EXPECT_EQ(manager.GetPos(4), 0u);
        // The index bytes belong to the built folder, so the manager lets go of them before both
        // are destroyed.
        manager.SetFolderIndex(nullptr);
    }
}

struct ArchiveCase
{
    const char* folder;
    const char* path;
};

class ArchiveNaming : public testing::TestWithParam<ArchiveCase>
{
};

// The archive name is the folder name cut to eight characters: "audiostreams" gives AUDIOSTR,
// while the shorter "fonts" is left unpadded. Two folders that agree in their first eight
// characters would therefore share one archive path.
TEST_P(ArchiveNaming, FirstEightCharactersUpperCased)
{
    BareManager manager;
    manager.SetFolderIndex(nullptr);
    manager.Init(GetParam().folder);
    EXPECT_STREQ(manager.GetArchivePath().c_str(), GetParam().path);
    // The disc writer names archives the same way.
    EXPECT_EQ(tavsdisc::ArchivePath(GetParam().folder), GetParam().path);
    manager.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Folders, ArchiveNaming,
                         testing::Values(ArchiveCase{"textures", "DATA/TEXTURES.ARC"},
                                         ArchiveCase{"audiostreams", "DATA/AUDIOSTR.ARC"},
                                         ArchiveCase{"socialanimationsets", "DATA/SOCIALAN.ARC"},
                                         ArchiveCase{"orviktreesets", "DATA/ORVIKTRE.ARC"},
                                         ArchiveCase{"fonts", "DATA/FONTS.ARC"}));

struct TypeCase
{
    const char* folder;
    unsigned int type;
    int slots;
};

class TypeTable : public testing::TestWithParam<TypeCase>
{
};

// Init looks the folder up in the type table and takes both the type number and the starting map
// capacity from it.
TEST_P(TypeTable, FolderGivesTypeAndMapSize)
{
    BareManager manager;
    manager.Init(GetParam().folder);
    EXPECT_EQ(manager.GetTypeNumber(), GetParam().type);
    EXPECT_EQ(manager.GetMap().GetCapacity(), GetParam().slots);
    manager.Shutdown();
}

// The lookup is case sensitive: "Textures" misses the table and gets type 0 with 16 slots, just
// like a folder nobody has listed.
INSTANTIATE_TEST_SUITE_P(Folders, TypeTable,
                         testing::Values(TypeCase{"textures", 2, 800}, TypeCase{"Textures", 0, 16},
                                         TypeCase{"emitters", 10, 4}, TypeCase{"soundevents", 23, 2400},
                                         TypeCase{"nosuchfolder", 0, 16}));

// Keeps the disc writer and the engine in step. The writer stamps one version per type, which has
// to fall inside the range the engine accepts, both ends included.
TEST(TypeTable, EveryHeaderTypeOfTheWriterIsAcceptedByTheEngine)
{
    int count = 0;
    const EResourceTypeInfo* table = GetResourceTypeTable(count);
    for (int i = 0; i < count; ++i)
    {
        const tavsdisc::TypeFormat* format = tavsdisc::FindTypeFormat(table[i].folder);
        if (!format)
            continue; // samples and levels belong to other subsystems
        EXPECT_EQ(format->hasHeader, table[i].hasHeader) << table[i].folder;
        // Magic and version are compared just for types that have a header.
        if (!format->hasHeader)
            continue;
        EXPECT_EQ(format->magic, table[i].magic) << table[i].folder;
        EXPECT_GE(format->version, table[i].minVersion) << table[i].folder;
        EXPECT_LE(format->version, table[i].maxVersion) << table[i].folder;
    }
}

TEST(TypeTable, StorableKeysAreTheCrcOfTheClassName)
{
    ERShader shader;
    // The key is computed from the class name's spelling, so renaming the class would change the
    // key.
    EXPECT_EQ(shader.GetTypeKey(), EChecksum::Compute("ERShader"));
    EXPECT_EQ(shader.GetTypeVersion(), 2);
    EXPECT_EQ(gpTypeInfo_ERModel->GetVersion(), 4);
    EXPECT_TRUE(shader.IsDerivedFrom(&EResource::m_typeInfo));
}

TEST(ReferenceCounts, LastDropDestroysAndOverflowIsRefused)
{
    BareManager manager;
    manager.Init("binaries");
    // A new resource starts with one reference, which belongs to its maker.
    auto* resource = new ERBinary;
    manager.AddResource(resource, 1234, true);
    EXPECT_EQ(resource->GetManager(), &manager);
    // GetRef finds the resource without adding a reference, so nothing has to be dropped for it.
    EXPECT_EQ(manager.GetRef(1234), resource);

    // The assertion also ends the loop: if a reference were refused early, the count would stop
    // rising and the loop would not finish.
    while (resource->GetNumRefs() < EResource::kMaxRefs)
        ASSERT_TRUE(resource->IncRefs());
    // A full count takes no further reference and loads no second copy.
    EXPECT_EQ(manager.AddRef(1234u), nullptr);
    EXPECT_EQ(resource->GetNumRefs(), EResource::kMaxRefs);
    EXPECT_FALSE(resource->IncRefs());

    // Drops back to a single reference, at which point the resource must still be mapped.
    while (resource->GetNumRefs() > 1)
        manager.DelRef(resource, kDelRefDefault);
    EXPECT_TRUE(manager.IsLoaded(1234u));
    // This drop goes by id and is the last one. It destroys the resource, so the pointer must not
    // be used after it.
    manager.DelRef(1234u, kDelRefDefault);
    EXPECT_FALSE(manager.IsLoaded(1234u));
    EXPECT_EQ(manager.GetRef(1234u), nullptr);
    manager.Shutdown();
}

TEST(ReferenceCounts, LoadedResourceSkipsTheCallersEmbeddedCopy)
{
    BareManager manager;
    manager.Init("binaries");
    auto* resource = new ERBinary;
    manager.AddResource(resource, 99, true);
    MemoryFile file(std::vector<unsigned char>(300));
    // The caller is reading a file in which a 100-byte copy of the resource is embedded at offset
    // 20. As the resource is already loaded, the copy is not needed, but the file must still move
    // past it, to 20 + 100 = 120, for the caller to read on.
    file.Seek(20, EFile::eSeekStart);
    EXPECT_EQ(manager.AddRef(99u, &file, 100), resource);
    EXPECT_EQ(file.Tell(), 120u);
    EXPECT_EQ(resource->GetNumRefs(), 2);
    // Two references to return: the maker's and the one AddRef gave.
    manager.DelRef(resource, kDelRefDefault);
    manager.DelRef(resource, kDelRefDefault);
    EXPECT_FALSE(manager.IsLoaded(99u));
    manager.Shutdown();
}

// Counts its live copies.
class CountedResource : public EResource
{
public:
    CountedResource() { ++sLive; }
    ~CountedResource() override { --sLive; }
    // Shared by every test in the process, so tests compare with the value they read at their
    // start instead of expecting zero.
    static inline int sLive = 0;
};

// Covers two kinds of stopped manager: one shut down while references are still held, and one that
// was not started at all. In both, the first of two drops must leave the resource alive and the
// second must free it.
TEST(ReferenceCounts, DropsOnAStoppedManagerStillFreeOnTheLast)
{
    for (bool started : {true, false})
    {
        BareManager manager;
        if (started)
            manager.Init("binaries");
        int before = CountedResource::sLive;
        auto* resource = new CountedResource;
        ASSERT_EQ(manager.AddResource(resource, 31, true), resource);
        resource->AddRef();
        if (started)
            manager.Shutdown(); // the map is emptied; the holders keep theirs
        resource->DelRef();
        EXPECT_EQ(CountedResource::sLive, before + 1) << started;
        EXPECT_EQ(resource->GetNumRefs(), 1) << started;
        resource->DelRef();
        EXPECT_EQ(CountedResource::sLive, before) << started;
    }
}

TEST(ReferenceCounts, ALateDropLeavesTheIdsNextCopyMapped)
{
    BareManager manager;
    manager.Init("binaries");
    int before = CountedResource::sLive;
    auto* old = new CountedResource;
    manager.AddResource(old, 31, true);
    // Shutdown empties the map while the test still holds its reference, so the old copy lives on
    // outside it.
    manager.Shutdown();
    manager.Init("binaries");
    auto* fresh = new CountedResource;
    ASSERT_EQ(manager.AddResource(fresh, 31, true), fresh);
    // Both copies carry id 31. A drop that cleared the map entry by id alone would throw out the
    // fresh copy, so the entry may go only if it points at the resource being destroyed.
    old->DelRef();
    EXPECT_EQ(manager.GetRef(31u), fresh);
    fresh->DelRef();
    EXPECT_EQ(CountedResource::sLive, before);
    manager.Shutdown();
}

TEST(ReferenceCounts, AnIdEnteredTwiceReferencesTheFirstCopy)
{
    BareManager manager;
    manager.Init("binaries");
    int before = CountedResource::sLive;
    auto* first = new CountedResource;
    auto* second = new CountedResource;
    ASSERT_EQ(manager.AddResource(first, 8, true), first);
    // The answer is the copy already mapped, with a reference added for the caller. A caller must
    // go on with the returned pointer and drop its own copy itself.
    EXPECT_EQ(manager.AddResource(second, 8, true), first);
    EXPECT_EQ(first->GetNumRefs(), 2);
    EXPECT_EQ(second->GetNumRefs(), 1) << "the second copy stays its maker's, unchanged";
    EXPECT_EQ(second->GetManager(), nullptr);
    second->DelRef();
    // Two drops, one for the maker's reference and one for the reference the second AddResource
    // added.
    first->DelRef();
    first->DelRef();
    EXPECT_FALSE(manager.IsLoaded(8u));
    EXPECT_EQ(CountedResource::sLive, before);
    manager.Shutdown();
}

// A map that cannot grow enters nothing more: the resource is not answered as
// if entered, stays its maker's, and the id stays unknown.
TEST(ReferenceCounts, AResourceTheMapRefusesIsNotAnswered)
{
    BareManager manager;
    // Set before Init, because Init is what gives the map its starting capacity; with the limit in
    // place that is 1.
    manager.SetMapCapacityLimit(1);
    manager.Init("binaries");
    int before = CountedResource::sLive;
    auto* first = new CountedResource;
    auto* refused = new CountedResource;
    ASSERT_EQ(manager.AddResource(first, 8, true), first);
    EXPECT_EQ(manager.AddResource(refused, 9, true), nullptr);
    EXPECT_EQ(refused->GetManager(), nullptr);
    EXPECT_EQ(refused->GetNumRefs(), 1);
    EXPECT_FALSE(manager.IsLoaded(9u));
    EXPECT_EQ(manager.GetRef(9u), nullptr);
    EXPECT_EQ(manager.GetMap().GetCount(), 1);
    EXPECT_EQ(manager.GetMap().GetCapacity(), 1);
    // The id already entered is still answered with its copy.
    auto* second = new CountedResource;
    // Answering with an entry that exists needs no new slot, so a full map can still do it. It
    // adds a reference, which is why the first copy is dropped twice below.
    EXPECT_EQ(manager.AddResource(second, 8, true), first);
    refused->DelRef();
    second->DelRef();
    first->DelRef();
    first->DelRef();
    EXPECT_EQ(CountedResource::sLive, before);
    manager.Shutdown();
}

// Loads of this manager make counted resources.
class CountingManager : public BareManager
{
public:
    // The disc bytes are ignored; what counts is that every load yields a fresh copy whose
    // lifetime can be watched.
    EResource* AllocateAndLoadResource(EFile*, unsigned int, unsigned int) override { return new CountedResource; }
};

// A load whose resource the map refuses answers null and frees the copy.
TEST_F(ResourceDisc, ALoadTheMapRefusesAnswersNullAndFreesItsCopy)
{
    StartOn(tavsdisc::Disc{
        {tavsdisc::Folder{"binaries", {MakeResource("binaries", "a", "1"), MakeResource("binaries", "b", "2")}}}, {}});
    CountingManager manager;
    manager.SetMapCapacityLimit(1);
    Start(manager, "binaries");
    int before = CountedResource::sLive;
    EResource* a = manager.AddRef("a");
    ASSERT_NE(a, nullptr);
    // Unlike with AddResource, no caller holds the loaded copy here, so the manager itself has to
    // free it or it would leak.
    EXPECT_EQ(manager.AddRef("b"), nullptr);
    EXPECT_EQ(CountedResource::sLive, before + 1) << "the refused copy is freed";
    EXPECT_FALSE(manager.IsLoaded(EResourceManager::CalcId("b")));
    manager.DelRef(a, kDelRefDefault);
    EXPECT_EQ(CountedResource::sLive, before);
    manager.Shutdown();
    // Emptied while the manager still exists, so that the fixture's list does not outlast this
    // local object.
    mManagers.clear();
}

// A resource holding others, as a model holds its shaders: it answers whether
// they could all be referenced without a load, and notes the busy count while
// it takes them.
class WithSubResources : public EResource
{
public:
    bool TryIncrementSubResources() override { return mAvailable; }
    void AddRefSubResources() override
    {
        // Read at the moment of taking, because the count is back at 0 by the time the test can
        // look.
        mBusyWhileTaking = GetBusyCount();
        ++mTaken;
    }

    bool mAvailable = true;
    // Starts at -1 to tell "not taken yet" apart from a busy count of 0.
    int mBusyWhileTaking = -1;
    int mTaken = 0;
};

// Loaded, unreferenced and waiting in the free cache.
WithSubResources* Unreferenced(EResourceManager& manager, unsigned int id)
{
    auto* resource = new WithSubResources;
    manager.AddResource(resource, id, true);
    // Lowers the count from 1 to 0 without destroying the resource, as a last DelRef would. It
    // stays mapped under its id, which is how TryIncrementResource finds it afterwards.
    resource->DecRefs();
    manager.GetFreeCache().AddItem(resource);
    return resource;
}

TEST(TryIncrementResource, AnUnreferencedResourceIsTakenOnlyWithoutALoad)
{
    BareManager manager;
    manager.Init("binaries");
    WithSubResources* resource = Unreferenced(manager, 5);
    struct Row
    {
        const char* what;
        bool available;
        bool busy;
        bool taken;
        int cached;
    } rows[] = {
        {"a sub-resource would need a load: back into the cache", false, false, false, 1},
        {"busy on the loader thread", true, true, false, 1},
        {"taken out of the cache", true, false, true, 0},
    };
    // The rows share one resource and depend on their order: the first two refuse and leave it
    // cached, and the last takes it out with one reference, which the checks after the loop build
    // on.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        resource->mAvailable = row.available;
        if (row.busy)
        {
            ASSERT_TRUE(resource->IncBusy());
        }
        // Preset to a real pointer, so that a refusal is seen to clear it to null.
        EResource* out = resource;
        EXPECT_EQ(manager.TryIncrementResource(5, &out), row.taken);
        EXPECT_EQ(out, row.taken ? resource : nullptr);
        EXPECT_EQ(resource->GetNumRefs(), row.taken ? 1 : 0);
        EXPECT_EQ(manager.GetUnreferencedResourceCount(), row.cached);
        // Undone within the row, or the last row would be refused as busy too.
        if (row.busy)
            resource->DecBusy();
    }
    EXPECT_EQ(resource->mTaken, 0) << "off the loader thread nothing is taken, only asked";
    EResource* out = resource;
    EXPECT_FALSE(manager.TryIncrementResource(6, &out));
    EXPECT_EQ(out, nullptr);
    // The out pointer may be null. The resource already has the last row's reference, so this one
    // makes two, and both are dropped below.
    EXPECT_TRUE(manager.TryIncrementResource(5, nullptr));
    EXPECT_EQ(resource->GetNumRefs(), 2);
    manager.DelRef(resource, kDelRefDefault);
    manager.DelRef(resource, kDelRefDefault);
    EXPECT_FALSE(manager.IsLoaded(5u));
    manager.Shutdown();
}

// Loads of this manager run on the loader thread, where each takes a
// reference on another manager's resource.
class ReferencingManager : public BareManager
{
public:
    EResource* AllocateAndLoadResource(EFile*, unsigned int, unsigned int) override
    {
        mOnLoaderThread = _resLoader.IsCallingThread();
        // The result is stored instead of checked here, because this runs on the loader thread;
        // the test examines it once AddRef has returned.
        mAnswer = mpTarget->TryIncrementResource(mTargetId, &mGot);
        return nullptr;
    }

    EResourceManager* mpTarget = nullptr;
    unsigned int mTargetId = 0;
    bool mOnLoaderThread = false;
    bool mAnswer = false;
    EResource* mGot = nullptr;
};

TEST_F(ResourceDisc, OnTheLoaderThreadAnUnreferencedResourceTakesItsSubResourcesWhileBusy)
{
    StartOn(tavsdisc::Disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "model", "m")}}}, {}});
    ReferencingManager loader;
    BareManager target;
    Start(loader, "binaries");
    // The disc holds no folder of this name. The target's one resource is entered by hand, so
    // nothing is loaded through this manager.
    Start(target, "notetracks");
    WithSubResources* resource = Unreferenced(target, 77);
    resource->mAvailable = false; // asked only off the loader thread
    loader.mpTarget = &target;
    loader.mTargetId = 77;
    // The load returns null by design, so AddRef does too. What matters is the reference the load
    // took on the target's resource along the way.
    EXPECT_EQ(loader.AddRef("model"), nullptr);
    EXPECT_TRUE(loader.mOnLoaderThread);
    EXPECT_TRUE(loader.mAnswer);
    EXPECT_EQ(loader.mGot, resource);
    EXPECT_EQ(resource->mTaken, 1);
    // The resource is marked busy just while its sub-resources are being taken. A busy,
    // unreferenced resource is refused to other callers, so they cannot get it half ready.
    EXPECT_EQ(resource->mBusyWhileTaking, 1);
    EXPECT_EQ(resource->GetBusyCount(), 0);
    EXPECT_EQ(resource->GetNumRefs(), 1);
    EXPECT_EQ(target.GetUnreferencedResourceCount(), 0);
    // Returns the reference that was taken during the load.
    target.DelRef(resource, kDelRefDefault);
    // The managers live on this stack: shut them down before they go.
    loader.Shutdown();
    target.Shutdown();
    mManagers.clear();
}

TEST(FreeCache, FreesAtMostAPassAndKeepsWhatIsNotSafeToDelete)
{
    class Pinned : public EResource
    {
    public:
        // Makes the cache pass over this resource and keep it.
        bool IsSafeToDelete() override { return false; }
    };
    BareManager manager;
    manager.Init("binaries");
    FreeResourceManager& cache = manager.GetFreeCache();
    auto* pinned = new Pinned;
    cache.AddItem(pinned);
    for (int i = 0; i < 299; ++i)
        cache.AddItem(new ERBinary);
    // A global count, so the change is measured and not the value.
    int before = gUnsafeToFreeResourceEncountered;
    EXPECT_GT(cache.MakeSpaceExceptInThisHeap(nullptr, 1000), 0);
    // One pass frees at most 255 entries. Of the 300, 45 remain: the pinned one and 44 ordinary
    // ones.
    EXPECT_EQ(cache.GetUnreferencedResourceCount(), 300 - 255);
    EXPECT_EQ(gUnsafeToFreeResourceEncountered, before + 1);
    // Clears the remaining 44. The pinned resource stays cached, so the test has to take it out
    // and delete it by hand.
    EXPECT_TRUE(manager.FreeUnreferencedResources());
    EXPECT_EQ(cache.GetUnreferencedResourceCount(), 1);
    EXPECT_TRUE(cache.RemoveItem(pinned));
    delete pinned;
    manager.Shutdown();
}

// Loading a movie or a stream starts the audio device: engine-level work.
using StreamingTypes = EngineTest;

// The stream notes where its bytes lie in the file. The range includes both ends: 1000 bytes from
// 5000 run to 5999, and the file is left at 6000.
TEST_F(StreamingTypes, AudioStreamRecordsItsBytesAndSkipsThem)
{
    MemoryFile file(std::vector<unsigned char>(8000));
    file.Seek(5000, EFile::eSeekStart);
    EResource* resource = _audiostreamman.AllocateAndLoadResource(&file, 1000, 42);
    auto* stream = static_cast<ERAudioStream*>(resource);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetFirstByte(), 5000u);
    EXPECT_EQ(stream->GetLastByte(), 5999u);
    EXPECT_EQ(stream->GetResId(), 42u);
    EXPECT_EQ(file.Tell(), 6000u);
    // The loader was called directly, not through AddRef, so the test frees the result itself.
    stream->SafeDelete();
}

// However the movie uses its data, the file must end up just past it, at 100 + 1000 = 1100, so
// that whatever follows can be read.
TEST_F(StreamingTypes, MovieLeavesTheFileAfterItsData)
{
    MemoryFile file(std::vector<unsigned char>(3000));
    file.Seek(100, EFile::eSeekStart);
    EResource* movie = _movieman.AllocateAndLoadResource(&file, 1000, 7);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(file.Tell(), 1100u);
    movie->SafeDelete();
}

} // namespace
