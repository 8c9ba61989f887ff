/*
 * Answers questions about one kind of object from its definition and its object file's tables, and
 * makes its catalogue entry on demand. Tree lookups go from the record and definition id to the
 * function table, and the version getters pass the tree found there to the behavior. Record,
 * behavior and master may be absent, so the tree lookups test for them and fall back to 0.
 */
#include "simulation/objects/ObjSelector.h"

#include "foundation/text/EString.h"
#include "simulation/base/objectdata/ObjectDataTables.h"
#include "simulation/base/tree/BehaviorTree.h"
#include "simulation/objects/CatalogTables.h"

ObjSelector::ObjSelector() = default;

ObjSelector::~ObjSelector()
{
    // The selector holds a counted reference to its behavior and gives it back here.
    if (mpBehavior)
        mpBehavior->Release();
}

CatalogResource* ObjSelector::GetSelectorCatalogResource()
{
    if (!mpCatalogResource)
    {
        mpCatalogResource.reset(CatalogResource::CreateInstance());
        mpCatalogResource->Load(this, static_cast<short>(mCatalogNumber), GetIsPerson());
    }
    return mpCatalogResource.get();
}

void ObjSelector::DropSelectorCatalogResource()
{
    // Pointers handed out earlier die here; the next request creates and loads a new entry.
    mpCatalogResource.reset();
}

short ObjSelector::GetFootprintMask() const
{
    return mHasFootprintOverride ? mFootprintOverride : mDefinition.Field(ObjDefinition::kFootprintOffset);
}

void ObjSelector::SetOwnedDefinition(std::unique_ptr<ObjDefinitionBlock> block)
{
    mOwnedDefinition = std::move(block);
    // The view points into the block, so it must be replaced whenever the block is; a null block
    // leaves an empty definition.
    mDefinition = mOwnedDefinition ? mOwnedDefinition->View() : ObjDefinition();
}

std::u16string ObjSelector::GetUserFullName() const
{
    std::u16string full = mUserName;
    if (!mUserLastName.empty())
        full += u' ' + mUserLastName;
    return full;
}

namespace
{

// A name as 8-bit characters, in a buffer of 32 bytes with its terminator.
std::string Narrow(const std::u16string& name)
{
    constexpr std::size_t kBufferBytes = 32;
    std::string text;
    for (char16_t c : name)
    {
        // One byte is kept for the terminator: a 40-character name stops at 31.
        if (text.size() + 1 >= kBufferBytes)
            break;
        text += c < 0x100 ? static_cast<char>(c) : '?';
    }
    return text;
}

} // namespace

void ObjSelector::GetSkinName(EString& out, bool npc) const
{
    // GUID 0x1A2B gives "00001a2b_npc" before the symbol clean-up.
    if (npc)
        out.Format("%08x_npc", GetGUID());
    else
        out.Format("%s_%s", Narrow(mUserName).c_str(), Narrow(mUserLastName).c_str());
    out.MakeLegalSymbolName();
}

int ObjSelector::GetNewAnimTableIndex(int tavType)
{
    switch (tavType)
    {
    case 1:
        return 1;
    case 6:
        return 6;
    default:
        return 0;
    }
}

short ObjSelector::GetEffectiveTreeTableID() const
{
    const short id = mDefinition.Field(ObjDefinition::kTreeTableIDOffset);
    if (id >= 0)
        return id;
    // Only one step is taken: with -1 here and 130 in the master the answer is 130, but a master
    // that also holds -1 gives 0.
    if (id == -1 && mpMaster && mpMaster != this)
    {
        const short master = mpMaster->GetDefinition().Field(ObjDefinition::kTreeTableIDOffset);
        return master >= 0 ? master : 0;
    }
    return 0;
}

unsigned int ObjSelector::GetInitTreeVersion() const
{
    const short tree = GetTreeID(0);
    // Tree 0 means no entry point, so the behavior is not asked about it.
    return mpBehavior && tree != 0 ? static_cast<unsigned int>(mpBehavior->GetCumulativeTreeVersion(tree)) : 0u;
}

unsigned int ObjSelector::GetMainTreeVersion() const
{
    const short tree = GetTreeID(1);
    return mpBehavior && tree != 0 ? static_cast<unsigned int>(mpBehavior->GetCumulativeTreeVersion(tree)) : 0u;
}

short ObjSelector::GetTreeID(int entry) const
{
    if (!mRecord || entry < 0 || entry >= ObjFnData::kEntryCount)
        return 0;
    // The kind's function table shares the definition's resource id.
    const ObjFnData table = FindRes(mRecord.FnTables(), mDefID);
    return table ? table.GetTreeID(entry) : 0;
}

short ObjSelector::GetCheckTreeID(int entry) const
{
    if (!mRecord || entry < 0 || entry >= ObjFnData::kEntryCount)
        return 0;
    const ObjFnData table = FindRes(mRecord.FnTables(), mDefID);
    return table ? table.GetCheckTreeID(entry) : 0;
}
