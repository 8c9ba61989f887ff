/*
 * Keeps integer arrays by key in a flat list that is searched from the front, and streams that
 * list in several save layouts. Reading a missing array or index gives 0, while writing makes or
 * grows the array as needed. Lookups by key skip the empty slots a load can leave, though
 * CountKeys counts them. DoStream handles the markers and slots and leaves the content of each
 * array to StreamArray.
 */
#include "simulation/town/record/RelMatrixImpl.h"

#include "simulation/base/save/ReconBuffer.h"

namespace
{
// Saves from this version on keep no extra word after the marker.
constexpr int kNoMarkerWordVersion = 84;
constexpr int kFirstMarkerWordVersion = 79;
// Every current save writes this marker; a count in its place is an old
// save's list of arrays without slots.
constexpr int kSlotsMarker = -1;
} // namespace

RelMatrixImpl::RelArray* RelMatrixImpl::FindArray(int key) const
{
    for (const std::unique_ptr<RelArray>& array : mArrays)
        if (array && array->key == key)
            return array.get();
    return nullptr;
}

// Does not look for an existing array, so FindArray must have returned null for the key first. The
// returned pointer stays good when the list grows, because the list holds pointers to the arrays.
RelMatrixImpl::RelArray* RelMatrixImpl::CreateNewArray(int key)
{
    mArrays.push_back(std::make_unique<RelArray>());
    mArrays.back()->key = key;
    return mArrays.back().get();
}

void RelMatrixImpl::CopyTo(RelMatrix& target) const
{
    for (const std::unique_ptr<RelArray>& array : mArrays)
    {
        if (!array)
            continue;
        // Sizing first carries over arrays without values and cuts a longer one in the target.
        // Arrays whose keys exist just in the target stay there.
        target.SetArraySize(array->key, static_cast<int>(array->values.size()));
        for (std::size_t i = 0; i < array->values.size(); ++i)
            target.SetValue(array->key, static_cast<int>(i), array->values[i]);
    }
}

int RelMatrixImpl::GetArraySize(int key) const
{
    const RelArray* array = FindArray(key);
    return array ? static_cast<int>(array->values.size()) : 0;
}

void RelMatrixImpl::SetArraySize(int key, int size)
{
    RelArray* array = FindArray(key);
    if (!array)
        array = CreateNewArray(key);
    // A size of 0 or less drops the values but keeps the key in the list.
    array->values.resize(size > 0 ? static_cast<std::size_t>(size) : 0u, 0);
}

void RelMatrixImpl::RemoveArray(int key)
{
    for (auto at = mArrays.begin(); at != mArrays.end(); ++at)
        if (*at && (*at)->key == key)
        {
            // Later slots move down by one, so positions used with GetNthKey shift after a
            // removal.
            mArrays.erase(at);
            return;
        }
}

void RelMatrixImpl::Clear()
{
    while (!mArrays.empty())
        mArrays.pop_back();
}

int RelMatrixImpl::GetValue(int key, int index) const
{
    const RelArray* array = FindArray(key);
    if (!array || index < 0 || index >= static_cast<int>(array->values.size()))
        return 0;
    return array->values[static_cast<std::size_t>(index)];
}

void RelMatrixImpl::SetValue(int key, int index, int value)
{
    if (index < 0)
        return;
    RelArray* array = FindArray(key);
    if (!array || index >= static_cast<int>(array->values.size()))
    {
        // Setting index 4 in an array of 2 makes it 5 long, with indexes 2 and 3 reading 0. The
        // array is looked up again because it may just have been made.
        SetArraySize(key, index + 1);
        array = FindArray(key);
    }
    array->values[static_cast<std::size_t>(index)] = value;
}

int RelMatrixImpl::GetNthKey(int n) const
{
    // An empty slot answers 0 just like a position out of range, so 0 alone does not prove that an
    // array has key 0.
    if (n < 0 || n >= CountKeys() || !mArrays[static_cast<std::size_t>(n)])
        return 0;
    return mArrays[static_cast<std::size_t>(n)]->key;
}

void RelMatrixImpl::StreamArray(RelArray& array, ReconBuffer* stream, int version)
{
    if (version > 0)
        stream->Recon32(&array.key);
    int count = static_cast<int>(array.values.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        if (!stream->CheckCount(count, 4))
            return;
        array.values.assign(static_cast<std::size_t>(count), 0);
    }
    if (count > 0)
        stream->Recon32(array.values.data(), count);
}

void RelMatrixImpl::DoStream(ReconBuffer* stream, int version)
{
    const bool reading = stream->IsReading();
    int marker = kSlotsMarker;
    stream->Recon32(&marker);
    // When reading, the extra word has to wait until the marker has shown which layout follows.
    if (!reading && version < kNoMarkerWordVersion)
    {
        int unused = 0;
        stream->Recon32(&unused);
    }
    if (stream->Failed())
        return;
    if (marker >= 0)
    {
        // An old save: the marker counts the arrays that follow.
        Clear();
        // An array of a keyless save is at least its count.
        if (!stream->CheckCount(marker, version > 0 ? 8 : 4))
            return;
        for (int i = 0; i < marker && !stream->Failed(); ++i)
        {
            auto array = std::make_unique<RelArray>();
            StreamArray(*array, stream, version);
            mArrays.push_back(std::move(array));
        }
        return;
    }
    // A version 80 save holds marker, extra word, then slot count; from version 84 the count
    // follows the marker directly.
    if (reading && version >= kFirstMarkerWordVersion && version < kNoMarkerWordVersion)
    {
        int unused = 0;
        stream->Recon32(&unused);
    }
    int slots = static_cast<int>(mArrays.size());
    stream->Recon32(&slots);
    if (reading)
    {
        if (!stream->CheckCount(slots, 4))
            return;
        // Arrays within the new count are reused and overwritten; those beyond it are freed.
        mArrays.resize(static_cast<std::size_t>(slots));
    }
    for (std::unique_ptr<RelArray>& slot : mArrays)
    {
        int present = slot ? 1 : 0;
        stream->Recon32(&present);
        if (stream->Failed())
            return;
        if (reading)
        {
            if (present == 0)
            {
                slot.reset();
                continue;
            }
            if (!slot)
                slot = std::make_unique<RelArray>();
        }
        if (slot)
            StreamArray(*slot, stream, version);
    }
}
