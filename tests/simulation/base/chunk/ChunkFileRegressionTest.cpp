// Inputs that once broke the chunk-file readers, replayed through the same
// steps as the fuzz target: open, look up, remove, add, close, reopen.
#include "tests/support/MemoryFileManager.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/IFFResFile2.h"
#include "simulation/base/chunk/IFFResMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

TEST(ChunkFileRegression, FragmentSizeSaturatesInsteadOfOverflowing)
{
    struct Row
    {
        int start;
        int delta;
        int expected;
    } rows[] = {{INT_MAX - 8, 100, INT_MAX}, {INT_MIN + 5, -100, INT_MIN}, {10, -4, 6}, {-10, 100, 90}};
    for (const Row& row : rows)
    {
        // The first two rows pass the limits of int and must stop there: INT_MAX - 8 plus 100
        // gives INT_MAX. The last two stay in range and are plain sums.
        IFFResMap map;
        map.SetFragSize(row.start);
        map.AddToFragSize(row.delta);
        EXPECT_EQ(map.GetFragSize(), row.expected) << row.start << " + " << row.delta;
    }
}

TEST(ChunkFileRegression, SavedDirectoryWithAHugeFragmentSize)
{
    std::ifstream in(std::string(TAVS_TEST_SOURCE_DIR) + "/regress/chunk_fragment_size_overflow.bin", std::ios::binary);
    ASSERT_TRUE(in);
    MemoryFileManager files;
    files.mFiles["regress.iff"] = MemoryFileManager::Bytes(std::istreambuf_iterator<char>(in), {});
    // The file manager is global, so the earlier one has to be put back before files goes out of
    // scope.
    PVNFileManager* previous = SetPVNFileManager(&files);
    {
        // The inner block ends the file's life while the in-memory manager is still installed.
        IFFResFile2 file;
        StackString<1024> path("regress.iff");
        // Either outcome is accepted, as a damaged image may be refused. The test has no
        // expectation past this point; it passes when the steps run to their end.
        if (file.Open(path) == 0)
        {
            if (file.CountTypes() > 0)
            {
                const int type = file.GetIndType(1);
                file.Remove(file.GetByIndex(type, 1, nullptr));
            }
            // Handed over to the file by Add, so it is not freed here.
            Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), 40);
            std::memset(handle->data, 0x5A, 40);
            file.Add(handle, 0x4F424A44, 7, StackString<64>("regress"), false);
            file.Close();
            if (file.Open(path) == 0)
                file.Close();
        }
    }
    SetPVNFileManager(previous);
}

} // namespace
