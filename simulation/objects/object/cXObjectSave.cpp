// An object's save record.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/object/cXObject.h"
#include "simulation/objects/registry/ObjectFolder.h"
#include "simulation/objects/services/ObjectTownServices.h"

namespace
{

// A 16-bit array behind its 16-bit count. Reading keeps the array's size
// unless asked to adopt a larger stored one; stored entries that do not fit
// are read and dropped, so the record stays in step.
void ReconArray(ReconBuffer* buffer, std::vector<short>& values, bool adoptStoredSizes)
{
    // When writing, this is the count that goes out; when reading, the stored count replaces it.
    short stored = static_cast<short>(values.size());
    buffer->Recon16(&stored);
    if (!buffer->IsReading())
    {
        buffer->Recon16(values.data(), stored);
        return;
    }
    // The count comes from the record, so it must pass this check before it sizes a buffer or a
    // read.
    if (!buffer->CheckCount(stored, 2))
        return;
    const auto current = static_cast<std::size_t>(values.size());
    const auto count = static_cast<std::size_t>(stored);
    if (count <= current)
    {
        // A shorter stored array replaces only the front: three stored entries read into five
        // leave the last two as they were.
        buffer->Recon16(values.data(), stored);
        return;
    }
    if (adoptStoredSizes)
    {
        values.assign(count, 0);
        buffer->Recon16(values.data(), stored);
        return;
    }
    // With eight stored and room for five, all eight are read and the first five kept. Going
    // through a separate buffer also means a failed read leaves the array unchanged.
    std::vector<short> all(count, 0);
    buffer->Recon16(all.data(), stored);
    if (!buffer->Failed())
        std::copy(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(current), values.begin());
}

} // namespace

void cXObject::ReconHeader(ReconBuffer* buffer)
{
    buffer->Recon32(&mRect.top);
    buffer->Recon32(&mRect.left);
    buffer->Recon32(&mRect.bottom);
    buffer->Recon32(&mRect.right);
    // Location and level pass through locals, so they are committed only if the whole header was
    // read; the rectangle is read in place. The level takes 32 bits in the record but is kept as a
    // short.
    FTilePt location = mLocation;
    buffer->Recon32(&location.x);
    buffer->Recon32(&location.y);
    int level = GetLevel();
    buffer->Recon32(&level);
    short one = 1;
    buffer->Recon16(&one);
    if (buffer->IsReading() && !buffer->Failed())
    {
        mLocation = location;
        SetData(kFieldLevel, static_cast<short>(level));
    }
}

void cXObject::ReconSlots(ReconBuffer* buffer)
{
    short stored = static_cast<short>(mObjectSlots.size());
    buffer->Recon16(&stored);
    if (buffer->IsReading() && !buffer->CheckCount(stored, 4))
        return;
    // Slots are added to match the record but never removed, so an object with more slots than
    // were stored keeps the extra ones untouched.
    if (buffer->IsReading())
        while (mObjectSlots.size() < static_cast<std::size_t>(stored))
            mObjectSlots.emplace_back();
    for (short i = 0; i < stored && !buffer->Failed(); ++i)
    {
        ObjectSlot& slot = mObjectSlots[static_cast<std::size_t>(i)];
        // Each slot takes two 16-bit values. The first is written as zero and ignored on reading,
        // but it must still be passed over to reach the occupant.
        short zero = 0;
        short occupant = slot.occupant;
        buffer->Recon16(&zero);
        buffer->Recon16(&occupant);
        if (buffer->IsReading() && !buffer->Failed())
            slot.occupant = occupant;
    }
}

// Reading and writing share this one sequence, so the order of the calls is the record's layout.
// Moving, adding or dropping a step makes existing records unreadable unless it is tied to a
// version, as the last two fields are.
void cXObject::ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes)
{
    ReconHeader(buffer);
    ReconArray(buffer, mAttributes, adoptStoredSizes);
    ReconArray(buffer, mSemiAttributes, adoptStoredSizes);
    ReconArray(buffer, mStaticAttributes, adoptStoredSizes);
    buffer->Recon16(mTemps, kTempCount);
    if (buffer->Failed())
        return;
    mData.ReconStream(buffer, version);
    if (buffer->Failed())
        return;
    GetStack().ReconStream(buffer, version, GetFolder());
    GetObjectTownServices().ReconRelMatrix(this, buffer, version);
    ReconSlots(buffer);
    ReconArray(buffer, mObjectArray, adoptStoredSizes);
    if (version >= kAnimForwardVersion)
        buffer->Recon16(&mAnimForwardTarget);
    // This has to follow the reading of mData, which would otherwise put the stored direction
    // back.
    if (buffer->IsReading() && adoptStoredSizes)
        SetData(kFieldDirection, 0);
    if (version >= kInventoryVersion && mpInventory)
        GetObjectTownServices().ReconInventory(mpInventory, buffer, version);
}
