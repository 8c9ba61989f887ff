/*
 * Tests the resource loader and its managers from the files on disc up to the reference counts. A
 * test describes folders and resources, has the disc writers turn them into index and archive
 * files, mounts them, starts managers on the folders and then asks for resources by name or id.
 * Requests pass through the loader's queue to its thread, and the results land in the manager's
 * map. Files must be written before mounting, and managers started after it. Where timing matters,
 * the tests pause the loader, poll its queue or flush it, and they drop each reference they took,
 * since the managers are globals shared by the tests.
 */
#include "tests/support/ResourceDisc.h"

#include "engine/resource/EFolder.h"
#include "foundation/containers/EFloatTree.h"
#include "foundation/io/ByteOrder.h"
#include "foundation/io/EReadReason.h"
#include "foundation/thread/ESleep.h"
#include "platform/os/OS.h"
#include "tests/support/MemoryFile.h"
#include "tools/disc/graphics/ShaderWriter.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The tail of 0 to 36 '#' makes neighbours differ in length: item 36 ends in 36 of them, item 37
// in none. A resource loaded with its neighbour's length or position therefore fails the
// comparison.
std::string PayloadOf(const char* folder, int i)
{
    return std::string(folder) + " resource " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '#');
}

std::string NameOf(const char* folder, int i)
{
    return std::string(folder) + "/item" + std::to_string(i);
}

// Tries the classes with their own accessors first and the raw resource last. A null resource
// fails all the casts and gets the text at the end, so a failed load shows up as a mismatch and
// not as a crash.
std::string PayloadText(EResource* resource)
{
    if (auto* binary = dynamic_cast<ERBinary*>(resource))
        return std::string(reinterpret_cast<const char*>(binary->GetData()), binary->GetSize());
    // An emitter keeps its payload in place from its particle block on.
    if (auto* emitter = dynamic_cast<REffectsEmitter*>(resource))
        return std::string(reinterpret_cast<const char*>(emitter->GetParticleBlock()), emitter->GetResSize());
    auto* raw = dynamic_cast<ERRawResource*>(resource);
    if (!raw)
        return "(not a raw resource)";
    return std::string(reinterpret_cast<const char*>(raw->GetPayload()), raw->GetPayloadSize());
}

// Polls until `done` answers true; the loader thread runs at its own pace.
template <typename Predicate>
bool WaitFor(Predicate done)
{
    // Asks at most 5000 times with a short sleep between, then once more. A loader that is stuck
    // makes the test fail instead of hanging it.
    ESleep sleep;
    for (int i = 0; i < 5000; ++i)
    {
        if (done())
            return true;
        sleep.Sleep(1);
    }
    return done();
}

struct FolderSpec
{
    const char* name;
    EResourceManager* manager;
    int count;
};

class RoundTrip : public ResourceDisc
{
protected:
    // 1,000 resources over four folders: one indexed with the header form,
    // one listed in the second index file. Each type keeps its payload's
    // bytes, which the test compares.
    const FolderSpec mSpecs[4] = {{"binaries", &_binaryman, 400},
                                  {"effectsEmitters", &g_effectsEmitterMan, 300},
                                  {"animations", &_animman, 200},
                                  {"notetracks", &g_notetracksman, 100}};

    void SetUp() override
    {
        ResourceDisc::SetUp();
        tavsdisc::Disc disc;
        for (const FolderSpec& spec : mSpecs)
        {
            // The third member asks for the header form of the folder's index; of the four folders
            // only effectsEmitters gets it, so both forms are read by the same test code.
            tavsdisc::Folder folder{spec.name, {}, std::strcmp(spec.name, "effectsEmitters") == 0};
            for (int i = 0; i < spec.count; ++i)
                folder.resources.push_back(MakeResource(spec.name, NameOf(spec.name, i), PayloadOf(spec.name, i)));
            disc.folders.push_back(std::move(folder));
        }
        tavsdisc::ShaderSource feet;
        feet.passes.resize(1);
        feet.sortOffset = 7; // marks this shader
        // The disc holds the shader under this name alone. A request for FEETPORTAL1 can therefore
        // succeed only if the manager puts the other name in its place.
        disc.folders.push_back(tavsdisc::Folder{
            "shaders", {tavsdisc::Resource{tavsdisc::ResourceId("FEETPORTAL1_WII"), tavsdisc::MakeShaderFile(feet)}}});
        // Moves this folder's index out of the first index file, which is why the loader has an
        // index file 1 to answer for.
        disc.secondIndexFolders.push_back("animations");
        StartOn(disc);
        for (const FolderSpec& spec : mSpecs)
            Start(*spec.manager, spec.name);
        Start(_shaderman, "shaders");
    }
};

TEST_F(RoundTrip, ThousandResourcesLoadAsynchronouslyByIdAndReleaseOnTheLastDrop)
{
    ASSERT_NE(_resLoader.GetIndexFile(1), nullptr);
    for (const FolderSpec& spec : mSpecs)
    {
        // Once 244 loads are queued, further ones are done at once and
        // answer their resource; either way each takes one reference.
        for (int i = 0; i < spec.count; ++i)
            spec.manager->AddRefAsync(NameOf(spec.name, i).c_str());
    }
    // Returns when the loader has finished what was queued. Before it, the maps may lack
    // resources, and those already loaded still read as queued.
    _resLoader.FlushCommandQueue();
    EXPECT_FALSE(_resLoader.IsBusy());
    for (const FolderSpec& spec : mSpecs)
    {
        EXPECT_EQ(spec.manager->GetMap().GetCount(), spec.count) << spec.name;
        for (int i = 0; i < spec.count; ++i)
        {
            std::string name = NameOf(spec.name, i);
            ASSERT_TRUE(spec.manager->IsLoaded(name.c_str())) << name;
            EResource* resource = spec.manager->GetRef(name.c_str());
            ASSERT_NE(resource, nullptr) << name;
            // One request, one reference, whether the load was queued or done at once. GetRef just
            // looks the resource up and adds none, or this would not be 1.
            EXPECT_EQ(resource->GetNumRefs(), 1);
            EXPECT_EQ(PayloadText(resource), PayloadOf(spec.name, i));
            EXPECT_EQ(resource->GetResSize(), PayloadOf(spec.name, i).size());
        }
    }
    // A second synchronous reference shares the loaded object.
    EResource* first = _binaryman.GetRef(NameOf("binaries", 7).c_str());
    // Now at two references; the drop below brings it back to one, so the loop that follows can
    // drop each of the 400 binaries exactly once.
    EXPECT_EQ(_binaryman.AddRef(NameOf("binaries", 7).c_str()), first);
    EXPECT_EQ(first->GetNumRefs(), 2);
    _binaryman.DelRef(NameOf("binaries", 7).c_str(), kDelRefDefault);
    EXPECT_TRUE(_binaryman.IsLoaded(NameOf("binaries", 7).c_str()));

    for (const FolderSpec& spec : mSpecs)
    {
        for (int i = 0; i < spec.count; ++i)
            spec.manager->DelRef(NameOf(spec.name, i).c_str(), kDelRefDefault);
        EXPECT_EQ(spec.manager->GetMap().GetCount(), 0) << spec.name;
    }
    EXPECT_EQ(_binaryman.GetRef(NameOf("binaries", 7).c_str()), nullptr);
}

