// A run of the UI section's records as the save's reader hands them (the
// record id and its byte count, little-endian, then the bytes), read into
// the section's buffers that earlier records filled: a record fills at most
// its 1024-byte buffer with its first bytes, any other id changes nothing,
// and a record whose count runs past the input ends the run.
#include "foundation/io/ByteOrder.h"
#include "simulation/base/save/NghResFile.h"
#include "ui/screens/system/saveload/SerializeUIGameData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NghResFile file;
    if (!SerializeUIGameData::Init(file))
        std::abort();
    std::size_t at = 0;
    while (size - at >= 8)
    {
        const std::uint32_t id = ReadU32LE(data + at);
        const std::uint32_t count = ReadU32LE(data + at + 4);
        at += 8;
        if (count > size - at)
            break;
        // An exact copy, so that a read past the record leaves the buffer.
        std::vector<std::uint8_t> bytes(data + at, data + at + count);
        at += count;
        if (id == 0)
        {
            // The game's reset between two loads empties the buffers.
            SerializeUIGameData::AllocateLoadBuffers();
            continue;
        }
        std::uint32_t before[SerializeUIGameData::kLoadBuffers];
        for (int i = 0; i < SerializeUIGameData::kLoadBuffers; ++i)
            before[i] = SerializeUIGameData::GetLoadedSize(i);
        NghResFile::SaveRecord record{count, bytes.data()};
        file.SectionLoadViaRegistry(UIGameDataSection::kRegistryId, id, record);
        const int index = SerializeUIGameData::BufferIndex(id);
        for (int i = 0; i < SerializeUIGameData::kLoadBuffers; ++i)
        {
            const std::uint32_t loaded = SerializeUIGameData::GetLoadedSize(i);
            if (loaded > SerializeUIGameData::kLoadBufferSize)
                std::abort();
            if (i != index && loaded != before[i])
                std::abort();
        }
        if (index >= 0 && count > 0)
        {
            const std::uint32_t expected = std::min(count, SerializeUIGameData::kLoadBufferSize);
            const std::uint8_t* buffer = SerializeUIGameData::GetLoadBuffer(index);
            if (SerializeUIGameData::GetLoadedSize(index) != expected || !buffer ||
                std::memcmp(buffer, bytes.data(), expected) != 0)
                std::abort();
        }
    }
    SerializeUIGameData::FreeLoadBuffers();
    SerializeUIGameData::Reset();
    return 0;
}
