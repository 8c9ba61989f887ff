#include "ui/screens/live/town/TownViewTable.h"

#include "game/globals/EGlobal.h"
#include "simulation/life/careers/CareerData.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/world/grid/LotsLayout.h"
#include "ui/core/base/UIObjectBase.h"
#include "ui/core/menus/UIStaticTables.h"

#include <algorithm>
#include <utility>

namespace UI
{

namespace
{

TownViewTable* s_pTownViewTable = nullptr;

const unsigned short kEmptyText[1] = {0};

} // namespace

bool CompareScreenPos(const TownViewNodePtr& a, const TownViewNodePtr& b)
{
    // Flags at (100, 50), (20, 60) and (10, 50) come out as (10, 50), (100, 50), (20, 60): x
    // counts only where y is exactly equal.
    if (a->screenPos.y != b->screenPos.y)
        return a->screenPos.y < b->screenPos.y;
    return a->screenPos.x < b->screenPos.x;
}

bool CompareLotID(const TownViewNodePtr& node, int lotId)
{
    return node && node->lotId == lotId;
}

bool CompareFlagId(const TownViewNodePtr& node, unsigned int flagId)
{
    return node && node->flagId == flagId;
}

// ---------------------------------------------------------------------------
// The list

void TownViewList::Add(const stNodeParams& params, eTownViewFlagTypes type)
{
    // Each call makes a node of its own with flagId 0, so before Sort a lookup for id 0 finds the
    // first flag and no other id finds anything.
    auto node = std::make_shared<TownViewNode>();
    node->lotId = params.lotId;
    node->worldPos = params.worldPos;
    node->screenPos = params.screenPos;
    node->type = type;
    node->career = params.career;
    node->job = params.job;
    node->neighbor = params.neighbor;
    node->opportunity = params.opportunity;
    node->visible = params.visible;
    mNodes.push_back(std::move(node));
}

void TownViewList::Sort()
{
    // Stable, so that flags on one screen spot keep the order they were
    // found in and a rebuild numbers them alike.
    std::stable_sort(mNodes.begin(), mNodes.end(), CompareScreenPos);
    // From here a flag's id equals its index in mNodes. A later Add or Sort breaks or changes
    // that, so whatever is named after the ids has to be built again.
    unsigned int id = 0;
    for (const TownViewNodePtr& node : mNodes)
        node->flagId = id++;
}

bool TownViewList::Update(unsigned int flagId, const EVec2& screenPos)
{
    const TownViewNodePtr node = GetNodeByFlagId(flagId);
    if (!node)
        return false;
    // Only the position changes. The list is not sorted again, so a flag keeps its id while the
    // map scrolls under it.
    node->screenPos = screenPos;
    return true;
}

TownViewNodePtr TownViewList::GetNodeByLotID(int lotId) const
{
    // Several flags can share a lot, such as a home and an opportunity there; the first in list
    // order is returned.
    for (const TownViewNodePtr& node : mNodes)
        if (CompareLotID(node, lotId))
            return node;
    return {};
}

TownViewNodePtr TownViewList::GetNodeByFlagId(unsigned int flagId) const
{
    for (const TownViewNodePtr& node : mNodes)
        if (CompareFlagId(node, flagId))
            return node;
    return {};
}

// ---------------------------------------------------------------------------
// The table

const TownViewTable::FilterRow TownViewTable::kFilterInfo[kFilters] = {
    {0, eTVFT_Home, "TV1_filter0"},
    {1, eTVFT_Friend, "TV1_filter1"},
    {2, eTVFT_Venue, "TV1_filter2"},
    {3, eTVFT_AvailableJob, "TV1_filter3"},
};

TownViewTable& TownViewTable::GetSingleton()
{
    if (!s_pTownViewTable)
    {
        // The flag pictures are the start-up tables' ids; a map opened
        // before the UI started would get none.
        ::UITables::Startup();
        s_pTownViewTable = new TownViewTable();
    }
    return *s_pTownViewTable;
}

void TownViewTable::DestroySingleton()
{
    delete s_pTownViewTable;
    s_pTownViewTable = nullptr;
}

bool TownViewTable::Exists()
{
    return s_pTownViewTable != nullptr;
}

unsigned int TownViewTable::GetFlagShader(eTownViewFlagTypes type) const
{
    for (const ::UITables::IdAndIcon& row : ::UITables::TownViewTable::kFlagTypeInfo)
        if (row.number == type)
            return row.iconId;
    return UIObjectBase::get_blank_shader_id();
}

unsigned int TownViewTable::GetFilterFlagType(unsigned int filter) const
{
    for (const FilterRow& row : kFilterInfo)
        if (row.filter == filter)
            return row.flagType;
    return kUnknownFilterType;
}

const unsigned short* TownViewTable::GetFilterName(unsigned int filter) const
{
    for (const FilterRow& row : kFilterInfo)
        if (row.filter == filter)
            return _globals.GetNewUIString(row.key, true, nullptr).c_str();
    return kEmptyText;
}

LogicalLot* TownViewTable::GetLotPtrFromLotID(int lotId) const
{
    LotsLayout* layout = GetTownLayout();
    if (!layout || !layout->IsValidLot(lotId) || LotsLayout::IsLotOutOfTown(lotId))
        return nullptr;
    return layout->GetLogicalLotFromID(lotId);
}

LogicalLot* TownViewTable::GetLotPtrFromCareer(const TownViewNode::Career* career) const
{
    return career ? GetLotPtrFromRabbitholdGuid(career->GetWorkplaceGUID()) : nullptr;
}

LogicalLot* TownViewTable::GetLotPtrFromRabbitholdGuid(int guid) const
{
    const ObjectModule* objects = ObjectModule::Get();
    const cXObject* object = objects ? objects->GetObjectByGUID(guid) : nullptr;
    LotsLayout* layout = GetTownLayout();
    if (!object || !layout)
        return nullptr;
    // The object's x and y are passed on as they come, without the swap that GetLotPosition makes.
    const EVec3 at = object->GetLocationVec();
    return layout->GetLogicalLotPtrFromPosition(EVec2(at.x, at.y));
}

void TownViewTable::GetLotPosition(EVec3& position, const LogicalLot* lot) const
{
    if (!lot)
        return;
    // The two axes trade places on the way out: a lot with X 10 to 20 and Y 30 to 50 gives
    // position x 40 and y 15.
    const float tileX = (lot->GetMinX() + lot->GetMaxX()) * 0.5f;
    const float tileY = (lot->GetMinY() + lot->GetMaxY()) * 0.5f;
    position = EVec3{tileY, tileX, lot->GetElevation()};
}

unsigned int TownViewTable::GetLotShader(int lotId) const
{
    const LogicalLot* lot = GetLotPtrFromLotID(lotId);
    const AbstractLot* owner = lot ? lot->GetOwner() : nullptr;
    if (!owner)
        return UIObjectBase::get_blank_shader_id();
    if (owner->IsPublic() || owner->IsRabbitHole())
        return owner->GetShaderID();
    const LotsLayout* layout = GetTownLayout();
    if (layout && layout->GetPlayerLogicalLot() == lot)
        return GetFlagShader(eTVFT_Home);
    // Lots without an owner, public lots and rabbit holes have returned above, so the type here
    // comes from the shell and the household alone.
    const eTownViewFlagTypes type = GetPrivateLotFlagType(lot);
    return type == eTVFT_None ? UIObjectBase::get_placeholder_shader_id() : GetFlagShader(type);
}

eTownViewFlagTypes TownViewTable::GetPrivateLotFlagType(const LogicalLot* lot) const
{
    const AbstractLot* owner = lot ? lot->GetOwner() : nullptr;
    if (!owner || owner->IsPublic() || owner->IsRabbitHole())
        return eTVFT_None;
    // A household with a shell gives eTVFT_LotFullShell, a shell alone eTVFT_LotEmptyShell.
    // Without a shell the answer is eTVFT_LotNoShell, whether or not a household owns the lot.
    const bool shell = lot->GetShell() != nullptr;
    const bool household = owner->GetFamily() != nullptr;
    if (household)
        return shell ? eTVFT_LotFullShell : eTVFT_LotNoShell;
    return shell ? eTVFT_LotEmptyShell : eTVFT_LotNoShell;
}

} // namespace UI