TEST_F(RoundTrip, ShaderNameIsServedByItsSubstitute)
{
    EResource* resource = _shaderman.AddRef("FEETPORTAL1");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetResId(), EResourceManager::CalcId("FEETPORTAL1_WII"));
    ASSERT_NE(static_cast<ERShader*>(resource)->GetShader(), nullptr);
    EXPECT_EQ(static_cast<ERShader*>(resource)->GetShader()->GetDef().sortOffset, 7);
    EXPECT_EQ(_shaderman.GetRef("FEETPORTAL1"), nullptr); // lookups by id are not substituted
    // Dropping by name is substituted like AddRef, so the reference taken above is found and the
    // shader goes.
    _shaderman.DelRef("FEETPORTAL1", kDelRefDefault);
    EXPECT_FALSE(_shaderman.IsLoaded("FEETPORTAL1_WII"));
}

TEST_F(RoundTrip, AddRefAllLoadsAFolderInArchiveOrder)
{
    g_notetracksman.AddRefAll();
    EXPECT_EQ(g_notetracksman.GetMap().GetCount(), 100);
    for (int i = 0; i < 100; ++i)
        g_notetracksman.DelRef(NameOf("notetracks", i).c_str(), kDelRefDefault);
    // Takes a reference on each of the folder's resources and drops it again, so the map ends up
    // empty without any drop by the test.
    g_effectsEmitterMan.AddDelRefAll();
    EXPECT_EQ(g_effectsEmitterMan.GetMap().GetCount(), 0);
}

TEST_F(RoundTrip, ReadsThroughTheLoaderAnswerTheBytesRead)
{
    unsigned int position = _binaryman.GetPos(EResourceManager::CalcId(NameOf("binaries", 3).c_str()));
    unsigned char bytes[20] = {};
    EXPECT_EQ(_binaryman.ReadData(bytes, position, 20), 20u);
    EXPECT_EQ(std::memcmp(bytes + 4, "BINR", 4), 0);

    EResLoadCmdResult result;
    // The call that does not wait answers 0 at once and reports the count through the result
    // later. Both the buffer and the result must stay alive until the flush below has seen the
    // read through.
    EXPECT_EQ(_resLoader.ReadData(&_binaryman, bytes, position, 8, false, &result), 0u);
    _resLoader.FlushCommandQueue();
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.count, 8u);
}

TEST_F(RoundTrip, AnIdIsValidWhenTheIndexListsItLoadedOrNot)
{
    const unsigned int id = EResourceManager::CalcId(NameOf("binaries", 3).c_str());
    EXPECT_FALSE(_binaryman.IsLoaded(id));
    // IsValid asks the folder's index and IsLoaded asks memory, so an id can be valid long before
    // anything is loaded.
    EXPECT_TRUE(_binaryman.IsValid(id));
    EXPECT_FALSE(_binaryman.IsValid(EResourceManager::CalcId("no such binary")));
    // Another manager's index does not list it.
    EXPECT_FALSE(g_notetracksman.IsValid(id));
}

// The threshold counts what was sent since the last flush, not what the
// loader has left: the loader taking a command or not changes nothing.
TEST_F(RoundTrip, QueuedLoadsTurnSynchronousFromTheThreshold)
{
    // Starts the count of sent commands from zero; the numbers below depend on it.
    _resLoader.FlushCommandQueue();
    _resLoader.PauseLoads();
    // The thread takes the first command and holds it while paused.
    EXPECT_EQ(_binaryman.AddRefAsync(NameOf("binaries", 0).c_str()), nullptr);
    // The queue is empty although one command has been sent: it is in the loader's hands. From
    // here on the queue's length is one less than the number sent.
    ASSERT_TRUE(WaitFor([] { return _resLoader.GetQueuedCommandCount() == 0; }));
    for (int i = 1; i <= 242; ++i)
        EXPECT_EQ(_binaryman.AddRefAsync(NameOf("binaries", i).c_str()), nullptr);
    // Items 1 to 242 are waiting and item 0 is held, so 243 commands have been sent.
    ASSERT_EQ(_resLoader.GetQueuedCommandCount(), 242);
    // 243 sent: still asynchronous; it makes 244.
    EXPECT_EQ(_binaryman.AddRefAsync(NameOf("binaries", 243).c_str()), nullptr);
    ASSERT_EQ(_resLoader.GetQueuedCommandCount(), 243);

    // 244 sent (one of them in the loader's hands): the next load waits for
    // the queue and answers the resource.
    std::atomic<EResource*> answered{nullptr};
    // This call blocks until the loader has worked off the queue, and the loader is paused. On the
    // test's own thread it would never return to let the loader go on, hence the second thread.
    std::thread requester([&] { answered = _binaryman.AddRefAsync(NameOf("binaries", 244).c_str()); });
    // The 243 waiting commands plus two more: the load of item 244 and the marker that the
    // requester waits for.
    EXPECT_TRUE(WaitFor([] { return _resLoader.GetQueuedCommandCount() == 245; })); // its load and marker
    EXPECT_EQ(answered.load(), nullptr);
    // Must come before the join, as the requester cannot finish while the loader is paused.
    _resLoader.UnPauseLoads();
    requester.join();
    ASSERT_NE(answered.load(), nullptr);
    EXPECT_EQ(answered.load()->GetResId(), EResourceManager::CalcId(NameOf("binaries", 244).c_str()));
    // The flush began the count again.
    EXPECT_EQ(_binaryman.AddRefAsync(NameOf("binaries", 245).c_str()), nullptr);
    _resLoader.FlushCommandQueue();
    // One reference each for items 0 to 245, whichever way they were loaded.
    for (int i = 0; i <= 245; ++i)
        _binaryman.DelRef(NameOf("binaries", i).c_str(), kDelRefDefault);
    EXPECT_EQ(_binaryman.GetMap().GetCount(), 0);
}

