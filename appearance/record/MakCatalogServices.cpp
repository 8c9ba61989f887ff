/*
 * Creates, copies, streams and deletes descriptions that callers hold as untyped pointers. Such a
 * pointer must have been made from an ITavDescription pointer, because it is cast back to exactly
 * that type wherever it is used.
 */
#include "appearance/record/MakCatalogServices.h"

#include "appearance/record/MakTavDescription.h"
#include "simulation/base/save/ReconBuffer.h"

namespace
{

// Every description of the catalogue travels as the town's interface.
MakTavDescription* RecordOf(void* description)
{
    // The static cast undoes the conversion to void; the dynamic cast then gives null for a
    // description of another class.
    return dynamic_cast<MakTavDescription*>(static_cast<ITavDescription*>(description));
}

const MakTavDescription* RecordOf(const void* description)
{
    return dynamic_cast<const MakTavDescription*>(static_cast<const ITavDescription*>(description));
}

} // namespace

void* MakCatalogServices::CreateTavDescription(int species)
{
    return static_cast<ITavDescription*>(new MakTavDescription(species));
}

void MakCatalogServices::DestroyTavDescription(void* description)
{
    delete static_cast<ITavDescription*>(description);
}

void* MakCatalogServices::CopyTavDescription(const void* description)
{
    const MakTavDescription* record = description ? RecordOf(description) : nullptr;
    return record ? static_cast<ITavDescription*>(new MakTavDescription(*record)) : nullptr;
}

bool MakCatalogServices::StreamTavDescription(void* description, ReconBuffer* buffer, int version)
{
    MakTavDescription* record = description ? RecordOf(description) : nullptr;
    if (!record)
        return false;
    if (!buffer->IsReading())
    {
        record->DoStream(buffer, version, true);
        return !buffer->Failed();
    }
    const unsigned short marker = MakTavDescription::StreamReadUniqueIdentifier(buffer, version);
    // Failed is tested first, so a marker from a broken read is never compared. A mismatch returns
    // before DoStream runs on the record.
    if (buffer->Failed() || marker != ITavDescription::kUniqueIdentifier)
        return false;
    record->DoStream(buffer, version, false);
    return !buffer->Failed();
}

int MakCatalogServices::GetTavDescriptionThumbnailId(const void*)
{
    return -1;
}
