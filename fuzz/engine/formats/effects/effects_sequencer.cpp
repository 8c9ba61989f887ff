// Sequencer files: only the header is read, again into the same object.
#include "engine/resource/EResourceTypes.h"
#include "fuzz/FuzzOps.h"
#include "tests/support/MemoryFile.h"

#include <cstdint>

// Loads or refreshes one sequencer repeatedly from the same bytes, an even operation byte choosing
// the load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzops::Input input = fuzzops::Split(data, size);
    fuzzops::Ops ops(input.ops);
    REffectsSequencer sequencer;
    do
    {
        MemoryFile file(std::vector<unsigned char>(input.data.begin(), input.data.end()));
        if (ops.Byte() % 2 == 0)
            sequencer.Load(&file, static_cast<unsigned int>(input.data.size()));
        else
            sequencer.Refresh(&file);
        // Holds after both kinds of read, accepted or refused: the position may reach the end of
        // the input but not pass it.
        fuzzops::Check(file.Tell() <= input.data.size(), "the file's position", file.Tell(),
                       static_cast<long long>(input.data.size()));
    } while (!ops.Done());
    return 0;
}