TEST_F(RoundTrip, DropWhileTheLoadIsQueuedCancelsIt)
{
    _resLoader.PauseLoads();
    EXPECT_EQ(_binaryman.AddRefAsync(NameOf("binaries", 0).c_str()), nullptr);
    // Once the loader has taken item 0 and sits on it, the two loads asked for next are sure to
    // stay in the queue, where a drop can still reach them.
    ASSERT_TRUE(WaitFor([] { return _resLoader.GetQueuedCommandCount() == 0; }));
    const char* queued = "binaries/item1";
    const char* async = "binaries/item2";
    EXPECT_EQ(_binaryman.AddRefAsync(queued), nullptr);
    EXPECT_EQ(_binaryman.AddRefAsync(async), nullptr);
    EXPECT_TRUE(_resLoader.IsInQueue(&_binaryman, EResourceManager::CalcId(queued)));
    // A preload of something already queued answers true and takes no reference of its own, so the
    // single drop below is enough to cancel the load.
    EXPECT_TRUE(_binaryman.PreloadResource(queued));
    _binaryman.DelRef(queued, kDelRefDefault);
    _binaryman.DelRefAsync(EResourceManager::CalcId(async), kDelRefDefault);
    EXPECT_FALSE(_resLoader.IsInQueue(&_binaryman, EResourceManager::CalcId(queued)));
    _resLoader.UnPauseLoads();
    _resLoader.FlushCommandQueue();
    EXPECT_FALSE(_binaryman.IsLoaded(queued));
    EXPECT_FALSE(_binaryman.IsLoaded(async));
    // Item 0 had already left the queue, so the drops of the other two do not touch it.
    EXPECT_TRUE(_binaryman.IsLoaded(NameOf("binaries", 0).c_str()));
    _binaryman.DelRef(NameOf("binaries", 0).c_str(), kDelRefDefault);
}

TEST_F(RoundTrip, PreloadQueuesOnceAndReportsLoadedResources)
{
    const char* name = "binaries/item5";
    // False means the resource was not there or on its way yet; the call has now queued it, with
    // one reference.
    EXPECT_FALSE(_binaryman.PreloadResource(name));
    _resLoader.FlushCommandQueue();
    EXPECT_TRUE(_binaryman.PreloadResource(name));
    // Still one: the second preload found the resource loaded and added nothing. The reference of
    // the first one has to be dropped by the test.
    EXPECT_EQ(_binaryman.GetRef(name)->GetNumRefs(), 1);
    _binaryman.DelRef(name, kDelRefDefault);
}

TEST_F(RoundTrip, AnAsynchronousRequestIsServedFromTheFramesDrainOnNotWhenItArrives)
{
    const unsigned int asked = EResourceManager::CalcId("binaries/item6");
    const unsigned int earlier = EResourceManager::CalcId("binaries/item7");
    _binaryman.AddRefAsync(earlier);
    // Ends the frame: what was asked for before it, item 7, counts as served afterwards.
    _resLoader.DrainFrame();
    _binaryman.AddRefAsync(asked);
    _resLoader.FlushCommandQueue();
    EXPECT_TRUE(_binaryman.IsLoaded(asked));
    // Being loaded and being served are different answers. The flush has put the resource in
    // memory, but it is not served before the next DrainFrame.
    EXPECT_FALSE(_binaryman.IsServed(asked)) << "arrived within the frame";
    EXPECT_TRUE(_binaryman.IsServed(earlier));
    // Taking one more reference in memory already is no new request.
    _binaryman.AddRefAsync(earlier);
    EXPECT_TRUE(_binaryman.IsServed(earlier));
    _resLoader.DrainFrame();
    EXPECT_TRUE(_binaryman.IsServed(asked));
    _binaryman.DelRef(asked, kDelRefDefault);
    _binaryman.DelRef(earlier, kDelRefDefault);
    // The second drop matches the extra reference taken above on the resource that was already in
    // memory.
    _binaryman.DelRef(earlier, kDelRefDefault);
}

