/*
 * Gives the save file free functions as handlers, which look up the current section on each call,
 * so a section set after registration still receives the records.
 */
#include "game/save/UIGameDataSection.h"

namespace
{

UIGameDataSection gNoSection;
UIGameDataSection* gSection = nullptr;

void SaveNothing(NghResFile::SectionID, NghResFile::SaveRecord&) {}

void LoadRecord(NghResFile::SectionID id, const NghResFile::SaveRecord& record)
{
    GetUIGameDataSection().Load(id, record);
}

void RecordSaved(NghResFile::SectionID id, const NghResFile::SaveRecord& record)
{
    GetUIGameDataSection().SaveComplete(id, record);
}

} // namespace

UIGameDataSection::~UIGameDataSection() = default;

bool UIGameDataSection::Register(NghResFile& file)
{
    mRegistered = file.RegisterSection(kRegistryId, &SaveNothing, &LoadRecord, &RecordSaved);
    return mRegistered;
}

void SetUIGameDataSection(UIGameDataSection* section)
{
    // The pointer is borrowed: clear it with null before the section is destroyed.
    gSection = section;
}

UIGameDataSection& GetUIGameDataSection()
{
    return gSection ? *gSection : gNoSection;
}
