#include "simulation/objects/ObjSelector.h"

#include "simulation/base/BehaviorTree.h"
#include "simulation/base/ObjectDataTables.h"

ObjSelector::~ObjSelector()
{
    if (mpBehavior)
        mpBehavior->Release();
}

void ObjSelector::SetOwnedDefinition(std::unique_ptr<ObjDefinitionBlock> block)
{
    mOwnedDefinition = std::move(block);
    mDefinition = mOwnedDefinition ? mOwnedDefinition->View() : ObjDefinition();
}

short ObjSelector::GetEffectiveTreeTableID() const
{
    const short id = mDefinition.Field(ObjDefinition::kTreeTableIDOffset);
    if (id >= 0)
        return id;
    if (id == -1 && mpMaster && mpMaster != this)
    {
        const short master = mpMaster->GetDefinition().Field(ObjDefinition::kTreeTableIDOffset);
        return master >= 0 ? master : 0;
    }
    return 0;
}

short ObjSelector::GetTreeID(int entry) const
{
    if (!mRecord || entry < 0 || entry >= ObjFnData::kEntryCount)
        return 0;
    // The kind's function table shares the definition's resource id.
    const ObjFnData table = FindRes(mRecord.FnTables(), mDefID);
    return table ? table.GetTreeID(entry) : 0;
}