// Until a flush, what a frame asked for reads as still queued, however far
// the loader thread got: held back, or done before the questions are asked.
// A run then answers the same whatever the loader's pace.
TEST_F(RoundTrip, WorkAskedForReadsAsQueuedUntilAFlushAtAnyLoaderPace)
{
    struct Case
    {
        const char* what;
        bool loaderDone;
    };
    const Case cases[] = {{"the loader held back", false}, {"the loader done already", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each pass uses its own pair of items, 12 and 14, then 11 and 13, so that nothing the
        // first pass loaded can answer for the second.
        const std::string name = NameOf("binaries", c.loaderDone ? 11 : 12);
        const unsigned int id = EResourceManager::CalcId(name.c_str());
        const std::string served = NameOf("binaries", c.loaderDone ? 13 : 14);
        _binaryman.AddRefAsync(served.c_str());
        _resLoader.DrainFrame();
        if (!c.loaderDone)
            _resLoader.PauseLoads();
        EXPECT_EQ(_binaryman.AddRefAsync(id), nullptr);
        // A served resource given back through the queue is gone for the
        // frame too.
        _binaryman.DelRefAsync(EResourceManager::CalcId(served.c_str()), kDelRefDefault);
        if (c.loaderDone)
        {
            // Looks into the map itself. IsLoaded could not be used for the wait, since it goes on
            // answering false until the flush, which is what the checks below prove.
            ASSERT_TRUE(WaitFor([&] { return _binaryman.GetMap().Find(id, nullptr); }));
        }
        EXPECT_FALSE(_binaryman.IsLoaded(id));
        EXPECT_EQ(_binaryman.GetRef(id), nullptr);
        EXPECT_FALSE(_binaryman.IsServed(id));
        EXPECT_FALSE(_binaryman.IsLoaded(served.c_str()));
        EXPECT_FALSE(_binaryman.IsServed(EResourceManager::CalcId(served.c_str())));
        // Asked again: queued again, answered as before; a preload asks
        // nothing more.
        EXPECT_EQ(_binaryman.AddRefAsync(id), nullptr);
        EXPECT_TRUE(_binaryman.PreloadResource(id));
        // A drop by id in the frame is never lost, whether its load is still
        // queued, in the loader's hands or done.
        _binaryman.DelRef(id, kDelRefDefault);
        if (!c.loaderDone)
            _resLoader.UnPauseLoads();
        _resLoader.FlushCommandQueue();
        // Two requests and one drop leave one reference, in both passes. The preload between them
        // added none, or the count below would be 2.
        ASSERT_NE(_binaryman.GetRef(id), nullptr);
        EXPECT_EQ(_binaryman.GetRef(id)->GetNumRefs(), 1);
        EXPECT_FALSE(_binaryman.IsLoaded(served.c_str()));
        EXPECT_FALSE(_binaryman.IsServed(id)) << "asked in this frame";
        _resLoader.DrainFrame();
        EXPECT_TRUE(_binaryman.IsServed(id));
        // The last reference, dropped after the flush with nothing pending, so the resource is
        // gone at once.
        _binaryman.DelRef(id, kDelRefDefault);
        EXPECT_FALSE(_binaryman.IsLoaded(id));
    }
    EXPECT_EQ(_binaryman.GetMap().GetCount(), 0);
}

TEST_F(RoundTrip, UnknownIdsLoadNothing)
{
    // Neither name is in the index of its folder: the binaries are item0 to item399, the
    // notetracks item0 to item99. Both requests answer null and enter nothing in the map.
    EXPECT_EQ(_binaryman.AddRef("binaries/nosuchitem"), nullptr);
    EXPECT_EQ(g_notetracksman.AddRef("anything"), nullptr); // never started: no index
    EXPECT_EQ(_binaryman.GetMap().GetCount(), 0);
}

// An id the index lacks sends the loader nothing, however often it is asked;
// the request still waits for the work queued before it, as a synchronous
// one does.
TEST_F(RoundTrip, AnIdTheIndexLacksSendsNoLoadButWaitsForTheQueue)
{
    const unsigned int queued = EResourceManager::CalcId("binaries/item3");
    _resLoader.DrainFrame();
    EXPECT_EQ(_binaryman.AddRefAsync(queued), nullptr);
    // Answers null because the id is not listed, yet only after the queue has been worked off. The
    // binary asked for above is therefore loaded without a flush of the test's own, even though it
    // belongs to another manager.
    EXPECT_EQ(_animman.AddRef("animations/nosuchanimation"), nullptr);
    EXPECT_TRUE(_binaryman.IsLoaded(queued)) << "the queue was flushed";
    int count = 0;
    int peak = 0;
    int sent = 0;
    int capacity = 0;
    _resLoader.GetQueueStats(count, peak, sent, capacity);
    // Taken after the first refused request, so that the binary's load is not counted. The three
    // requests below have to leave the number as it is.
    const int sentBefore = sent;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(_animman.AddRef("animations/nosuchanimation"), nullptr);
    _resLoader.GetQueueStats(count, peak, sent, capacity);
    EXPECT_EQ(sent, sentBefore) << "nothing was sent to the loader";
    EXPECT_EQ(_animman.GetMap().GetCount(), 0);
    _binaryman.DelRef(queued, kDelRefDefault);
}

// --- Refused disc files ------------------------------------------------------

using Bytes = tavsdisc::Bytes;

// Writes the highest byte first, the order the index is read in: 0x01020304 becomes 01 02 03 04.
// All four bytes from `at` on must lie inside the vector.
void SetU32(Bytes& bytes, std::size_t at, unsigned int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A good index of one folder "binaries" with three resources, plain form:
// table of 2 blocks (16 bytes), the name at 16, the folder index at 25.
Bytes GoodIndex()
{
    // The ids are given as 30, 10, 20, but the index lists them in rising order, so entry 0 is id
    // 10. The second block starts with its count at 25, the ids follow at 29, 33 and 37, and the
    // entries run from 41 to the end at 65.
    tavsdisc::Folder folder{"binaries", {{30, {1}}, {10, {2}}, {20, {3}}}};
    tavsdisc::BuiltFolder built;
    std::string error;
    EXPECT_TRUE(tavsdisc::BuildFolder(folder, built, error));
    Bytes index;
    EXPECT_TRUE(tavsdisc::BuildIndexFile({{"binaries", built.indexBlock}}, index, error));
    return index;
}

struct CorruptIndex
{
    const char* name;
    // A plain function pointer, so the cases can use lambdas only as long as they capture nothing.
    void (*mangle)(Bytes&);
    EReadCode code;
};

class RefusedIndex : public ResourceDisc, public testing::WithParamInterface<CorruptIndex>
{
};

TEST_P(RefusedIndex, IsSkippedWithoutReadingPastIt)
{
    Bytes index = GoodIndex();
    EReadReason reason;
    // The unchanged index has to pass first; otherwise a refusal below would say nothing about the
    // change made to it.
    ASSERT_TRUE(EFolder::Validate(index.data(), index.size(), reason)) << reason.GetText();
    GetParam().mangle(index);
    EXPECT_FALSE(EFolder::Validate(index.data(), index.size(), reason));
    EXPECT_EQ(reason.GetCode(), GetParam().code) << reason.GetText();
    DiscFolder::Write(mFolder.Disc() / "DATA" / "INDEX.IND", std::string(index.begin(), index.end()));
    // Gives the folder an archive, so that the null answers below come from the refused index and
    // not from a missing file.
    DiscFolder::Write(mFolder.Disc() / "DATA" / "BINARIES.ARC", "abc");
    StartOnFolder();
    EXPECT_EQ(_resLoader.GetIndexFile(0), nullptr);
    Start(_binaryman, "binaries");
    EXPECT_EQ(_binaryman.GetIndexHeader(), nullptr);
    // Id 10 is listed in the good index, so null here means that nothing of the refused index was
    // used.
    EXPECT_EQ(_binaryman.AddRef(10u), nullptr);
}

// The table's words are the block count at 0, the two block offsets at 4 and 8 (values 16 and 25)
// and the end at 12. A count of 64 would need a table of 4 + 4 * 64 + 4 = 264 bytes, far more than
// the file has. A count of 1 is refused because blocks come in pairs, a name and its folder index.
// Setting the word at 29 to 25 gives the ids 25, 20, 30; setting the one at 33 to 10 gives 10, 10,
// 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedIndex,
    testing::Values(
        CorruptIndex{"Empty", [](Bytes& b) { b.clear(); }, EReadCode::kTruncated},
        CorruptIndex{"TruncatedTable", [](Bytes& b) { b.resize(10); }, EReadCode::kTruncated},
        CorruptIndex{"TruncatedBlocks", [](Bytes& b) { b.resize(b.size() - 5); }, EReadCode::kBadOffset},
        CorruptIndex{"CountOverflowsTheTable", [](Bytes& b) { SetU32(b, 0, 64); }, EReadCode::kBadCount},
        CorruptIndex{"HugeCount", [](Bytes& b) { SetU32(b, 0, 0xFFFFFFFFu); }, EReadCode::kBadCount},
        CorruptIndex{"OddCount", [](Bytes& b) { SetU32(b, 0, 1); }, EReadCode::kBadCount},
        CorruptIndex{"OffsetPastTheEnd", [](Bytes& b) { SetU32(b, 8, 0x7FFFFFF0u); }, EReadCode::kBadOffset},
        CorruptIndex{"EndPastTheFile", [](Bytes& b) { SetU32(b, 12, static_cast<unsigned>(b.size()) + 1); },
                     EReadCode::kBadOffset},
        CorruptIndex{"OffsetsOutOfOrder", [](Bytes& b) { SetU32(b, 8, 15); }, EReadCode::kBadOffset},
        CorruptIndex{"OffsetInsideTheTable", [](Bytes& b) { SetU32(b, 4, 8); }, EReadCode::kBadOffset},
        CorruptIndex{"NameWithoutTerminator", [](Bytes& b) { b[24] = 'x'; }, EReadCode::kBadValue},
        CorruptIndex{"NameOfGarbage", [](Bytes& b) { b[17] = 0xDE; }, EReadCode::kBadValue},
        CorruptIndex{"NameThatClimbsAFolder", [](Bytes& b) { b[16] = '.', b[17] = '.', b[18] = '/'; },
                     EReadCode::kBadValue},
        CorruptIndex{"EmptyName", [](Bytes& b) { b[16] = 0; }, EReadCode::kBadValue},
        CorruptIndex{"IdsOutOfOrder", [](Bytes& b) { SetU32(b, 29, 25); }, EReadCode::kBadValue},
        CorruptIndex{"RepeatedId", [](Bytes& b) { SetU32(b, 33, 10); }, EReadCode::kBadValue},
        CorruptIndex{"CountBeyondItsBlock", [](Bytes& b) { SetU32(b, 25, 4); }, EReadCode::kBadCount},
        CorruptIndex{"HeaderFormCountBeyondItsBlock", [](Bytes& b) { SetU32(b, 25, 0); }, EReadCode::kBadCount}),
    [](const testing::TestParamInfo<CorruptIndex>& row) { return row.param.name; });

// --- Index entries held against their archives ------------------------------

// GoodIndex's folder "binaries": entry e's position word at 41 + 8e, its
// length word at 45 + 8e; the three one-byte resources fill 3 bytes.
struct EntryPastArchive
{
    const char* name;
    void (*mangle)(Bytes&);
    // Answered by the test's callback; no archive file is written for these cases.
    std::uint64_t archiveSize;
    std::vector<unsigned int> refusedAt; // offsets of the length words refused
    std::vector<unsigned int> idsLeft;   // empty: the folder goes
};

class EntriesPastTheArchive : public testing::TestWithParam<EntryPastArchive>
{
};

TEST_P(EntriesPastTheArchive, AreTakenOutOnceWithTheirNumbers)
{
    const EntryPastArchive& row = GetParam();
    Bytes index = GoodIndex();
    row.mangle(index);
    std::vector<std::string> reasons;
    std::vector<unsigned long long> offsets;
    std::string asked;
    const unsigned int taken = EFolder::RefuseEntriesPastArchives(
        index.data(),
        [&](const char* archive, std::uint64_t& length) {
            // Appended, not assigned: if the folder's archive were asked for twice, the text would
            // hold the path twice and the comparison below would fail.
            asked += archive;
            length = row.archiveSize;
            return true;
        },
        [&](const EReadReason& reason) {
            reasons.push_back(reason.GetText());
            offsets.push_back(reason.GetOffset());
        });
    EXPECT_EQ(asked, "DATA/BINARIES.ARC");
    EXPECT_EQ(taken, row.refusedAt.size());
    ASSERT_EQ(offsets.size(), row.refusedAt.size());
    for (std::size_t i = 0; i < offsets.size(); ++i)
    {
        EXPECT_EQ(offsets[i], row.refusedAt[i]);
        EXPECT_NE(reasons[i].find("past the end of DATA/BINARIES.ARC (" + std::to_string(row.archiveSize) + " bytes)"),
                  std::string::npos)
            << reasons[i];
    }
    const unsigned char* block = EFolder(index.data()).FindFolderIndex("binaries");
    // With all entries refused the folder can no longer be found in the index, so there is nothing
    // left to check.
    if (row.idsLeft.empty())
    {
        EXPECT_EQ(block, nullptr);
        return;
    }
    // What stays is a well-formed index whose every entry lies in the archive.
    EReadReason reason;
    EXPECT_TRUE(EFolder::Validate(index.data(), index.size(), reason)) << reason.GetText();
    ASSERT_NE(block, nullptr);
    EFolderIndex folder(block);
    std::vector<unsigned int> ids;
    for (unsigned int e = 0; e < folder.GetCount(); ++e)
    {
        ids.push_back(folder.GetId(e));
        // Added in 64 bits. In 32 bits a position of 0xFFFFFFFF and a length of 2 would wrap round
        // to 1 and seem to lie inside the archive.
        EXPECT_LE(std::uint64_t{folder.GetPosition(e)} + folder.GetLength(e), row.archiveSize);
    }
    EXPECT_EQ(ids, row.idsLeft);
}

// Entry 2 starts at byte 2. With length 1 it ends at 3, which an archive of 3 bytes just holds;
// with length 2 it would end at 4 and is refused at its length word, 45 + 8 * 2 = 61. An archive
// of 2 bytes refuses the same entry unchanged. A refused entry takes its id along and the others
// keep theirs, so {10, 20} remain. The empty archive holds none of the three.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntriesPastTheArchive,
    testing::Values(
        EntryPastArchive{"AllInside", [](Bytes&) {}, 3, {}, {10, 20, 30}},
        EntryPastArchive{"LastEndsAtTheEnd", [](Bytes& b) { SetU32(b, 61, 1); }, 3, {}, {10, 20, 30}},
        EntryPastArchive{"GarbageLength", [](Bytes& b) { SetU32(b, 53, 0xDEADBEEFu); }, 3, {53}, {10, 30}},
        EntryPastArchive{"OneByteTooLong", [](Bytes& b) { SetU32(b, 61, 2); }, 3, {61}, {10, 20}},
        EntryPastArchive{"PositionPastTheEnd", [](Bytes& b) { SetU32(b, 41, 3); }, 3, {45}, {20, 30}},
        EntryPastArchive{
            "SumPastFourGigabytes", [](Bytes& b) { SetU32(b, 41, 0xFFFFFFFFu), SetU32(b, 45, 2); }, 3, {45}, {20, 30}},
        EntryPastArchive{"ShortArchive", [](Bytes&) {}, 2, {61}, {10, 20}},
        EntryPastArchive{"EmptyArchive", [](Bytes&) {}, 0, {45, 53, 61}, {}}),
    [](const testing::TestParamInfo<EntryPastArchive>& row) { return row.param.name; });

