// The UI's own section of the neighbourhood save file ("Uixx"): the UI
// screens keep their saved data there. The application registers it with
// each save file it makes; until the UI's serialiser exists the section
// here keeps nothing.
#pragma once

#include "simulation/base/save/NghResFile.h"

#include <cstdint>

class UIGameDataSection
{
public:
    // 'Uixx', the first character in the most significant byte.
    static constexpr NghResFile::RegistryID kRegistryId = 0x55697878u;

    virtual ~UIGameDataSection();
    // A record of the section read from a save.
    virtual void Load(NghResFile::SectionID, const NghResFile::SaveRecord&) {}
    // A record written: what was handed out for it may go.
    virtual void SaveComplete(NghResFile::SectionID, const NghResFile::SaveRecord&) {}
    // The buffers the records are read into, made afresh.
    virtual void AllocateLoadBuffers() {}

    // Registers the section with the save file, once a file: its load and
    // save-complete handlers, and a save handler that writes nothing. The
    // answer is remembered.
    bool Register(NghResFile& file);
    bool IsRegistered() const { return mRegistered; }

private:
    bool mRegistered = false;
};

// Null restores the stand-in, which keeps nothing.
void SetUIGameDataSection(UIGameDataSection* section);
UIGameDataSection& GetUIGameDataSection();
