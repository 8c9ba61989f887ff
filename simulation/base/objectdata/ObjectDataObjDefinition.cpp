/*
 * Holds one object definition as a view, whose bytes lie in the object database, in a block the
 * caller passes, or in a block copied from a chunk. A new source first goes through Reset, which
 * deletes a block the reader owns. Saving copies the viewed bytes into a fresh chunk, whatever the
 * source was.
 */
#include "simulation/base/objectdata/ObjectDataObjDefinition.h"

#include "foundation/memory/QZHeap.h"
#include "simulation/base/chunk/iResFile.h"
#include "simulation/base/objectdata/ObjectDataIFF.h"

#include <cstring>

// Bytes are checked one at a time, and copying ends at the first one the image lacks: a record cut
// off after 100 bytes gives those 100 and then 96 zeroes.
void CopyObjDefinition(const ObjDefinition& source, std::uint8_t* out)
{
    std::memset(out, 0, ObjDefinition::kSize);
    const EQImage* image = source.Image();
    if (!image)
        return;
    for (unsigned int i = 0; i < ObjDefinition::kSize; ++i)
    {
        if (!image->Holds(source.Offset() + i, 1))
            break;
        out[i] = image->Data()[source.Offset() + i];
    }
}

ObjDefinitionBlock::ObjDefinitionBlock() : mImage(mBytes, sizeof mBytes) {}

ObjDefinitionBlock::ObjDefinitionBlock(const ObjDefinition& source) : ObjDefinitionBlock()
{
    CopyObjDefinition(source, Bytes());
}

ObjectDataObjDefinition::~ObjectDataObjDefinition()
{
    Reset();
}

bool ObjectDataObjDefinition::GetResourceName(StringBuffer* out) const
{
    if (mResourceName.empty())
        return false;
    if (out)
        out->copy(mResourceName.c_str());
    return true;
}

void ObjectDataObjDefinition::Reset()
{
    // Either flag makes the block the reader's own to delete. The name and the resource id survive
    // a reset.
    if ((mOwnsDefinition || mOwnsChunkCopy) && mpBlock)
        delete mpBlock;
    mpBlock = nullptr;
    mOwnsDefinition = false;
    mOwnsChunkCopy = false;
    mDefinition = ObjDefinition();
}

ObjectDataObjDefinition& ObjectDataObjDefinition::operator=(const ObjDefinition& definition)
{
    Reset();
    mDefinition = definition;
    mResourceName = "??????????????????";
    mResID = definition.GetResID();
    return *this;
}

void ObjectDataObjDefinition::SetObjDefinition(ObjDefinitionBlock* definition, bool own)
{
    Reset();
    mpBlock = definition;
    mOwnsDefinition = own && definition;
    mResourceName = "????";
    if (definition)
    {
        mDefinition = definition->View();
        mResID = mDefinition.GetResID();
    }
}

bool ObjectDataObjDefinition::LoadFromQDataByID(unsigned int fileId, short id)
{
    Reset();
    const ResFile record = FindObjectFileRecord(fileId);
    if (!record)
        return false;
    const ObjDefinition found = FindRes(record.Definitions(), id);
    if (!found)
        return false;
    *this = found;
    return true;
}

bool ObjectDataObjDefinition::LoadFromIFFByID(unsigned int fileId, short id)
{
    Reset();
    iResFile* file = FindObjectFile(fileId);
    if (!file)
        return false;
    Memory::HandleNode* handle = file->GetByID(kResourceType, id, nullptr);
    // A chunk of any other size is no definition.
    if (!handle || !handle->data || handle->size != static_cast<int>(ObjDefinition::kSize))
        return false;
    auto* copy = new ObjDefinitionBlock;
    std::memcpy(copy->Bytes(), handle->data, ObjDefinition::kSize);
    *this = copy->View();
    // The block is recorded after the assignment above because that operator calls Reset, which
    // would delete a block already marked as owned and leave the new view without its bytes. The
    // same assignment writes a placeholder name, so the chunk's name also has to be set after it.
    mpBlock = copy;
    mOwnsChunkCopy = true;
    StackString<64> name;
    file->GetName(handle, name);
    mResourceName = name.c_str();
    short resId = id;
    file->GetID(handle, &resId);
    mResID = resId;
    return true;
}

bool ObjectDataObjDefinition::SaveToIFFFile(unsigned int fileId, short id, StringBuffer& name)
{
    iResFile* file = FindObjectFile(fileId);
    if (!file)
        return false;
    Memory::HandleNode* handle = Memory::HAlloc_nodbg(MainHeap(), static_cast<int>(ObjDefinition::kSize));
    if (!handle)
        return false;
    // The chunk gets its full 196 bytes even from a shorter image, so LoadFromIFFByID will accept
    // its size.
    CopyObjDefinition(mDefinition, static_cast<std::uint8_t*>(handle->data));
    return AddAndWrite(file, handle, kResourceType, id, name);
}