TEST(EntriesPastTheArchive, HeaderFormKeepsItsFormAndAMissingArchiveIsNotChecked)
{
    tavsdisc::Folder folder{"binaries", {{30, {1}}, {10, {2}}, {20, {3}}}};
    tavsdisc::BuiltFolder built;
    std::string error;
    ASSERT_TRUE(tavsdisc::BuildFolder(folder, built, error));
    const EFolderIndex plain(built.indexBlock.data());
    std::vector<std::uint32_t> ids, positions, lengths;
    for (unsigned int e = 0; e < plain.GetCount(); ++e)
    {
        ids.push_back(plain.GetId(e));
        positions.push_back(plain.GetPosition(e));
        // Only the first entry, id 10, is stretched; the other two keep lengths that fit into
        // three bytes.
        lengths.push_back(e == 0 ? 0x7FFFFFFFu : plain.GetLength(e));
    }
    Bytes block(EFolderIndex::GetSize(true, ids.size()));
    EFolderIndex::Write(block.data(), true, 3, ids.data(), positions.data(), lengths.data());
    Bytes index;
    ASSERT_TRUE(tavsdisc::BuildIndexFile({{"binaries", block}}, index, error));
    const Bytes before = index;
    const auto missing = [](const char*, std::uint64_t&) { return false; };
    EXPECT_EQ(EFolder::RefuseEntriesPastArchives(index.data(), missing, [](const EReadReason&) {}), 0u);
    // When the callback cannot tell an archive's length, the entries are left as they are, even
    // the stretched one.
    EXPECT_EQ(index, before);
    const auto threeBytes = [](const char*, std::uint64_t& length) { return length = 3, true; };
    // With a length to compare against, the stretched entry is taken out. The two that stay move
    // up, so id 20 becomes entry 0, and the block keeps its header form.
    EXPECT_EQ(EFolder::RefuseEntriesPastArchives(index.data(), threeBytes, [](const EReadReason&) {}), 1u);
    const EFolderIndex left(EFolder(index.data()).FindFolderIndex("binaries"));
    EXPECT_TRUE(left.HasHeader());
    ASSERT_EQ(left.GetCount(), 2u);
    EXPECT_EQ(left.GetId(0), 20u);
    EXPECT_EQ(left.GetId(1), 30u);
}

