/*
 * Maps a need's commodity kind to the id of its picture through a fixed table, reached by way of a
 * singleton that is made on first use.
 */
#include "ui/screens/live/tavmenu/NeedTable.h"

#include "engine/resource/EResourceManager.h"
#include "ui/core/base/UIObjectBase.h"

#include <memory>

namespace UI
{

namespace
{

std::unique_ptr<NeedTable> sNeedTable;

NeedTable::stNeedData Row(unsigned int kind, const char* image)
{
    return {kind, EResourceManager::CalcId(image, true)};
}

} // namespace

const NeedTable::stNeedData* NeedTable::GetNeedData()
{
    // A local static, so the names are hashed on the first call only. The kinds have gaps
    // (0x01000004 is followed by 0x01000007), which is why GetNeedShader searches instead of
    // indexing.
    static const stNeedData kNeedData[kNeedCount] = {
        Row(0x01000000, "BALLOON_NEEDTOILET"), Row(0x01000001, "BALLOON_NEEDFOOD"),
        Row(0x01000002, "MOODLET_WELLRESTED"), Row(0x01000003, "BALLOON_NEEDHYGIENE"),
        Row(0x01000004, "BALLOON_NEEDFUN"),    Row(0x01000007, "BALLOON_NEEDSLEEP"),
        Row(0x0100000B, "BALLOON_NEEDSOCIAL"),
    };
    return kNeedData;
}

NeedTable& NeedTable::GetSingleton()
{
    if (!sNeedTable)
        sNeedTable.reset(new NeedTable);
    return *sNeedTable;
}

NeedTable* NeedTable::Existing()
{
    return sNeedTable.get();
}

// References from GetSingleton are dead after this; the next GetSingleton makes a new table.
void NeedTable::DestroySingleton()
{
    sNeedTable.reset();
}

unsigned int NeedTable::GetNeedShader(unsigned int commodityKind) const
{
    const stNeedData* rows = GetNeedData();
    for (unsigned int i = 0; i < kNeedCount; ++i)
        if (rows[i].commodityKind == commodityKind)
            return rows[i].imageId;
    return UIObjectBase::get_blank_shader_id();
}

} // namespace UI
