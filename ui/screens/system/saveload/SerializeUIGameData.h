// The UI's section of the neighbourhood save file ('Uixx'): it writes
// nothing, and reads its records 'Uix1' to 'Uix4' into four buffers of
// 1024 bytes that live for the whole run; any other record is ignored.
#pragma once

#include "game/save/UIGameDataSection.h"
#include "simulation/base/save/NghResFile.h"

#include <cstdint>

class SerializeUIGameData
{
public:
    static constexpr int kLoadBuffers = 4;
    static constexpr std::uint32_t kLoadBufferSize = 1024;

    // Once a run, with the game's save file; the answer is kept.
    static bool Init(NghResFile& file);
    static void AllocateLoadBuffers();
    static void FreeLoadBuffers();
    static void Load(NghResFile::SectionID id, const NghResFile::SaveRecord& record);
    static void SaveComplete(NghResFile::SectionID id, const NghResFile::SaveRecord& record);
    static void SetupDefaultUIData() {}

    // The buffer a record id fills: 0 to 3, or -1 for an id of no buffer.
    static int BufferIndex(NghResFile::SectionID id);
    static const std::uint8_t* GetLoadBuffer(int index);
    // Bytes the last record put into the buffer.
    static std::uint32_t GetLoadedSize(int index);
    static bool IsInitialized() { return m_bInitialized; }
    // Forgets the registration (the game's reset makes a new save file).
    static void Reset() { m_bInitialized = false; }

    static bool m_bInitialized;
    static std::uint8_t* m_pLoadBuffers[kLoadBuffers];
    static void* m_pBuffer;
};

// Hands the game's start-up the UI's section in place of the empty one.
void InstallUIGameDataSection();