TEST_F(ResourceDisc, AnEntryPastItsArchiveIsSaidOnceAtMountAndTheRestLoads)
{
    tavsdisc::Disc disc{
        {tavsdisc::Folder{"binaries", {MakeResource("binaries", "one", "1"), MakeResource("binaries", "two", "2")}}},
        {}};
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(disc, mFolder.Disc(), error)) << error;
    // Stretch the first entry's length far past the archive; by another
    // length each run, as a fault is told once a process.
    static unsigned int sRuns = 0;
    // The first run in a process uses 0xDEADBEEF, the second one less, and so on, so that a
    // repeated run expects a message not yet printed.
    const unsigned int stretched = 0xDEADBEEFu - sRuns++;
    std::ifstream in(mFolder.Disc() / "DATA" / "INDEX.IND", std::ios::binary);
    Bytes index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(index.size(), 16u);
    EFolderIndex folder(EFolder(index.data()).FindFolderIndex("binaries"));
    ASSERT_EQ(folder.GetCount(), 2u);
    const unsigned int firstId = folder.GetId(0);
    const unsigned int firstAt = folder.GetPosition(0);
    // The entries follow the ids, and each is a position word and then a length word. With two ids
    // the first entry's length lies 8 + 4 = 12 bytes after the start of the ids.
    const unsigned int lengthAt = static_cast<unsigned int>(folder.GetIds() - index.data()) + 4 * folder.GetCount() + 4;
    SetU32(index, lengthAt, stretched);
    DiscFolder::Write(mFolder.Disc() / "DATA" / "INDEX.IND", std::string(index.begin(), index.end()));

    const bool wasEnabled = OSHostReportEnabled();
    OSHostSetReportEnabled(true);
    // Capturing begins before the mount, because the mount is when the message is printed.
    testing::internal::CaptureStderr();
    StartOnFolder();
    Start(_binaryman, "binaries");
    // The index is sorted by id, so which of the two names comes first depends on their ids. The
    // other one is worked out here and not assumed.
    const unsigned int otherId =
        firstId == tavsdisc::ResourceId("one") ? tavsdisc::ResourceId("two") : tavsdisc::ResourceId("one");
    EXPECT_EQ(_binaryman.AddRef(firstId), nullptr);
    // Asked a second time on purpose: neither request may print the message again.
    EXPECT_EQ(_binaryman.AddRef(firstId), nullptr);
    EResource* other = _binaryman.AddRef(otherId);
    const std::string printed = testing::internal::GetCapturedStderr();
    OSHostSetReportEnabled(wasEnabled);
    ASSERT_NE(other, nullptr);
    other->DelRef();
    // The stretched entry has been taken out of the index in memory, not merely marked.
    EXPECT_EQ(_binaryman.GetIndexSize(), 1);
    char expected[160];
    std::snprintf(expected, sizeof(expected), "resource %08x of folder \"binaries\" lies at %u+%u, past the end",
                  firstId, firstAt, stretched);
    const std::size_t first = printed.find(expected);
    EXPECT_NE(first, std::string::npos) << printed;
    // Searching again from just behind the first find shows that the message was printed once, not
    // once per request.
    EXPECT_EQ(printed.find(expected, first + 1), std::string::npos) << printed;
    // As the id is no longer listed, no load of it was tried, so the loader has nothing of its own
    // to report.
    EXPECT_EQ(printed.find("Resource Loader: resource"), std::string::npos) << printed;
}

struct CorruptArchive
{
    const char* name;
    // Changes the stored resource and the index's length of it.
    void (*mangle)(Bytes& data, unsigned int& length);
};

class RefusedArchive : public ResourceDisc, public testing::WithParamInterface<CorruptArchive>
{
};

TEST_P(RefusedArchive, LoadAnswersNullAndTheRestStillLoads)
{
    tavsdisc::Resource bad = MakeResource("animations", "bad", "0123456789");
    unsigned int length = static_cast<unsigned int>(bad.data.size());
    GetParam().mangle(bad.data, length);
    tavsdisc::Folder folder{"animations", {bad, MakeResource("animations", "good", "fine")}};
    tavsdisc::BuiltFolder built;
    std::string error;
    ASSERT_TRUE(tavsdisc::BuildFolder(folder, built, error));
    // Put the mangled length into the index (entry of the id "bad").
    bool badFirst = tavsdisc::ResourceId("bad") < tavsdisc::ResourceId("good");
    // A plain block of two entries: 4 bytes of count and 8 of ids, then position and length of
    // each entry. The length of the first lies at 4 + 8 + 4 = 16, that of the second at 24. The
    // archive's bytes are not moved by this, so "good" is still found at its position.
    SetU32(built.indexBlock, 4 + 8 + (badFirst ? 4 : 12), length);
    Bytes index;
    ASSERT_TRUE(tavsdisc::BuildIndexFile({{"animations", built.indexBlock}}, index, error));
    DiscFolder::Write(mFolder.Disc() / "DATA" / "INDEX.IND", std::string(index.begin(), index.end()));
    DiscFolder::Write(mFolder.Disc() / tavsdisc::ArchivePath("animations"),
                      std::string(built.archive.begin(), built.archive.end()));
    StartOnFolder();
    Start(_animman, "animations");
    EXPECT_EQ(_animman.AddRef("bad"), nullptr);
    EXPECT_FALSE(_animman.IsLoaded("bad"));
    EResource* good = _animman.AddRef("good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(PayloadText(good), "fine");
    good->DelRef();
}

// The stored resource has a 20-byte header and ten bytes of payload. Writing 11 as the payload's
// length is thus one byte too many, and an index length of 12 ends inside the header. The length
// of 100000 does not even reach the resource class, since the entry is taken out of the index at
// mount.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArchive,
    testing::Values(CorruptArchive{"WrongMagic", [](Bytes& d, unsigned int&) { d[4] = 'X'; }},
                    CorruptArchive{"VersionTooNew", [](Bytes& d, unsigned int&) { d[3] = 99; }},
                    CorruptArchive{"PayloadLongerThanTheResource", [](Bytes& d, unsigned int&) { SetU32(d, 16, 11); }},
                    CorruptArchive{"ExtraLongerThanTheResource",
                                   [](Bytes& d, unsigned int&) { SetU32(d, 12, 0x7FFFFFFFu); }},
                    CorruptArchive{"TruncatedHeader", [](Bytes&, unsigned int& length) { length = 12; }},
                    CorruptArchive{"LengthPastTheArchive", [](Bytes&, unsigned int& length) { length = 100000; }}),
    [](const testing::TestParamInfo<CorruptArchive>& row) { return row.param.name; });

