// Behaviour-tree sets: a data header and a chunk file of trees, indexed and
// looked up.
#include "engine/EROrvikTreeSet.h"
#include "foundation/EMemoryFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EMemoryFile file(data, static_cast<unsigned int>(size));
    EROrvikTreeSet set;
    if (!set.Load(&file, static_cast<unsigned int>(size)))
        return 0;
    // Volatile, so the compiler cannot drop the reads that feed it.
    volatile unsigned int sink = 0;
    // Goes two past the last index: three trees give 0 to 4, and an empty set still tries 0 and 1.
    for (int i = 0; i <= set.GetTreeCount() + 1; ++i)
    {
        int id = set.GetTreeIDByIndex(i);
        const EROrvikTreeSet::TreeRecord* record = set.GetTreeRecord(id);
        // Reading the last element touches the far end of the code the record claims.
        if (record && record->codeSize > 0)
            sink = sink + record->code[record->codeSize - 1];
        sink = sink + static_cast<unsigned int>(set.GetTreeIDByName(record ? record->name : "main"));
    }
    return 0;
}
