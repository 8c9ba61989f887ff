// The person's save record: the object's record, then the animator's state,
// the person data, the action queue, the stack of objects whose trees run,
// the commodity increments, the running flag and the autonomy's need.
//
// The person's own part goes through one routine over a working copy, both
// ways: writing fills the copy from the person first, reading takes the copy
// over only once the whole record was read and accepted, so a refused record
// leaves the person as it was.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/objects/registry/ObjectModule.h"
#include "simulation/person/autonomy/FBA.h"
#include "simulation/person/person/cXPerson.h"
#include "simulation/person/presentation/AnimatorRecord.h"
#include "simulation/person/presentation/SAnimator.h"

#include <cstring>

namespace
{

// Bytes a stored object-stack record takes at the least: the object's id,
// the depth and the icon flag.
constexpr int kObjectRecordBytes = 2 + 4 + 1;
// A commodity increment: the commodity, the delta and the limit.
constexpr int kMotiveIncBytes = 4 + 4 + 4;
// The object stack is bounded by the bytes of the record alone.
constexpr int kNoLimit = 0x7FFFFFFF;

void ReconObject(ReconBuffer* buffer, cXObject** object)
{
    if (ObjectModule* registry = ObjectModule::Get())
    {
        registry->DoReconObject(buffer, object);
        return;
    }
    short id = *object ? (*object)->GetID() : 0;
    buffer->Recon16(&id);
    if (buffer->IsReading())
        *object = buffer->Failed() || id == 0 ? nullptr : cXObject::GetObjectFromID(id);
}

void ReconFloat(ReconBuffer* buffer, float* value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, value, sizeof bits);
    buffer->Recon32(&bits);
    if (buffer->IsReading())
        std::memcpy(value, &bits, sizeof bits);
}

// A stored count, refused when negative, above the most the person keeps or
// more than the rest of the record can hold.
bool ReconCount(ReconBuffer* buffer, int* count, int most, int bytesEach, const char* what)
{
    buffer->Recon32(count);
    if (!buffer->IsReading() || buffer->Failed())
        return !buffer->Failed();
    if (*count < 0 || *count > most)
    {
        buffer->Refuse(EReadCode::kBadCount, "person record: %d %s, at most %d", *count, what, most);
        return false;
    }
    return buffer->CheckCount(*count, bytesEach);
}

} // namespace

// The person's own part of the record, as one routine both ways.
struct cXPerson::StreamedState
{
    short personData[kSavedPersonData] = {};
    std::vector<Interaction> queue;
    std::vector<ObjectRecord> objectStack;
    std::vector<MotiveInc> motiveIncs;
    bool running = false;
    int need = 0;

    void DoStream(ReconBuffer* buffer, int version)
    {
        buffer->Recon16(personData, kSavedPersonData);

        int count = static_cast<int>(queue.size());
        if (!ReconCount(buffer, &count, static_cast<int>(ActionQueue::kCapacity), 1, "queued interactions"))
            return;
        queue.resize(static_cast<std::size_t>(count));
        for (Interaction& interaction : queue)
            interaction.DoStream(buffer, version);

        count = static_cast<int>(objectStack.size());
        if (!ReconCount(buffer, &count, kNoLimit, kObjectRecordBytes, "object-stack records"))
            return;
        objectStack.resize(static_cast<std::size_t>(count));
        for (ObjectRecord& record : objectStack)
            record.DoStream(buffer, version);

        count = static_cast<int>(motiveIncs.size());
        if (!ReconCount(buffer, &count, kMaxSavedMotiveIncs, kMotiveIncBytes, "commodity increments"))
            return;
        motiveIncs.resize(static_cast<std::size_t>(count));
        for (MotiveInc& increment : motiveIncs)
            increment.DoStream(buffer, version);

        buffer->ReconBool(&running);
        buffer->Recon32(&need);
    }
};

void cXPerson::ObjectRecord::DoStream(ReconBuffer* buffer, int)
{
    ReconObject(buffer, &object);
    buffer->Recon32(&depth);
    buffer->ReconBool(&changeIcon);
}

void cXPerson::MotiveInc::DoStream(ReconBuffer* buffer, int)
{
    buffer->Recon32(&commodity);
    ReconFloat(buffer, &delta);
    ReconFloat(buffer, &limit);
}

void cXPerson::ReconStream(ReconBuffer* buffer, int version, bool adoptStoredSizes)
{
    cXObject::ReconStream(buffer, version, adoptStoredSizes);
    if (buffer->Failed())
        return;
    // The animator's record is in every person's record; a person without
    // an animator reads past it and writes an empty one.
    if (mpAnimator)
        mpAnimator->ReconStream(buffer, version);
    else
    {
        AnimatorRecord none;
        none.DoStream(buffer, version);
    }

    StreamedState state;
    if (!buffer->IsReading())
    {
        std::copy(mPersonData, mPersonData + kSavedPersonData, state.personData);
        for (int pos = 0; pos < mActionQueue.Count(); ++pos)
            state.queue.push_back(mActionQueue.Peek(pos));
        state.objectStack = mObjectStack;
        state.motiveIncs = mMotiveIncs;
        state.running = mHasCurrentAction;
        state.need = mpFBA ? static_cast<int>(mpFBA->GetNeed()) : 0;
    }
    state.DoStream(buffer, version);
    if (!buffer->IsReading() || buffer->Failed())
        return;

    std::copy(state.personData, state.personData + kSavedPersonData, mPersonData);
    // The stored queue replaces what the person held, entry for entry.
    while (mActionQueue.Count() > 0)
        mActionQueue.Remove(mActionQueue.Count() - 1);
    for (const Interaction& interaction : state.queue)
    {
        mActionQueue.Enqueue(Interaction());
        mActionQueue.PeekNC(mActionQueue.Count() - 1) = interaction;
    }
    mObjectStack = std::move(state.objectStack);
    mMotiveIncs = std::move(state.motiveIncs);
    mHasCurrentAction = state.running;
    // A person whose autonomy never chose keeps its autonomy unmade until
    // it is first asked, as it would have without the save.
    if (mpFBA || state.need != 0)
        GetFBA().SetNeed(static_cast<Simulation::CommodityKind>(state.need));
}