TEST_F(ResourceDisc, MissingIndexAndArchiveFailAtOnce)
{
    StartOnFolder(); // an empty disc
    EXPECT_EQ(_resLoader.GetIndexFile(0), nullptr);
    Start(_binaryman, "binaries");
    EXPECT_EQ(_binaryman.AddRef("anything"), nullptr);
    EXPECT_EQ(_binaryman.GetArchiveFile(), nullptr);
}

TEST_F(ResourceDisc, MissingArchiveOfAnIndexedFolderFailsAtOnce)
{
    tavsdisc::Disc disc{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "one", "1")}}}, {}};
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(disc, mFolder.Disc(), error)) << error;
    // The index still lists the folder and its resource, so the manager gets its index header
    // below. What fails is the load, which has no archive to read from.
    std::filesystem::remove(mFolder.Disc() / "DATA" / "BINARIES.ARC");
    StartOnFolder();
    Start(_binaryman, "binaries");
    EXPECT_NE(_binaryman.GetIndexHeader(), nullptr);
    EXPECT_EQ(_binaryman.AddRef("one"), nullptr);
}

TEST_F(ResourceDisc, FirstIndexFileServesAFolderListedInBoth)
{
    tavsdisc::Disc first{{tavsdisc::Folder{"binaries", {MakeResource("binaries", "one", "from the first")}}}, {}};
    std::string error;
    ASSERT_TRUE(tavsdisc::WriteDisc(first, mFolder.Disc(), error)) << error;
    // A second index that also lists the folder, with other ids.
    tavsdisc::Folder other{"Binaries", {{tavsdisc::ResourceId("two"), TextBytes("x")}}};
    // The second index spells the folder with a capital letter and still means the same one;
    // otherwise the test would not set two listings against each other.
    tavsdisc::BuiltFolder built;
    ASSERT_TRUE(tavsdisc::BuildFolder(other, built, error));
    Bytes index;
    ASSERT_TRUE(tavsdisc::BuildIndexFile({{"Binaries", built.indexBlock}}, index, error));
    DiscFolder::Write(mFolder.Disc() / "DATA" / "INDEX1.IND", std::string(index.begin(), index.end()));
    StartOnFolder();
    Start(_binaryman, "binaries");
    ASSERT_NE(_resLoader.GetIndexFile(1), nullptr);
    // The two listings are not merged: the folder has the one entry of the first index, and the
    // second index's resource does not appear in it.
    EXPECT_EQ(_binaryman.GetIndexSize(), 1);
    EXPECT_EQ(_binaryman.GetKeyByIndex(0), tavsdisc::ResourceId("one"));
    EXPECT_EQ(_resLoader.FindResourceManager("BINARIES"), &_binaryman);
}

} // namespace

namespace
{

TEST_F(ResourceDisc, StreamingArchivesRecordWhereTheirDataLies)
{
    tavsdisc::Disc disc{
        {tavsdisc::Folder{"movies", {MakeResource("movies", "intro.thp", std::string(500, 'm'))}},
         tavsdisc::Folder{"audiostreams", {MakeResource("audiostreams", "theme", std::string(300, 'a'))}}},
        {}};
    StartOn(disc);
    Start(_movieman, "movies");
    Start(_audiostreamman, "audiostreams");
    auto* movie = static_cast<ERMovie*>(_movieman.AddRef("intro.thp"));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetStart(), 0u);
    EXPECT_EQ(movie->GetSize(), 500u);
    // The movie holds a place in the archive and not its bytes, so it depends on the manager's
    // file staying open.
    EXPECT_EQ(movie->GetFile(), _movieman.GetArchiveFile());
    auto* stream = static_cast<ERAudioStream*>(_audiostreamman.AddRef("theme"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetFirstByte(), 0u);
    // The last byte belongs to the stream: 300 bytes starting at 0 end at 299, not at 300.
    EXPECT_EQ(stream->GetLastByte(), 299u);
    // Streaming archives stay open while their resources play.
    _resLoader.CloseArchiveFile(&_movieman);
    // The close request above has left the file in place; the movie would otherwise point at a
    // file that is gone.
    EXPECT_EQ(movie->GetFile(), _movieman.GetArchiveFile());
    movie->DelRef();
    stream->DelRef();
    EXPECT_FALSE(_movieman.IsLoaded("intro.thp"));
}

} // namespace

// --- Loads from the caller's stream ------------------------------------------

namespace
{

// Reads up to `reads` bytes where the file stands; counts its live copies.
// A copy may hold a reference on another resource, as a sub-resource.
class StreamResource : public EResource
{
public:
    StreamResource() { ++sLive; }
    ~StreamResource() override
    {
        // Gives back the reference taken during the load. If it was the last one, the other copy
        // is deleted here too and lowers sLive in its turn.
        if (held)
            held->DelRef();
        --sLive;
    }
    std::string bytes;
    EResource* held = nullptr;
    // Shared by all copies, so tests compare it with the value from before their load and not with
    // zero.
    static inline int sLive = 0;
};

class StreamManager : public EResourceManager
{
public:
    explicit StreamManager(unsigned int type = 0) : EResourceManager(type) {}

