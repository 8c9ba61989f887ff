/*
 * Keeps the UI's section of a save in four heap buffers, one for each record id, until it is read
 * through GetLoadBuffer and GetLoadedSize. Registration happens either through Init or through the
 * start-up's UISection, which forwards to the same static functions; m_bInitialized records that
 * it is done. Load copies into buffers that must already be allocated. The buffers and sizes are
 * static, so there is one set for the whole program.
 */
#include "ui/screens/system/saveload/SerializeUIGameData.h"

#include "foundation/memory/QZHeap.h"

#include <algorithm>
#include <cstring>

bool SerializeUIGameData::m_bInitialized = false;
std::uint8_t* SerializeUIGameData::m_pLoadBuffers[kLoadBuffers] = {nullptr, nullptr, nullptr, nullptr};
void* SerializeUIGameData::m_pBuffer = nullptr;

namespace
{

// Packs four characters with the first in the highest byte: "Uix1" becomes 0x55697831. The array
// size of 5 counts the terminator, so a name of another length does not compile.
constexpr NghResFile::SectionID MakeId(const char (&magic)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(magic[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(magic[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(magic[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(magic[3]));
}

constexpr NghResFile::SectionID kRecordIds[SerializeUIGameData::kLoadBuffers] = {MakeId("Uix1"), MakeId("Uix2"),
                                                                                 MakeId("Uix3"), MakeId("Uix4")};
std::uint32_t gLoadedSizes[SerializeUIGameData::kLoadBuffers] = {0, 0, 0, 0};

void SaveNothing(NghResFile::SectionID, NghResFile::SaveRecord&) {}

// What the game's start-up reaches: the section's registration and buffers
// are this class's.
class UISection : public UIGameDataSection
{
public:
    void Load(NghResFile::SectionID id, const NghResFile::SaveRecord& record) override
    {
        SerializeUIGameData::Load(id, record);
    }
    void SaveComplete(NghResFile::SectionID id, const NghResFile::SaveRecord& record) override
    {
        SerializeUIGameData::SaveComplete(id, record);
    }
    // The start-up registers through the base and then asks for the buffers.
    void AllocateLoadBuffers() override
    {
        // Takes over a registration made through the base, so that a later Init returns early
        // instead of registering again and emptying the buffers.
        SerializeUIGameData::m_bInitialized = SerializeUIGameData::m_bInitialized || IsRegistered();
        SerializeUIGameData::AllocateLoadBuffers();
    }
};

} // namespace

bool SerializeUIGameData::Init(NghResFile& file)
{
    if (m_bInitialized)
        return true;
    // A failed registration leaves the flag false, so the next Init tries again; the buffers are
    // allocated in either case.
    m_bInitialized = file.RegisterSection(UIGameDataSection::kRegistryId, &SaveNothing, &SerializeUIGameData::Load,
                                          &SerializeUIGameData::SaveComplete);
    AllocateLoadBuffers();
    return m_bInitialized;
}

void SerializeUIGameData::AllocateLoadBuffers()
{
    // Frees the old set first so that a repeated call does not leak. It also drops what was loaded
    // and resets the sizes to 0.
    FreeLoadBuffers();
    for (std::uint8_t*& buffer : m_pLoadBuffers)
    {
        buffer = static_cast<std::uint8_t*>(MainHeap()->MallocWrapper(kLoadBufferSize, 0));
        // A failed allocation leaves a null entry, which Load skips and GetLoadBuffer hands out as
        // null.
        if (buffer)
            std::memset(buffer, 0, kLoadBufferSize);
    }
}

void SerializeUIGameData::FreeLoadBuffers()
{
    for (int i = 0; i < kLoadBuffers; ++i)
    {
        if (m_pLoadBuffers[i])
            MainHeap()->Free(m_pLoadBuffers[i]);
        m_pLoadBuffers[i] = nullptr;
        gLoadedSizes[i] = 0;
    }
}

int SerializeUIGameData::BufferIndex(NghResFile::SectionID id)
{
    for (int i = 0; i < kLoadBuffers; ++i)
        if (kRecordIds[i] == id)
            return i;
    return -1;
}

void SerializeUIGameData::Load(NghResFile::SectionID id, const NghResFile::SaveRecord& record)
{
    const int index = BufferIndex(id);
    if (index < 0 || !m_pLoadBuffers[index] || !record.data)
        return;
    // A record longer than its buffer gives only what fits.
    const std::uint32_t size = std::min(record.size, kLoadBufferSize);
    // Only the first size bytes are replaced. After a shorter second record the tail still holds
    // the earlier one, so the loaded size tells where the valid data ends.
    std::memcpy(m_pLoadBuffers[index], record.data, size);
    gLoadedSizes[index] = size;
}

void SerializeUIGameData::SaveComplete(NghResFile::SectionID, const NghResFile::SaveRecord&)
{
    if (m_pBuffer)
        MainHeap()->Free(m_pBuffer);
    // Cleared so that a further completed save does not free the same block twice.
    m_pBuffer = nullptr;
}

const std::uint8_t* SerializeUIGameData::GetLoadBuffer(int index)
{
    return index >= 0 && index < kLoadBuffers ? m_pLoadBuffers[index] : nullptr;
}

std::uint32_t SerializeUIGameData::GetLoadedSize(int index)
{
    return index >= 0 && index < kLoadBuffers ? gLoadedSizes[index] : 0;
}

void InstallUIGameDataSection()
{
    // Static because its address is handed over and must stay valid after this function returns;
    // repeated calls pass the same object.
    static UISection section;
    SetUIGameDataSection(&section);
}
