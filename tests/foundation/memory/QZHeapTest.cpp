/*
 * Checks how a family of heaps is carved out of two memory arenas and how requests travel between
 * them. A small request with flags 0 is served from shared pools. Other requests go to the named
 * heap, then to its failure function if one is set, then to the heap's relatives, and the process
 * halts when none can serve. The first allocation carves the heaps, so tests that take a baseline
 * of free bytes allocate or call InitMemoryManager beforehand. Heaps are process-wide state, so
 * checks that need an uncarved layout or end in a halt run in a child process, judged by its exit
 * status or captured stderr.
 */
#include "foundation/memory/QZHeap.h"
#include "foundation/memory/AllocPoolManager.h"
#include "foundation/thread/EThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr unsigned long kKiB = 1024;
constexpr unsigned long kMiB = 1024 * 1024;

// Checks inside a child process, which reports through its exit status.
#define CHILD_CHECK(condition)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);                               \
            std::_Exit(1);                                                                                             \
        }                                                                                                              \
    } while (false)

struct ChildResult
{
    // Raw wait status as waitpid stores it, to be read with WIFEXITED, WTERMSIG and the like, not
    // compared with an exit code directly.
    int status = 0;
    std::string errors;
};

// Runs `body` in a forked child with its stderr captured. The test processes
// have no other threads when this runs (ctest starts one process a test).
ChildResult RunInChild(const std::function<void()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // The child gets a copy of any unflushed stdio text, which could then be written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
    {
        // Descriptor 2 now refers to the pipe, so both fprintf to stderr and a raw write to 2
        // reach the parent. The original descriptors are then surplus.
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        body();
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run. A body that returns normally therefore reports status 0.
        std::_Exit(0);
    }
    // The parent has to drop its own write end, or the read loop below would never see end of
    // file.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t count;
    // Drains the pipe before waiting. A child that wrote more than the pipe holds would block, and
    // a parent already in waitpid would wait for ever.
    while ((count = read(fds[0], buffer, sizeof(buffer))) > 0)
        result.errors.append(buffer, static_cast<std::size_t>(count));
    close(fds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

// Splits at newlines and drops them. A final newline adds no empty last element, which the exact
// line count of the heap-full report depends on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// ---------------------------------------------------------------------------
// Carving, in a fresh process for each arena layout.

struct CarveCase
{
    const char* name;
    unsigned int scale;
    // Length in bytes, counted from the low end of the MEM2 arena.
    unsigned long mem2Arena; // 0: the whole arena
    unsigned long resourceSize;
    unsigned long mainSize;
};

class Carving : public testing::TestWithParam<CarveCase>
{
};

// Runs in the child only, since a failed CHILD_CHECK ends the process with status 1. The arena
// scale and the MEM2 limit are set first, because the first allocation fixes the layout.
void CheckCarving(const CarveCase& c)
{
    CHILD_CHECK(OSHostSetArenaScale(c.scale));
    auto* mem2Lo = static_cast<char*>(OSGetMEM2ArenaLo());
    if (c.mem2Arena)
        OSSetMEM2ArenaHi(mem2Lo + c.mem2Arena);
    // Both ends are saved before carving, which moves the arena's low end up to its high end. The
    // later checks compare against these saved values.
    auto* mem1Lo = static_cast<char*>(OSGetMEM1ArenaLo());
    auto* mem1Hi = static_cast<char*>(OSGetMEM1ArenaHi());

    // The getters build the heaps empty; the first allocation carves them.
    CHILD_CHECK(MainHeap()->GetRuntimeFreeMem() == 0);
    void* first = MainHeap()->MallocWrapper(24, 0);
    CHILD_CHECK(first != nullptr);

    struct Expected
    {
        QZHeap* heap;
        unsigned long size;
        QZHeap* parent;
        QZHeap* sibling;
    };
    // Rows are in address order, not in order of kinship, because the loop below adds up their
    // sizes to find where each heap starts. With the console banks, the resource heap starts at
    // 12288000 and the model heap at 12288000 + 17821696 = 30109696.
    const Expected mem2[] = {
        {Mem2MainHeap(), 12288000, ResourceHeap(), AudioHeap()},
        {ResourceHeap(), c.resourceSize, nullptr, nullptr},
        {ModelHeap(), 10240000, ResourceHeap(), nullptr},
        {TextureHeap(), 11059200, ModelHeap(), nullptr},
        {ShaderHeap(), 163840, ResourceHeap(), AnimationHeap()},
        {AnimationHeap(), 1024000, ResourceHeap(), FlashesHeap()},
        {VurHeap(), 647168, FlashesHeap(), nullptr},
        {FlashesHeap(), 819200, ResourceHeap(), TextureHeap()},
        {AudioHeap(), 2560000, ResourceHeap(), ShaderHeap()},
    };
    char* place = mem2Lo;
    for (const Expected& e : mem2)
    {
        // Finding a block that starts exactly at `place` shows that the heaps lie end to end, with
        // no gap or padding between them.
        auto* block = e.heap->FindCoreBlockForAddress(place);
        CHILD_CHECK(static_cast<void*>(block) == place);
        CHILD_CHECK(block->mSize == e.size);
        // A freshly carved heap has 48 bytes less free than its block size, so the 163840-byte
        // shader heap reports 163792.
        CHILD_CHECK(e.heap->GetRuntimeFreeMem() == static_cast<int>(e.size - 48));
        CHILD_CHECK(e.heap->GetParent() == e.parent);
        CHILD_CHECK(e.heap->GetSibling() == e.sibling);
        place += e.size;
    }
    // The main heap has all of MEM1, and nothing else can take it.
    auto* mainBlock = MainHeap()->FindCoreBlockForAddress(mem1Lo);
    // The main heap's block starts at the arena's old low end, and the arena is left empty with
    // low equal to high.
    CHILD_CHECK(static_cast<void*>(mainBlock) == mem1Lo);
    CHILD_CHECK(mainBlock->mSize == c.mainSize);
    CHILD_CHECK(OSGetMEM1ArenaLo() == mem1Hi);
    CHILD_CHECK(MainHeap()->GetParent() == Mem2MainHeap());
    // The pools came from the main heap, and served the first request.
    auto& pools = QZHeap::GetProtectedPoolManager();
    CHILD_CHECK(MainHeap()->BlockIsInHeap(pools.GetStart()));
    // The 24-byte request with flags 0 was served by pool 2, not by a chunk of the main heap's
    // own. That is why the fast-bin checks below pass kFlagNoPool.
    CHILD_CHECK(pools.FindPoolForBlock(first) == &pools.GetPool(2));
    // Resource and model heaps merge at once; the others keep fast bins.
    QZHeap* noFastBins[] = {ResourceHeap(), ModelHeap()};
    for (QZHeap* heap : noFastBins)
    {
        // A freed 24-byte chunk is small enough to wait in a fast bin, so an empty set of bins
        // afterwards means it was merged during Free.
        heap->Free(heap->MallocWrapper(24, QZHeap::kFlagNoPool));
        CHILD_CHECK(!heap->GetFastBinChunksExist());
    }
    TextureHeap()->Free(TextureHeap()->MallocWrapper(24, QZHeap::kFlagNoPool));
    CHILD_CHECK(TextureHeap()->GetFastBinChunksExist());
    // Every heap and pool has its own id.
    std::vector<int> ids;
    for (const Expected& e : mem2)
        ids.push_back(e.heap->GetHeapID());
    ids.push_back(MainHeap()->GetHeapID());
    for (unsigned int i = 0; i < 16; ++i)
        ids.push_back(pools.GetPool(i).GetID());
    // Sorting puts equal ids side by side, where adjacent_find can see them. There are 26 in all:
    // nine MEM2 heaps, the main heap and 16 pools.
    std::sort(ids.begin(), ids.end());
    CHILD_CHECK(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
    // The smallest id is now in front, so this one check rules out zero and negative ids for all
    // of them.
    CHILD_CHECK(ids.front() >= 1);
}

TEST_P(Carving, GivesEachHeapItsPlaceSizeAndRelatives)
{
    // In this style GoogleTest starts the test binary again for the death test instead of only
    // forking, so the child's heaps are not already carved by the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CheckCarving(GetParam());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

constexpr unsigned long kConsoleMem1 = 24 * kMiB;

// The 38801408 in these rows is the sum of the eight fixed sizes in CheckCarving's table, so a
// changed heap size has to be changed here too. 56623104 - 38801408 gives 17821696, 50 MiB leaves
// 13627392, and the doubled cap leaves 74444800.
INSTANTIATE_TEST_SUITE_P(QZHeap, Carving,
                         testing::Values(
                             // The console's banks: MEM2 is capped, and the resource heap gets the
                             // 17,821,696 bytes left under the cap.
                             CarveCase{"ConsoleBanks", 1, 0, 17821696, kConsoleMem1},
                             // A MEM2 arena under the cap takes its shortfall out of the resource heap.
                             CarveCase{"ConsoleMem2UnderTheCap", 1, 50 * kMiB, 50 * kMiB - 38801408, kConsoleMem1},
                             // The host's doubled banks: the cap doubles too, and the resource heap
                             // (the root every MEM2 heap falls back on) takes all the extra room.
                             CarveCase{"HostBanks", 2, 0, 2 * 56623104 - 38801408, 2 * kConsoleMem1}),
                         [](const auto& row) { return row.param.name; });

// ---------------------------------------------------------------------------
// Fallback and the heap-full report

TEST(QZHeap, AFullHeapFallsBackToItsParentsInTurn)
{
    QZHeap* texture = TextureHeap();
    // Takes 10485760 of the texture heap's 11059200 bytes. The 5 MiB request no longer fits there
    // and goes to the model heap, which then has under 5 MiB left, so the 8 MiB request passes
    // both and ends in the resource heap.
    void* inTexture = texture->MallocWrapper(10 * kMiB, 0);
    EXPECT_TRUE(texture->BlockIsInHeap(inTexture));
    void* inModel = texture->MallocWrapper(5 * kMiB, 0);
    EXPECT_TRUE(ModelHeap()->BlockIsInHeap(inModel));
    void* inResource = texture->MallocWrapper(8 * kMiB, 0);
    EXPECT_TRUE(ResourceHeap()->BlockIsInHeap(inResource));

    // 204800 bytes exceed the whole 163840-byte shader heap. Its sibling, the animation heap,
    // would have room, but the block lands in the resource heap: the parent is tried before the
    // sibling.
    void* shaderOverflow = ShaderHeap()->MallocWrapper(200 * kKiB, 0);
    EXPECT_TRUE(ResourceHeap()->BlockIsInHeap(shaderOverflow));
    // Too big for the main heap and for its parent, the 12288000-byte MEM2 main heap, so it goes
    // on to the resource heap. That heap must still hold 60 MiB beside the two blocks above, which
    // only the doubled banks allow.
    void* mainOverflow = MainHeap()->MallocWrapper(60 * kMiB, 0);
    EXPECT_TRUE(ResourceHeap()->BlockIsInHeap(mainOverflow));

    // The global delete path finds every one of them from the main heap.
    for (void* block : {inTexture, inModel, inResource, shaderOverflow, mainOverflow})
        MainHeap()->Free(block);
    // Back to the freshly carved figure, so the frees reached the owning heaps although they were
    // all made through the main heap.
    EXPECT_EQ(texture->GetRuntimeFreeMem(), 11059200 - 48);
    EXPECT_EQ(ModelHeap()->GetRuntimeFreeMem(), 10240000 - 48);
}

TEST(QZHeap, TheUiPlayersHeapFallsBackToFlashesAndIsFreedOnlyThroughItself)
{
    // A heap that is not yet carved has 0 bytes free, which would be no use as the baseline
    // `before`.
    InitMemoryManager();
    FPHeap* vur = VurHeap();
    int before = vur->GetRuntimeFreeMem();
    void* block = vur->Malloc(300 * kKiB, 0);
    EXPECT_TRUE(vur->BlockIsInHeap(block));
    // 512000 bytes do not fit in what is left of 647168 after the first 307200, so the request
    // moves to the parent.
    void* overflow = vur->Malloc(500 * kKiB, 0);
    EXPECT_TRUE(FlashesHeap()->BlockIsInHeap(overflow));
    // The main heap's owner search does not reach the UI player's heap.
    EXPECT_EQ(MainHeap()->FindHeapForAddress(block), nullptr);
    MainHeap()->Free(block);
    // The free count has not recovered, so the main heap's Free left the block allocated. The
    // block is still valid and is released properly on the next line.
    EXPECT_LT(vur->GetRuntimeFreeMem(), before);
    vur->Free(block);
    vur->Free(overflow);
    // Freeing null is accepted and changes nothing, as the comparison below confirms.
    vur->Free(nullptr);
    EXPECT_EQ(vur->GetRuntimeFreeMem(), before);
    // Small requests take a pool block first.
    void* small = vur->Malloc(40, 0);
    EXPECT_NE(QZHeap::GetProtectedPoolManager().FindPoolForBlock(small), nullptr);
    vur->Free(small);
    EXPECT_EQ(vur->Malloc(0, 0), nullptr);
}

TEST(QZHeap, HeapFullReportNamesTheLastHeapTriedAndHalts)
{
    ChildResult child = RunInChild([] {
        // Carves the heaps before the report is switched on, so the free sizes it prints are those
        // of a complete layout.
        MainHeap()->Free(MainHeap()->MallocWrapper(8, 0));
        OSHostSetReportEnabled(true);
        // No heap can hold 200 MiB. The search goes from texture to model to resource, which has
        // neither parent nor sibling, so that is the heap the report names.
        TextureHeap()->MallocWrapper(200 * kMiB, 0);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(WTERMSIG(child.status), SIGABRT);

    std::vector<std::string> lines = Lines(child.errors);
    std::string rule(58, '=');
    // Whatever the child printed before the report's first rule is skipped, so the indexes below
    // count from that rule.
    auto start = std::find(lines.begin(), lines.end(), rule);
    ASSERT_NE(start, lines.end()) << child.errors;
    std::vector<std::string> report(start, lines.end());
    ASSERT_EQ(report.size(), 26u) << child.errors;
    // Every line is padded to 58 characters except the last, which is the halt message and not
    // part of the box.
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
        EXPECT_EQ(report[i].size(), 58u) << "line " << i << ": '" << report[i] << "'";

    // On a line of spaces find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased and padded blank lines compare equal to "".
    auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
    EXPECT_EQ(report[1], std::string(20, ' ') + "TAVS NGC Heap Full" + std::string(20, ' '));
    EXPECT_EQ(report[2], rule);
    EXPECT_EQ(trimmed(report[3]), "Trying to allocate : 204800.000000 KB in ResourceHeap");
    EXPECT_EQ(trimmed(report[4]), "");
    const char* names[] = {"Main Heap",      "Mem2 Main Heap", "Ressource Heap", "Audio Heap", "Shader Heap",
                           "Animation Heap", "Flashes Heap",   "Texture Heap",   "Model Heap"};
    for (int i = 0; i < 9; ++i)
    {
        // rfind with position 0 can match only at the start of the line, so it tests the prefix
        // and leaves the varying number alone.
        EXPECT_EQ(trimmed(report[5 + i]).rfind(std::string("Space Left in ") + names[i] + " : ", 0), 0u)
            << report[5 + i];
        EXPECT_EQ(trimmed(report[15 + i]).rfind(std::string("Largest Block Left in ") + names[i] + " : ", 0), 0u)
            << report[15 + i];
    }
    // The texture heap is untouched, so its figure is exact: (11059200 - 48) / 1024 =
    // 10799.953125.
    EXPECT_EQ(trimmed(report[12]), "Space Left in Texture Heap : 10799.953125 KB");
    EXPECT_EQ(trimmed(report[14]), "");
    EXPECT_EQ(report[24], rule);
    EXPECT_EQ(report[25], "e_standard_heap:1179: QZ_DEBUG_BREAK");
}

// Set in the child just before the failing request, so that PrintRecord can compare the recorded
// threads with it. The parent's copy stays null.
QZ::Thread::ThreadId gFailingThread = nullptr;

// Runs as the halt aborts: shows what the heap-full record kept.
void PrintRecord(int)
{
    char text[160];
    int length = std::snprintf(
        text, sizeof(text), "record %d %lu %lu %d %d %d\n", QZHeap::s_WarnHeapFullCount,
        QZHeap::s_WarnHeapFullFirstSize, QZHeap::s_WarnHeapFullLastSize,
        QZHeap::s_WarnHeapFullFirstThread == gFailingThread, QZHeap::s_WarnHeapFullLastThread == gFailingThread,
        QZHeap::s_WarnHeapFullFirstTime > 0.0 && QZHeap::s_WarnHeapFullFirstTime == QZHeap::s_WarnHeapFullLastTime);
    // Writes straight to descriptor 2, the pipe to the parent, with no stdio buffer that _Exit
    // might leave unwritten. Status 4 tells a failed write from a finished record.
    if (write(2, text, static_cast<std::size_t>(length)) < 0)
        std::_Exit(4);
    // Leaving here turns the abort into a normal exit with status 3. If the handler returned,
    // abort would still end the process by signal.
    std::_Exit(3);
}

TEST(QZHeap, AHeapWithNoFallbackRecordsTheFailureAndHaltsQuietly)
{
    ChildResult child = RunInChild([] {
        std::signal(SIGABRT, PrintRecord);
        gFailingThread = QZ::Thread::GetThreadId();
        // No memory, no parent, no sibling.
        QZHeap lonely("LonelyHeap");
        // The flag keeps the request away from the pools, so it fails in this heap itself.
        lonely.MallocWrapper(1000, QZHeap::kFlagNoPool);
    });
    ASSERT_TRUE(WIFEXITED(child.status)) << child.errors;
    EXPECT_EQ(WEXITSTATUS(child.status), 3);
    // One failure is both the first and the last, so the two sizes are both 1000 and the two times
    // are equal.
    EXPECT_NE(child.errors.find("record 1 1000 1000 1 1 1"), std::string::npos) << child.errors;
    EXPECT_NE(child.errors.find("e_standard_heap:1179: QZ_DEBUG_BREAK"), std::string::npos);
    // The console's debug print is off unless a build turns it on.
    EXPECT_EQ(child.errors.find("Trying to allocate"), std::string::npos);
}

// ---------------------------------------------------------------------------

struct HandlerState
{
    // Block the handler may give back. Null means there is nothing left to release.
    void* held = nullptr;
    int calls = 0;
};

// Returning true says that room was made and the request is worth another try, false that it was
// not. The context is the HandlerState given at registration.
bool ReleaseHeld(QZ::Allocator::GeneralAllocator* allocator, unsigned long, unsigned long, void* context)
{
    auto* state = static_cast<HandlerState*>(context);
    ++state->calls;
    if (!state->held)
        return false;
    static_cast<QZHeap*>(allocator)->Free(state->held);
    // Prevents a second free of the same block and makes a further call return false.
    state->held = nullptr;
    return true;
}

TEST(QZHeap, AnOutOfMemoryFunctionThatMakesRoomKeepsTheRequestInItsHeap)
{
    QZHeap* texture = TextureHeap();
    HandlerState state;
    // With 10 MiB held, under 600 KB is free, so the 5 MiB request fails at first. The handler
    // then frees the block and the retry succeeds, where otherwise the request would have gone to
    // the model heap.
    state.held = texture->MallocWrapper(10 * kMiB, 0);
    texture->SetMallocFailureFunction(ReleaseHeld, &state);
    void* block = texture->MallocWrapper(5 * kMiB, 0);
    EXPECT_EQ(state.calls, 1);
    EXPECT_TRUE(texture->BlockIsInHeap(block));
    // `state` is a local, so the heap must not keep a pointer to it after the test returns.
    texture->SetMallocFailureFunction(nullptr, nullptr);
    texture->Free(block);
}

TEST(QZHeap, ZeroSizesAndOverflowsGiveNullWithoutTouchingAHeap)
{
    QZHeap* main = MainHeap();
    // Forces the carving, so that `before` is not the 0 of an empty heap.
    main->Free(main->MallocWrapper(8, 0));
    int before = main->GetRuntimeFreeMem();
    EXPECT_EQ(main->MallocWrapper(0, 0), nullptr);
    EXPECT_EQ(main->MallocAlignedWrapper(0, 64, 0, 0), nullptr);
    EXPECT_EQ(main->CallocWrapper(0, 8, 0), nullptr);
    // 2^33 times 2^32 is 2^65, which wraps to 0 in 64 bits. The next line wraps to a huge value
    // instead, and the one after overflows once alignment room is added to the size.
    EXPECT_EQ(main->CallocWrapper(1ul << 33, 1ul << 32, 0), nullptr);
    EXPECT_EQ(main->Calloc(static_cast<unsigned long>(-1), 16), nullptr);
    EXPECT_EQ(main->MallocAlignedWrapper(static_cast<unsigned long>(-8), 64, 0, 0), nullptr);
    EXPECT_EQ(main->GetRuntimeFreeMem(), before);
}

TEST(QZHeap, CallocWrapperZeroFillsPoolAndHeapBlocks)
{
    QZHeap* main = MainHeap();
    // 12 bytes for the pool case and 400 for the heap case. Each block is filled with 0xFF and
    // freed first, so that a reused block which was not cleared would show.
    for (unsigned long count : {3ul, 100ul})
    {
        auto* dirty = static_cast<unsigned char*>(main->MallocWrapper(count * 4, 0));
        std::memset(dirty, 0xFF, count * 4);
        main->Free(dirty);
        auto* clean = static_cast<unsigned char*>(main->CallocWrapper(count, 4, 0));
        for (unsigned long i = 0; i < count * 4; ++i)
            ASSERT_EQ(clean[i], 0) << count << " " << i;
        main->Free(clean);
    }
}

TEST(QZHeap, CompactMergesWhatWaitsInTheFastBins)
{
    QZHeap* audio = AudioHeap();
    // Without the flag 40 bytes would come from a pool, and the audio heap's fast bins would stay
    // empty.
    void* a = audio->MallocWrapper(40, QZHeap::kFlagNoPool);
    void* b = audio->MallocWrapper(40, QZHeap::kFlagNoPool);
    audio->Free(a);
    audio->Free(b);
    EXPECT_TRUE(audio->GetFastBinChunksExist());
    audio->Compact();
    EXPECT_FALSE(audio->GetFastBinChunksExist());
}

TEST(QZHeap, ThreadStacksComeFromTheMainHeapAndGoBackToIt)
{
    InitMemoryManager();
    int before = MainHeap()->GetRuntimeFreeMem();
    {
        EThread thread;
        ASSERT_TRUE(thread.Create(5, 32 * 1024, nullptr));
        EXPECT_TRUE(MainHeap()->BlockIsInHeap(thread.GetStack()));
        // Not an exact comparison, since the block may cost the heap more than the stack's own
        // 32768 bytes.
        EXPECT_LE(MainHeap()->GetRuntimeFreeMem(), before - 32 * 1024);
    }
    // The inner scope has ended, so the thread object is destroyed and its stack must be back.
    EXPECT_EQ(MainHeap()->GetRuntimeFreeMem(), before);
}

// ---------------------------------------------------------------------------
// Operator new on a named heap (plain new is the host's in this binary).

struct alignas(64) Wide
{
    unsigned char bytes[64];
};

TEST(QZHeap, NewOnAHeapPlacesTheObjectThereAndDeleteFindsIt)
{
    InitMemoryManager();
    int before = TextureHeap()->GetRuntimeFreeMem();
    auto* large = new (TextureHeap()) unsigned char[4000];
    EXPECT_TRUE(TextureHeap()->BlockIsInHeap(large));
    // The elements have no destructor to run, so returning the memory through Free is enough.
    MainHeap()->Free(large);
    EXPECT_EQ(TextureHeap()->GetRuntimeFreeMem(), before);

    // An element type aligned beyond the default needs the aligned form of operator new. Its
    // destructor is trivial, so no element count sits in front, and `wide` is the block's own
    // address, as Free expects.
    auto* wide = new (ShaderHeap()) Wide[3];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    ShaderHeap()->Free(wide);

    auto* zero = new (MainHeap()) unsigned char[0];
    // New has to return a real pointer even for zero bytes, unlike MallocWrapper, which gives null
    // for size 0.
    EXPECT_NE(zero, nullptr);
    MainHeap()->Free(zero);
}

TEST(QZHeap, ContainerAllocatorFormsUseTheMainHeap)
{
    void* plain = operator new[](40, "name", 0, 0, "file", 1);
    EXPECT_NE(QZHeap::GetProtectedPoolManager().FindPoolForBlock(plain), nullptr);
    // The third argument is passed on as heap flags, so the same 40 bytes now skip the pools.
    void* noPool = operator new[](40, "name", static_cast<int>(QZHeap::kFlagNoPool), 0, "file", 1);
    EXPECT_TRUE(MainHeap()->BlockIsInHeap(noPool));
    void* aligned = operator new[](300, 128, 8, "name", 0, 0, "file", 1);
    // With an offset of 8 it is the address 8 bytes into the block that is aligned to 128, not the
    // block's start. A block at 120 would do, since 120 + 8 = 128.
    EXPECT_EQ((reinterpret_cast<std::uintptr_t>(aligned) + 8) % 128, 0u);
    for (void* block : {plain, noPool, aligned})
        MainHeap()->Free(block);
}

} // namespace