    // Besides making the resource, each call records which pool a tree node made during the load
    // came from, so a test can ask about it afterwards.
    EResource* AllocateAndLoadResource(EFile* file, unsigned int size, unsigned int id) override
    {
        auto* resource = new StreamResource;
        EFloatTree tree;
        treeNodeInLoaderPool = g_EFloatTreeObjectsResloader.BlockIsInPool(tree.Insert(1.0f, 0, false));
        tree.RemoveAll();
        if (file && reads > 0)
        {
            std::string buffer(reads, '\0');
            // Cut to what was really read, so a read that meets the end of the stream does not
            // leave zero bytes in the comparison.
            buffer.resize(file->Read(buffer.data(), reads));
            resource->bytes = buffer;
        }
        // A resource that names its own id (directly or through others):
        // the inner load finishes first and enters the id.
        if (nestings > 0)
        {
            // Counted down before the inner request. That request comes back into this function
            // with the same id, and with the count unchanged it would nest without end.
            --nestings;
            resource->held = AddRef(id, file, static_cast<int>(size));
        }
        return resource;
    }

    // How much the class reads, independent of the size the loader was given; the stream tests set
    // the two apart.
    unsigned int reads = 0;
    int nestings = 0;
    bool treeNodeInLoaderPool = false;
};

// PAYLOAD fills bytes 20 to 26, between ten digits and ten letters before it and a dash at 27. The
// stream tests rely on these positions.
MemoryFile Stream()
{
    std::string text = "0123456789abcdefghijPAYLOAD-klmnopqrstuvwxyz";
    return MemoryFile(std::vector<unsigned char>(text.begin(), text.end()));
}

struct EmbeddedCase
{
    const char* name;
    unsigned int type;
    unsigned int start;  // where the caller's stream stands
    unsigned int offset; // the offset argument of the load
    unsigned int size;
    unsigned int reads; // what the resource class reads
    const char* bytes;  // what it read
    unsigned int end;   // where the caller's stream stands afterwards
};

class EmbeddedLoad : public ResourceDisc, public testing::WithParamInterface<EmbeddedCase>
{
};

// For ordinary types the stream ends at start + size, whatever was read: from 20 with size 7, a
// read of 3 stops at 23 and is moved on to 27, a read of 10 stops at 30 and is moved back to 27.
// For game data the load first goes to the offset, and the stream stays where the read stopped: 4
// bytes from 20 leave it at 24.
TEST_P(EmbeddedLoad, ReadsWhereItShouldAndLeavesTheStreamAfterIt)
{
    const EmbeddedCase& row = GetParam();
    StartOnFolder();
    // Shut down by its destructor, before the loader stops.
    StreamManager manager(row.type);
    manager.Init("embedded");
    ASSERT_EQ(manager.GetTypeNumber(), row.type) << "the constructor's type survives the start";
    manager.reads = row.reads;
    MemoryFile file = Stream();
    file.Seek(row.start, EFile::eSeekStart);
    auto* resource = static_cast<StreamResource*>(_resLoader.Load(&manager, 77, &file, row.offset, row.size, true));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->bytes, row.bytes);
    EXPECT_EQ(file.Tell(), row.end);
    // The size comes from the load's argument, so it is 7 even where the class read 3 or 10 bytes.
    EXPECT_EQ(resource->GetResSize(), row.size);
    resource->DelRef();
    EXPECT_FALSE(manager.IsLoaded(77u));
}

// The game's data manager (type 25) names where its resource lies in the
// stream; every other type's resource lies where the stream stands, and the
// stream continues after it whatever the class read.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmbeddedLoad,
    testing::Values(EmbeddedCase{"GameDataSeeksToItsOffset", kResTypeGameData, 3, 20, 7, 7, "PAYLOAD", 27},
                    EmbeddedCase{"GameDataSeeksBackwards", kResTypeGameData, 40, 20, 7, 4, "PAYL", 24},
                    EmbeddedCase{"OtherTypesIgnoreTheOffset", 0, 20, 3, 7, 7, "PAYLOAD", 27},
                    EmbeddedCase{"AShortReadStillSkipsTheWhole", 0, 20, 0, 7, 3, "PAY", 27},
                    EmbeddedCase{"ALongReadIsWoundBack", 0, 20, 0, 7, 10, "PAYLOAD-kl", 27}),
    [](const testing::TestParamInfo<EmbeddedCase>& row) { return row.param.name; });

TEST_F(ResourceDisc, FloatTreeNodesOfTheLoaderThreadComeFromItsPool)
{
    StartOnFolder();
    StreamManager manager;
    manager.Init("embedded");
    MemoryFile file = Stream();
    // The manager's reads are still 0, so this load takes nothing from the stream and is only
    // there for the pool check.
    EResource* resource = manager.AddRef(12u, &file, 0);
    ASSERT_NE(resource, nullptr);
    EXPECT_TRUE(manager.treeNodeInLoaderPool);
    resource->DelRef();
}

TEST_F(ResourceDisc, ALoadNestedInTheLoadOfItsOwnIdLeavesOneCopy)
{
    StartOnFolder();
    StreamManager manager;
    manager.Init("embedded");
    manager.nestings = 1;
    MemoryFile file = Stream();
    int before = StreamResource::sLive;
    EResource* resource = manager.AddRef(55u, &file, 0);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(manager.GetRef(55u), resource);
    // The inner load makes a copy and enters it under the id. The outer load then finds the id
    // taken, adds its reference to that copy and frees its own, whose destructor drops the
    // reference it held. So the count goes from 1 to 2 and back to 1, and one copy is alive.
    EXPECT_EQ(StreamResource::sLive, before + 1) << "the surplus copy is freed";
    EXPECT_EQ(resource->GetNumRefs(), 1);
    resource->DelRef();
    EXPECT_FALSE(manager.IsLoaded(55u));
    EXPECT_EQ(StreamResource::sLive, before);
}

} // namespace

TEST_F(ResourceDisc, CallsRunOnTheLoadersThreadInOrderAndNotWithoutIt)
{
    struct Seen
    {
        std::vector<int> order;
        bool onLoader = true;
    } seen;
    // Passed to the loader by address, as is the list it writes to. Both must stay alive until the
    // queue has been flushed.
    struct Call
    {
        Seen* seen;
        int number;
    };
    auto record = [](void* data) {
        auto* call = static_cast<Call*>(data);
        // Once one call has run on another thread this stays false, so a single check at the end
        // covers all three.
        call->seen->onLoader = call->seen->onLoader && _resLoader.IsCallingThread();
        call->seen->order.push_back(call->number);
    };
    Call calls[3] = {{&seen, 1}, {&seen, 2}, {&seen, 3}};
    // Refused and not kept for later: had it been, the order checked below would begin with an
    // extra 1.
    EXPECT_FALSE(_resLoader.QueueCall(record, &calls[0])) << "the loader is not running";
    StartOn(tavsdisc::Disc{});
    for (Call& call : calls)
        ASSERT_TRUE(_resLoader.QueueCall(record, &call));
    EXPECT_FALSE(_resLoader.QueueCall(nullptr, nullptr));
    // The list is filled on the loader's thread, so it may only be read once the flush has
    // returned.
    _resLoader.FlushCommandQueue();
    EXPECT_EQ(seen.order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(seen.onLoader);
}
