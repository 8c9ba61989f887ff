// The moodlet manager's record. Writing and counting walk the live state;
// reading builds the whole record aside and takes it over only when every
// byte of it was accepted, so a refused record leaves the manager as it was.
#include "simulation/base/save/ReconBuffer.h"
#include "simulation/person/mood/MoodletManager.h"

#include <memory>

namespace Simulation
{
namespace Moodlets
{

namespace
{

// The fewest bytes each stored element can take.
constexpr int kPresentBytes = 4;
// The name takes four bytes and the instance at least 22 more. With 260 bytes left, for example, a
// count above ten is more than the rest of the record can hold.
constexpr int kNamedInstanceBytes = 4 + 22;
// An absent entry still stores its name after its mark, so the least is eight bytes here, while an
// absent timer or source takes just the four bytes of its mark.
constexpr int kSourceEntryBytes = 8;
constexpr int kPassiveBytes = 8;

// Owning pointers let each early return of the reader free what was read so far; the manager
// itself holds raw pointers, which are released into it at the end.
template <typename T>
using Owned = std::vector<std::unique_ptr<T>>;

// Owns all that ReadRecord has built until the record is accepted. The three times stay 0 when the
// version does not store them, and are then not copied to the manager.
struct ReadRecordState
{
    Owned<MoodletInstance> instances;
    Owned<MoodletTimer> timers;
    std::vector<std::pair<MoodletNames, std::unique_ptr<MoodletManager::MoodletSourcesList>>> sources;
    std::vector<MoodletWithOrigin> passive;
    int noRomance = 0;
    int outdoors = 0;
    int dry = 0;
};

// An instance of a name with no prototype still takes the bytes of its own
// instance class; it is read with a definition made for the name alone and
// dropped.
void SkipInstance(ReconBuffer* stream, MoodletNames name, int version)
{
    // The definition is declared before the instance made from it, so it is destroyed after it.
    // The instance's own DoStream takes exactly the bytes its class stores, which keeps the stream
    // at the start of the next element.
    std::unique_ptr<Moodlet> definition(MoodletManager::MoodletFactory(name));
    definition->MoodletGuid(name);
    std::unique_ptr<MoodletInstance> scratch(definition->CreateMoodletInstance());
    scratch->DoStream(stream, version);
}

// Serves both directions. Writing walks the given sources and uses neither the mood nor the output
// vector, which is why WriteRecord passes 0 and null. Reading leaves the given vector alone and
// appends new sources to the output, which must not be null then.
void StreamSourceVector(ReconBuffer* stream, std::vector<MoodletManager::MoodletSourceInfo*>& sources, int mood,
                        Owned<MoodletManager::MoodletSourceInfo>* read)
{
    int count = static_cast<int>(sources.size());
    stream->Recon32(&count);
    if (stream->IsReading())
    {
        if (stream->Failed() || !stream->CheckCount(count, kPresentBytes))
            return;
        for (int i = 0; i < count && !stream->Failed(); ++i)
        {
            int present = 0;
            stream->ReconInt(&present);
            // An absent source consists of its mark alone, so there are no further bytes to pass
            // over.
            if (present == 0)
                continue;
            // The record keeps no mood per source: each takes its list's
            // saved maximum.
            auto source = std::make_unique<MoodletManager::MoodletSourceInfo>(0, mood, 0, false, 0);
            stream->Recon32(&source->sourceId);
            stream->ReconBool(&source->flag);
            stream->Recon32(&source->origin);
            stream->Recon32(&source->timeLeft);
            // A source cut short by a failing stream is added too; ReadRecord tests the stream
            // after both vectors and drops the whole list.
            read->push_back(std::move(source));
        }
        return;
    }
    for (MoodletManager::MoodletSourceInfo* source : sources)
    {
        int present = 1;
        stream->ReconInt(&present);
        stream->Recon32(&source->sourceId);
        stream->ReconBool(&source->flag);
        stream->Recon32(&source->origin);
        stream->Recon32(&source->timeLeft);
    }
}

// One function for both directions, so the order of the head cannot differ between them. When
// reading, it must run before the sources, because the maximum mood it loads is handed to each of
// them.
void StreamListHead(ReconBuffer* stream, MoodletManager::MoodletSourcesList& list)
{
    stream->ReconInt(&list.maxMood);
    stream->Recon32(&list.maxOrigin);
    stream->Recon32(&list.timeLeft);
    stream->Recon32(&list.fourth);
}

} // namespace

void MoodletManager::DoStream(ReconBuffer* stream, int version)
{
    if (!stream || stream->Failed())
        return;
    if (stream->IsReading())
        ReadRecord(stream, version);
    else
        WriteRecord(stream, version);
}

// Stores instances, timers, source lists, passive moodlets and then the times, each counted part
// with its count in front. ReadRecord takes the same order and the same version tests; a field
// added here must be added there at the same place, behind a version of its own, or everything
// after it is read shifted.
void MoodletManager::WriteRecord(ReconBuffer* stream, int version)
{
    int count = static_cast<int>(mInstances.size());
    stream->Recon32(&count);
    for (MoodletInstance* instance : mInstances)
    {
        // Older records open an instance with a mark, later ones with its name: the reader needs
        // the name before the other bytes to choose the class that reads them.
        if (version < kNamedInstanceVersion)
        {
            int present = 1;
            stream->ReconInt(&present);
        }
        else
            stream->Recon32(&instance->mName);
        instance->DoStream(stream, version);
    }

    count = static_cast<int>(mTimers.size());
    stream->Recon32(&count);
    for (MoodletTimer* timer : mTimers)
    {
        int present = 1;
        unsigned int axis = static_cast<unsigned int>(timer->axis);
        stream->ReconInt(&present);
        stream->Recon32(&timer->name);
        stream->Recon32(&axis);
        stream->ReconInt(&timer->effect);
        stream->Recon32(&timer->duration);
        stream->Recon32(&timer->timeLeft);
        stream->Recon32(&timer->origin);
        stream->ReconBool(&timer->paused);
    }

    count = static_cast<int>(mSources.size());
    stream->Recon32(&count);
    for (auto& [name, list] : mSources)
    {
        int present = 1;
        // The stream takes a pointer it could also write through, so it gets a copy and not the
        // key of the map.
        MoodletNames key = name;
        stream->ReconInt(&present);
        stream->Recon32(&key);
        StreamListHead(stream, *list);
        StreamSourceVector(stream, list->other, 0, nullptr);
        StreamSourceVector(stream, list->kept, 0, nullptr);
    }

    if (version >= kPassiveVersion)
    {
        count = static_cast<int>(mPassiveMoodlets.size());
        stream->Recon32(&count);
        for (MoodletWithOrigin& passive : mPassiveMoodlets)
        {
            stream->Recon32(&passive.mName);
            stream->Recon32(&passive.mOrigin);
        }
    }
    if (version >= kRomanceVersion)
    {
        int seconds = mNoRomanceTime.GetSeconds();
        stream->ReconInt(&seconds);
    }
    if (version >= kOutdoorsVersion)
    {
        int outdoors = mOutdoorsTime.GetSeconds();
        int dry = mDryTime.GetSeconds();
        stream->ReconInt(&outdoors);
        stream->ReconInt(&dry);
    }
}

// Works in two halves. Up to the last test for failure only the local state changes and each
// return drops it; after that test nothing returns early, so the old content is never removed
// without the new one being put in its place.
void MoodletManager::ReadRecord(ReconBuffer* stream, int version)
{
    ReadRecordState read;

    int count = 0;
    stream->Recon32(&count);
    if (stream->Failed() ||
        !stream->CheckCount(count, version < kNamedInstanceVersion ? kPresentBytes : kNamedInstanceBytes))
        return;
    for (int i = 0; i < count && !stream->Failed(); ++i)
    {
        if (version < kNamedInstanceVersion)
        {
            int present = 0;
            stream->ReconInt(&present);
            if (present == 0)
                continue;
            auto instance = std::make_unique<MoodletInstance>();
            instance->DoStream(stream, version);
            // A name without a definition is dropped; its record was the
            // base one whatever its name, so the stream stays aligned.
            if (instance->mpDefinition)
                read.instances.push_back(std::move(instance));
            continue;
        }
        MoodletNames name = kNoMoodlet;
        stream->Recon32(&name);
        // Without a name no class can be chosen. Leaving the loop is enough: the failure test
        // after the next count returns before the manager is touched.
        if (stream->Failed())
            break;
        const MoodletInstance* prototype = FindPrototype(name);
        if (!prototype)
        {
            SkipInstance(stream, name, version);
            continue;
        }
        // The clone has the class that belongs to the name, so its DoStream reads the bytes that
        // class wrote. Reading into a plain instance could take too few or too many.
        std::unique_ptr<MoodletInstance> instance(prototype->Clone());
        instance->mName = name;
        instance->DoStream(stream, version);
        read.instances.push_back(std::move(instance));
    }

    stream->Recon32(&count);
    if (stream->Failed() || !stream->CheckCount(count, kPresentBytes))
        return;
    for (int i = 0; i < count && !stream->Failed(); ++i)
    {
        int present = 0;
        stream->ReconInt(&present);
        if (present == 0)
            continue;
        // The constructor arguments are placeholders; each stored field is overwritten below, in
        // the order WriteRecord uses.
        auto timer = std::make_unique<MoodletTimer>(kNoMoodlet, 0, 0, 0, false, Mood::kMoodAxis0, 0);
        unsigned int axis = 0;
        stream->Recon32(&timer->name);
        stream->Recon32(&axis);
        stream->ReconInt(&timer->effect);
        stream->Recon32(&timer->duration);
        stream->Recon32(&timer->timeLeft);
        stream->Recon32(&timer->origin);
        stream->ReconBool(&timer->paused);
        if (stream->Failed())
            return;
        timer->axis = static_cast<Mood::MoodAxis>(axis);
        read.timers.push_back(std::move(timer));
    }

    stream->Recon32(&count);
    if (stream->Failed() || !stream->CheckCount(count, kSourceEntryBytes))
        return;
    for (int i = 0; i < count && !stream->Failed(); ++i)
    {
        int present = 0;
        MoodletNames name = kNoMoodlet;
        stream->ReconInt(&present);
        stream->Recon32(&name);
        if (present == 0)
            continue;
        auto list = std::make_unique<MoodletSourcesList>();
        StreamListHead(stream, *list);
        // The list holds raw pointers, so the sources wait in owning vectors until the stream has
        // been tested. Moving them into the list earlier would leave the return below without an
        // owner that surely frees them.
        Owned<MoodletSourceInfo> other;
        Owned<MoodletSourceInfo> kept;
        StreamSourceVector(stream, list->other, list->maxMood, &other);
        StreamSourceVector(stream, list->kept, list->maxMood, &kept);
        if (stream->Failed())
            return;
        for (auto& source : other)
            list->other.push_back(source.release());
        for (auto& source : kept)
            list->kept.push_back(source.release());
        read.sources.emplace_back(name, std::move(list));
    }

    if (version >= kPassiveVersion)
    {
        stream->Recon32(&count);
        if (stream->Failed() || !stream->CheckCount(count, kPassiveBytes))
            return;
        // The count was checked against the remaining bytes first, so a damaged one does not lead
        // to a huge allocation. A thousand entries, for instance, need 8000 bytes still to come.
        read.passive.resize(static_cast<std::size_t>(count));
        for (MoodletWithOrigin& passive : read.passive)
        {
            stream->Recon32(&passive.mName);
            stream->Recon32(&passive.mOrigin);
        }
    }
    if (version >= kRomanceVersion)
        stream->ReconInt(&read.noRomance);
    if (version >= kOutdoorsVersion)
    {
        stream->ReconInt(&read.outdoors);
        stream->ReconInt(&read.dry);
    }
    if (stream->Failed())
        return;

    // Accepted whole: what the manager held gives way to the record.
    while (!mInstances.empty())
        RemoveInstance(mInstances.back());
    for (MoodletTimer* timer : mTimers)
    {
        // The counts by name must follow each timer that goes or comes: minus one here, plus one
        // when a loaded timer or instance is added below. The name is taken before the timer is
        // deleted.
        CountName(timer->name, -1);
        delete timer;
    }
    mTimers.clear();
    for (auto& [name, list] : mSources)
        delete list;
    // The lists were just deleted, so the map must not keep their pointers; the loop below would
    // delete them a second time.
    mSources.clear();
    for (auto& instance : read.instances)
    {
        CountName(instance->mName, 1);
        mInstances.push_back(instance.release());
    }
    NoteAddition();
    for (auto& timer : read.timers)
    {
        CountName(timer->name, 1);
        mTimers.push_back(timer.release());
    }
    for (auto& [name, list] : read.sources)
    {
        // A new slot starts as null, and deleting null does nothing. If the record names the same
        // moodlet twice, the first list is freed here and the later one stays.
        MoodletSourcesList*& slot = mSources[name];
        delete slot;
        slot = list.release();
    }
    // A record from before the passive moodlets empties the list, since nothing was read into it.
    // The times below differ: an older record leaves them as they were.
    mPassiveMoodlets = std::move(read.passive);
    if (version >= kRomanceVersion)
        mNoRomanceTime = GameTime(read.noRomance);
    if (version >= kOutdoorsVersion)
    {
        mOutdoorsTime = GameTime(read.outdoors);
        mDryTime = GameTime(read.dry);
    }
    mpLastAdded = nullptr;
    // The removed instances took their lasting effects with them; the loaded
    // ones bring theirs back.
    for (MoodletInstance* instance : mInstances)
        if (instance->mpDefinition)
            instance->mpDefinition->OnLoaded(this, instance);
    // The mood takes the loaded moodlets at the next update.
    mLoaded = true;
}

} // namespace Moodlets
} // namespace Simulation
